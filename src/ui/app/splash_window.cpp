/*
 * A frameless, always-on-top splash window sized from twips. It shows an SVG picture scaled to
 * that size, a version label and a status line, and is centred on the primary screen's available
 * area. setStatus pushes pending events through, so each new step text is drawn even while
 * start-up keeps the event loop busy.
 */
#include "ui/app/splash_window.h"

#include "core/app/startup_rules.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

namespace velvane {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // Only the overall size comes from twips; the labels below are placed in fixed pixels relative
    // to it.
    const QSize size(twipsToPixels(6030), twipsToPixels(3030));
    setFixedSize(size);
    auto* picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/icons/splash.svg")).pixmap(size));
    picture->setGeometry(rect());

    m_version = new QLabel(versionLabel(), this);
    m_version->setObjectName(QStringLiteral("Label2"));
    m_version->setStyleSheet(QStringLiteral("color: #c9d8ee;"));
    m_version->setGeometry(size.width() - 90, 150, 80, 20);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_status = new QLabel(QStringLiteral("Načítám program ..."), this);
    m_status->setObjectName(QStringLiteral("Label1"));
    m_status->setStyleSheet(QStringLiteral("color: #ffffff;"));
    m_status->setGeometry(8, size.height() - 16, size.width() - 16, 16);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::setStatus(const QString& text)
{
    m_status->setText(text);
    // Without this, the label's repaint would wait until start-up returns to the event loop.
    QCoreApplication::processEvents();
}

QString SplashWindow::status() const
{
    return m_status->text();
}

QString SplashWindow::versionText() const
{
    return m_version->text();
}

} // namespace velvane
