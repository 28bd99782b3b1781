/*
 * Starts the application: sets the Qt style, names and window icon, builds the settings store,
 * prompts and clock that one AppContext hands on, runs StartUp with the command-line arguments,
 * then runs the event loop. After the loop the main window is destroyed before the recovery
 * journal is finished, so the journal is finished only once the windows are gone. With
 * VELVANE_EXIT_WHEN_SHOWN set, the loop is left as soon as it starts turning, and that teardown is
 * skipped.
 */
#include "core/app/clock.h"
#include "core/app/paths.h"
#include "core/app/recovery_journal.h"
#include "core/app/settings_store.h"
#include "ui/app/app_context.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/lazy_icon_style.h"
#include "ui/app/main_window.h"
#include "ui/app/qt_prompts.h"
#include "ui/app/startup.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // QApplication takes ownership of the style object.
    QApplication::setStyle(new velvane::LazyIconStyle);
    QApplication::setApplicationName(QStringLiteral("Velvane"));
    QApplication::setOrganizationName(QStringLiteral("Velvane"));
    QApplication::setWindowIcon(velvane::lazyIcon(QStringLiteral(":/icons/velvane.svg")));
    QApplication::setDesktopFileName(QStringLiteral("velvane"));

    velvane::SettingsStore settings(velvane::paths::settingsFile());
    velvane::QtPrompts prompts;
    velvane::Clock clock;
    // The context holds only pointers to these locals, so nothing given it may outlive main.
    velvane::AppContext ctx{&settings, &prompts, &clock};

    // mid(1) drops the program name.
    QStringList arguments = QApplication::arguments().mid(1);
    // Benchmarks time the start-up up to the first shown frame.
    const bool exitWhenShown = qEnvironmentVariableIsSet("VELVANE_EXIT_WHEN_SHOWN");

    QCoreApplication::processEvents();
    velvane::StartUpResult started = velvane::StartUp(ctx, arguments);
    // This comes after StartUp because the main window exists only once StartUp returns.
    prompts.setParent(started.mainWindow.get());
    if (exitWhenShown) {
        // A zero-delay timer fires only once exec runs, after the work StartUp queued.
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
        return QApplication::exec();
    }
    QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
    const int status = QApplication::exec();
    // The documents are gone; what the journal still holds was not wanted.
    started.mainWindow.reset();
    velvane::recovery::Journal::instance().finish();
    return status;
}
