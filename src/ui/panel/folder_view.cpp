/*
 * Builds a folder tree that is read only when needed. The constructor lists a computer node
 * holding the removable-media folder, the home folder, "/" and each browsable mounted volume.
 * addFolderNode gives a node a "dummy" placeholder child when it may have subfolders. Expanding a
 * node swaps that placeholder for its real subfolders, so each folder is read at most once.
 * setPath walks from the best-matching root down to a folder, expanding nodes on the way. path()
 * and folderChosen report the current node's key, with a trailing "/" added.
 */
#include "ui/panel/folder_view.h"

#include "ui/app/lazy_icon.h"
#include "ui/panel/return_key.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHeaderView>
#include <QSet>
#include <QStorageInfo>

namespace velvane {

namespace {

const QString kComputerKey = QStringLiteral("MyComputer");
const QString kDummy = QStringLiteral("dummy");

QString keyOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

bool isPlaceholder(const QTreeWidgetItem* item)
{
    // A real subfolder named "dummy" still has a path key, so only the keyless marker counts as a
    // placeholder.
    return item && item->text(0) == kDummy && keyOf(item).isEmpty();
}

// True as soon as one subfolder is found: a folder of thousands of entries
// need not be read to the end.
bool hasSubDirs(const QString& path)
{
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    return it.hasNext();
}

// File systems that only the kernel or a service fills: not worth browsing.
bool isPseudo(const QStorageInfo& volume)
{
    static const QSet<QByteArray> pseudo{
        "proc",   "sysfs",     "devtmpfs",   "devpts",  "tmpfs",    "cgroup",    "cgroup2",   "securityfs",
        "pstore", "bpf",       "debugfs",    "tracefs", "configfs", "fusectl",   "mqueue",    "hugetlbfs",
        "autofs", "binfmt_misc", "efivarfs", "ramfs",   "rpc_pipefs", "nsfs",    "squashfs",  "overlay",
        "fuse.portal", "fuse.gvfsd-fuse", "selinuxfs", "nfsd"};
    if (pseudo.contains(volume.fileSystemType()))
        return true;
    const QString root = volume.rootPath();
    // A prefix match needs the next character to be "/", so "/devices" is not taken for "/dev".
    // Mounts under "/run/media/" are kept for browsing.
    for (const char* system : {"/proc", "/sys", "/dev", "/run", "/snap", "/var/lib/docker"}) {
        const QString s = QString::fromLatin1(system);
        if (root == s || root.startsWith(s + QLatin1Char('/')))
            return !root.startsWith(QStringLiteral("/run/media/"));
    }
    return false;
}

// Network file systems are never probed: a server that does not answer
// would hold up the window.
bool isNetwork(const QStorageInfo& volume)
{
    const QByteArray type = volume.fileSystemType();
    return type.startsWith("nfs") || type == "cifs" || type == "smb3" || type == "smbfs"
           || type.startsWith("fuse.sshfs") || type == "9p" || type == "afs";
}

QString removableMediaFolder()
{
    // The user name comes from USER, or else from the last part of the home path. The first of
    // "/media/" and "/run/media/" followed by that name that is a folder is used; if neither is,
    // the result is an empty string.
    QString user = QString::fromLocal8Bit(qgetenv("USER"));
    if (user.isEmpty())
        user = QFileInfo(QDir::homePath()).fileName();
    for (const QString& base : {QStringLiteral("/media/"), QStringLiteral("/run/media/")}) {
        const QString folder = base + user;
        if (!user.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

QString withSlash(const QString& path)
{
    // For example "/home" becomes "/home/", while "/" stays as it is.
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Keys are paths without a trailing "/", except the root itself.
QString keyForm(const QString& path)
{
    // cleanPath drops trailing and doubled slashes, so "/mnt/data/" and "/mnt//data" both become
    // "/mnt/data" and compare equal as keys.
    QString p = QDir::cleanPath(path);
    return p.isEmpty() ? QStringLiteral("/") : p;
}

} // namespace

FolderView::FolderView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("GenView"));
    setColumnCount(1);
    header()->hide();
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);

    connect(this, &QTreeWidget::itemExpanded, this, &FolderView::expandNode);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && !isPlaceholder(item))
            Q_EMIT folderChosen(path());
    });

    onReturnKey(this, [this] {
        if (currentItem() && !isPlaceholder(currentItem()))
            Q_EMIT folderChosen(path());
    });

    auto* computer = new QTreeWidgetItem(this);
    computer->setText(0, QStringLiteral("Tento počítač"));
    computer->setData(0, Qt::UserRole, kComputerKey);
    computer->setIcon(0, lazyThemeIcon(QStringLiteral("computer")));

    QSet<QString> listed;
    auto addRoot = [&](const QString& path, const QString& text, const QString& icon, bool probe) {
        const QString key = keyForm(path);
        // The set stops a path reached twice, such as "/" coming back among the mounted volumes,
        // from being listed twice. The first call wins, so home and "/" keep their own names and
        // icons.
        if (path.isEmpty() || listed.contains(key) || !QFileInfo(key).isDir())
            return;
        listed.insert(key);
        addFolderNode(computer, key, text, lazyThemeIcon(icon), probe);
    };
    const QString media = removableMediaFolder();
    if (!media.isEmpty()) {
        // Like a floppy drive: listed, never read until it is opened.
        listed.insert(media);
        // The media folder gets its placeholder by hand instead of being probed, so it always
        // shows an expander and is read only when opened.
        QTreeWidgetItem* node = addFolderNode(computer, media, media, lazyThemeIcon(QStringLiteral("drive-removable-media")), false);
        new QTreeWidgetItem(node, QStringList{kDummy});
    }
    addRoot(QDir::homePath(), QDir::homePath(), QStringLiteral("user-home"), true);
    addRoot(QStringLiteral("/"), QStringLiteral("/"), QStringLiteral("drive-harddisk"), true);
    QList<QStorageInfo> volumes = QStorageInfo::mountedVolumes();
    // Sorted by mount point, so volumes appear in path order whatever order the system reports
    // them in.
    std::sort(volumes.begin(), volumes.end(),
              [](const QStorageInfo& a, const QStorageInfo& b) { return a.rootPath() < b.rootPath(); });
    for (const QStorageInfo& volume : volumes) {
        if (!volume.isValid() || isPseudo(volume))
            continue;
        const QString root = volume.rootPath();
        // With no media folder, withSlash would give "/" and match every root, hence the emptiness
        // test.
        if (root.startsWith(withSlash(media)) && !media.isEmpty())
            continue; // removable media are reached through their folder
        const QString label = volume.name();
        // A volume labelled "Data" at "/mnt/data" shows as "/mnt/data [Data]". A missing label, or
        // one equal to the path, shows the path alone.
        const QString text = label.isEmpty() || label == root ? root : root + QStringLiteral(" [") + label + QLatin1Char(']');
        // Network roots are added without probing, so they get no placeholder and expandNode finds
        // nothing to read under them.
        addRoot(root, text, isNetwork(volume) ? QStringLiteral("folder-remote") : QStringLiteral("drive-harddisk"),
                !isNetwork(volume));
    }
    computer->setExpanded(true);
}

