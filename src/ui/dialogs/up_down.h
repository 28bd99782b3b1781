#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace velvane {

// The spin field (ctlUpDown): a text box that keeps exactly what is typed,
// with a spinner over [Min, Max] that follows the text when it is a number
// in range. Only digits and ". / :" can be typed; negative values are
// reached with the spinner.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    int Min() const { return m_min; }
    void setMin(int min);
    int Max() const { return m_max; }
    void setMax(int max);
    int position() const { return m_position; }
    QLineEdit* editor() const { return m_edit; }

    // Moves the spinner by one step; nothing when that would leave the range.
    void stepUp();
    void stepDown();

Q_SIGNALS:
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveTo(int position);
    void followText();

    QLineEdit* m_edit = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    int m_min = 0;
    int m_max = 0;
    int m_position = 0;
};

} // namespace velvane
