/*
 * Drives the font, hyperlink, character map and text-from-file dialogs from a fresh html document,
 * then checks the text the editor holds after OK. Each test selects text where the dialog should
 * wrap or replace it. It opens the dialog by a toolbar button or menu action, fills fields by
 * object name, and compares the editor with the exact markup expected. Prompt answers and settings
 * are placed on the fixture before the dialog opens, because the dialog reads them while it runs.
 * A browse button takes the next queued file answer, and prompts.asked records what each prompt
 * was asked with.
 */
#include "core/dialogs/dialog_rules.h"
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/dialogs/char_map_window.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace velvane;

using Fixture = test::MainWindowFixture;
using test::click;
using test::shownText;
using test::typeInto;

namespace {

// The pointer moving over a cell.
void hover(QWidget* grid, int code)
{
    // The point is the centre of the cell's own rectangle, so it stays inside the cell whatever
    // size the cells have. The cast needs grid to be a SpecialCharGrid, so only that grid may be
    // passed.
    const QPoint pos = static_cast<SpecialCharGrid*>(grid)->cellRect(code).center();
    // A plain move with no button held, carrying the global position mapped from the local one.
    QMouseEvent move(QEvent::MouseMove, pos, grid->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move at once, so the highlight has changed before the caller's next
    // check.
    QApplication::sendEvent(grid, &move);
}

} // namespace

// Every slot builds its own Fixture and document, so no state carries from one test into the next.
class TestTextDialogWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void font()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("slovo", "html")->CodeMax();
        // With everything selected, the dialog wraps the whole word, as the expected font element
        // around slovo shows.
        e->selectAll();
        f.withDialog(f.button(1, "font"), "frmFont", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Písmo"));
            auto* names = d->findChild<QComboBox*>("Combo1");
            QVERIFY(names->isEditable());
            // The face list holds every installed family and starts blank, so no face is chosen
            // until one is typed.
            QCOMPARE(names->count(), QFontDatabase::families().size());
            QCOMPARE(names->currentText(), QString());
            // The size field goes down to -7, so the -2 set below is within its range.
            QCOMPARE(d->findChild<UpDown*>("Text1")->Min(), -7);
            typeInto(d, "Combo1", "Verdana");
            d->findChild<UpDown*>("Text1")->setText("-2");
            typeInto(d, "Text2", "red");
            click(d, "cmdOK");
        });
        // The three typed values come out as the face, size and color attributes around the
        // selected word.
        QCOMPARE(e->Text(), QStringLiteral("<font face=\"Verdana\" size=\"-2\" color=\"red\">slovo</font>"));
    }

    void hyperlinkMail()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("napište", "html")->CodeMax();
        e->selectAll();
        // The browse button below takes this queued answer, and Text1 then shows the path as
        // given.
        f.prompts.files = {Prompts::FileAnswer{"/web/kontakt.htm", 1}};
        f.settings.Write("Data", "PastePathStyle", "filename");
        f.withDialog(f.button(0, "mail"), "frmHyperlink", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Hypertextový odkaz"));
            // Opened from the mail button, the scheme is preset to mailto: and the selected text
            // becomes the link text in Text3.
            QCOMPARE(d->findChild<QComboBox*>("Combo1")->currentText(), QStringLiteral("mailto:"));
            QCOMPARE(shownText(d, "Text3"), QStringLiteral("napište"));
            d->findChild<QToolButton*>("browse_Text1")->click();
            QCOMPARE(shownText(d, "Text1"), QStringLiteral("/web/kontakt.htm"));
            // Typing over Text1 replaces the browsed path, so only the address reaches the href.
            typeInto(d, "Text1", "info@velvane.cz");
            typeInto(d, "Combo2", "_top");
            click(d, "cmdOK");
        });
        // The file prompt opened by the browse button used the documents filter.
        QCOMPARE(f.prompts.asked.first().file.filter, filters::documents());
        QCOMPARE(e->Text(), QStringLiteral("<a href=\"mailto:info@velvane.cz\" target=\"_top\">napište</a>"));
    }

    void hyperlinkInDesignView()
    {
        Fixture f;
        // In design view the link goes into the rendered page, so the test switches back to html
        // to read the source.
        DocumentWindow* doc = f.main.pNewDocument("<html><body><p>text</p></body></html>", "html");
        QVERIFY(test::switchView(doc, "design"));
        f.withDialog(f.action("mnuPasteHypertext"), "frmHyperlink", [&](QDialog* d) {
            // Opened from the menu action, the scheme starts empty, unlike from the mail button.
            QCOMPARE(d->findChild<QComboBox*>("Combo1")->currentText(), QString());
            typeInto(d, "Combo1", "http://");
            typeInto(d, "Text1", "www.velvane.cz");
            // Text4 becomes the title attribute and Text3 the link text, as the expected anchor
            // shows.
            typeInto(d, "Text4", "Domů");
            typeInto(d, "Text3", "Odkaz");
            click(d, "cmdOK");
        });
        QVERIFY(test::switchView(doc, "html"));
        // contains is used because the editor holds the whole page around the link; the full text
        // is printed on failure.
        QVERIFY2(doc->CodeMax()->Text().contains(
                     "<a href=\"http://www.velvane.cz\" title=\"Domů\">Odkaz</a>"),
                 qPrintable(doc->CodeMax()->Text()));
    }

    void specialChar()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("x", "html")->CodeMax();
        e->selectAll();
        f.withDialog(f.action("mnuPasteSpecial"), "frmSpecialChar", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Mapa znaků"));
            auto* grid = d->findChild<SpecialCharGrid*>("pChar");
            auto* scroll = d->findChild<QScrollBar*>("VScroll1");
            QVERIFY(grid && scroll);
            // Scroll values are in twips, 15 to a pixel: a page step of 900 is 60 pixels, and the
            // maximum of 3020 is about 201 pixels.
            QCOMPARE(scroll->maximum(), 3020);
            QCOMPARE(scroll->singleStep(), 450);
            QCOMPARE(scroll->pageStep(), 900);

            // Highlight follows the pointer; 33 counts as lit at first.
            QCOMPARE(grid->lastHighlighted(), 33);
            // Although 33 is recorded as the last one lit, it is not drawn lit until the pointer
            // reaches it.
            QVERIFY(!grid->isHighlighted(33));
            hover(grid, 34);
            QVERIFY(grid->isHighlighted(34));
            hover(grid, 33);
            // Moving back lights 33 and clears 34, so only one cell is lit at a time.
            QVERIFY(grid->isHighlighted(33) && !grid->isHighlighted(34));

            // codeAt and cellRect agree: the centre of a cell's rectangle maps back to that cell's
            // code.
            QCOMPARE(grid->codeAt(grid->cellRect(10).center()), 10);
            QCOMPARE(grid->codeAt(grid->cellRect(46).center()), 46);
            QCOMPARE(grid->cellRect(46).top(), grid->cellRect(10).bottom() + 1); // 46 starts the second row
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(169).center());
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(174).center());
            // Each left click appends the cell's numeric entity to Text1; the right click on 175
            // adds nothing, as the next check shows.
            QTest::mouseClick(grid, Qt::RightButton, {}, grid->cellRect(175).center());
            QCOMPARE(shownText(d, "Text1"), QStringLiteral("&#169;&#174;"));

            // The scroll bar moves the grid up by its value in twips.
            const int top = grid->y();
            scroll->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCOMPARE(scroll->value(), 900);
            // One page step of 900 twips moves the grid up 900 / 15 = 60 pixels.
            QCOMPARE(grid->y(), top - 60);
            scroll->setValue(3020);
            // At the maximum, 3020 / 15 = 201.3, truncated to 201 pixels up.
            QCOMPARE(grid->y(), top - 201);
            QCOMPARE(grid->y() + grid->height(), grid->parentWidget()->height()); // the last row in full

            // Text typed into Text1 is kept, and a later click appends after it rather than
            // replacing it.
            typeInto(d, "Text1", "&#32;");
            QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(255).center());
            QCOMPARE(shownText(d, "Text1"), QStringLiteral("&#32;&#255;"));
            click(d, "cmdOK");
        });
        // OK replaces the selected x with exactly what Text1 holds.
        QCOMPARE(e->Text(), QStringLiteral("&#32;&#255;"));
    }

    void textFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("vlozit.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file uses CRLF line ends; the preview shows them unchanged, while the editor
            // receives LF.
            file.write("první\r\ndruhý");
        }
        Fixture f;
        // The comment names the full path whatever the path style says.
        f.settings.Write("Data", "PastePathStyle", "filetitle");
        f.prompts.files = {Prompts::FileAnswer{path, 1}};
        // An empty document, so the result is only the comment line and the inserted text.
        CodeEditor* e = f.main.pNewDocument("", "html")->CodeMax();
        f.withDialog(f.action("mnuPasteText"), "frmTextFromFile", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Text ze souboru"));
            // Image1 is the browse button: it takes the queued path and asks with the alternate
            // documents filter.
            d->findChild<QPushButton*>("Image1")->click();
            QCOMPARE(f.prompts.asked.last().file.filter, filters::documentsAlt());
            QCOMPARE(shownText(d, "Text1"), path);
            auto* preview = d->findChild<CodeEditor*>("cText");
            QCOMPARE(preview->Text(), QStringLiteral("první\r\ndruhý"));
            preview->SetCaretPos(1, 5);
            QTest::keyClicks(preview, "!");
            click(d, "cmdOK");
        });
        // What is inserted is the preview as edited, with the ! and LF line ends; the comment
        // names the full path although the style is filetitle.
        QCOMPARE(e->Text(), "<!-- Vlozeno ze souboru: " + path + " -->\nprvní\ndruhý!");
    }
};

// QTEST_MAIN creates the application object and runs each private slot of the class as a test.
QTEST_MAIN(TestTextDialogWindows)
#include "tst_text_dialog_windows.moc"