QTreeWidgetItem* FolderView::addFolderNode(QTreeWidgetItem* parent, const QString& path, const QString& text,
                                           const QIcon& icon, bool probe)
{
    auto* node = new QTreeWidgetItem(parent);
    node->setText(0, text);
    node->setData(0, Qt::UserRole, path);
    node->setIcon(0, icon);
    node->setToolTip(0, path);
    if (!probe)
        return node;
    // Only the first directory entry is looked at, so even a large folder costs a single read
    // here.
    if (hasSubDirs(path))
        new QTreeWidgetItem(node, QStringList{kDummy});
    return node;
}

void FolderView::expandNode(QTreeWidgetItem* node)
{
    // A node without a placeholder as its first child has been read already, never had subfolders,
    // or is the computer node, so nothing happens for it.
    if (!node || node->childCount() == 0 || !isPlaceholder(node->child(0)))
        return; // read before: the tree never lists a folder twice
    // The placeholder goes first, so a folder that has vanished or cannot be read ends up with no
    // children and no expander.
    delete node->takeChild(0);
    const QString path = keyOf(node);
    if (path == kComputerKey || !QFileInfo(path).isDir())
        return;
    const QFileInfoList dirs = QDir(path).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                                         QDir::Name | QDir::IgnoreCase);
    const QIcon folderIcon = lazyThemeIcon(QStringLiteral("folder"));
    // Thousands of subfolders are not each read ahead: all get a placeholder.
    const bool probe = dirs.size() <= 2000;
    setUpdatesEnabled(false);
    for (const QFileInfo& dir : dirs) {
        QTreeWidgetItem* child = addFolderNode(node, dir.absoluteFilePath(), dir.fileName(), folderIcon, probe);
        if (!probe)
            new QTreeWidgetItem(child, QStringList{kDummy});
    }
    setUpdatesEnabled(true);
}

int FolderView::CountSubDirs(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return 0;
    int n = 0;
    for (QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden); it.hasNext(); it.next())
        ++n;
    return n;
}

QString FolderView::path() const
{
    const QString key = keyOf(currentItem());
    if (key.isEmpty() || key == kComputerKey)
        return key;
    // For example the key "/home/user" is reported as "/home/user/", while the root key "/" stays
    // "/".
    return withSlash(key);
}

void FolderView::setPath(const QString& folder)
{
    // A relative path is resolved against the working folder and then put in key form, so
    // "/srv/www/" and "/srv/www" lead to the same node.
    const QString target = keyForm(QDir(folder).absolutePath());
    QTreeWidgetItem* computer = topLevelItem(0);
    // The root whose path holds the folder most closely.
    QTreeWidgetItem* node = nullptr;
    for (int i = 0; computer && i < computer->childCount(); ++i) {
        QTreeWidgetItem* root = computer->child(i);
        const QString key = keyOf(root);
        // The longest matching root wins: for "/home/user/web" with roots "/" and "/home/user",
        // the descent starts at "/home/user". The added slash keeps "/home/username" from matching
        // "/home/user".
        if ((target == key || target.startsWith(withSlash(key))) && (!node || key.size() > keyOf(node).size()))
            node = root;
    }
    if (!node)
        return;
    while (keyOf(node) != target) {
        // Expanding emits itemExpanded, which reads the node's subfolders through expandNode
        // before the loop below looks at its children.
        node->setExpanded(true);
        QTreeWidgetItem* inner = nullptr;
        for (int i = 0; i < node->childCount(); ++i) {
            QTreeWidgetItem* child = node->child(i);
            const QString key = keyOf(child);
            // Placeholders have no key and are passed over.
            if (!key.isEmpty() && (target == key || target.startsWith(withSlash(key)))) {
                inner = child;
                break;
            }
        }
        if (!inner)
            break; // hidden away or gone: the nearest folder stays chosen
        node = inner;
    }
    setCurrentItem(node);
    scrollToItem(node);
}

} // namespace velvane
