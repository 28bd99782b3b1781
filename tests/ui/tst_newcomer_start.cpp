/*
 * Checks how the program looks to a newcomer whose session names no desktop environment: every
 * toolbar action, every icon-only button of the find bar and of each registered dialog, and every
 * entry of the New dialog must draw a 16x16 icon. Qt's own dialogs must speak Czech when Qt's
 * Czech translations are installed. Each test builds its own Run, which starts the application
 * through StartUp with test settings, scripted prompts and a fixed clock. kNoDesktop clears the
 * desktop variables at static initialisation, so the application that QTEST_MAIN creates cannot
 * pick an icon theme.
 */
#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "core/dialogs/dialog_model.h"
#include "support/dialog_test.h"
#include "support/test_env.h"
#include "ui/app/app_context.h"
#include "ui/app/main_window.h"
#include "ui/app/new_dialog.h"
#include "ui/app/startup.h"
#include "ui/commands/editing_commands.h"
#include "ui/dialogs/tag_dialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLibraryInfo>
#include <QListWidget>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <QtTest>

using namespace velvane;

namespace {

// A session without a desktop environment: nothing names an icon theme.
const bool kNoDesktop = [] {
    // These variables name a desktop or platform theme; unsetting them leaves icons to the
    // program's own fallbacks.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                             "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "QT_QPA_PLATFORMTHEME"})
        qunsetenv(name);
    return true;
}();

// Members are built in declaration order: ctx holds pointers to settings, prompts and clock, and
// StartUp needs ctx, so this order must stay.
struct Run {
    test::TestEnv env;
    SettingsStore settings{env.settingsFile()};
    ScriptedPrompts prompts;
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 5))};
    AppContext ctx{&settings, &prompts, &clock};
    StartUpResult started = StartUp(ctx, {});
    MainWindow& main = *started.mainWindow;
};

bool drawn(const QIcon& icon)
{
    // An icon counts as drawn only when it yields a non-null 16x16 pixmap.
    return !icon.pixmap(QSize(16, 16)).isNull();
}

// Buttons that show nothing but their icon (the style draws arrows).
QStringList blankIconButtons(const QWidget& window)
{
    QStringList blank;
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        auto* tool = qobject_cast<QToolButton*>(b);
        // Arrow tool buttons, check boxes and radio buttons draw their own marks, so they need no
        // icon.
        if ((tool && tool->arrowType() != Qt::NoArrow) || qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            continue;
        // A tool button must always draw its icon; any other button only when it has no text to
        // show.
        if ((tool || b->text().isEmpty()) && !drawn(b->icon()))
            blank << window.objectName() + QLatin1Char(':') + b->objectName() + QLatin1Char('/') + b->toolTip();
    }
    return blank;
}

} // namespace

class TestNewcomerStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(kNoDesktop); }

    void everyToolbarButtonHasAnIcon()
    {
        Run run;
        QStringList blank;
        for (QToolBar* bar : run.main.findChildren<QToolBar*>()) {
            // Buttons of every page, also those not built yet.
            for (QAction* a : bar->findChildren<QAction*>()) {
                // Separators, widget actions and unnamed actions have no icon of their own to
                // check.
                if (a->objectName().isEmpty() || a->isSeparator() || qobject_cast<QWidgetAction*>(a))
                    continue;
                if (!drawn(a->icon()))
                    blank << bar->objectName() + QLatin1Char(':') + a->objectName();
            }
        }
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(", ")));
    }

    void everyDialogIconButtonHasAnIcon()
    {
        Run run;
        QStringList blank;
        // The find bar is shown first, so it exists before it is searched.
        run.main.editingCommands()->showFindBar(true);
        QWidget* findBar = run.main.editingCommands()->findBar();
        QVERIFY(findBar);
        blank << blankIconButtons(*findBar);
        // These find-bar buttons must draw an icon even when they also carry text.
        for (const char* name : {"cmdFindNext", "cmdFindPrevious", "cmdFindClose", "cmdReplace", "cmdReplaceAll"})
            if (!drawn(findBar->findChild<QAbstractButton*>(name)->icon()))
                blank << name;

        for (const QString& name : DialogRegistry::instance().names()) {
            // Each dialog gets its own fixture, so no dialog's model sees what an earlier one
            // left.
            test::DialogFixture fixture;
            std::unique_ptr<DialogModel> model = fixture.open(name);
            QVERIFY2(model, qPrintable(name));
            const std::unique_ptr<TagDialog> dialog = TagDialog::create(run.main, std::move(model));
            blank << blankIconButtons(*dialog);
        }

        NewDialog newDialog(run.main);
        auto* entries = newDialog.findChild<QListWidget*>("lstFile");
        // At least seven entries must be present, so the loop cannot pass on an empty list.
        QVERIFY(entries->count() >= 7);
        for (int i = 0; i < entries->count(); ++i)
            if (!drawn(entries->item(i)->icon()))
                blank << "frmNew:" + entries->item(i)->text();
        for (const char* name : {"cmdOpen", "cmdCancel"})
            if (!drawn(newDialog.findChild<QAbstractButton*>(name)->icon()))
                blank << QStringLiteral("frmNew:") + name;
        QVERIFY2(blank.isEmpty(), qPrintable(blank.join(", ")));
    }

    // Qt's own dialogs (Open, Save As, colour, font, print) speak Czech.
    void qtSpeaksCzech()
    {
        const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_cs.qm");
        // Without the file there is nothing to load, so the test is skipped, not failed.
        if (!QFileInfo::exists(file))
            QSKIP("Qt's Czech translations are not installed");
        Run run;
        // Starting the application must already have installed Qt's Czech translator, since
        // nothing else loads it here.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Hledat v:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Zrušit"));
    }
};

QTEST_MAIN(TestNewcomerStart)
#include "tst_newcomer_start.moc"
