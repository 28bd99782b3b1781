/*
 * Runs the program's start-up against a fresh folder per test. A test can write settings, start
 * the window, then check the window, its status texts, documents and prompts. Run bundles the
 * settings store on the folder's settings file, scripted prompts that record each question and
 * answer from a queue, and a fixed clock. It passes them through one context to StartUp. Closing
 * the window writes layout and recent files back to the store, so a second Run on the same folder
 * reads what the first stored. Values for settings go in before start(), because start-up reads
 * them then.
 */
#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "support/test_env.h"
#include "ui/app/app_context.h"
#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/app/startup.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTabBar>
#include <QtTest>

using namespace velvane;

namespace {

// One run of the program against a test's own folders.
struct Run {
    // The store is opened on the folder's settings file, so separate Runs on one TestEnv share
    // what was written.
    explicit Run(const test::TestEnv& env) : settings(env.settingsFile()) {}
    SettingsStore settings;
    ScriptedPrompts prompts;
    // A fixed time gives the date and time panels known texts.
    FixedClock clock{QDateTime(QDate(2026, 12, 12), QTime(9, 5))};
    // ctx takes the addresses of the three members above; they are declared first, so they are
    // built before ctx.
    AppContext ctx{&settings, &prompts, &clock};
    // Holds the splash flag, the status messages shown while starting and the main window.
    StartUpResult started;

    // args stands for the command line; left empty, no file is opened.
    MainWindow& start(const QStringList& args = {})
    {
        started = StartUp(ctx, args);
        return *started.mainWindow;
    }
    // Only meaningful after start() has filled started.
    MainWindow& main() { return *started.mainWindow; }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so paths such as "web site/..." can be written into an empty
    // root.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Default settings and no arguments: splash, seven start-up statuses, seven status panels and
    // one new HTML document.
    void freshStart()
    {
        test::TestEnv env;
        Run run(env);
        MainWindow& main = run.start();

        QVERIFY(run.started.splashShown);
        QCOMPARE(run.started.statuses,
                 QStringList({"Vytvářím záložky pro otevřená okna...", "Načítám palety barev...",
                              "Načítám skripty...", "Načítám seznam tagů...", "Načítám seznam syntaxí...",
                              "Nastavení klávesových zkratek...", "Vytvářím nový dokument..."}));
        QVERIFY(main.isVisible());
        QCOMPARE(main.objectName(), QStringLiteral("frmMain"));
        QVERIFY(main.windowTitle().startsWith(QStringLiteral("Velvane 2005")));
        // The wait cursor is set while starting and must be gone once the window shows.
        QVERIFY(!QApplication::overrideCursor()); // hourglass gone with the splash

        QCOMPARE(main.statusBar()->objectName(), QStringLiteral("StatusBar1"));
        QCOMPARE(main.statusBar()->findChildren<QLabel*>(QRegularExpression("^Panel\\d$")).size(), 7);
        QCOMPARE(main.panelText(3), QStringLiteral("CAPS"));
        QCOMPARE(main.panelText(4), QStringLiteral("INS"));
        QCOMPARE(main.panelText(5), QStringLiteral("NUM"));
        QCOMPARE(main.panelText(6), QStringLiteral("12.12.26"));
        QCOMPARE(main.panelText(7), QStringLiteral("9:05"));

        QCOMPARE(main.documentWindows().size(), 1);
        DocumentWindow* doc = main.activeDocument();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), QStringLiteral("nový1.htm"));
        QVERIFY(doc->Tag().isEmpty());
        const SelectionRange sel = doc->CodeMax()->GetSel(true);
        QCOMPARE(sel.endLine, 8);
        QCOMPARE(sel.endCol, 0);
        QCOMPARE(doc->CodeMax()->text(1), QStringLiteral("<html>\r\n"));
        QCOMPARE(doc->CodeMax()->text(0), QStringLiteral("\r\n")); // empty Doctype

