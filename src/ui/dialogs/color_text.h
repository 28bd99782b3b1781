#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;

namespace velvane {

// The colour field (ctlColorText): a text box whose text is used as typed,
// a swatch with the colour the text denotes ("#" and hexadecimal pairs, or
// one of seven names; otherwise a grey diagonal no-colour mark), and a
// picker icon that opens the colour dialog.
class ColorText : public QWidget {
    Q_OBJECT
public:
    using Picker = std::function<std::optional<QColor>(const QColor& initial)>;

    explicit ColorText(QWidget* parent = nullptr);

    QString text() const;
    void SetText(const QString& text);
    // The swatch's colour as a colour number (red in the lowest byte).
    int colour() const { return m_colour; }
    bool denotesColour() const { return m_known; }
    void setPicker(Picker picker) { m_picker = std::move(picker); }
    QLineEdit* editor() const { return m_edit; }
    QToolButton* pickerButton() const { return m_pick; }
    // Opens the picker; a cancelled dialog leaves the field as it was.
    void pick();

Q_SIGNALS:
    void ChangeColor(int colour);
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onTextChanged();

    QLineEdit* m_edit = nullptr;
    QWidget* m_swatch = nullptr;
    QToolButton* m_pick = nullptr;
    Picker m_picker;
    int m_colour = 0xFFFFFF;
    bool m_known = false;
    bool m_updating = false;
};

} // namespace velvane
