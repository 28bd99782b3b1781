/*
 * Checks the keys a newcomer knows: each menu key typed into a code view or a design view must
 * reach exactly its own command, and no key may belong to two enabled actions at once, also when a
 * picture window is in front. initTestCase builds one window with both views once, in states where
 * undo, redo, copy and paste are all on, and every data row reuses them; show brings one to the
 * front through its MDI subwindow. ShortcutCatcher filters the shortcut events of the window's
 * actions and QShortcuts, noting the receivers' names and swallowing the events, so no command
 * runs during a check.
 */
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"

#include <QClipboard>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QtTest>

using namespace velvane;

namespace {

// Takes the shortcut events of the window's commands instead of running
// them, and notes who got each (an ambiguous one runs nothing).
class ShortcutCatcher : public QObject {
public:
    explicit ShortcutCatcher(QWidget& window)
    {
        // Filters only the actions and shortcuts that exist at construction time, so the catcher
        // is made after the views are set up.
        for (QAction* a : window.findChildren<QAction*>())
            a->installEventFilter(this);
        for (QShortcut* s : window.findChildren<QShortcut*>())
            s->installEventFilter(this);
    }
    QStringList got;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        const bool ambiguous = static_cast<QShortcutEvent*>(event)->isAmbiguous();
        // An ambiguous event is noted with a prefix, so a clash between two receivers fails the
        // comparison instead of looking like a hit.
        got << (ambiguous ? QStringLiteral("ambiguous ") : QString()) + watched->objectName();
        // Consuming the event keeps the command from running, so a check never changes the
        // documents the other rows share.
        return true;
    }
};

// Enabled actions of the window by key; a key with two of them runs neither.
QMap<QString, QStringList> enabledActionsByKey(QWidget& window)
{
    QMap<QString, QStringList> byKey;
    for (QAction* a : window.findChildren<QAction*>())
        if (a->isEnabled())
            for (const QKeySequence& k : a->shortcuts())
                byKey[k.toString()] << a->objectName() + QLatin1Char('/') + a->text();
    return byKey;
}

} // namespace

class TestNewcomerKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<test::MainWindowFixture> f;
    DocumentWindow* code = nullptr;
    DocumentWindow* design = nullptr;

    void show(DocumentWindow* doc)
    {
        // A document window's parent is its QMdiSubWindow; making that active is what makes it the
        // active document.
        f->main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(doc->parentWidget()));
        QCOMPARE(f->main.activeDocument(), doc);
    }

