/*
 * Lays out the file page as three stacked children: folder tree, drag bar and file list.
 * panel_layout gives their positions in twips, and they are converted to pixels here. The page
 * filters the bar's mouse events. A press starts a drag, moves shift only the bar, and a release
 * hands the bar's top to releaseBarAt, which clamps it, stores the new folder height and lays out
 * again. m_folderHeight is the only layout state kept between resizes.
 */
#include "ui/panel/file_page.h"

#include "core/app/startup_rules.h"
#include "core/panel/panel_layout.h"
#include "ui/app/main_window.h"
#include "ui/app/open_choice_dialog.h"
#include "ui/panel/file_view.h"
#include "ui/panel/folder_view.h"

#include <QDir>
#include <QMouseEvent>
#include <QPalette>

namespace velvane {

namespace {

QRect toPixels(const QRect& twips)
{
    return QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

// The bar is dark while it is dragged, the colour of buttons otherwise.
void paintBar(QWidget* bar, QPalette::ColorRole role)
{
    QPalette p = bar->palette();
    // The colour comes from the parent's palette, so the bar follows the page's colours.
    p.setColor(QPalette::Window, bar->parentWidget()->palette().color(role));
    bar->setPalette(p);
}

} // namespace

FilePage::FilePage(MainWindow& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    m_folders = new FolderView(this);
    m_folders->setObjectName(QStringLiteral("picFolder"));
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("picResize"));
    m_bar->setCursor(Qt::SizeVerCursor);
    m_bar->setAutoFillBackground(true);
    // The page handles the bar's mouse events itself through this filter.
    m_bar->installEventFilter(this);
    paintBar(m_bar, QPalette::Button);
    m_files = new FileView(this);
    m_files->setObjectName(QStringLiteral("FileView"));
    m_files->setPattern(QStringLiteral("*.*"));

    // Choosing a folder lists its files; activating a file opens a modal OpenChoiceDialog for that
    // path.
    connect(m_folders, &FolderView::folderChosen, m_files, &FileView::SetPath);
    connect(m_files, &FileView::fileActivated, this, [this](const QString& path) {
        OpenChoiceDialog dialog(m_main, path);
        dialog.exec();
    });
    const QString home = QDir::homePath();
    // Both views are pointed at the home folder explicitly at construction.
    m_folders->setPath(home);
    m_files->SetPath(home);
}

void FilePage::layOut()
{
    const panel_layout::FilePage page =
        panel_layout::filePage(pixelsToTwips(width()), pixelsToTwips(height()), m_folderHeight);
    if (!page.valid)
        return; // too small: everything keeps its place
    m_folders->setGeometry(toPixels(page.folders));
    m_bar->setGeometry(toPixels(page.bar));
    m_files->setGeometry(toPixels(page.files));
}

void FilePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void FilePage::releaseBarAt(int top)
{
    // The tree's height is the clamped bar top minus panel_layout::Margin, so the tree ends that
    // far above the bar.
    const int held = panel_layout::clampBarTop(pixelsToTwips(top), pixelsToTwips(height()));
    m_folderHeight = held - panel_layout::Margin;
    layOut();
}

bool FilePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_bar)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Remembers where on the bar the press landed, so each move keeps that point under the
        // cursor.
        m_grabOffset = int(e->position().y());
        m_dragging = true;
        paintBar(m_bar, QPalette::Dark);
        // Press, move and release on the bar are all consumed; other event types go to QWidget.
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (m_dragging && (e->buttons() & Qt::LeftButton))
            m_bar->move(m_bar->x(), m_bar->y() + int(e->position().y()) - m_grabOffset);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_dragging) {
            m_dragging = false;
            paintBar(m_bar, QPalette::Button);
            // The bar's current pixel top after the last move decides the new split.
            releaseBarAt(m_bar->y());
        }
        return true;
    default: return QWidget::eventFilter(watched, event);
    }
}

} // namespace velvane
