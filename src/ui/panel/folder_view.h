#pragma once

#include <QString>
#include <QTreeWidget>

namespace velvane {

// ctlFolderView: the folder tree of the file browser. The top node "Tento
// počítač" (key "MyComputer") holds the removable-media folder (never probed),
// the home folder, "/" and every other mounted file system; folders are read
// only when their node is expanded ("dummy" placeholders mark the ones that
// have subfolders). Each node's key (Qt::UserRole) is its full path.
class FolderView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FolderView(QWidget* parent = nullptr);
    // Expands the tree down to a folder and selects it.
    void setPath(const QString& folder);
    // The chosen folder, ending in "/"; "MyComputer" for the computer node.
    QString path() const;

    // The number of subfolders of a folder; 0 when it cannot be read.
    static int CountSubDirs(const QString& path);

Q_SIGNALS:
    // A node was clicked: its folder, ending in "/", or "MyComputer" for the
    // computer node (no folder: a file list shows nothing for it).
    void folderChosen(const QString& folder);

private:
    void expandNode(QTreeWidgetItem* node);
    QTreeWidgetItem* addFolderNode(QTreeWidgetItem* parent, const QString& path, const QString& text,
                                   const QIcon& icon, bool probe);
};

} // namespace velvane
