/*
 * Implements the cheap-to-update status panel. Text is measured with a cached QRawFont into glyph
 * indexes and per-glyph advances, which sizeHint, setPanelText and paintEvent share. setPanelText
 * sets the text with updates suppressed, then either refits and repaints everything or repaints
 * only from the first changed character. paintEvent draws only the glyphs that reach into the
 * exposed area, as one glyph run. A text the raw font cannot map falls back to QFontMetrics and
 * plain drawText; font or style changes drop the caches and refit.
 */
#include "ui/app/status_panel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velvane {

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent)
{
    // Painted over its own background: the status bar need not paint under it.
    setAutoFillBackground(true);
}

void StatusPanel::setPanelText(const QString& text)
{
    const QString old = this->text();
    if (text == old)
        return;
    // With a fixed size QLabel::setText lays nothing out again. It would
    // repaint the whole text; only the part from the first changed
    // character on is repainted (a column's last digits, mostly).
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    QList<quint32> glyphs;
    QList<QPointF> advances;
    qreal width = 0;
    const QRect r = textRect();
    // A full refit and repaint is needed when a glyph is missing, when the text is wider than the
    // text area, or when the panel's size is not fixed yet.
    if (!measure(text, &glyphs, &advances, &width) || width > r.width() || minimumSize() != maximumSize()) {
        fit();
        update();
        return;
    }
    qsizetype same = 0;
    qreal from = r.left();
    // Advances correspond to characters one-to-one here, because measure fails otherwise. For
    // example, from "Ř 12, S 9" to "Ř 12, S 10" the first eight characters match, so repainting
    // starts after their summed advances.
    while (same < old.size() && same < text.size() && old.at(same) == text.at(same))
        from += advances.at(same++).x();
    // A pixel more: a glyph may reach left of where it starts.
    update(QRect(QPoint(int(from) - 1, r.top()), r.bottomRight()));
}

QRect StatusPanel::textRect() const
{
    // The left side adds the indent, never negative, to the margin; the other sides use only the
    // margin.
    return contentsRect().adjusted(margin() + std::max(0, textIndent()), margin(), -margin(), -margin());
}

bool StatusPanel::measure(const QString& text, QList<quint32>* glyphs, QList<QPointF>* advances, qreal* width) const
{
    if (!m_rawFont.isValid())
        m_rawFont = QRawFont::fromFont(font());
    *glyphs = m_rawFont.glyphIndexesForString(text);
    // If the glyph count differs from the character count, or any index is 0 (the font's
    // missing-glyph index), per-character advances cannot be trusted.
    if (glyphs->size() != text.size() || std::any_of(glyphs->begin(), glyphs->end(), [](quint32 g) { return g == 0; }))
        return false;
    *advances = m_rawFont.advancesForGlyphIndexes(*glyphs);
    *width = 0;
    for (const QPointF& a : *advances)
        *width += a.x();
    return true;
}

int StatusPanel::textWidth(const QString& text) const
{
    QList<quint32> glyphs;
    QList<QPointF> advances;
    qreal width = 0;
    if (measure(text, &glyphs, &advances, &width))
        return int(std::ceil(width));
    // Normal text shaping is used when the raw font cannot measure the text.
    return QFontMetrics(font()).horizontalAdvance(text);
}

// As QLabel places text in a frame: half an "x" in from the edge.
int StatusPanel::textIndent() const
{
    // An explicit indent wins; a negative indent means automatic, as in QLabel.
    if (indent() >= 0)
        return indent();
    if (m_xHalf < 0)
        m_xHalf = QFontMetrics(font()).horizontalAdvance(QLatin1Char('x')) / 2;
    // Only a framed panel gets the half-"x" indent, minus the margin that textRect adds
    // separately.
    return frameWidth() > 0 ? m_xHalf - margin() : 0;
}

QSize StatusPanel::sizeHint() const
{
    const QMargins m = contentsMargins();
    const QFontMetrics fm(font());
    // Frame, margin and indent each count on both sides.
    const int extra = 2 * frameWidth() + 2 * margin() + 2 * std::max(0, textIndent());
    return {textWidth(text()) + m.left() + m.right() + extra,
            fm.height() + m.top() + m.bottom() + 2 * frameWidth() + 2 * margin()};
}

QSize StatusPanel::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout never squeezes the text.
    return sizeHint();
}

void StatusPanel::fit()
{
    const QSize hint = sizeHint();
    // The panel never shrinks: a current minimum width larger than the hint is kept.
    const int width = std::max(hint.width(), minimumWidth());
    // setFixedSize is called only when something differs, so an unchanged size triggers no
    // relayout.
    if (width != minimumWidth() || hint.height() != minimumHeight() || maximumSize() != minimumSize())
        setFixedSize(width, hint.height());
}

void StatusPanel::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        // Both caches are rebuilt on demand, by measure and by textIndent.
        m_rawFont = QRawFont();
        m_xHalf = -1;
        fit();
    }
    QLabel::changeEvent(e);
}

void StatusPanel::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    // The frame is drawn only when the exposed area reaches past the contents; partial text
    // repaints stay inside it.
    if (!contentsRect().contains(e->rect()))
        drawFrame(&p);
    const QRect r = textRect();
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    const QString shown = text();
    QList<quint32> glyphs;
    QList<QPointF> advances;
    qreal width = 0;
    if (!measure(shown, &glyphs, &advances, &width)) {
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
        return;
    }
    const qreal ascent = m_rawFont.ascent();
    // Centres the font's ascent plus descent vertically within the text rect.
    const qreal baseline = r.top() + (r.height() - (ascent + m_rawFont.descent())) / 2 + ascent;
    // Only the glyphs reaching into the repainted part.
    QList<QPointF> positions;
    positions.reserve(advances.size());
    qsizetype first = 0;
    qreal x = 0;
    for (qsizetype i = 0; i < advances.size(); ++i) {
        // Leading glyphs that end left of the exposed area are skipped; once one glyph is kept,
        // all later ones are kept. x goes on counting the skipped advances, so the positions stay
        // measured from r.left().
        if (r.left() + x + advances.at(i).x() < e->rect().left() && positions.isEmpty())
            first = i + 1;
        else
            positions.append(QPointF(x, 0));
        x += advances.at(i).x();
    }
    QGlyphRun run;
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs.mid(first));
    run.setPositions(positions);
    // The clip keeps glyph overhang off the frame and margins.
    p.setClipRect(r);
    p.drawGlyphRun(QPointF(r.left(), baseline), run);
}

} // namespace velvane
