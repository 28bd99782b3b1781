/*
 * Drives the main window through its test fixture to check what a newcomer sees. It covers the
 * warning shown when no browser can be started, the status word in panel 2 following the active
 * document, panel 1 going blank in the design view, and the undo, redo and cut commands following
 * the design view's own history. The helpers write files on disk, activate a document's MDI
 * subwindow and type into the design page. Each test builds its own Fixture, so no window,
 * document or scripted answer carries over from one test to the next.
 */
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QtTest>

using namespace velvane;

using Fixture = test::MainWindowFixture;

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The parent folders are made first, so that a path under a fresh root, such as the data
    // folder's help/index.html, can be written in one call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY returns from this helper on failure; the calling test still runs on and reports the
    // failure there.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void activate(Fixture& f, DocumentWindow* doc)
{
    // A DocumentWindow's parent widget is the QMdiSubWindow that holds it, so activating that
    // subwindow makes the document active.
    f.main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(doc->parentWidget()));
    // This checks that activation has already reached activeDocument() by the time the call
    // returns.
    QCOMPARE(f.main.activeDocument(), doc);
}

// Where the user types in the design view: the page.
void typeIntoPage(DocumentWindow* doc, const QString& text)
{
    // In the design view, keys go to the editing engine's widget rather than to the code editor.
    QWidget* page = doc->DHTMLEdit()->engineWidget();
    QVERIFY(page);
    page->setFocus();
    // Focus can arrive late and can land on a child of the page, so this waits until the focused
    // widget is the page itself or lies inside it.
    QTRY_VERIFY(QApplication::focusWidget() && page->isAncestorOf(QApplication::focusWidget()));
    // The keys go to whichever widget actually holds focus, which may be a child of the page.
    QTest::keyClicks(QApplication::focusWidget(), text);
}

} // namespace

