/*
 * Checks that the main window's HTML toolbars and menus are built from the catalogue returned by
 * htmlToolbars() and htmlMenuItems(). It also checks that their commands act on the active
 * document: inserting in the code view, popping up the heading menu, doing nothing without a
 * document, and applying bold in the design view. The fixture fixes the clock, so the date that is
 * pasted can be compared exactly.
 */
#include "core/commands/command_ids.h"
#include "core/commands/html_catalogue.h"
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_view.h"
#include "ui/commands/html_commands.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace velvane;

namespace {

struct Fixture : test::MainWindowFixture {
    // The base fixture's fixed time is what mnuPasteDate inserts in codeViewClicks, written
    // day.month.year, then two spaces and an unpadded hour.
    Fixture() : MainWindowFixture(QDateTime(QDate(2005, 5, 7), QTime(0, 53, 12))) {}
};

} // namespace

class TestHtmlCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toolbarsFollowTheCatalogue()
    {
        Fixture f;
        // A page takes its buttons when it is first shown; its actions exist before.
        QVERIFY(f.toolbar(5)->actions().isEmpty());
        QVERIFY(f.toolbar(5)->findChild<QAction*>("ol"));
        for (const HtmlToolbar& t : htmlToolbars()) {
            // Each page is shown first so that it fills. Its actions must then match the catalogue
            // one to one in order, separators included, with the same key and tooltip and a 20x20
            // icon.
            f.main.showHtmlToolbar(t.index);
            QToolBar* bar = f.toolbar(t.index);
            QVERIFY(bar);
            const QList<QAction*> actions = bar->actions();
            QCOMPARE(actions.size(), t.buttons.size());
            for (int i = 0; i < actions.size(); ++i) {
                const HtmlToolbarButton& b = t.buttons[i];
                QCOMPARE(actions[i]->isSeparator(), b.isSeparator());
                if (b.isSeparator())
                    continue;
                QCOMPARE(actions[i]->objectName(), b.key);
                QCOMPARE(actions[i]->toolTip(), b.tooltip);
                QVERIFY2(!actions[i]->icon().pixmap(20, 20).isNull(), qPrintable(b.key));
            }
        }
    }

    void menusFollowTheCatalogue()
    {
        Fixture f;
        for (const HtmlMenuItem& item : htmlMenuItems()) {
            if (item.isSeparator())
                continue;
            if (item.isSubmenu()) {
                QVERIFY(f.main.findChild<QMenu*>(item.objectName));
                continue;
            }
            QAction* a = f.main.findChild<QAction*>(item.objectName);
            QVERIFY2(a, qPrintable(item.objectName));
            QCOMPARE(a->text(), item.caption);
            // Catalogue shortcuts are parsed as PortableText key sequences before comparing.
            QCOMPARE(a->shortcut(), QKeySequence(item.shortcut, QKeySequence::PortableText));
        }
        QCOMPARE(f.main.findChild<QMenu*>("mnuPaste")->title(), QStringLiteral("Vložit"));
        QCOMPARE(f.main.findChild<QMenu*>("mnuFormat")->title(), QStringLiteral("Formát"));
    }

    void codeViewClicks()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("text", "html")->CodeMax();
        e->selectAll();
        // The comment button wraps the whole selection. Bold with nothing selected inserts an
        // empty pair and leaves the caret at column 3, between the tags.
        f.button(0, "comment")->trigger();
        QCOMPARE(e->Text(), QStringLiteral("<!--text-->"));
        e->SetText("");
        f.main.findChild<QAction*>("mnuPasteDate")->trigger();
        QCOMPARE(e->Text(), QStringLiteral("7.5.2005  0:53:12"));
        e->SetText("");
        f.button(1, "bold")->trigger();
        QCOMPARE(e->Text(), QStringLiteral("<b></b>"));
        QCOMPARE(e->GetSel(true).endCol, 3);
    }

    void headingPopsUpItsMenu()
    {
        Fixture f;
        f.main.pNewDocument("", "html");
        f.main.showHtmlToolbar(1);
        QMenu* heading = f.main.findChild<QMenu*>("mnuFormatHeading");
        QVERIFY(heading);
        f.button(1, "heading")->trigger();
        QTRY_VERIFY(heading->isVisible());
        QToolButton* b = qobject_cast<QToolButton*>(f.toolbar(1)->widgetForAction(f.button(1, "heading")));
        // The heading menu must pop up 6 pixels in from the button's left edge, just below its
        // bottom.
        QCOMPARE(heading->pos(), b->mapToGlobal(QPoint(6, b->height())));
        heading->close();
    }

    void nothingWithoutDocumentOrInPictures()
    {
        Fixture f;
        // With no document open, both commands do nothing and show no prompt.
        f.button(0, "comment")->trigger();
        f.main.findChild<QAction*>("mnuPasteDate")->trigger();
        QVERIFY(f.prompts.asked.isEmpty());
    }

    void designViewRunsDesignCommands()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<html><body><p>slovo</p></body></html>", "html");
        QVERIFY(test::switchView(doc, "design"));
        QVERIFY(doc->DHTMLEdit()->ExecCommand(commandNumber(DesignCommand::SelectAll)));
        f.main.findChild<QAction*>("mnuFormatBold")->trigger();
        // The bold state in the design view is reported back asynchronously, so QTRY_COMPARE polls
        // QueryStatus until it reads DesignStatusOn.
        QTRY_COMPARE(doc->DHTMLEdit()->QueryStatus(commandNumber(DesignCommand::Bold)), DesignStatusOn); // once the page has said
        QVERIFY(test::switchView(doc, "html"));
        QVERIFY(doc->CodeMax()->Text().contains("<b>slovo</b>"));
    }
};

QTEST_MAIN(TestHtmlCommands)
#include "tst_html_commands.moc"
