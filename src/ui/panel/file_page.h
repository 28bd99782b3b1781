#pragma once

#include <QWidget>

namespace velvane {

class FileView;
class FolderView;
class MainWindow;

// "Soubory": the folder tree above the file list, with the movable bar
// picResize between them. Double-clicking a file asks what to do with it.
class FilePage : public QWidget {
    Q_OBJECT
public:
    FilePage(MainWindow& main, QWidget* parent);

    FolderView* folders() const { return m_folders; }
    FileView* files() const { return m_files; }
    QWidget* bar() const { return m_bar; }

    // Puts the bar's top at `top` pixels as a released drag does: kept
    // between 800 twips from the top and 800 twips from the bottom.
    void releaseBarAt(int top);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();

    MainWindow& m_main;
    FolderView* m_folders = nullptr;
    QWidget* m_bar = nullptr;
    FileView* m_files = nullptr;
    int m_folderHeight = 3000; // twips
    int m_grabOffset = 0;
    bool m_dragging = false;
};

} // namespace velvane
