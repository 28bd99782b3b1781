/*
 * Lists one folder's regular files as rows of name, formatted size and folder, and emits
 * fileActivated with the full path on double-click or Return. SetPath resets the view and bumps
 * m_generation. Small folders are read at once and large ones on the global thread pool; either
 * way addBatch adds rows kBatch at a time, queueing the rest on the event loop. Each deferred step
 * compares its captured generation with m_generation and drops work for a folder that has since
 * been replaced. Icons are looked up per extension and cached; drags carry names as text, and
 * drops from elsewhere go to the host.
 */
#include "ui/panel/file_view.h"

#include "core/panel/file_size.h"
#include "ui/panel/return_key.h"

#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMimeDatabase>
#include <QFutureWatcher>
#include <QPromise>
#include <QThreadPool>
#include <QTimer>

#include <memory>

namespace velvane {

namespace {

// Rows added in one go; the rest follow in later turns of the event loop.
constexpr qsizetype kBatch = 500;
// Folders with more entries than this are read off the UI thread.
constexpr int kReadAtOnce = 2000;

QString withSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// "*.*" matches every name, as it does where the pattern comes from.
QStringList nameFilters(const QString& pattern)
{
    QStringList filters;
    for (const QString& part : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        // A match-all part anywhere empties the whole filter list, which QDir treats as no filter:
        // "*.htm;*.*" lists every file.
        if (p == QLatin1String("*.*") || p == QLatin1String("*"))
            return {};
        if (!p.isEmpty())
            filters << p;
    }
    return filters;
}

// Regular files only (QDir::System would add devices, sockets, pipes and
// broken links), by name; an unreadable folder gives none.
QFileInfoList listFiles(const QString& folder, const QStringList& filters)
{
    return QDir(folder).entryInfoList(filters, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
}

bool isSmall(const QString& folder, const QStringList& filters)
{
    int n = 0;
    // Counting stops once the limit is passed, so a huge folder costs at most kReadAtOnce+1
    // entries; the iterator uses the same filters and entry types as listFiles.
    for (QDirIterator it(folder, filters, QDir::Files | QDir::Hidden); it.hasNext(); it.next())
        if (++n > kReadAtOnce)
            return false;
    return true;
}

} // namespace

// A row whose icon is looked up when the row is first drawn.
class FileViewItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QVariant data(int column, int role) const override
    {
        // Only column 0's icon is computed, through the owning FileView's cache; every other
        // column and role uses the stored data.
        if (column == 0 && role == Qt::DecorationRole) {
            if (auto* view = qobject_cast<FileView*>(treeWidget()))
                return view->iconFor(text(0));
        }
        return QTreeWidgetItem::data(column, role);
    }
};

FileView::FileView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("Název"), QStringLiteral("Velikost"), QStringLiteral("Adresář")});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setIconSize(QSize(16, 16));
    header()->setStretchLastSection(true);
    header()->resizeSection(0, 160);
    header()->resizeSection(1, 70);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // m_path always ends in a slash, so appending the name gives the full file path.
        if (item)
            Q_EMIT fileActivated(GetPath() + item->text(0));
    });
    // Return on a selected row acts like a double-click; with nothing selected it does nothing.
    onReturnKey(this, [this] {
        if (!GetFileName().isEmpty())
            Q_EMIT fileActivated(GetPath() + GetFileName());
    });
}

