// The editor asks Scintilla for no per-edit text events; every kind of edit
// must still reach the window: the modified mark, the command states, the
// recovery journal and whoever listens to textChanged.
#include "core/app/recovery_journal.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/commands/editing_commands.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/editor_accessibility.h"
#include "ui/editor/insertion_primitives.h"

#include <QAction>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStatusBar>
#include <QtTest>

using namespace velvane;

namespace {

// The kinds of change that windowFollowsEveryEdit applies. CaretMove is the one entry that edits
// nothing.
enum class Edit {
    Typing,
    InputMethod,
    DeleteKey,
    Backspace,
    Paste,
    Cut,
    Undo,
    Redo,
    ReplaceAll,
    MacroPlayback,
    Snippet,
    DeleteBlankLine,
    ScintillaCall,
    CaretMove,
};

struct Fixture : test::MainWindowFixture {
    DocumentWindow* doc = nullptr;
    CodeEditor* editor = nullptr;
    Fixture()
    {
        DocumentWindow::setJournalTiming(5, 50);
        // Three lines with an empty middle one, so that the blank-line row has a line to remove.
        doc = main.pNewDocument(QStringLiteral("abc\n\ndef"), QStringLiteral("html"));
        editor = doc->CodeMax();
        // Focus lets the key clicks and the input method event reach the editor.
        editor->setFocus();
    }
    // What the recovery journal holds of the document; empty when nothing.
    QByteArray journaled()
    {
        // Pending journal writes are flushed first, so the file read below is current. An empty
        // result covers no journal name, a missing file and a record that fails to parse.
        recovery::Journal::instance().flush();
        recovery::Record r;
        const QString file = doc->journalFile();
        if (file.isEmpty() || !QFile::exists(file) || !recovery::parse(test::readFile(file), &r, nullptr))
            return {};
        return r.text;
    }
    // As after a save: nothing to save, nothing marked.
    void markSaved()
    {
        // Pending events run before the mark is cleared, so that changes queued by the set-up
        // cannot mark the document again afterwards.
        QCoreApplication::processEvents();
        editor->setModified(false);
        doc->pZmenitTitulekOkna(false);
        QVERIFY(!doc->isMarkedModified());
    }
};

} // namespace

// Registering Edit as a metatype lets it serve as a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Edit)

