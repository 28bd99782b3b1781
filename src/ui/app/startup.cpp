#include "ui/app/startup.h"

#include "core/app/settings_keys.h"
#include "core/app/startup_rules.h"
#include "core/app/temp_copies.h"
#include "ui/app/app_context.h"
#include "ui/app/document_window.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/app/recovery_dialog.h"
#include "ui/app/splash_window.h"
#include "ui/commands/editing_commands.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/language_ui.h"

#include <QApplication>
#include <QComboBox>
#include <QLibraryInfo>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

namespace velvane {

namespace {

// Qt's own dialogs (Open, Save As, colour, font, print) and standard
// buttons speak Czech, as the rest of the program does.
void installQtTranslations()
{
    const QString name = QStringLiteral("velvaneQtTranslations");
    if (qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* translator = new QTranslator(qApp);
    translator->setObjectName(name);
    if (translator->load(QLocale(QLocale::Czech, QLocale::CzechRepublic), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

StartUpResult StartUp(AppContext& ctx, const QStringList& arguments)
{
    StartUpResult result;
    SettingsStore& s = *ctx.settings;
    installQtTranslations();
    setUpIconThemes();

    // The hourglass stays until the splash would be unloaded, shown or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The splash exists only when it is shown: its picture takes a tenth of
    // the start-up time.
    std::unique_ptr<SplashWindow> splash;
    auto status = [&](const char* text) {
        const QString t = QString::fromUtf8(text);
        result.statuses << t;
        if (splash)
            splash->setStatus(t);
    };
    if (s.Read(settings::Data, QStringLiteral("ShowSplash")) == QLatin1String("1")) {
        splash = std::make_unique<SplashWindow>();
        splash->show();
        splash->repaint();
        result.splashShown = true;
    }

    CodeEditorGlobals::Initialize();
    QCoreApplication::processEvents();

    result.mainWindow = std::make_unique<MainWindow>(ctx);
    MainWindow& main = *result.mainWindow;
    main.load();

    status("Vytvářím záložky pro otevřená okna...");
    main.refreshTabs();
    status("Načítám palety barev...");
    status("Načítám skripty...");
    status("Načítám seznam tagů...");
    status("Načítám seznam syntaxí...");
    RegisterAllLanguages();
    if (QComboBox* languages = main.editingCommands()->languageBox())
        FillLanguageCombo(*languages, [&main]() -> CodeEditor* {
            DocumentWindow* d = main.activeDocument();
            return d && d->viewMode() == DocumentWindow::CodeView ? d->CodeMax() : nullptr;
        });
    status("Nastavení klávesových zkratek...");
    RemoveDefaultHotkeys();

    const QString path = commandLinePath(arguments);
    if (arguments.isEmpty()) {
        if (SettingsStore::toInt(s.Read(settings::Data, QStringLiteral("CreateNew"))) == 1) {
            status("Vytvářím nový dokument...");
            main.pNewDocument(newHtmlPageText(s.Read(settings::Data, QStringLiteral("Doctype"))),
                              QStringLiteral("html"));
        }
    } else {
        main.pOpenFile(path);
    }

    int html = SettingsStore::toInt(s.Read(settings::Data, QStringLiteral("ActiveHTML"))).value_or(1);
    main.showHtmlToolbar(html - 1);

    QApplication::restoreOverrideCursor();
    splash.reset();
    QCoreApplication::processEvents();
    main.show();
    if (!s.problem().isEmpty())
        main.setPanelText(2, s.problem());
    // A save that fails later is told once; the store outlives the window.
    s.setProblemHandler([window = QPointer<MainWindow>(&main)](const QString& problem) {
        if (window)
            window->setPanelText(2, problem);
    });
    // View-switch copies left beside documents and unsaved documents of a
    // run that did not end cleanly, once the window is up.
    QTimer::singleShot(0, &main, [&main] {
        temp_copies::removeStale();
        offerRecovery(main);
    });
    return result;
}

} // namespace velvane
