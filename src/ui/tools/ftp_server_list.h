#pragma once

#include <QTreeWidget>

namespace velvane {

// ListView1 of the FTP client: the server's entries. A drop carrying text
// (file names from the local list) asks for an upload; dragging an entry
// out carries its name, and the local list's drop asks for a download.
class FtpServerList : public QTreeWidget {
    Q_OBJECT
public:
    // Marks a drag that comes from this list.
    static const QString kMimeType;

    explicit FtpServerList(QWidget* parent = nullptr);

Q_SIGNALS:
    void textDropped(const QString& text);

protected:
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool wanted(const QDropEvent* event) const;
};

} // namespace velvane