// Each slot checks one piece of state that follows the active document or the active view.
class TestNewcomerState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Nothing can start a browser: the user learns what to open by hand.
    void browserThatCannotStart_data()
    {
        // Each row names a way of opening a browser: the help command, or a menu action given by
        // its object name.
        QTest::addColumn<QString>("command");
        QTest::newRow("Nápověda (F1)") << "help";
        QTest::newRow("Náhled v prohlížeči") << "mnuFilePreview";
        QTest::newRow("Velvane na internetu") << "mnuHelpEENet";
    }
    void browserThatCannotStart()
    {
        QFETCH(QString, command);
        Fixture f;
        const QString help = f.env.data() + "/help/index.html";
        writeFile(help, "<html></html>");
        const QString page = f.env.root() + "/web/stránka.htm";
        writeFile(page, "<p>a</p>");
        f.main.pOpenFile(page);
        // The scripted prompts answer the first browser launch with a failure.
        f.prompts.launches = {false};

        QString shown;
        if (command == QLatin1String("help")) {
            f.main.showHelp();
            shown = QDir::toNativeSeparators(help);
        } else {
            // The menu action is looked up by the object name given in the row.
            f.action(command.toLatin1().constData())->trigger();
            // The text to open by hand is the page's native path for the preview, and the stored
            // WebAddress setting for the web link.
            shown = command == QLatin1String("mnuFilePreview")
                        ? QDir::toNativeSeparators(page)
                        : f.settings.Read("Data", "WebAddress");
        }
        // Exactly two prompts follow: the launch attempt of kind Url, then the warning message
        // box.
        QCOMPARE(f.prompts.asked.size(), 2);
        QCOMPARE(f.prompts.asked[0].kind, ScriptedPrompts::Asked::Url);
        const Prompts::Message said = f.prompts.asked[1].message;
        QCOMPARE(f.prompts.asked[1].kind, ScriptedPrompts::Asked::MessageBox);
        QCOMPARE(said.icon, Prompts::Icon::Warning);
        // The warning has to end with the path or address, so the user can open it by hand.
        QVERIFY2(said.text.endsWith(shown), qPrintable(said.text));
    }

    void statusWordBelongsToItsDocument()
    {
        Fixture f;
        const QString path = f.env.root() + "/uložená.htm";
        writeFile(path, "<p>a</p>");
        DocumentWindow* saved = f.main.pOpenFile(path);
        // pSaveDocument returns 0 when the save succeeded.
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(f.main.panelText(2), QStringLiteral("Uloženo"));

        DocumentWindow* fresh = f.main.pNewDocument("", "html");
        // A new, untouched document shows an empty panel 2, not the word left over from the
        // previous document.
        QCOMPARE(f.main.panelText(2), QString());
        fresh->CodeMax()->insert("x");
        // QTRY is used because the word "Změněno" can appear only after the edit has been
        // processed.
        QTRY_COMPARE(f.main.panelText(2), QStringLiteral("Změněno"));

        // Switching back and forth shows that each document keeps its own status word.
        activate(f, saved);
        QCOMPARE(f.main.panelText(2), QStringLiteral("Uloženo"));
        activate(f, fresh);
        QCOMPARE(f.main.panelText(2), QStringLiteral("Změněno"));
    }

    void designViewHasNoLineNumber()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<p>a</p>\n<p>b</p>\n<p>c</p>\n", "html");
        doc->CodeMax()->SetCaretPos(2, 1);
        QTRY_COMPARE(f.main.panelText(1), QStringLiteral("  Řádek 3, Sloupec 2"));

        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        // In the design view there is no caret line, so panel 1 is cleared.
        QCOMPARE(f.main.panelText(1), QString());
        f.main.pNewDocument("", "html");
        // A fresh document in the code view shows its caret at "Řádek 1, Sloupec 1".
        QCOMPARE(f.main.panelText(1), QStringLiteral("  Řádek 1, Sloupec 1"));
        activate(f, doc);
        // Coming back to the document that is in the design view clears panel 1 again.
        QCOMPARE(f.main.panelText(1), QString());
        QVERIFY(test::switchView(doc, "html"));
        // Only the prefix is checked, because the caret's place after switching back is not
        // asserted.
        QVERIFY(f.main.panelText(1).startsWith(QStringLiteral("  Řádek ")));
    }

    // Undo, redo and cut in the design view follow what was done there,
    // without asking the page; each document keeps its own.
    void designViewUndoRedoCut()
    {
        Fixture f;
        const QStringList items = {"mnuEditUndo", "mnuEditRedo", "mnuEditCut"};
        const QStringList buttons = {"undo", "redo", "cut"};
        // A command counts as enabled only when both its menu item and its toolbar button are
        // enabled.
        auto enabled = [&](int i) {
            const bool item = f.action(items[i].toLatin1().constData())->isEnabled();
            const bool button = f.main.findChild<QToolBar*>("MainToolbar")->findChild<QAction*>(buttons[i])->isEnabled();
            return item && button;
        };
        DocumentWindow* doc = f.main.pNewDocument("<p>text</p>\n", "html");
        doc->CodeMax()->insert("<p>kód</p>"); // the code view's history is not the page's
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        // Right after the switch, nothing has been done in the design view, so undo, redo and cut
        // all start disabled.
        for (int i = 0; i < items.size(); ++i)
            QVERIFY2(!enabled(i), qPrintable(items[i]));
        // Paste does not depend on the page's history and stays enabled.
        QVERIFY(f.action("mnuEditPaste")->isEnabled());

        typeIntoPage(doc, "abc");
        // Typing enables undo, and the typed text makes cut available; QTRY waits until the page
        // has taken the keys.
        QTRY_VERIFY(enabled(0));
        QVERIFY(enabled(2));
        QVERIFY(!enabled(1));
        // After one undo, redo becomes available.
        f.action("mnuEditUndo")->trigger();
        QVERIFY(enabled(1));

        // A new document in the code view has an empty history, so undo and redo turn off.
        DocumentWindow* other = f.main.pNewDocument("", "html");
        QVERIFY(!enabled(0));
        QVERIFY(!enabled(1));
        // Returning to the design-view document brings back its own undo and redo states.
        activate(f, doc);
        QVERIFY(enabled(0));
        QVERIFY(enabled(1));
        activate(f, other);
        // Code-view commands come back with a document in the code view.
        QVERIFY(f.action("mnuFindReplace")->isEnabled());
        QVERIFY(f.action("mnuEditIndent")->isEnabled());
    }
};

QTEST_MAIN(TestNewcomerState)
#include "tst_newcomer_state.moc"
