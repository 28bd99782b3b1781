/*
 * A composite colour field: a line edit, a square swatch painted through an event filter, and a
 * picker button. Every text change, whether typed or set, runs onTextChanged. It normalises the
 * text through colourOfText, stores the colour number and whether the text denotes a colour,
 * repaints the swatch, and emits ChangeColor and then textChanged. The picker callback, if one is
 * set, receives the current colour, and its answer comes back through SetText, so it follows the
 * same path.
 */
#include "ui/dialogs/color_text.h"

#include "core/dialogs/dialog_rules.h"
#include "core/editor/insertion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace velvane {

ColorText::ColorText(QWidget* parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_swatch = new QWidget(this);
    // The swatch and the button are squares as tall as the edit's preferred height, so the whole
    // row keeps one height.
    const int h = m_edit->sizeHint().height();
    m_swatch->setFixedSize(h, h);
    // The swatch is a plain widget, so its painting is done in eventFilter below.
    m_swatch->installEventFilter(this);
    m_pick = new QToolButton(this);
    m_pick->setIcon(QIcon::fromTheme(QStringLiteral("color-picker"),
                                     QIcon::fromTheme(QStringLiteral("color-management"))));
    m_pick->setToolTip(QStringLiteral("Vybrat barvu"));
    m_pick->setFixedSize(h, h);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_swatch);
    layout->addWidget(m_pick);
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &ColorText::onTextChanged);
    connect(m_pick, &QToolButton::clicked, this, &ColorText::pick);
    // Sets m_colour and m_known from the initial text before any edit happens.
    onTextChanged();
}

QString ColorText::text() const
{
    return m_edit->text();
}

void ColorText::SetText(const QString& text)
{
    // setText with an unchanged text emits no textChanged, so the update is run by hand; setting
    // the same text therefore still re-emits both signals.
    if (m_edit->text() == text)
        onTextChanged();
    else
        m_edit->setText(text);
}

void ColorText::onTextChanged()
{
    // Stops the re-entry caused by writing the normalised text back below.
    if (m_updating)
        return;
    const ColourText c = colourOfText(m_edit->text());
    if (c.text != m_edit->text()) {
        // "#" texts are trimmed in place.
        m_updating = true;
        m_edit->setText(c.text);
        m_updating = false;
    }
    m_known = c.known;
    m_colour = c.number();
    m_swatch->update();
    Q_EMIT ChangeColor(m_colour);
    Q_EMIT textChanged(m_edit->text());
}

void ColorText::pick()
{
    if (!m_picker)
        return;
    // The colour number holds red in the lowest byte and blue in the third; for example, 0x0000FF
    // gives red 255, green 0 and blue 0.
    const QColor initial(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF);
    const auto chosen = m_picker(initial);
    // A missing answer or an invalid colour is treated as cancel, and the text is left unchanged.
    if (!chosen || !chosen->isValid())
        return;
    SetText(pColorToHex(chosen->red(), chosen->green(), chosen->blue()));
}

bool ColorText::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_swatch && event->type() == QEvent::Paint) {
        QPainter p(m_swatch);
        // Inset so that the one-pixel outline fits inside the widget.
        const QRect r = m_swatch->rect().adjusted(1, 1, -2, -2);
        p.fillRect(r, QColor(m_colour & 0xFF, (m_colour >> 8) & 0xFF, (m_colour >> 16) & 0xFF));
        p.setPen(QColor(128, 128, 128));
        p.drawRect(r);
        if (!m_known) {
            p.setPen(QPen(QColor(192, 192, 192), 2));
            p.drawLine(r.bottomLeft(), r.topRight());
        }
        // Returning true stops the swatch's own paint handling.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velvane
