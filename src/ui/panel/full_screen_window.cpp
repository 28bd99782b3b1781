/*
 * A tool window with one button that closes it; the window deletes itself once closed and moves to
 * its screen's top-right corner each time it is shown.
 */
#include "ui/panel/full_screen_window.h"

#include "ui/app/lazy_icon.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace velvane {

FullScreenWindow::FullScreenWindow(QWidget* owner) : QWidget(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmCloseFullScreen"));
    setWindowTitle(QStringLiteral("Celá obrazovka"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* normal = new QPushButton(lazyThemeIcon(QStringLiteral("view-restore")), QStringLiteral("Zavřít režim"), this);
    normal->setObjectName(QStringLiteral("cmdNormal"));
    normal->setDefault(true);
    layout->addWidget(normal);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(normal, &QPushButton::clicked, this, &QWidget::close);
}

void FullScreenWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect area = s->geometry();
        // QRect::right() is one less than left plus width, hence the +1. On a 1920-pixel screen at
        // x 0, a 200-pixel frame goes to x 1720.
        move(area.right() + 1 - frameGeometry().width(), area.top());
    }
}

void FullScreenWindow::closeEvent(QCloseEvent* event)
{
    // Emitted before the base handler on every close, including a close from the button.
    Q_EMIT closed();
    QWidget::closeEvent(event);
}

} // namespace velvane
