/*
 * Exercises the insertion helpers pInsertSnippet, pInsertIntoHead, GetSelectedText, ActiveMode,
 * pBrowseFile and pPickColor through documents opened with MainWindowFixture. The checks cover the
 * code editor's text, caret position, line breaks and undo, as well as inserting into the design
 * view and doing nothing in preview. Queued file and colour answers in f.prompts drive the browse
 * and pick helpers.
 */
#include "core/app/startup_rules.h"
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/insertion_primitives.h"

#include <QtTest>

using namespace velvane;

namespace {

struct Fixture : test::MainWindowFixture {
    // Opens a new document of the given kind with the given text and returns its code editor; kind
    // defaults to "html".
    CodeEditor* editorWith(const QString& text, const QString& kind = QStringLiteral("html"))
    {
        return main.pNewDocument(text, kind)->CodeMax();
    }
};

SelectionRange caret(CodeEditor* e)
{
    return e->GetSel(true);
}

} // namespace

class TestInsertionPrimitives : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void caretArithmetic()
    {
        Fixture f;
        CodeEditor* e = f.editorWith("0\n1\n2\n3\nxxyy\n");
        e->SetCaretPos(4, 2);
        pInsertSnippet(f.main, "<b>", "", "</b>", false, true);
        QCOMPARE(e->text(4), QStringLiteral("xx<b></b>yy\n"));
        QCOMPARE(caret(e).endLine, 4);
        QCOMPARE(caret(e).endCol, 5);

        e->SetText("hello abc world");
        e->setSelection(0, 6, 0, 9);
        // With the selected text passed as the middle piece and the flags false, true, the
        // selection "abc" ends up wrapped in the tags and nothing stays selected.
        pInsertSnippet(f.main, "<b>", GetSelectedText(f.main), "</b>", false, true);
        QCOMPARE(e->Text(), QStringLiteral("hello <b>abc</b> world"));
        QVERIFY(!e->hasSelectedText());

        e->SetText("01234abcdef");
        e->setSelection(0, 5, 0, 8);
        // With the flags true, false, the selected "abc" is replaced by "<b></b>" alone, and the
        // caret ends at 5 + 7 = 11, after the closing tag.
        pInsertSnippet(f.main, "<b>", "abc", "</b>", true, false);
        QCOMPARE(e->Text(), QStringLiteral("01234<b></b>def"));
        QCOMPARE(caret(e).endCol, 11);
        e->Undo();
        // A single Undo restores the original text, so the replacement was recorded as one undo
        // step.
        QCOMPARE(e->Text(), QStringLiteral("01234abcdef")); // one undo step
    }

    void czechSelectionAndLineBreaks()
    {
        Fixture f;
        CodeEditor* e = f.editorWith("Příliš žluťoučký kůň\r\nÚpěl\r\n");
        // Columns count characters, so 7 to 16 covers exactly the nine letters of "žluťoučký",
        // diacritics included.
        e->setSelection(0, 7, 0, 16);
        QCOMPARE(GetSelectedText(f.main), QStringLiteral("žluťoučký"));
        pInsertSnippet(f.main, "<i>", GetSelectedText(f.main), "</i>", false, true);
        QCOMPARE(e->text(0), QStringLiteral("Příliš <i>žluťoučký</i> kůň\r\n"));
        // A CR LF piece in a document with LF breaks arrives as LF.
        CodeEditor* lf = f.editorWith("a\nb\n", "");
        lf->SetCaretPos(1, 0);
        pInsertSnippet(f.main, "<br>\r\n", "", "", false, false);
        QCOMPARE(lf->Text(), QStringLiteral("a\n<br>\nb\n"));
    }

    void headInsertion_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The new-page template is normalised to LF, and the inserted text is expected on its own
        // line right after "<head>". When the text starts with a break, that break adds a blank
        // line. An upper-case HEAD, or no head at all, gets the fallback text put at the very
        // start.
        const QString page = newHtmlPageText(QString()).replace("\r\n", "\n");
        QTest::newRow("after <head>") << page << "<style></style>"
                                      << QString(page).replace("<head>\n", "<head>\n<style></style>\n");
        QTest::newRow("text starting with a break") << page << "\r\n<x>"
                                                    << QString(page).replace("<head>\n", "<head>\n\n<x>\n");
        QTest::newRow("upper-case HEAD takes the fallback")
            << "<HTML><HEAD></HEAD></HTML>" << "<x>" << "<head><x></head><HTML><HEAD></HEAD></HTML>";
        QTest::newRow("no head at all") << "plain" << "<x>" << "<head><x></head>plain";
    }
    void headInsertion()
    {
        QFETCH(QString, document);
        QFETCH(QString, text);
        Fixture f;
        CodeEditor* e = f.editorWith(document);
        pInsertIntoHead(f.main, text, "<head>" + text + "</head>");
        QTEST(e->Text(), "expected");
    }

    void nothingWithoutCodeOrDesign()
    {
        Fixture f;
        // ActiveMode reads 5 with no document open, 3 in preview and 2 in design; the values are
        // pinned as the helpers return them.
        QCOMPARE(ActiveMode(f.main), 5);
        pInsertSnippet(f.main, "<b>", "", "</b>", false, true); // no document: nothing, no crash
        DocumentWindow* doc = f.main.pNewDocument("<html><head></head><body>x</body></html>", "html");
        QVERIFY(test::switchView(doc, "preview"));
        QCOMPARE(ActiveMode(f.main), 3);
        pInsertSnippet(f.main, "<b>", "", "</b>", false, true);
        // In preview, neither helper changes the document, which is then checked back in the HTML
        // view.
        pInsertIntoHead(f.main, "<x>", "<head><x></head>");
        QCOMPARE(GetSelectedText(f.main), QString());
        QVERIFY(test::switchView(doc, "html"));
        QCOMPARE(doc->CodeMax()->Text().count("<b>"), 0);
        QVERIFY(!doc->CodeMax()->Text().contains("<x>"));
    }

    void designViewPastesHtml()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<html><body><p id=\"p\">text</p></body></html>", "html");
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(ActiveMode(f.main), 2);
        // In the design view the snippet is pasted as HTML, so its attributes and comment must
        // survive into the code view unchanged.
        pInsertSnippet(f.main, "<span class=\"x\" data-a=\"1\">", "", "</span><!--c-->", true, true);
        QVERIFY(test::switchView(doc, "html"));
        QVERIFY(doc->CodeMax()->Text().contains("<span class=\"x\" data-a=\"1\"></span><!--c-->"));
    }

    void browseAndPick()
    {
        Fixture f;
        // A null file answer means the dialog was cancelled, and the old value comes back. After
        // PastePathStyle is set to "filetitle", only the file name a.gif is returned.
        f.prompts.files = {std::nullopt, Prompts::FileAnswer{"/web/img/a.gif", 1}};
        QCOMPARE(pBrowseFile(f.main, "Obrázky|*.gif", "původní"), QStringLiteral("původní"));
        f.settings.Write("Data", "PastePathStyle", "filetitle");
        QCOMPARE(pBrowseFile(f.main, "Obrázky|*.gif", "původní"), QStringLiteral("a.gif"));
        f.prompts.colors = {QColor(255, 10, 0), QColor(0, 0, 255), std::nullopt};
        // Hex form writes red 255, green 10, blue 0 as "#FF0A00". The numeric form of (0, 0, 255)
        // is 255 × 65536 = 16711680, so blue sits in the high byte. A null colour returns an empty
        // string.
        QCOMPARE(pPickColor(f.main, false), QStringLiteral("#FF0A00"));
        QCOMPARE(pPickColor(f.main, true), QStringLiteral("16711680"));
        QCOMPARE(pPickColor(f.main, false), QString());
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestInsertionPrimitives)
#include "tst_insertion_primitives.moc"
