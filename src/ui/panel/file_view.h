#pragma once

#include <QFileInfoList>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QTreeWidget>

class QMimeData;

namespace velvane {

// ctlFileView: the files of one folder with their size and folder ("Název",
// "Velikost", "Adresář"), hidden files included, folders and special files
// left out. Icons come from the icon theme by file type, when a row is first
// drawn. A folder of more than a few thousand files is read off the UI
// thread and added in batches, so the window keeps answering (the rows then
// appear after SetPath returns).
// The list is a drag source (the file name as text) and a drop target.
class FileView : public QTreeWidget {
    Q_OBJECT
public:
    explicit FileView(QWidget* parent = nullptr);
    // Shows a folder's files, also when it is the folder already shown. A
    // path that is not an absolute folder (such as "MyComputer") shows none.
    void SetPath(const QString& folder);
    QString GetPath() const; // ends in "/"
    QString GetFileName() const; // the selected file's name, empty if none
    // `Pattern`: "*.htm;*.html", "*.*" (every file) or empty (every file).
    void setPattern(const QString& pattern);
    QString pattern() const;
    void refresh(); // lists GetPath() again

Q_SIGNALS:
    void fileActivated(const QString& fullPath);               // double click on a file
    void dropReceived(const QMimeData* data, QObject* source); // something dropped on the list (source: the drag's source widget or null)

protected:
    void showEvent(QShowEvent* event) override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class FileViewItem;
    QIcon iconFor(const QString& name) const;
    void addBatch();

    QString m_path;
    QString m_pattern;
    bool m_pathSet = false;
    QFileInfoList m_pending; // rows still to add
    qsizetype m_next = 0;
    quint64 m_generation = 0;
    mutable QHash<QString, QIcon> m_icons; // by file type
};

} // namespace velvane
