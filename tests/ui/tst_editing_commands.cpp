/*
 * Tests the editing commands through the main window: go to line, deleting blank lines, quoting
 * and case, macros, the find bar, command states that follow the active window and view, design
 * toolbar toggles and date and time insertion from the status panels. Tests hand withDialog an
 * action and a callback that receives the dialog that action opens. The Fixture starts the main
 * window at a fixed moment, so the inserted date and time are known, and button() looks up an
 * action by its key within a named toolbar.
 */
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/commands/editing_commands.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QToolBar>
#include <QtTest>

using namespace velvane;

namespace {

struct Fixture : test::MainWindowFixture {
    // The fixed moment passed to the base fixture decides the exact text that the status panels
    // insert.
    Fixture() : MainWindowFixture(QDateTime(QDate(2005, 5, 7), QTime(0, 53, 12))) {}
    QAction* button(const char* bar, const char* key) { return main.findChild<QToolBar*>(bar)->findChild<QAction*>(key); }
};

} // namespace

class TestEditingCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goToLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("line");
        QTest::newRow("first") << "1" << 0;
        QTest::newRow("third") << "3" << 2;
        QTest::newRow("not a number keeps the caret") << "x" << 4;
    }
    void goToLine()
    {
        QFETCH(QString, typed);
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("1\n2\n3\n4\n5", "")->CodeMax();
        e->SetCaretPos(4, 1);
        f.withDialog(f.action("mnuEditGotoLine"), [&](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmGotoLine"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Přejít na řádek"));
            auto* spin = d->findChild<UpDown*>("Text1");
            QCOMPARE(spin->Min(), 0);
            // The range runs from 0 to the document's five lines, and the box starts empty.
            QCOMPARE(spin->Max(), 5);
            QVERIFY(spin->text().isEmpty());
            spin->setText(typed);
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        QTEST(e->GetSel(true).endLine, "line");
    }

    // The text's lines are "", "", "a", "", "  ", "b", "" and "". Removal keeps the first line, a,
    // b and the final empty line, giving "\na\nb\n", so lines holding only spaces count as blank.
    // A single Undo restores everything, which proves the removal is one undo step.
    void deleteEmptyLinesIsOneUndoStep()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("\n\na\n\n  \nb\n\n", "")->CodeMax();
        f.withDialog(f.action("mnuEditDeleteLines"), [](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmRemoveLines"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Odstranit prázdné řádky"));
            QCOMPARE(d->findChild<QLabel*>("Label1")->text(),
                     QStringLiteral("UPOZORNĚNÍ! U obsáhlých dokumentů, může tato\r\n akce trvat několik minut!"));
            QCOMPARE(d->findChild<QPushButton*>("cmdCancel")->text(), QStringLiteral("&Storno"));
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        QCOMPARE(e->Text(), QStringLiteral("\na\nb\n"));
        e->Undo();
        QCOMPARE(e->Text(), QStringLiteral("\n\na\n\n  \nb\n\n"));
    }

    void deleteEmptyLinesCancelledChangesNothing()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("a\n\nb\n", "")->CodeMax();
        // Escape closes the dialog without running the command.
        f.withDialog(f.action("mnuEditDeleteLines"), [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); });
        QCOMPARE(e->Text(), QStringLiteral("a\n\nb\n"));
    }

    // Sixty texts are built from a fixed seed, so every run repeats them. Each text has one to
    // eight pieces (bounded(1, 9) excludes 9), one kind of line break throughout and an optional
    // final break.
    void deleteEmptyLinesMatchesTheLineByLineLoop()
    {
        // The one-pass result equals running EditorCommand::DeleteBlankLines at every line from the second.
        QRandomGenerator rng(42);
        const QStringList pieces = {"", " ", "\t", "x", " y ", "ž"};
        const QStringList breaks = {"\n", "\r\n", "\r"};
        for (int round = 0; round < 60; ++round) {
            QString text;
            const QString eol = breaks[rng.bounded(int(breaks.size()))];
            const int lines = rng.bounded(1, 9);
            for (int i = 0; i < lines; ++i) {
                text += pieces[rng.bounded(int(pieces.size()))];
                if (i + 1 < lines || rng.bounded(2))
                    text += eol;
            }
            CodeEditor loop;
            loop.SetText(text);
            // count is read once, before any line is deleted.
            const int count = loop.LineCount();
            for (int i = 1; i < count; ++i) {
                loop.SetCaretPos(i, 0);
                loop.ExecuteCmd(EditorCommand::DeleteBlankLines);
            }
            CodeEditor once;
            once.SetText(text);
            EditingCommands::deleteEmptyLines(&once);
            QCOMPARE(once.Text(), loop.Text());
        }
    }

    void quotesAndCase()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("abc", "")->CodeMax();
        e->SetCaretPos(0, 3);
        // The item is off without a selection; the command itself still quotes nothing.
        f.action("mnuEditSelectQuote")->setEnabled(true);
        f.action("mnuEditSelectQuote")->trigger();
        // With no selection, the command wraps the empty selection and leaves an empty pair of
        // quotes at the caret.
        QCOMPARE(e->Text(), QStringLiteral("abc\"\""));
        e->SetText("abc");
        e->selectAll();
        // The item's state follows the selection through events, so it is polled.
        QTRY_VERIFY(f.action("mnuEditSelectQuote")->isEnabled());
        f.action("mnuEditSelectQuote")->trigger();
        QCOMPARE(e->Text(), QStringLiteral("\"abc\""));
        e->selectAll();
        QTRY_VERIFY(f.action("mnuEditSelectUpper")->isEnabled());
        f.action("mnuEditSelectUpper")->trigger();
        QCOMPARE(e->Text(), QStringLiteral("\"ABC\""));
    }

    void macroTenRunsItsCommand()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("", "")->CodeMax();
        CodeEditorGlobals::Initialize();
        for (int i = 0; i < 10; ++i) { // fill the ten slots, the last one typing "z"
            e->setFocus();
            f.action("mnuMacroNew")->trigger();
            QTest::keyClicks(e, i == 9 ? "z" : "a");
            f.action("mnuMacroNew")->trigger();
        }
        // The text is cleared so that only the playback shows. Makro 10 replays the tenth
        // recording, the one that typed "z".
        e->SetText("");
        QCOMPARE(f.action("mnuMacro10")->text(), QStringLiteral("Makro 10"));
        f.action("mnuMacro10")->trigger();
        QCOMPARE(e->Text(), QStringLiteral("z"));
    }

    // A lower-case search finds the capitalized first word, so letter case is ignored for Czech
    // letters as well. replaceAll replaces both forms and reports 2, and a single Undo restores
    // the whole text.
    void findBarFindsCzechIgnoringCaseAndReplacesInOneStep()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("Žluťoučký kůň, ŽLUŤOUČKÝ KŮŇ", "")->CodeMax();
        EditingCommands* c = f.main.editingCommands();
        c->showFindBar(true);
        auto* find = f.main.findChild<QLineEdit*>("txtFind");
        auto* replace = f.main.findChild<QLineEdit*>("txtReplace");
        find->setText("žluťoučký");
        QVERIFY(c->findNext(false));
        QCOMPARE(e->SelText(), QStringLiteral("Žluťoučký"));
        replace->setText("bílý");
        QCOMPARE(c->replaceAll(), 2);
        QCOMPARE(e->Text(), QStringLiteral("bílý kůň, bílý KŮŇ"));
        e->Undo();
        QCOMPARE(e->Text(), QStringLiteral("Žluťoučký kůň, ŽLUŤOUČKÝ KŮŇ"));
    }

    // Without a window, Save is off while New stays on, and Cut follows the selection. The design
    // view turns on the col button but not headtd, and turns off Indent. Closing the last window
    // turns off Save, the Edit menu and the syntax button, while Open stays on.
    void statesFollowTheWindow()
    {
        Fixture f;
        QVERIFY(!f.action("mnuFileSave")->isEnabled());
        QVERIFY(f.button("MainToolbar", "new")->isEnabled());
        DocumentWindow* doc = f.main.pNewDocument("text", "html");
        QVERIFY(f.action("mnuFileSave")->isEnabled());
        QTRY_VERIFY(!f.action("mnuEditCut")->isEnabled()); // nothing selected
        doc->CodeMax()->selectAll();
        QTRY_VERIFY(f.action("mnuEditCut")->isEnabled());
        QVERIFY(!f.button("ToolbarHTML(4)", "col")->isEnabled());
        QVERIFY(test::switchView(doc, "design"));
        QVERIFY(f.button("ToolbarHTML(4)", "col")->isEnabled());
        QVERIFY(!f.button("ToolbarHTML(4)", "headtd")->isEnabled());
        QVERIFY(!f.action("mnuEditIndent")->isEnabled());
        QVERIFY(test::switchView(doc, "html"));
        QVERIFY(f.action("mnuEditIndent")->isEnabled());
        QVERIFY(f.main.findChild<QMenu*>("mnuFlags")->menuAction()->isEnabled());
        f.main.findChild<QAction*>("mnuFileClose")->trigger();
        QTRY_VERIFY(!f.action("mnuFileSave")->isEnabled());
        QVERIFY(!f.main.findChild<QMenu*>("mnuEdit")->isEnabled());
        QVERIFY(!f.button("Toolbar", "syntax")->isEnabled());
        QVERIFY(f.button("MainToolbar", "open")->isEnabled());
    }

    void designToolbarToggles()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<html><body>x</body></html>", "html");
        // In the html view, detail toggles the display of whitespace in the editor.
        QAction* detail = f.button("Toolbar", "detail");
        detail->trigger();
        QVERIFY(doc->CodeMax()->DisplayWhitespace());
        QVERIFY(detail->isChecked());
        QVERIFY(test::switchView(doc, "design"));
        QVERIFY(!detail->isChecked()); // the design view's own flag
        QAction* border = f.button("Toolbar", "border");
        const bool before = border->isChecked();
        // Two triggers must bring border back to the state it started in.
        border->trigger();
        border->trigger();
        QCOMPARE(border->isChecked(), before);
    }

    // Double-clicking Panel6 and then Panel7 inserts the date and then the time, with nothing
    // between them. The date has no leading zeros, and the time has an unpadded hour.
    void statusPanelsInsertDateAndTime()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("", "")->CodeMax();
        QTest::mouseDClick(f.main.findChild<QLabel*>("Panel6"), Qt::LeftButton);
        QTest::mouseDClick(f.main.findChild<QLabel*>("Panel7"), Qt::LeftButton);
        QCOMPARE(e->Text(), QStringLiteral("7.5.20050:53:12"));
    }
};

QTEST_MAIN(TestEditingCommands)
#include "tst_editing_commands.moc"