        // Window sizes come from the defaults, in twips.
        QCOMPARE(main.size(), QSize(8970 / 15, 7260 / 15));

        // None of these editor commands may have a hotkey left bound after start-up.
        for (EditorCommand command : {EditorCommand::Cut, EditorCommand::Paste, EditorCommand::Copy, EditorCommand::CutLine,
                                      EditorCommand::Undo, EditorCommand::Redo, EditorCommand::DeleteLine,
                                      EditorCommand::SetRepeatCount})
            QCOMPARE(CodeEditorGlobals::HotkeyCount(commandNumber(command)), 0);
    }

    // ShowSplash is shown only for "1"; "True" hides it like "0". CreateNew also counts only "1",
    // so "True" and a word give no document.
    void splashAndNewDocumentSettings_data()
    {
        QTest::addColumn<QString>("showSplash");
        QTest::addColumn<QString>("createNew");
        QTest::addColumn<bool>("splashShown");
        QTest::addColumn<int>("documents");
        QTest::newRow("splash 1") << "1" << "1" << true << 1;
        QTest::newRow("splash 0") << "0" << "1" << false << 1;
        QTest::newRow("splash True") << "True" << "1" << false << 1;
        QTest::newRow("no new document") << "1" << "0" << true << 0;
        QTest::newRow("CreateNew True is not 1") << "1" << "True" << true << 0;
        QTest::newRow("CreateNew word") << "1" << "ano" << true << 0;
    }
    void splashAndNewDocumentSettings()
    {
        QFETCH(QString, showSplash);
        QFETCH(QString, createNew);
        test::TestEnv env;
        Run run(env);
        run.settings.Write("Data", "ShowSplash", showSplash);
        run.settings.Write("Data", "CreateNew", createNew);
        MainWindow& main = run.start();
        QTEST(run.started.splashShown, "splashShown");
        QTEST(int(main.documentWindows().size()), "documents");
        QVERIFY(main.isVisible());
    }

    void doctypeGoesFirst()
    {
        test::TestEnv env;
        Run run(env);
        run.settings.Write("Data", "Doctype", "<!DOCTYPE html>");
        MainWindow& main = run.start();
        CodeEditor* e = main.activeDocument()->CodeMax();
        QCOMPARE(e->text(0), QStringLiteral("<!DOCTYPE html>\r\n"));
        QCOMPARE(e->text(8), QStringLiteral("\r\n"));
    }

    // Stored tab indexes are one-based. ActiveHTML 5 picks index 4 ("Tabulka") and ActiveLevy 3
    // picks index 2. "0" and "False" both hide. 9000 and 6000 twips at 15 per pixel give 600 by
    // 400.
    void storedLayoutIsRestored()
    {
        test::TestEnv env;
        Run run(env);
        run.settings.Write("Data", "ActiveHTML", "5");
        run.settings.Write("Data", "ActiveLevy", "3");
        run.settings.Write("Data", "ShowHTML", "0");
        run.settings.Write("Data", "ShowLevy", "False");
        run.settings.Write("Data", "MainWidth", "9000");
        run.settings.Write("Data", "MainHeight", "6000");
        MainWindow& main = run.start();
        QCOMPARE(main.activeHtmlToolbar(), 4);
        QCOMPARE(main.findChild<QTabBar*>("TabStrip")->tabText(4), QStringLiteral("Tabulka"));
        QCOMPARE(main.activePanelTab(), 2);
        QVERIFY(!main.htmlToolbarArea()->isVisible());
        QVERIFY(!main.leftPanel()->isVisible());
        QCOMPARE(main.size(), QSize(600, 400));
        QVERIFY(!main.findChild<QAction*>("mnuViewPanelsToolbar")->isChecked());
    }

    // A tab number past the end and text where numbers belong fall back to the defaults. Both tabs
    // go to index 0, and the width to 8970 twips, that is 598 pixels.
    void outOfRangeAndDamagedValuesFallBack()
    {
        test::TestEnv env;
        Run run(env);
        run.settings.Write("Data", "ActiveHTML", "40");
        run.settings.Write("Data", "ActiveLevy", "nic");
        run.settings.Write("Data", "MainWidth", "široké");
        MainWindow& main = run.start();
        QCOMPARE(main.activeHtmlToolbar(), 0);
        QCOMPARE(main.activePanelTab(), 0);
        QCOMPARE(main.width(), 8970 / 15);
    }

    // The path has a space and non-ASCII letters and is given wrapped in quotes, which must be
    // stripped. With a file opened no new document is made, so one status fewer.
    void commandLineOpensFile()
    {
        test::TestEnv env;
        const QString path = env.root() + "/web site/stránka.htm";
        writeFile(path, "<p>Žluťoučký kůň</p>\n");
        Run run(env);
        MainWindow& main = run.start({"\"" + path + "\""});
        QCOMPARE(run.started.statuses.size(), 6); // no "new document" status
        DocumentWindow* doc = main.activeDocument();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), QStringLiteral("stránka.htm"));
        // Tag holds the full path, while the caption is only the file name.
        QCOMPARE(doc->Tag(), path);
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("<p>Žluťoučký kůň</p>\n"));
    }

    // A missing file and a folder each still give an empty document tagged with that path, and ask
    // nothing. For the folder, panel 2 names it. Nothing on disk is created or removed.
    void badCommandLinePaths()
    {
        test::TestEnv env;
        const QString missing = env.root() + "/chybí.htm";
        const QString folder = env.root() + "/složka";
        QDir().mkpath(folder);
        for (const QString& path : {missing, folder}) {
            Run run(env);
            MainWindow& main = run.start({path});
            DocumentWindow* doc = main.activeDocument();
            QVERIFY(doc);
            QCOMPARE(doc->Tag(), path);
            QVERIFY(doc->CodeMax()->Text().isEmpty());
            QVERIFY(run.prompts.asked.isEmpty());
            if (path == folder)
                QVERIFY(main.panelText(2).contains(folder));
            main.close();
        }
        QVERIFY(QFileInfo(folder).isDir());
        QVERIFY(!QFileInfo::exists(missing));
    }

    // The same file opened and closed twice is listed twice, so the recent-files list keeps
    // duplicates.
    void exitStoresLayoutAndRecentFiles()
    {
        test::TestEnv env;
        const QString a = env.root() + "/a.htm";
        writeFile(a, "a");
        {
            Run run(env);
            MainWindow& main = run.start();
            main.pOpenFile(a);
            main.mdiArea()->currentSubWindow()->close();
            main.pOpenFile(a);
            main.mdiArea()->currentSubWindow()->close();
            QCOMPARE(main.lstPosledniSoubory(), QStringList({a, a}));
            main.findChild<QTabBar*>("TabStrip")->setCurrentIndex(6);
            main.leftPanel()->hide();
            main.resize(700, 500);
            // On close, tab index 6 is stored one-based as "7". The hidden left panel is stored as
            // "0" and the shown HTML area as "-1". 700 pixels becomes 700 × 15 = 10500 twips.
            QVERIFY(main.close());
            QCOMPARE(run.settings.Read("Data", "ActiveHTML", ""), QStringLiteral("7"));
            QCOMPARE(run.settings.Read("Data", "ShowLevy", ""), QStringLiteral("0"));
            QCOMPARE(run.settings.Read("Data", "ShowHTML", ""), QStringLiteral("-1"));
            QCOMPARE(run.settings.Read("Data", "MainWidth", ""), QStringLiteral("10500"));
        }
        {
            // Reading happens in the constructor's store, before start(), so both recent entries
            // are already in the section.
            Run run(env); // the next run reads what the last one stored
            QCOMPARE(run.settings.ReadAll("Posledni soubory").size(), 2);
            MainWindow& main = run.start();
            QCOMPARE(main.lstPosledniSoubory(), QStringList({a, a}));
            QCOMPARE(main.activeHtmlToolbar(), 6);
            QVERIFY(!main.leftPanel()->isVisible());
            // Closing while maximized still stores the normal size, 700 × 500 pixels, as 10500 by
            // 7500 twips.
            main.showMaximized();
            QVERIFY(main.close());
            QCOMPARE(run.settings.Read("Data", "MainWidth", ""), QStringLiteral("10500"));
            QCOMPARE(run.settings.Read("Data", "MainHeight", ""), QStringLiteral("7500"));
        }
    }

    // There are three documents and two of them are modified. The first question gets No and its
    // document closes unsaved. The unmodified one closes silently. The second question gets
    // Cancel, which stops the exit with one window left.
    void exitAsksAboutModifiedDocuments()
    {
        test::TestEnv env;
        Run run(env);
        MainWindow& main = run.start();
        DocumentWindow* first = main.activeDocument();
        first->CodeMax()->insert("x");
        // The modified mark shows up later than the edit, so QTRY_VERIFY polls until it appears.
        QTRY_VERIFY(first->isMarkedModified());
        DocumentWindow* second = main.pNewDocument("", "css");
        second->CodeMax()->insert("y");
        QTRY_VERIFY(second->isMarkedModified());
        main.pNewDocument("", ""); // unmodified: closed without a question
        QCOMPARE(main.documentWindows().size(), 3);

        run.prompts.answers = {Prompts::Answer::No, Prompts::Answer::Cancel};
        QVERIFY(!main.close());
        const QStringList asked = run.prompts.messageTexts();
        QCOMPARE(asked.size(), 2);
        QVERIFY(main.isVisible());
        QCOMPARE(main.documentWindows().size(), 1);
        const QString remaining = main.documentWindows().constFirst()->Caption();
        // The remaining caption ends in the modified "*", and chopped(1) removes it to build the
        // expected question text.
        QCOMPARE(asked[1], "Text souboru " + remaining.chopped(1) + " se změnil.\r\n\r\nChcete změny uložit?");
        QVERIFY(asked[0] != asked[1]);
        QCOMPARE(run.prompts.asked[0].message.icon, Prompts::Icon::Question);
        QCOMPARE(run.prompts.asked[0].message.buttons, Prompts::Buttons::YesNoCancel);
        // Cancelling the exit stores nothing.
        QCOMPARE(run.settings.Read("Data", "ActiveHTML", "unset"), QStringLiteral("unset"));
    }

    // SetText leaves the caret at the start, so the inserted "!" comes first. Yes writes the file
    // as UTF-8 and adds one recent-files entry.
    void exitSavesOnYes()
    {
        test::TestEnv env;
        const QString path = env.root() + "/uložit.htm";
        writeFile(path, "old");
        Run run(env);
        MainWindow& main = run.start({path});
        main.activeDocument()->CodeMax()->SetText("nový text");
        main.activeDocument()->CodeMax()->insert("!");
        QTRY_VERIFY(main.activeDocument()->isMarkedModified());
        run.prompts.answers = {Prompts::Answer::Yes};
        QVERIFY(main.close());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("!nový text"));
        QCOMPARE(run.settings.ReadAll("Posledni soubory").size(), 1);
    }

    // The settings file holds control bytes, a line outside any section and an unclosed header.
    // Start-up still goes ahead, and a byte-for-byte copy is set aside and kept after exit.
    void damagedSettingsFileIsKept()
    {
        test::TestEnv env;
        writeFile(env.settingsFile(), "\x01\x02 nesmysl bez sekce\n[Data\n");
        Run run(env);
        MainWindow& main = run.start();
        QVERIFY(main.isVisible());
        QCOMPARE(main.documentWindows().size(), 1);
        QVERIFY(!run.settings.damagedCopy().isEmpty());
        QFile aside(run.settings.damagedCopy());
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray("\x01\x02 nesmysl bez sekce\n[Data\n"));
        QVERIFY(main.close());
        QVERIFY(QFileInfo::exists(run.settings.damagedCopy()));
    }

    // F1 hands the help index to the prompts as a file URL; the two help actions then show an
    // information message and open a web address.
    void helpMenu()
    {
        test::TestEnv env;
        writeFile(env.data() + "/help/index.html", "<html></html>");
        Run run(env);
        MainWindow& main = run.start();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        // The key goes to whichever widget has focus, or to the window if none does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main, Qt::Key_F1);
        QCOMPARE(run.prompts.asked.size(), 1);
        QCOMPARE(run.prompts.asked[0].kind, ScriptedPrompts::Asked::Url);
        QCOMPARE(run.prompts.asked[0].text, QUrl::fromLocalFile(env.data() + "/help/index.html").toString());

        main.findChild<QAction*>("mnuHelpEE")->trigger();
        QCOMPARE(run.prompts.messageTexts(), QStringList{"Pro zobrazení nápovědy stiskněte klávesu F1."});
        QCOMPARE(run.prompts.asked.last().message.icon, Prompts::Icon::Information);

        main.findChild<QAction*>("mnuHelpEENet")->trigger();
        QCOMPARE(run.prompts.asked.last().kind, ScriptedPrompts::Asked::Url);
        QVERIFY(run.prompts.asked.last().text.startsWith("http"));
    }

    // The about box is modal and trigger() only returns once it closes. The checks are therefore
    // queued with a zero timer, so they run inside the dialog's own event loop. Clicking Label1 is
    // the one recorded URL request.
    void aboutBox()
    {
        test::TestEnv env;
        Run run(env);
        MainWindow& main = run.start();
        QTimer::singleShot(0, [&] {
            QWidget* about = QApplication::activeModalWidget();
            QVERIFY(about);
            QCOMPARE(about->objectName(), QStringLiteral("frmAbout"));
            QCOMPARE(about->windowTitle(), QStringLiteral("O programu..."));
            auto* tabs = about->findChild<QTabBar*>("TabStrip1");
            QCOMPARE(tabs->count(), 3);
            QCOMPARE(tabs->tabText(1), QStringLiteral("Poděkování"));
            QVERIFY(about->findChild<QLabel*>("Label2")->text().startsWith('v'));
            QTest::mouseClick(about->findChild<QLabel*>("Label1"), Qt::LeftButton);
            QTest::keyClick(about, Qt::Key_Return); // OK is the default button
        });
        main.findChild<QAction*>("mnuHelpAbout")->trigger();
        QCOMPARE(run.prompts.asked.size(), 1);
        QCOMPARE(run.prompts.asked[0].kind, ScriptedPrompts::Asked::Url);
    }

    void caretStatusFollowsEditor()
    {
        test::TestEnv env;
        Run run(env);
        MainWindow& main = run.start();
        CodeEditor* e = main.activeDocument()->CodeMax();
        e->SetCaretPos(2, 3);
        QTRY_COMPARE(main.panelText(1), QStringLiteral("  Řádek 3, Sloupec 4"));
        QCOMPARE(main.activeDocument()->Caption(), QStringLiteral("nový1.htm"));
        e->insert("a");
        QTRY_COMPARE(main.panelText(2), QStringLiteral("Změněno"));
        QCOMPARE(main.activeDocument()->Caption(), QStringLiteral("nový1.htm*"));
        e->SetCaretPos(0, 0);
        // A second edit must not add another "*"; qWait gives any pending caption update time to
        // run first.
        e->insert("b");
        QTest::qWait(20);
        QCOMPARE(main.activeDocument()->Caption(), QStringLiteral("nový1.htm*"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
