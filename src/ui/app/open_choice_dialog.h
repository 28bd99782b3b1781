#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace velvane {

class MainWindow;

// "Co chcete provést?": a file picked in the file browser is opened, linked
// to, or inserted as a picture.
class OpenChoiceDialog : public QDialog {
    Q_OBJECT
public:
    OpenChoiceDialog(MainWindow& main, const QString& path);

private:
    void openFile();
    void insertLink();
    void insertImage();

    MainWindow& m_main;
    QLineEdit* m_path = nullptr;
};

} // namespace velvane
