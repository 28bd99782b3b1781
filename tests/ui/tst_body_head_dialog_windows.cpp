/*
 * Drives the body, head, meta, background-sound, transition and scrollbar dialogs through the real
 * main window, typing into their fields as a user would and checking the markup each writes into
 * the document. Each test builds a fresh fixture, opens a new document, triggers a toolbar button
 * or menu action and works inside the modal dialog through withDialog, which closes the dialog if
 * the callback left it open. The body test also runs in the design view, waiting for each view
 * switch to end before opening the dialog or reading the code text back.
 */
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_view.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/scrollbar_preview.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace velvane;

using Fixture = test::MainWindowFixture;
using test::click;
using test::shownText;
using test::typeInto;

class TestBodyHeadDialogWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bodyInCodeView()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("", "html")->CodeMax();
        // The scripted file answer serves the browse button; the field is then overwritten with a
        // relative name, so only bg.gif reaches the output.
        f.prompts.files = {Prompts::FileAnswer{"/web/obr/pozadi.gif", 1}};
        f.withDialog(f.button(0, "body"), "frmBody", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Tělo dokumentu"));
            d->findChild<QToolButton*>("browse_Text1")->click();
            QVERIFY(shownText(d, "Text1").endsWith("pozadi.gif"));
            typeInto(d, "Text1", "bg.gif");
            typeInto(d, "tColor(0)", "#FFFFFF");
            typeInto(d, "Text2", "10");
            d->findChild<QCheckBox*>("Check1")->click();
            click(d, "cmdOK");
        });
        // The attributes appear in a fixed order, not the order the fields were filled: the
        // checkbox gives bgproperties, Text2 gives leftmargin.
        QCOMPARE(e->Text(), QStringLiteral("<body bgcolor=\"#FFFFFF\" background=\"bg.gif\" bgproperties=\"fixed\""
                                           " leftmargin=\"10\">\n</body>"));
    }

    void bodyInDesignView()
    {
        Fixture f;
        DocumentWindow* doc =
            f.main.pNewDocument("<html><body bgcolor=\"#ffcc00\" leftmargin=\"20\"><p>x</p></body></html>", "html");
        // The switch must have ended and the engine must exist, so that the dialog opens on the
        // page's body rather than on code text.
        QVERIFY(test::switchView(doc, "design"));
        QVERIFY(doc->DHTMLEdit()->isWebEngineCreated());
        f.withDialog(f.button(0, "body"), "frmBody", [&](QDialog* d) {
            // Opens with the body's attributes.
            QCOMPARE(shownText(d, "tColor(0)"), QStringLiteral("#ffcc00"));
            QCOMPARE(shownText(d, "Text2"), QStringLiteral("20"));
            QCOMPARE(shownText(d, "tColor(1)"), QString());
            typeInto(d, "tColor(0)", ""); // removes the background colour
            typeInto(d, "tColor(2)", "red");
            typeInto(d, "Text3", "5");
            click(d, "cmdOK");
        });
        // Switching back to html puts the design view's edits into the code text; the checks look
        // for single attributes, so they do not depend on how the page is written out.
        QVERIFY(test::switchView(doc, "html"));
        const QString text = doc->CodeMax()->Text();
        QVERIFY2(!text.contains("bgcolor"), qPrintable(text));
        QVERIFY2(text.contains("link=\"red\""), qPrintable(text));
        // leftmargin was never touched in the dialog and must survive the edit.
        QVERIFY2(text.contains("leftmargin=\"20\""), qPrintable(text));
        QVERIFY2(text.contains("topmargin=\"5\""), qPrintable(text));
    }

    void head()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("<html><head>\n</head></html>", "html")->CodeMax();
        f.withDialog(f.button(0, "head"), "frmHead", [&](QDialog* d) {
            typeInto(d, "Text1", "Titulek");
            // The scheme goes in Combo2 and the rest of the address in Text4; the output joins
            // them into the Refresh URL.
            typeInto(d, "Combo2", "http://");
            typeInto(d, "Text4", "www.example.cz");
            click(d, "cmdOK");
            QCOMPARE(shownText(d, "Text5"), QStringLiteral("10")); // the delay the dialog filled in
        });
        // The new tags go after the existing head line, each on its own tab-indented line, with
        // the delay filled in by the dialog.
        QCOMPARE(e->Text(), QStringLiteral("<html><head>\n\n\t<title>Titulek</title>\n\t<meta http-equiv=\"Refresh\""
                                           " content=\"10;URL=http://www.example.cz\">\n</head></html>"));
    }

    void meta()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("<head></head>", "html")->CodeMax();
        f.withDialog(f.button(0, "meta"), "frmMeta", [&](QDialog* d) {
            auto* list = d->findChild<QListWidget*>("List1");
            typeInto(d, "Combo1", "author");
            typeInto(d, "Text1", "Ja");
            d->findChild<QPushButton*>("cmdAdd")->click();
            typeInto(d, "Text1", "Ty");
            d->findChild<QPushButton*>("cmdAdd")->click();
            QCOMPARE(list->count(), 2);
            // Removing row 0 drops the first entry, so only the second one is left and only the
            // list's contents reach the document.
            list->setCurrentRow(0);
            d->findChild<QPushButton*>("cmdRemove")->click();
            QCOMPARE(list->count(), 1);
            QCOMPARE(list->item(0)->text(), QStringLiteral("<meta name=\"author\" content=\"Ty\">"));
            click(d, "cmdOK");
        });
        QCOMPARE(e->Text(), QStringLiteral("<head>\n\n\t<meta name=\"author\" content=\"Ty\"></head>"));
    }

    void bgSound()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("<head></head>", "html")->CodeMax();
        f.withDialog(f.button(0, "sound"), "frmBgSound", [&](QDialog* d) {
            typeInto(d, "Text1", "hudba.mid");
            // Typing 0 first gives the spinner a start, so that one Down press lands on -1, the
            // value the loop attribute must show.
            typeInto(d, "Text2", "0");
            QTest::keyClick(d->findChild<UpDown*>("Text2")->editor(), Qt::Key_Down); // -1 only by the spinner
            click(d, "cmdOK");
        });
        QCOMPARE(e->Text(), QStringLiteral("<head>\n\t<bgsound src=\"hudba.mid\" loop=\"-1\"></head>"));
    }

    void transition()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("", "html")->CodeMax();
        f.withDialog(f.main.findChild<QAction*>("mnuFormatPrechod"), "frmPrechod", [&](QDialog* d) {
            QVERIFY(!d->findChild<DesignView*>()); // no HTML engine until a preview is asked for
            auto* effect = d->findChild<QComboBox*>("cboEfect");
            QCOMPARE(effect->count(), 24);
            effect->setFocus();
            // Two Down presses end on index 1, which is the Transition=1 the preview and the
            // output expect.
            QTest::keyClick(effect, Qt::Key_Down);
            QTest::keyClick(effect, Qt::Key_Down);
            QCOMPARE(effect->currentIndex(), 1);
            // Command1 asks for the preview; only then does the DesignView child exist and the
            // empty duration get filled in.
            d->findChild<QPushButton*>("Command1")->click();
            QCOMPARE(shownText(d, "Text1"), QStringLiteral("1")); // an empty duration became 1
            auto* preview = d->findChild<DesignView*>("DHTMLEdit");
            QVERIFY(preview);
            const QString shown = preview->DocumentHtml();
            QVERIFY2(shown.contains("<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=1,Transition=1)\">"),
                     qPrintable(shown));
            QVERIFY(shown.contains("#316AC5"));
            auto* when = d->findChild<QComboBox*>("cboShow");
            when->setFocus();
            // Moving cboShow two steps turns the Page-Enter meta of the preview into the Page-Exit
            // meta of the output.
            QTest::keyClick(when, Qt::Key_Down);
            QTest::keyClick(when, Qt::Key_Down);
            // The duration is written out as typed, comma and all.
            typeInto(d, "Text1", "2,5");
            click(d, "cmdOK");
        });
        QCOMPARE(e->Text(),
                 QStringLiteral("<meta http-equiv=\"Page-Exit\" content=\"revealTrans(Duration=2,5,Transition=1)\">"));
    }

    void scrollbar()
    {
        Fixture f;
        CodeEditor* e = f.main.pNewDocument("<head></head>", "html")->CodeMax();
        f.withDialog(f.button(8, "scroll"), "frmScrollbar", [&](QDialog* d) {
            auto* drawing = d->findChild<ScrollbarPreview*>();
            QVERIFY(drawing);
            // Expected rectangle counts for parts 1 to 7; the list is indexed from zero, hence
            // part - 1.
            const QList<int> pieces{6, 3, 6, 6, 6, 5, 1};
            for (int part = 1; part <= 7; ++part)
                QCOMPARE(drawing->rectsOf(part).size(), pieces[part - 1]);
            QCOMPARE(drawing->partColour(ScrollbarPreview::Arrow), QColor(Qt::black));
            QCOMPARE(drawing->partColour(ScrollbarPreview::DarkShadow), QColor(64, 64, 64));
            typeInto(d, "tColor(2)", "#FF0000");
            typeInto(d, "tColor(7)", "navy"); // not a colour the field knows: white
            // Grabbed after typing, so the image shows the new colours; each face is sampled one
            // pixel inside its top-left corner.
            const QImage image = drawing->grab().toImage();
            for (const QRect& face : drawing->rectsOf(ScrollbarPreview::Face))
                QCOMPARE(image.pixelColor(face.topLeft() + QPoint(1, 1)), QColor(255, 0, 0));
            QCOMPARE(image.pixelColor(drawing->rectsOf(ScrollbarPreview::Track).first().center()), QColor(Qt::white));
            QCOMPARE(image.pixelColor(drawing->rectsOf(ScrollbarPreview::Arrow).last().center()), QColor(Qt::black));
            click(d, "cmdOK");
        });
        // The style holds only the two colours typed; navy is written as typed although the
        // preview drew the track white.
        QCOMPARE(e->Text(), QStringLiteral("<head>\n<style>\nbody {\n\tscrollbar-face-color: #FF0000;\n"
                                           "\tscrollbar-track-color: navy;\n}\n</style></head>"));
    }
};

// QTEST_MAIN makes the QApplication the main window needs and runs each private slot as one test.
QTEST_MAIN(TestBodyHeadDialogWindows)
#include "tst_body_head_dialog_windows.moc"