void FileView::SetPath(const QString& folder)
{
    m_pathSet = true;
    m_path = withSlash(folder);
    // Bumping the generation invalidates any pending batch timer or background read for the
    // previous folder.
    ++m_generation;
    m_pending.clear();
    m_next = 0;
    clear();
    // A relative or empty path leaves the list empty, though m_path keeps it for refresh.
    if (!QDir::isAbsolutePath(m_path))
        return;
    const QStringList filters = nameFilters(m_pattern);
    if (isSmall(m_path, filters)) {
        m_pending = listFiles(m_path, filters);
        addBatch();
        return;
    }
    // Reading a huge folder's sizes takes long: the window keeps answering.
    auto promise = std::make_shared<QPromise<QFileInfoList>>();
    auto* watcher = new QFutureWatcher<QFileInfoList>(this);
    connect(watcher, &QFutureWatcher<QFileInfoList>::finished, this, [this, watcher, generation = m_generation] {
        // deleteLater runs first, so the watcher goes away whether or not its result is used.
        watcher->deleteLater();
        // Results for an older generation are ignored, and so is a future that holds no result.
        if (generation != m_generation || watcher->future().resultCount() == 0)
            return;
        m_pending = watcher->result();
        m_next = 0;
        addBatch();
    });
    watcher->setFuture(promise->future());
    promise->start();
    // The worker gets its own copies of the path and filters and never touches the view.
    QThreadPool::globalInstance()->start([promise, folder = m_path, filters] {
        promise->addResult(listFiles(folder, filters));
        promise->finish();
    });
}

void FileView::addBatch()
{
    // At most kBatch rows per call: 1200 files go in as rows 0–499, 500–999 and 1000–1199, and the
    // last batch clears m_pending.
    const qsizetype end = std::min(m_pending.size(), m_next + kBatch);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(end - m_next);
    for (; m_next < end; ++m_next) {
        const QFileInfo& info = m_pending.at(m_next);
        auto* row = new FileViewItem(QStringList{info.fileName(), FormatFileSize(info.size()), m_path});
        row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        rows << row;
    }
    addTopLevelItems(rows);
    if (m_next < m_pending.size()) {
        // A zero timer yields to the event loop between batches; the generation check ends the
        // chain once SetPath starts over.
        QTimer::singleShot(0, this, [this, generation = m_generation] {
            if (generation == m_generation)
                addBatch();
        });
    } else {
        m_pending.clear();
        m_next = 0;
    }
}

QString FileView::GetPath() const
{
    return m_path;
}

QString FileView::GetFileName() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.constFirst()->text(0);
}

void FileView::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    // Before any path is set only the pattern is stored; after that, the list is read again at
    // once.
    if (m_pathSet)
        refresh();
}

QString FileView::pattern() const
{
    return m_pattern;
}

void FileView::refresh()
{
    // Reads the current folder again through SetPath, which also bumps the generation.
    SetPath(m_path);
}

void FileView::showEvent(QShowEvent* event)
{
    // Shown before any folder was set: the home folder.
    if (!m_pathSet)
        SetPath(QDir::homePath());
    QTreeWidget::showEvent(event);
}

QIcon FileView::iconFor(const QString& name) const
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The cache key is the lowercased extension, dot included; a name with no dot, or only a
    // leading one, keys on the whole name as is, so ".bashrc" and "Makefile" each get their own
    // entry.
    const QString type = dot > 0 ? name.mid(dot).toLower() : name;
    auto it = m_icons.constFind(type);
    if (it != m_icons.constEnd())
        return *it;
    static const QMimeDatabase mimes;
    // The type is matched from the name's extension alone, with no file contents read; the icon
    // falls back to the generic icon, then to text-x-generic.
    const QMimeType mime = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    // Cached even when null, so a missing icon is not looked up again.
    m_icons.insert(type, icon);
    return icon;
}

QMimeData* FileView::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    QStringList names;
    for (const QTreeWidgetItem* item : items)
        names << item->text(0);
    auto* data = new QMimeData;
    // Names only, joined with CR LF, without the folder.
    data->setText(names.join(QStringLiteral("\r\n")));
    return data;
}

QStringList FileView::mimeTypes() const
{
    return {QStringLiteral("text/plain")};
}

Qt::DropActions FileView::supportedDropActions() const
{
    // Never a move: a drag must not take rows out of the list.
    return Qt::CopyAction;
}

// Drops from anywhere but the list itself; what they mean is the host's
// business (dropReceived).
void FileView::dragEnterEvent(QDragEnterEvent* event)
{
    // Drags that start in this list are refused, so its rows cannot be dropped back onto it.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileView::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FileView::dropEvent(QDropEvent* event)
{
    if (event->source() == this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The mime data belongs to the drag, so receivers should read it before the signal returns.
    Q_EMIT dropReceived(event->mimeData(), event->source());
}

} // namespace velvane
