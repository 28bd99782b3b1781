#pragma once

#include <QObject>

#include <memory>

class QStackedWidget;
class QWidget;

namespace velvane {

class FilePage;
class MainWindow;
class PalettePage;
class ScriptPage;
class TagPage;

// The four pages of the side panel: each is built when it is first shown;
// the script library and the tag file list are read off the UI thread as
// soon as the panel exists, so the first window never waits for them.
class SidePanel : public QObject {
    Q_OBJECT
public:
    SidePanel(MainWindow& main, QStackedWidget* pages);
    ~SidePanel() override;

    // The pages built so far (null until first shown).
    FilePage* filePage() const { return m_files; }
    PalettePage* palettePage() const { return m_palettes; }
    TagPage* tagPage() const { return m_tags; }
    ScriptPage* scriptPage() const { return m_scripts; }
    // True once the scripts and the tag list have been read.
    bool dataLoaded() const;

Q_SIGNALS:
    void dataReady();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Loader;
    void build(int index);
    void fillFromData();

    MainWindow& m_main;
    QStackedWidget* m_pages;
    FilePage* m_files = nullptr;
    PalettePage* m_palettes = nullptr;
    TagPage* m_tags = nullptr;
    ScriptPage* m_scripts = nullptr;
    std::unique_ptr<Loader> m_loader;
};

} // namespace velvane
