#include "ui/panel/side_panel.h"

#include "core/app/paths.h"
#include "core/panel/script_library.h"
#include "core/panel/tag_reference.h"
#include "ui/app/main_window.h"
#include "ui/panel/file_page.h"
#include "ui/panel/palette_page.h"
#include "ui/panel/script_page.h"
#include "ui/panel/tag_page.h"

#include <QDir>
#include <QEvent>
#include <QFutureWatcher>
#include <QPromise>
#include <QStackedWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

namespace velvane {

namespace {

// What start-up reads from the data folders.
struct PanelData {
    QList<ScriptTopic> scripts;
    QString tagFolder;
    QStringList tagFiles;
    TagReference firstTags;
};

PanelData readPanelData(const QString& scriptFolder, const QString& tagFolder)
{
    PanelData data;
    data.scripts = scanScriptLibrary(scriptFolder);
    data.tagFolder = tagFolder;
    data.tagFiles = tagFileNames(tagFolder);
    if (!data.tagFiles.isEmpty())
        data.firstTags = loadTagFile(QDir(tagFolder).filePath(data.tagFiles.constFirst()));
    return data;
}

} // namespace

struct SidePanel::Loader {
    QFutureWatcher<PanelData> watcher;
    PanelData data;
    bool done = false;
};

namespace {
constexpr int readDelayMs = 400;
} // namespace

SidePanel::SidePanel(MainWindow& main, QStackedWidget* pages)
    : QObject(pages), m_main(main), m_pages(pages), m_loader(std::make_unique<Loader>())
{
    for (int i = 0; i < m_pages->count(); ++i)
        m_pages->widget(i)->installEventFilter(this);

    // The folders are looked up here, where the test's environment is read.
    const QString scriptFolder = paths::dataDir(QStringLiteral("Scripts"));
    const QString tagFolder = paths::dataDir(QStringLiteral("Tagy"));
    auto promise = std::make_shared<QPromise<PanelData>>();
    m_loader->watcher.setFuture(promise->future());
    connect(&m_loader->watcher, &QFutureWatcher<PanelData>::finished, this, [this] {
        if (m_loader->watcher.future().resultCount() > 0)
            m_loader->data = m_loader->watcher.result();
        m_loader->done = true;
        fillFromData();
        Q_EMIT dataReady();
    });
    promise->start();
    // Read a moment after the first window is drawn: the reading thread
    // would share the processor with the start-up and with the first things
    // the user does, and a program closed at once need not wait for it.
    QTimer::singleShot(readDelayMs, this, [promise, scriptFolder, tagFolder] {
        QThreadPool::globalInstance()->start([promise, scriptFolder, tagFolder] {
            promise->addResult(readPanelData(scriptFolder, tagFolder));
            promise->finish();
        });
    });
}

SidePanel::~SidePanel()
{
    // The reading holds no pointer into the panel; its result is dropped.
    m_loader->watcher.disconnect();
}

bool SidePanel::dataLoaded() const
{
    return m_loader->done;
}

bool SidePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        const int index = m_pages->indexOf(static_cast<QWidget*>(watched));
        if (index >= 0) {
            watched->removeEventFilter(this);
            // Built once the window has been drawn: the first window never
            // waits for a page, and a tab shows its page a moment later.
            QTimer::singleShot(0, this, [this, index] { QTimer::singleShot(0, this, [this, index] { build(index); }); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void SidePanel::build(int index)
{
    QWidget* page = m_pages->widget(index);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* content = nullptr;
    switch (index) {
    case 0: content = m_files = new FilePage(m_main, page); break;
    case 1: content = m_palettes = new PalettePage(m_main, page); break;
    case 2: content = m_tags = new TagPage(m_main, page); break;
    case 3: content = m_scripts = new ScriptPage(m_main, page); break;
    default: return;
    }
    layout->addWidget(content);
    content->show();
    // Made while the page is being shown: lay it out now, not at the next resize.
    layout->activate();
    fillFromData();
}

void SidePanel::fillFromData()
{
    if (!m_loader->done)
        return;
    const PanelData& data = m_loader->data;
    if (m_scripts && m_scripts->property("velvaneFilled").isNull()) {
        m_scripts->setProperty("velvaneFilled", true);
        m_scripts->setTopics(data.scripts);
    }
    if (m_tags && m_tags->property("velvaneFilled").isNull()) {
        m_tags->setProperty("velvaneFilled", true);
        m_tags->setFiles(data.tagFolder, data.tagFiles, data.firstTags);
    }
}

} // namespace velvane
