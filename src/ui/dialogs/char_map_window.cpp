/*
 * SpecialCharGrid paints the character cells and tracks hover and left clicks on them.
 * SpecialCharWindow puts the grid in a fixed-size viewport next to a scroll bar whose values are
 * in twips, and it moves the grid by the matching number of pixels. A click on a cell presses the
 * model control for that cell and copies the model's Chosen field into its line edit.
 */
#include "ui/dialogs/char_map_window.h"

#include "core/dialogs/text_dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace velvane {

namespace {
// Twips become pixels at 15 per pixel, so a 450-twip cell is 30 pixels wide.
constexpr int TwipsPerPixel = 15;
}

SpecialCharGrid::SpecialCharGrid(QWidget* parent) : QWidget(parent), m_codes(specialchars::cellCodes())
{
    // The glyphs run parallel to m_codes, so index i of one belongs to index i of the other.
    for (int code : m_codes)
        m_glyphs << specialchars::glyph(code);
    setMouseTracking(true);
    // Painting is opaque because paintEvent fills every damaged area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

int SpecialCharGrid::cellPixels()
{
    return CellTwips / TwipsPerPixel;
}

QSize SpecialCharGrid::sizeHint() const
{
    // The row count is rounded up, so a partly filled last row still gets a full row of height.
    const int rows = int((m_codes.size() + specialchars::Columns - 1) / specialchars::Columns);
    return {specialchars::Columns * cellPixels(), rows * cellPixels()};
}

int SpecialCharGrid::codeAt(const QPoint& pos) const
{
    // Negative points are rejected first, because integer division rounds toward zero: -5 / 30
    // would otherwise become column 0.
    if (pos.x() < 0 || pos.y() < 0)
        return -1;
    const int column = pos.x() / cellPixels();
    const int row = pos.y() / cellPixels();
    const int index = row * specialchars::Columns + column;
    // A point right of the last column, or past the last code in a partly filled row, has no cell.
    if (column >= specialchars::Columns || index >= m_codes.size())
        return -1;
    return m_codes[index];
}

QRect SpecialCharGrid::cellRect(int code) const
{
    // Codes are looked up by a linear search; an unknown code gives an empty rect.
    const int index = int(m_codes.indexOf(code));
    if (index < 0)
        return {};
    return {(index % specialchars::Columns) * cellPixels(), (index / specialchars::Columns) * cellPixels(),
            cellPixels(), cellPixels()};
}

void SpecialCharGrid::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), Qt::white);
    const QFont normal = font();
    QFont bold = normal;
    bold.setBold(true);
    for (qsizetype i = 0; i < m_codes.size(); ++i) {
        const int code = m_codes[i];
        const QRect cell = cellRect(code);
        // Only cells that touch the damaged area are drawn again.
        if (!cell.intersects(event->rect()))
            continue;
        const bool lit = isHighlighted(code);
        p.fillRect(cell, lit ? palette().color(QPalette::Highlight) : QColor(Qt::white));
        p.setPen(QColor(192, 192, 192));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.setFont(lit ? bold : normal);
        p.drawText(cell, Qt::AlignCenter, m_glyphs[i]);
    }
}

void SpecialCharGrid::highlight(int code)
{
    // Moving inside the same cell or off every cell (-1) keeps the current highlight. m_lit stays
    // false until the first real highlight, so the starting code 33 is not drawn lit.
    if (code < 0 || code == m_last)
        return;
    const int previous = m_last;
    m_last = code;
    m_lit = true;
    // Both the old cell and the new cell are repainted, so the old highlight is cleared.
    update(cellRect(previous));
    update(cellRect(code));
}

void SpecialCharGrid::mouseMoveEvent(QMouseEvent* event)
{
    highlight(codeAt(event->position().toPoint()));
}

void SpecialCharGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton ? codeAt(event->position().toPoint()) : -1;
}

void SpecialCharGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const int code = codeAt(event->position().toPoint());
    // It counts as a click only when a left button is released over the same cell it was pressed
    // on.
    const bool click = event->button() == Qt::LeftButton && code >= 0 && code == m_pressed;
    m_pressed = -1;
    if (click)
        Q_EMIT cellClicked(code);
}

SpecialCharWindow::SpecialCharWindow(MainWindow& main, std::unique_ptr<DialogModel> model)
    : TagDialog(main, std::move(model))
{
}

void SpecialCharWindow::buildLayout()
{
    // The viewport shows the grid less the scroll bar's range.
    auto* viewport = new QWidget(this);
    m_grid = new SpecialCharGrid(viewport);
    m_grid->setObjectName(QStringLiteral("pChar"));
    m_grid->installEventFilter(this);
    const QSize gridSize = m_grid->sizeHint();
    viewport->setFixedSize(gridSize.width(),
                           (gridSize.height() * TwipsPerPixel - ScrollMaxTwips + TwipsPerPixel / 2) / TwipsPerPixel);
    connect(m_grid, &SpecialCharGrid::cellClicked, this, &SpecialCharWindow::cellClicked);

    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("VScroll1"));
    m_scroll->setRange(0, ScrollMaxTwips);
    m_scroll->setSingleStep(SmallStepTwips);
    m_scroll->setPageStep(LargeStepTwips);
    m_scroll->setFixedHeight(viewport->height());
    // Tracking is on: the grid follows while dragging and after each change.
    connect(m_scroll, &QScrollBar::valueChanged, m_grid, [this](int twips) {
        // The twip value is rounded to the nearest pixel and the grid moves up by that amount.
        m_grid->move(0, -((twips + TwipsPerPixel / 2) / TwipsPerPixel));
    });

    QHBoxLayout* map = layout::row({viewport, m_scroll, layout::Item::stretch()});
    // Zero spacing keeps the scroll bar right against the viewport.
    map->setSpacing(0);
    setLayout(layout::column({map, layout::form({fieldRow(frmSpecialChar::Chosen)}), okCancelRow()}));
}

bool SpecialCharWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the grid moves the scroll bar.
    if (watched == m_grid && event->type() == QEvent::Wheel && m_scroll) {
        // The wheel event is sent on to the scroll bar and consumed here, so the grid itself never
        // moves on its own.
        QApplication::sendEvent(m_scroll, event);
        return true;
    }
    return TagDialog::eventFilter(watched, event);
}

void SpecialCharWindow::cellClicked(int code)
{
    model().press(specialchars::cellControl(code));
    // The line edit is filled from the model's field, so it shows what the model made of the
    // press.
    if (auto* edit = qobject_cast<QLineEdit*>(fieldWidget(frmSpecialChar::Chosen)))
        edit->setText(model().field(frmSpecialChar::Chosen));
}

} // namespace velvane
