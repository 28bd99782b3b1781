/*
 * Shows a picture read-only: the widget holds a preview-mode DesignView, and pZvolitCestuKObrazku
 * gives it a small HTML page that wraps the image, together with a base URL.
 */
#include "ui/app/picture_window.h"

#include "ui/commands/design_view.h"

#include <QFileInfo>
#include <QUrl>
#include <QVBoxLayout>

namespace velvane {

PictureWindow::PictureWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmDocPicture"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    m_view = new DesignView(DesignView::Mode::Preview, this);
    m_view->setObjectName(QStringLiteral("DHTMLEdit"));
    layout->addWidget(m_view);
}

QString PictureWindow::pictureHtml(const QString& path)
{
    // A quote in a file name must not end the attribute.
    const QString src = path.toHtmlEscaped();
    return QStringLiteral("<html>\r\n"
                          "<body bgcolor=\"white\" topmargin=\"5\" leftmargin=\"5\">\r\n"
                          "<img src=\"%1\"border=\"0\">\r\n"
                          "</body>\r\n"
                          "</html>")
        .arg(src);
}

void PictureWindow::pZvolitCestuKObrazku(const QString& path)
{
    // The base is the picture's folder with a trailing slash, so a relative src resolves inside
    // that folder; without the slash, URL resolution would drop the folder's own name.
    const QUrl base = QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/'));
    m_view->SetDocumentHtml(pictureHtml(path), base);
}

} // namespace velvane
