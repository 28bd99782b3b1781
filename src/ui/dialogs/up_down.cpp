/*
 * A spin field made of a line edit with two stacked, auto-repeating arrow buttons beside it. The
 * edit keeps the text exactly as typed, while m_position holds the spinner's value. Every text
 * change, whether typed or set through setText, goes through followText, which adopts the text's
 * value only when spinPosition yields one for [m_min, m_max]. Steps go through moveTo, which
 * writes the new number back into the edit, and that edit in turn runs followText again. The event
 * filter on the edit turns the Up and Down keys into steps and drops printable characters that
 * spinAcceptsCharacter refuses.
 */
#include "ui/dialogs/up_down.h"

#include "core/dialogs/dialog_rules.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace velvane {

UpDown::UpDown(QWidget* parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    // The filter sees the edit's keys first, so arrow keys and refused characters never reach the
    // line edit.
    m_edit->installEventFilter(this);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_up->setAutoRepeat(true);
    // Clicking an arrow leaves keyboard focus in the edit instead of moving it to the button.
    m_up->setFocusPolicy(Qt::NoFocus);
    m_up->setToolTip(QStringLiteral("Zvýšit"));
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    m_down->setAutoRepeat(true);
    m_down->setFocusPolicy(Qt::NoFocus);
    m_down->setToolTip(QStringLiteral("Snížit"));
    // The two half-height buttons stacked together match the edit's height. For example, an edit
    // 22 pixels high gives two buttons of 22 by 11.
    const int h = m_edit->sizeHint().height();
    for (QToolButton* b : {m_up, m_down})
        b->setFixedSize(h, h / 2);

    auto* arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit, 1);
    layout->addLayout(arrows);
    // Focusing the UpDown widget focuses its edit, so dialogs can treat the whole field as a
    // single control.
    setFocusProxy(m_edit);

    connect(m_up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::stepDown);
    // followText runs before the signal, so a receiver that reads position() already sees the
    // value of the new text.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& t) {
        followText();
        Q_EMIT textChanged(t);
    });
}

QString UpDown::text() const
{
    return m_edit->text();
}

void UpDown::setText(const QString& text)
{
    // Resetting identical text would move the edit's cursor and signal again. followText still
    // runs, so the position is rechecked in either case.
    if (m_edit->text() != text)
        m_edit->setText(text);
    followText();
}

void UpDown::setMin(int min)
{
    // Both bounds are held to the 16-bit signed range -32768 to 32767.
    m_min = qBound(-32768, min, 32767);
    // The text is read again against the new bound: a number that was out of range may now set the
    // position.
    followText();
}

void UpDown::setMax(int max)
{
    m_max = qBound(-32768, max, 32767);
    followText();
}

void UpDown::followText()
{
    // When spinPosition yields nothing, m_position keeps its last value, so the arrows step from
    // the last valid number.
    if (const auto p = spinPosition(m_edit->text(), m_min, m_max))
        m_position = *p;
}

void UpDown::moveTo(int position)
{
    // Steps past either bound are ignored. With Min 0, Max 10 and position 10, stepUp asks for 11
    // and nothing happens.
    if (position < m_min || position > m_max)
        return;
    m_position = position;
    // Setting the text fires the edit's textChanged, which runs followText and re-emits the
    // signal.
    m_edit->setText(QString::number(position));
}

void UpDown::stepUp()
{
    moveTo(m_position + 1);
}

void UpDown::stepDown()
{
    moveTo(m_position - 1);
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Up) {
            stepUp();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            stepDown();
            return true;
        }
        const QString typed = key->text();
        // Return, Escape and Tab belong to the dialog: default button, cancel, next field.
        const bool editing = key->matches(QKeySequence::Paste) || key->modifiers() & Qt::ControlModifier
                             || typed.isEmpty() || typed.at(0).category() == QChar::Other_Control;
        // Only a printable first character is checked. Control keys, Ctrl chords and paste pass
        // through to the edit unfiltered.
        if (!editing && !spinAcceptsCharacter(typed.at(0)))
            return true; // refused character
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velvane