private Q_SLOTS:
    void initTestCase()
    {
        f = std::make_unique<test::MainWindowFixture>();
        // Something is on the clipboard, so Paste is enabled in both views.
        QGuiApplication::clipboard()->setText(QStringLiteral("schránka"));

        // A code view with undo, redo, a selection and the clipboard to paste.
        code = f->main.pNewDocument(QStringLiteral("<p>kód</p>\n"), QStringLiteral("html"));
        CodeEditor* e = code->CodeMax();
        e->insert(QStringLiteral("1"));
        e->insert(QStringLiteral("2"));
        // Two inserts and one undo leave one step to undo and one to redo, so both commands are
        // on.
        e->Undo();
        // A selection makes cut, copy and delete available.
        e->selectAll();

        // A design view that was edited, clicked and undone.
        design = f->main.pNewDocument(QStringLiteral("<p>návrh</p>\n"), QStringLiteral("html"));
        QVERIFY(test::switchView(design, QStringLiteral("design")));
        QCOMPARE(design->viewMode(), int(DocumentWindow::DesignMode));
        Q_EMIT design->DHTMLEdit()->displayChanged();
        Q_EMIT design->DHTMLEdit()->clicked();
        f->action("mnuEditUndo")->trigger();

        // Shortcuts only fire in the active window, so the test waits until the window is really
        // active.
        f->main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f->main));
    }
    void cleanupTestCase() { f.reset(); }

    void menuKeysReachTheirCommands_data()
    {
        QTest::addColumn<bool>("inDesign");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("command");
        const struct {
            const char* key;
            const char* command;
            bool design; // the command works in the design view too
        } rows[] = {
            {"Ctrl+N", "mnuFileNewNew", true},     {"Ctrl+O", "mnuFileOpen", true},
            {"Ctrl+S", "mnuFileSave", true},       {"Ctrl+W", "mnuFileClose", true},
            {"Ctrl+F4", "mnuFileClose", true},     {"Ctrl+P", "mnuFilePrint", true},
            {"Ctrl+Z", "mnuEditUndo", true},       {"Ctrl+Y", "mnuEditRedo", true},
            {"Ctrl+X", "mnuEditCut", true},        {"Ctrl+C", "mnuEditCopy", true},
            {"Ctrl+V", "mnuEditPaste", true},      {"Ctrl+A", "mnuEditSelectAll", true},
            {"Ctrl+F", "mnuFindSearch", true},     {"F3", "mnuFindSearchNext", false},
            {"Ctrl+F3", "mnuFindSearchPrevious", false}, {"Ctrl+R", "mnuFindReplace", false},
            {"F5", "mnuPasteDate", true},          {"Ctrl+B", "mnuFormatBold", true},
            {"Ctrl+I", "mnuFormatItalic", true},   {"Ctrl+U", "mnuFormatUnderline", true},
            {"Del", "mnuEditDelete", true},        {"F1", "helpKey", true},
        };
        for (const bool inDesign : {false, true})
            for (const auto& r : rows)
                if (!inDesign || r.design)
                    QTest::addRow("%s %s", inDesign ? "design" : "code", r.key)
                        << inDesign << QKeySequence(QString::fromLatin1(r.key)) << QString::fromLatin1(r.command);
    }
    void menuKeysReachTheirCommands()
    {
        QFETCH(bool, inDesign);
        QFETCH(QKeySequence, key);
        QFETCH(QString, command);
        DocumentWindow* doc = inDesign ? design : code;
        show(doc);
        // Where the user types: the editor, or the page inside the design view.
        QWidget* view = inDesign ? doc->DHTMLEdit()->engineWidget() : doc->CodeMax();
        QVERIFY(view);
        view->setFocus();
        // Focus may land on a child of the design page's widget, so a descendant of the view
        // counts as well.
        QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == view
                                                    || view->isAncestorOf(QApplication::focusWidget())));
        if (QAction* a = f->action(command.toLatin1().constData()))
            QVERIFY2(a->isEnabled(), "the command is on in this view");

        ShortcutCatcher catcher(f->main);
        QTest::keySequence(QApplication::focusWidget(), key);
        // Exactly one receiver, named after the command and not ambiguous, must have taken the
        // key.
        QCOMPARE(catcher.got, QStringList{command});
    }

    void noTwoEnabledActionsShareAKey_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("code view") << "code";
        QTest::newRow("design view") << "design";
        QTest::newRow("picture") << "picture";
    }
    void noTwoEnabledActionsShareAKey()
    {
        QFETCH(QString, window);
        if (window == QLatin1String("picture")) {
            const QString picture = QDir(f->env.root()).filePath(QStringLiteral("obrázek.bmp"));
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(picture));
            f->main.pOpenFile(picture);
            // The picture opens in its own window and is not a document, so no document is active.
            QVERIFY(!f->main.activeDocument());
        } else {
            show(window == QLatin1String("design") ? design : code);
        }
        const QMap<QString, QStringList> byKey = enabledActionsByKey(f->main);
        for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key() + QStringLiteral(": ") + it.value().join(", ")));
        // The list must not come out empty, and Ctrl+W must stay bound in each of the three cases.
        QVERIFY(byKey.contains(QStringLiteral("Ctrl+W")));
        if (window == QLatin1String("picture")) {
            ShortcutCatcher catcher(f->main);
            QTest::keySequence(&f->main, QKeySequence(QStringLiteral("Ctrl+F4")));
            // With a picture in front, Ctrl+F4 goes only to the picture window's own close
            // shortcut.
            QCOMPARE(catcher.got, QStringList{QStringLiteral("closePicture")});
        }
    }
};

QTEST_MAIN(TestNewcomerKeys)
#include "tst_newcomer_keys.moc"
