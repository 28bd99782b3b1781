/*
 * A tree widget that drags its entries out and takes text dropped from elsewhere. A drag carries
 * the first dragged row's first-column text, both as plain text and in the list's own MIME format.
 * The drag handlers accept only text that neither comes from this list nor carries that format. A
 * drop emits textDropped with the text and leaves the rows unchanged.
 */
#include "ui/tools/ftp_server_list.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

namespace velvane {

const QString FtpServerList::kMimeType = QStringLiteral("application/x-velvane-ftp-entry");

FtpServerList::FtpServerList(QWidget* parent) : QTreeWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

QMimeData* FtpServerList::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    auto* data = new QMimeData;
    if (!items.isEmpty()) {
        // Only the first dragged item is carried; any others in a multi-row drag are left out.
        data->setText(items.first()->text(0));
        data->setData(kMimeType, items.first()->text(0).toUtf8());
    }
    return data;
}

QStringList FtpServerList::mimeTypes() const
{
    return {QStringLiteral("text/plain"), kMimeType};
}

Qt::DropActions FtpServerList::supportedDropActions() const
{
    return Qt::CopyAction; // rows never leave the list
}

bool FtpServerList::wanted(const QDropEvent* event) const
{
    // Our own entries dropped back on the list mean nothing.
    return event->source() != this && event->mimeData() && event->mimeData()->hasText()
           && !event->mimeData()->hasFormat(kMimeType);
}

void FtpServerList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!wanted(event)) {
        event->ignore();
        return;
    }
    // Copy is forced whatever action the source proposed, matching supportedDropActions.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FtpServerList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!wanted(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void FtpServerList::dropEvent(QDropEvent* event)
{
    if (!wanted(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Q_EMIT textDropped(event->mimeData()->text());
}

} // namespace velvane
