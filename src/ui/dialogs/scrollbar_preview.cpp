/*
 * Draws a vertical scroll bar as a list of pieces, each one a rectangle in bar units tagged with a
 * part. The constructor sets default colours and appends the pieces in paint order: track, up
 * button, thumb, a shared dark right edge, down button and its right edge, then the two arrows.
 * Painting fills every piece in list order after scaling by kScale, so later pieces cover earlier
 * ones, and tooltips search the list backwards to name the piece on top. setPartColour changes one
 * part's colour and repaints.
 */
#include "ui/dialogs/scrollbar_preview.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace velvane {

namespace {

// The bar is drawn in the units of a real scroll bar, magnified.
constexpr int kScale = 3;
// Bar width, button height, thumb height and track length in bar units; the whole bar is 17 by 120
// units, which is 51 by 360 pixels.
constexpr int kWidth = 17;
constexpr int kButton = 17;
constexpr int kThumb = 30;
constexpr int kTrack = 56;

} // namespace

ScrollbarPreview::ScrollbarPreview(QWidget* parent) : QWidget(parent)
{
    m_colours[Arrow] = Qt::black;
    // The face starts in the palette's button colour; the other parts have fixed colours.
    m_colours[Face] = palette().color(QPalette::Button);
    m_colours[Highlight] = Qt::white;
    m_colours[Light3d] = QColor(192, 192, 192);
    m_colours[Shadow] = QColor(128, 128, 128);
    m_colours[DarkShadow] = QColor(64, 64, 64);
    m_colours[Track] = Qt::white;

    // Stacked from the top: up covers y 0–16, thumb 17–46, track 47–102 and down 103–119.
    const QRect up(0, 0, kWidth, kButton);
    const QRect thumb(0, up.bottom() + 1, kWidth, kThumb);
    const QRect track(0, thumb.bottom() + 1, kWidth, kTrack);
    const QRect down(0, track.bottom() + 1, kWidth, kButton);
    // The track is appended first, so everything else is painted over it.
    m_pieces.append({track, Track});
    // The up button and the thumb touch: one outer dark edge runs down both.
    addBox(up);
    addBox(thumb);
    // Column 16, rows 0–45; the thumb's bottom dark edge at row 46 fills the remaining corner.
    m_pieces.append({QRect(kWidth - 1, up.top(), 1, up.height() + thumb.height() - 1), DarkShadow});
    addBox(down);
    // The same right edge for the down button on its own, rows 103–118; the button's bottom edge
    // covers row 119.
    m_pieces.append({QRect(kWidth - 1, down.top(), 1, down.height() - 1), DarkShadow});
    addArrow(up, true);
    addArrow(down, false);
    setFixedSize(sizeHint());
}

void ScrollbarPreview::addBox(const QRect& b)
{
    const int x = b.x(), y = b.y(), w = b.width(), h = b.height();
    // The face is the inner area inset by 2. Outside it, light edges run along the top and left,
    // highlight just inside them, shadow inside the bottom and right, and a dark line across the
    // whole bottom. For a 17 by 17 box, the face is 13 by 13 at (2, 2).
    m_pieces.append({QRect(x + 2, y + 2, w - 4, h - 4), Face});
    m_pieces.append({QRect(x, y, w - 1, 1), Light3d});
    m_pieces.append({QRect(x, y + 1, 1, h - 2), Light3d});
    m_pieces.append({QRect(x + 1, y + 1, w - 3, 1), Highlight});
    m_pieces.append({QRect(x + 1, y + 2, 1, h - 4), Highlight});
    m_pieces.append({QRect(x + 1, y + h - 2, w - 2, 1), Shadow});
    m_pieces.append({QRect(x + w - 2, y + 1, 1, h - 3), Shadow});
    m_pieces.append({QRect(x, y + h - 1, w, 1), DarkShadow});
}

void ScrollbarPreview::addArrow(const QRect& button, bool up)
{
    // Three bars, widening toward the base of the triangle.
    const int centre = button.x() + (button.width() - 1) / 2;
    const int top = button.y() + (button.height() - 3) / 2;
    for (int i = 0; i < 3; ++i) {
        const int half = up ? i : 2 - i;
        m_pieces.append({QRect(centre - half, top + i, 2 * half + 1, 1), Arrow});
    }
}

QSize ScrollbarPreview::sizeHint() const
{
    return QSize(kWidth * kScale, (2 * kButton + kThumb + kTrack) * kScale);
}

QRect ScrollbarPreview::scaled(const QRect& r) const
{
    return QRect(r.x() * kScale, r.y() * kScale, r.width() * kScale, r.height() * kScale);
}

void ScrollbarPreview::setPartColour(int part, const QColor& colour)
{
    // Out-of-range parts and unchanged colours do nothing, so no repaint is queued.
    if (part < Arrow || part > Track || m_colours[part] == colour)
        return;
    m_colours[part] = colour;
    update();
}

QColor ScrollbarPreview::partColour(int part) const
{
    // Out-of-range parts give an invalid QColor.
    return part >= Arrow && part <= Track ? m_colours[part] : QColor();
}

QList<QRect> ScrollbarPreview::rectsOf(int part) const
{
    QList<QRect> rects;
    for (const Piece& p : m_pieces)
        if (p.part == part)
            rects << scaled(p.rect);
    return rects;
}

QString ScrollbarPreview::partName(int part)
{
    // Index 0 is empty because the parts start at 1.
    static const char* const names[] = {"", "Arrow", "Face", "Highlight", "3dlight", "Shadow", "Darkshadow", "Track"};
    return part >= Arrow && part <= Track ? QString::fromLatin1(names[part]) : QString();
}

void ScrollbarPreview::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    for (const Piece& p : m_pieces)
        painter.fillRect(scaled(p.rect), m_colours[p.part]);
}

bool ScrollbarPreview::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The piece drawn last is the one on top.
        for (auto it = m_pieces.crbegin(); it != m_pieces.crend(); ++it) {
            if (scaled(it->rect).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), partName(it->part), this, scaled(it->rect));
                return true;
            }
        }
        // Outside every piece the tip is hidden and the event is marked ignored, but true is still
        // returned, so the base class does not handle it.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace velvane