class TestEditorTracking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowFollowsEveryEdit_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("enabled"); // a command the edit turns on

        QTest::newRow("typing") << Edit::Typing << "abxc\n\ndef" << "mnuEditUndo";
        QTest::newRow("input method") << Edit::InputMethod << "abžc\n\ndef" << "mnuEditUndo";
        QTest::newRow("Delete, caret unmoved") << Edit::DeleteKey << "abc\n\ndef" << "mnuEditUndo";
        QTest::newRow("Backspace") << Edit::Backspace << "ac\n\ndef" << "mnuEditUndo";
        QTest::newRow("paste") << Edit::Paste << "abvloženoc\n\ndef" << "mnuEditUndo";
        QTest::newRow("cut") << Edit::Cut << "" << "mnuEditUndo";
        QTest::newRow("undo") << Edit::Undo << "abc\n\ndef" << "mnuEditRedo";
        QTest::newRow("redo") << Edit::Redo << "abxc\n\ndef" << "mnuEditUndo";
        QTest::newRow("replace all") << Edit::ReplaceAll << "aBc\n\ndef" << "mnuEditUndo";
        QTest::newRow("macro playback") << Edit::MacroPlayback << "abmc\n\ndef" << "mnuEditUndo";
        QTest::newRow("snippet") << Edit::Snippet << "ab<b></b>c\n\ndef" << "mnuEditUndo";
        QTest::newRow("blank line deleted, caret unmoved") << Edit::DeleteBlankLine << "abc\ndef" << "mnuEditUndo";
        QTest::newRow("Scintilla called directly") << Edit::ScintillaCall << "abc\n\ndef!" << "mnuEditUndo";
        QTest::newRow("caret move, no edit") << Edit::CaretMove << "abc\n\ndef" << "";
    }
    void windowFollowsEveryEdit()
    {
        QFETCH(Edit, edit);
        QFETCH(QString, enabled);
        Fixture f;
        CodeEditor* e = f.editor;
        // Each row first checks that the editor runs with the quiet event mask.
        QCOMPARE(e->SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK), long(QuietModificationMask()));
        e->SetCaretPos(0, 2);

        // Set-up that is not the edit under test.
        if (edit == Edit::Undo || edit == Edit::Redo) {
            QTest::keyClicks(e, "x");
            if (edit == Edit::Redo)
                e->Undo();
        } else if (edit == Edit::MacroPlayback) {
            CodeEditorGlobals::Initialize();
            f.action("mnuMacroNew")->trigger();
            QTest::keyClicks(e, "m");
            f.action("mnuMacroNew")->trigger();
            e->SendScintilla(QsciScintillaBase::SCI_DELETEBACK);
        } else if (edit == Edit::DeleteKey) {
            e->SetText(QStringLiteral("xabc\n\ndef"));
            e->SetCaretPos(0, 0);
        } else if (edit == Edit::ReplaceAll) {
            f.main.editingCommands()->showFindBar(true);
            f.main.findChild<QLineEdit*>("txtFind")->setText("b");
            f.main.findChild<QLineEdit*>("txtReplace")->setText("B");
            e->setFocus();
        } else if (edit == Edit::DeleteBlankLine) {
            e->SetCaretPos(1, 0);
        }
        f.markSaved();
        // The Undo and Redo rows keep the history their set-up made. The other rows empty the undo
        // buffer and refresh the commands, so the expected command starts off and only the edit
        // itself can turn it on.
        if (!enabled.isEmpty() && edit != Edit::Undo && edit != Edit::Redo) {
            e->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
            f.main.editingCommands()->refresh(CommandEvent::CodeEditorChanged);
            QVERIFY(!f.action(enabled.toLatin1().constData())->isEnabled());
        }

        QStringList seen; // the text each textChanged saw
        // The connection is made after the set-up, so seen records only the edit under test.
        connect(e, &QsciScintilla::textChanged, this, [&] { seen << e->Text(); });
        switch (edit) {
        case Edit::Typing:
            QTest::keyClicks(e, "x");
            break;
        case Edit::InputMethod: {
            QInputMethodEvent im;
            im.setCommitString(QStringLiteral("ž"));
            QApplication::sendEvent(e, &im);
            break;
        }
        case Edit::DeleteKey:
            QTest::keyClick(e, Qt::Key_Delete);
            break;
        case Edit::Backspace:
            QTest::keyClick(e, Qt::Key_Backspace);
            break;
        case Edit::Paste:
            QApplication::clipboard()->setText(QStringLiteral("vloženo"));
            f.action("mnuEditPaste")->trigger();
            break;
        case Edit::Cut:
            e->selectAll();
            QTRY_VERIFY(f.action("mnuEditCut")->isEnabled());
            f.action("mnuEditCut")->trigger();
            break;
        case Edit::Undo:
            f.action("mnuEditUndo")->trigger();
            break;
        case Edit::Redo:
            f.action("mnuEditRedo")->trigger();
            break;
        case Edit::ReplaceAll:
            QCOMPARE(f.main.editingCommands()->replaceAll(), 1);
            break;
        case Edit::MacroPlayback:
            f.action("mnuMacro1")->trigger();
            break;
        case Edit::Snippet:
            pInsertSnippet(f.main, QStringLiteral("<b>"), QString(), QStringLiteral("</b>"), true, false);
            break;
        case Edit::DeleteBlankLine:
            e->ExecuteCmd(193);
            break;
        case Edit::ScintillaCall:
            // The text is appended through a raw Scintilla message with length 1, which bypasses
            // the editor's own editing methods.
            e->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1UL, "!");
            break;
        case Edit::CaretMove:
            QTest::keyClick(e, Qt::Key_Right);
            break;
        }
        QTEST(e->Text(), "text");

        // The caret move must leave no mark, no textChanged and no journal record.
        if (enabled.isEmpty()) {
            QCoreApplication::processEvents();
            QVERIFY(!f.doc->isMarkedModified());
            QVERIFY(seen.isEmpty());
            QCOMPARE(f.journaled(), QByteArray());
            return;
        }
        // These updates may follow the edit only after events have run, so they are polled.
        QTRY_VERIFY(f.doc->isMarkedModified());
        QTRY_VERIFY(f.action(enabled.toLatin1().constData())->isEnabled());
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.last(), e->Text());
        // The journal must hold the current text encoded as UTF-8.
        QTRY_COMPARE(f.journaled(), e->Text().toUtf8());
    }

    // Edits made through the editor's own entry points are told before they
    // return, as QScintilla's own textChanged was.
    void textChangedComesBeforeTheCallReturns_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("typing") << 0;
        QTest::newRow("upper case (125)") << 125;
        QTest::newRow("delete (195)") << 195;
        QTest::newRow("undo (129)") << 129;
    }
    void textChangedComesBeforeTheCallReturns()
    {
        QFETCH(int, command);
        CodeEditor e;
        e.SetText(QStringLiteral("abc"));
        // Selects the first character, so that the commands have a selection to act on.
        e.SendScintilla(QsciScintillaBase::SCI_SETSEL, 0UL, 1L);
        // Replacing the selection with x gives the undo row a change to undo.
        if (command == 129)
            e.SetSelText(QStringLiteral("x"));
        // The spy is created after the set-up, so it counts only the command. It is checked at
        // once, with no event processing between, so the signal must arrive during the call
        // itself.
        QSignalSpy changed(&e, &QsciScintilla::textChanged);
        if (command)
            e.ExecuteCmd(command);
        else
            QTest::keyClicks(&e, "z");
        QVERIFY(changed.count() > 0);
    }

    // The caret's panel shows every position exactly, without laying the
    // status bar out again on each key; a longer text widens it.
    void caretPanelFollowsKeysWithoutLayout()
    {
        Fixture f;
        f.main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.main));
        QStatusBar* bar = f.main.statusBar();
        auto* panel = bar->findChild<QLabel*>(QStringLiteral("Panel1"));
        QVERIFY(panel);
        f.editor->SetCaretPos(2, 1);
        QTest::keyClick(f.editor, Qt::Key_X); // the document is marked changed, once
        QTRY_COMPARE(f.main.panelText(1), QStringLiteral("  Řádek 3, Sloupec 3"));
        QCoreApplication::processEvents();

        // Counts LayoutRequest events that reach the status bar and passes every event on.
        struct LayoutCounter : QObject {
            int requests = 0;
            bool eventFilter(QObject*, QEvent* e) override
            {
                requests += e->type() == QEvent::LayoutRequest;
                return false;
            }
        } counter;
        bar->installEventFilter(&counter);
        const QSize size = panel->size();
        QTest::keyClick(f.editor, Qt::Key_X);
        QTRY_COMPARE(f.main.panelText(1), QStringLiteral("  Řádek 3, Sloupec 4"));
        QTest::keyClick(f.editor, Qt::Key_Backspace);
        QTRY_COMPARE(f.main.panelText(1), QStringLiteral("  Řádek 3, Sloupec 3"));
        QTest::keyClick(f.editor, Qt::Key_Up);
        QTRY_COMPARE(f.main.panelText(1), QStringLiteral("  Řádek 2, Sloupec 1"));
        QCoreApplication::processEvents();
        // Only the changed part was painted again; the window shows what a
        // whole new painting of the panel shows.
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(f.main.winId()).toImage();
        const QImage fresh = panel->grab().toImage().convertToFormat(shown.format());
        // The screen grab of the panel's area must match a fresh grab of the panel, showing that
        // the partial repaint left the right pixels.
        QCOMPARE(shown.copy(QRect(panel->mapTo(&f.main, QPoint(0, 0)), panel->size())), fresh);
        QCOMPARE(counter.requests, 0);
        QCOMPARE(panel->size(), size);
        bar->removeEventFilter(&counter);

        f.editor->SetSelText(QString(300000, QLatin1Char('y')) + QStringLiteral("\n"));
        f.editor->SetCaretPos(1, 299999);
        QTRY_COMPARE(f.main.panelText(1), QStringLiteral("  Řádek 2, Sloupec 300000"));
        QTRY_VERIFY(panel->width() >= panel->sizeHint().width());
    }
};

QTEST_MAIN(TestEditorTracking)
#include "tst_editor_tracking.moc"
