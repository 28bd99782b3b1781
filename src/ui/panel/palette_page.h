#pragma once

#include <QRgb>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace velvane {

class MainWindow;

// "Barvy": one of three palettes; pointing previews a colour, a click or a
// drag picks it, a double click opens the colour dialog; "Vložit" inserts
// the picked colour text in the form chosen under "Vložit jako:".
class PalettePage : public QWidget {
    Q_OBJECT
public:
    PalettePage(MainWindow& main, QWidget* parent);

    int lVybranaPaleta() const { return m_palette; }
    void showPalette(int number);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void preview(const QPoint& at);
    void pick();
    void pickFromDialog();
    void insertColor();

    MainWindow& m_main;
    int m_palette = 1;
    QRgb m_preview = 0xFF000000;
    QLabel* m_picture = nullptr;
    QWidget* m_previewSwatch = nullptr;
    QWidget* m_pickedSwatch = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_forms = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace velvane
