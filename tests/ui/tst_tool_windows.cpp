/*
 * Tests the CSS editor, the image-map tool and the DHTML filter designer, each opened by its menu
 * action over an html document. Each test checks the dialog's widgets by object name and the text
 * that OK writes back into the editor. Local helpers click tabs and list rows, drag with the mouse
 * across the picture, and save PNG files in a temporary directory for the image map. Prompt
 * answers (files, colours, inputs, yes/no answers) are queued on the fixture before a dialog
 * opens, and the dialog uses them in order. Afterwards prompts.asked shows which filter or message
 * each prompt was given.
 */
#include "core/dialogs/dialog_rules.h"
#include "core/tools/css_editor.h"
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using namespace velvane;
using test::click;
using test::shownText;
using test::typeInto;

namespace {

struct Fixture : test::MainWindowFixture {
    CodeEditor* editor = nullptr;
    // Opens an html document holding text, so each test has a known editor to compare against
    // after OK.
    explicit Fixture(const QString& text = QString()) { editor = main.pNewDocument(text, "html")->CodeMax(); }
};

void clickTab(QDialog* d, int index)
{
    auto* tabs = d->findChild<QTabBar*>("TabStrip1");
    QVERIFY(tabs);
    // Clicks the tab's centre, so the page changes through the mouse as it would for a user. A
    // failed QVERIFY or QCOMPARE here only returns from this helper; the failure is recorded, but
    // the calling test goes on.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    QCOMPARE(tabs->currentIndex(), index);
}

void clickRow(QListWidget* list, int row)
{
    // The click goes to the viewport, which is the widget that receives a QListWidget's mouse
    // input.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Closes the image map if a failed check left it open: its Storno asks first.
struct CloseMap {
    ScriptedPrompts& prompts;
    QDialog* d;
    // Runs on every way out of the lambda, including the early return of a failed check. The map's
    // Storno asks for confirmation first, so a Yes is put in place before reject.
    ~CloseMap()
    {
        if (d->isVisible()) {
            // Assigning replaces the whole queue, so answers left over from the test cannot be
            // used first.
            prompts.answers = {Prompts::Answer::Yes};
            d->reject();
        }
    }
};

QStringList rows(QListWidget* list)
{
    // The item texts, top to bottom, so a whole list can be compared in one QCOMPARE.
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A drag with the left button on w between two points of the picture; w
// may move meanwhile, as the area and its handles do.
void drag(QWidget* w, QWidget* picture, QPoint from, QPoint to)
{
    // Each point is mapped from the picture at the moment of its own event. If w moves during the
    // drag, the move and release still land at the intended places on the picture.
    QTest::mousePress(w, Qt::LeftButton, {}, w->mapFrom(picture, from));
    QTest::mouseMove(w, w->mapFrom(picture, to));
    QTest::mouseRelease(w, Qt::LeftButton, {}, w->mapFrom(picture, to));
}

QString picture(const QTemporaryDir& dir, const char* name, QSize size)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    // A solid picture of the given size. The function returns its path, or an empty string if
    // saving fails, which imageMap checks before use.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path) ? path : QString();
}

} // namespace

class TestToolWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cssEditor()
    {
        // An empty head gives the style block a known place in the expected result.
        Fixture f("<html>\n<head>\n</head>\n</html>");
        f.settings.Write("Data", "PastePathStyle", "filetitle");
        f.prompts.files << Prompts::FileAnswer{"/pics/bg.gif"};
        f.prompts.colors << QColor(0, 255, 0);
        // Read before the dialog opens, because its first rule is numbered one past this counter.
        const int first = CssEditorDialog::classCounter() + 1;
        f.withDialog(f.action("mnuToolsCSS"), "frmCSSEditor", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Editor kaskádových stylů"));
            auto* list = d->findChild<QListWidget*>("lsClass");
            QCOMPARE(rows(list), QStringList{QStringLiteral(".Class%1").arg(first)});
            auto* pages = d->findChild<QStackedWidget*>();
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pFont"));
            QCOMPARE(d->findChild<QWidget*>("cFontSize")->toolTip(), QStringLiteral("Velikost písma"));

            typeInto(d, "cFontSize", "1"); // as typed: no completion to a suggestion
            QCOMPARE(shownText(d, "cFontSize"), QStringLiteral("1"));
            typeInto(d, "cFontSize", "12pt");
            // Tab 3 holds the colour page, with the text colour, background colour and background
            // image.
            clickTab(d, 3);
            QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("pColor"));
            typeInto(d, "cColor", "red");
            // The picker takes the queued green colour and shows it as #00FF00.
            d->findChild<ColorText*>("cBackgroundColor")->pickerButton()->click();
            QCOMPARE(shownText(d, "cBackgroundColor"), QStringLiteral("#00FF00"));
            d->findChild<QToolButton*>("Image1")->click();
            QCOMPARE(f.prompts.asked.last().file.filter, filters::images());
            // With the filetitle path style, only the file name bg.gif is shown.
            QCOMPARE(shownText(d, "cBackgroundImage"), QStringLiteral("bg.gif"));

            // A second rule starts empty; clicking the first loads it back.
            click(d, "cmdAdd");
            QCOMPARE(list->count(), 2);
            QCOMPARE(list->currentRow(), 1);
            QCOMPARE(shownText(d, "cColor"), QString());
            clickTab(d, 1);
            // A margin typed on the second rule must not show on the first, as the check after
            // going back shows.
            typeInto(d, "cMargin", "0");
            clickRow(list, 0);
            QCOMPARE(shownText(d, "cColor"), QStringLiteral("red"));
            QCOMPARE(shownText(d, "cFontSize"), QStringLiteral("12pt"));
            QCOMPARE(shownText(d, "cMargin"), QString());
            clickRow(list, 0); // again: the first order back

            // Přejmenovat edits the selector in place.
            clickRow(list, 1);
            click(d, "cmdRename");
            // The in-place editor is a QLineEdit created as a child of the list.
            auto* editor = list->findChild<QLineEdit*>();
            QVERIFY(editor && editor->isVisible());
            editor->selectAll();
            QTest::keyClicks(editor, "h1");
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_COMPARE(rows(list).last(), QStringLiteral("h1")); // committed on the next turn
            click(d, "cmdOK");
        });
        // Within the first rule the properties are written as background-image, background-color,
        // color, font-size, not in the order they were filled in. The renamed h1 rule keeps the
        // margin typed on it.
        QCOMPARE(f.editor->Text(), QStringLiteral("<html>\n<head>\n<style>\n.Class%1 {\n"
                                                  "\tbackground-image: bg.gif;\n\tbackground-color: #00FF00;\n"
                                                  "\tcolor: red;\n\tfont-size: 12pt;\n}\n"
                                                  "h1 {\n\tmargin: 0;\n}\n</style>\n</head>\n</html>")
                                       .arg(first));
    }

    void imageMap()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString big = picture(dir, "big.png", QSize(1600, 1200));
        const QString small = picture(dir, "map.png", QSize(300, 200));
        QVERIFY(!big.isEmpty() && !small.isEmpty());
        // Used in order: the big picture, then the small one, then the href asked for when an area
        // is added.
        f.prompts.files << Prompts::FileAnswer{big} << Prompts::FileAnswer{small} << Prompts::FileAnswer{"/web/a.htm"};
        // The answer to the edit prompt opened by the double click below; it replaces the circle
        // in the inserted map.
        f.prompts.inputs << QStringLiteral("<area shape=\"rect\" coords=\"0,0,1,1\" href=\"b.htm\">");
        f.withDialog(f.action("mnuToolsClickMap"), "frmImageMap", [&](QDialog* d) {
            // Created first in the lambda, so its destructor runs on every exit path.
            CloseMap closer{f.prompts, d};
            QCOMPARE(d->windowTitle(), QStringLiteral("Klikací mapa"));
            // Resizable, down to its smallest size.
            d->resize(300, 200);
            // A resize below the smallest size is clamped to 487 x 354.
            QCOMPARE(d->size(), QSize(487, 354));
            d->resize(700, 520);
            QCOMPARE(d->size(), QSize(700, 520));

            click(d, "cmdOpenImage");
            QCOMPARE(f.prompts.asked.last().file.filter, filters::imagesAlt());
            QCOMPARE(d->windowTitle(), "Klikací mapa - " + big);
            auto* back = d->findChild<QWidget*>("pBack");
            QCOMPARE(back->size(), QSize(1600, 1200)); // at its natural size
            auto* hBar = d->findChild<QScrollBar*>("HScroll1");
            auto* vBar = d->findChild<QScrollBar*>("VScroll1");
            QVERIFY(hBar->isVisible() && vBar->isVisible());
            QWidget* frame = d->findChild<QWidget*>("pBackPic");
            // The horizontal range is in twips, 15 to a pixel: the picture's width less the
            // frame's, plus 300 twips (20 pixels).
            QCOMPARE(hBar->maximum(), 1600 * 15 - frame->width() * 15 + 300);
            hBar->setValue(150);
            // 150 twips is 150 / 15 = 10 pixels, so the picture moves 10 pixels left.
            QCOMPARE(back->pos(), QPoint(-10, 0));

            click(d, "cmdOpenImage");
            QCOMPARE(back->size(), QSize(300, 200));
            QCOMPARE(back->pos(), QPoint(0, 0));
            // The 300 x 200 picture fits the frame, so its position resets and both scroll bars
            // hide.
            QVERIFY(!hBar->isVisible() && !vBar->isVisible());

            // Dragging from 10, 20 to 110, 70 gives an area at 10, 20 that is 100 wide and 50
            // high.
            drag(back, back, {10, 20}, {110, 70});
            QCOMPARE(shownText(d, "txtX"), QStringLiteral("10"));
            QCOMPARE(shownText(d, "txtY"), QStringLiteral("20"));
            QCOMPARE(shownText(d, "txtW"), QStringLiteral("100"));
            QCOMPARE(shownText(d, "txtH"), QStringLiteral("50"));
            auto* area = d->findChild<QWidget*>("imgRect");
            QVERIFY(area->isVisible());
            QCOMPARE(area->geometry(), QRect(10, 20, 100, 50));
            drag(back, back, {150, 150}, {200, 190}); // a finished area stays
            QCOMPARE(area->geometry(), QRect(10, 20, 100, 50));

            // Moved past the top edge it stops there.
            drag(area, back, {60, 45}, {70, 25});
            QCOMPARE(area->geometry(), QRect(20, 0, 100, 50));
            auto* right = d->findChild<QWidget*>("handleRight");
            QVERIFY(right->isVisible());
            // The right handle dragged from x 120 to x 80 narrows the area from 100 to 60, its
            // left edge staying at x 20.
            drag(right, back, {120, 25}, {80, 25});
            QCOMPARE(shownText(d, "txtW"), QStringLiteral("60"));

            // The right button's menu makes it a circle.
            QTest::mousePress(area, Qt::RightButton, {}, {5, 5});
            auto* menu = d->findChild<QMenu*>("mnuRightPopup");
            // QTRY waits until the popup menu is shown after the press.
            QTRY_VERIFY(menu->isVisible());
            QTest::mouseRelease(area, Qt::RightButton, {}, {5, 5});
            menu->findChild<QAction*>("mnuCirc")->trigger();
            menu->hide();
            // As a circle, the width handle and field hide and the radius field shows.
            QVERIFY(!right->isVisible());
            QVERIFY(d->findChild<QWidget*>("txtR")->isVisible());
            QVERIFY(!d->findChild<QWidget*>("txtW")->isVisible());
            // The radius starts at 30, half the 60-pixel width.
            QCOMPARE(shownText(d, "txtR"), QStringLiteral("30"));
            drag(d->findChild<QWidget*>("handleCorner"), back, {80, 50}, {100, 40});
            QCOMPARE(shownText(d, "txtR"), QStringLiteral("40"));

            click(d, "cmdAdd");
            auto* list = d->findChild<QListWidget*>("List1");
            // The href comes from the third queued file answer. Adding also hides the area and
            // clears the fields to 0.
            QCOMPARE(rows(list), QStringList{"<area shape=\"circle\" coords=\"60,40,40\" href=\"/web/a.htm\">"});
            QVERIFY(!area->isVisible());
            QCOMPARE(shownText(d, "txtX"), QStringLiteral("0"));

            const QPoint entry = list->visualItemRect(list->item(0)).center();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, entry);
            // The double click opens the edit prompt, which is answered with the queued input; the
            // list's tooltip then shows the entry's text.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, entry);
            QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Upravit oblast :"));
            QCOMPARE(list->toolTip(), rows(list).first());

            // Esc asks first.
            QTest::keyClick(d, Qt::Key_Escape);
            QCOMPARE(f.prompts.asked.last().message.text,
                     QStringLiteral("Opravdu chcete ukončit pomocníka pro tvorbu klikací mapy ?"));
            QVERIFY(d->isVisible());
            click(d, "cmdOK");
        });
        // No path style is set here, so src has the full path. The map is named ImageMap1 and
        // lists the edited area, indented four spaces.
        QCOMPARE(f.editor->Text(), "<img src=\"" + small + "\" border=\"0\" usemap=\"#ImageMap1\">\n"
                                   "<map name=\"ImageMap1\">\n"
                                   "    <area shape=\"rect\" coords=\"0,0,1,1\" href=\"b.htm\">\n</map>");
    }

    void imageMapClosing()
    {
        Fixture f("x");
        QTemporaryDir dir;
        QFile broken(dir.filePath("broken.png"));
        // A damaged picture file, so that opening it fails.
        QVERIFY(broken.open(QIODevice::WriteOnly) && broken.write("\x89PNG\r\n\x1a\n damaged") > 0);
        broken.close();
        f.prompts.files << Prompts::FileAnswer{broken.fileName()} << Prompts::FileAnswer{picture(dir, "map.png", QSize(40, 30))};
        // Ok dismisses the error shown on OK without a picture, No refuses the first close, and
        // Yes lets the second close through.
        f.prompts.answers << Prompts::Answer::Ok << Prompts::Answer::No << Prompts::Answer::Yes;
        f.withDialog(f.action("mnuToolsClickMap"), "frmImageMap", [&](QDialog* d) {
            // With no picture loaded, closing asks nothing.
            QVERIFY(d->close()); // no picture: closes without asking
            QVERIFY(f.prompts.asked.isEmpty());
        });
        f.withDialog(f.action("mnuToolsClickMap"), "frmImageMap", [&](QDialog* d) {
            CloseMap closer{f.prompts, d};
            click(d, "cmdOK"); // no picture: refused, stays open
            QCOMPARE(f.prompts.asked.last().message.text, QStringLiteral("Musíte zvolit obrázek !"));
            QCOMPARE(f.prompts.asked.last().message.icon, Prompts::Icon::Critical);
            QVERIFY(d->isVisible());
            click(d, "cmdOpenImage"); // a damaged picture changes nothing
            QCOMPARE(d->windowTitle(), QStringLiteral("Klikací mapa"));
            // After the failed open, the dialog still has no title suffix and no picture shown.
            QVERIFY(!d->findChild<QWidget*>("pBack")->isVisible());
            click(d, "cmdOpenImage");
            QVERIFY(d->findChild<QWidget*>("pBack")->isVisible());
            QVERIFY(!d->close()); // asked: No
            QVERIFY(d->isVisible());
            QVERIFY(d->close()); // asked: Yes
        });
        // Both questions came from the second dialog, at its two closes; the first dialog asked
        // nothing.
        QCOMPARE(f.prompts.messageTexts().count("Opravdu chcete ukončit pomocníka pro tvorbu klikací mapy ?"), 2);
        // Neither dialog ended with OK, so the document is unchanged.
        QCOMPARE(f.editor->Text(), QStringLiteral("x"));
    }

    void filterDesigner()
    {
        Fixture f;
        f.withDialog(f.action("mnuToolsDHTML"), "frmDHTML", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("DHTML Filtry"));
            QVERIFY(!d->findChild<DesignView*>()); // no HTML engine until a preview is asked for
            auto* panels = d->findChild<QStackedWidget*>();
            QCOMPARE(panels->currentWidget()->objectName(), QStringLiteral("pAlpha"));
            QCOMPARE(d->findChild<QWidget*>("cmdAdd")->toolTip(), QStringLiteral("Přidá jen aktuální filter"));
            // Text1 holds the Alpha opacity, written as opacity=50.
            typeInto(d, "Text1", "50");
            click(d, "cmdAdd");
            clickTab(d, 1);
            // Tab 1's panel has one checkbox showing and the second hidden.
            QCOMPARE(panels->currentWidget()->objectName(), QStringLiteral("pNo"));
            QVERIFY(d->findChild<QCheckBox*>("Check(0)")->isVisible());
            QVERIFY(!d->findChild<QCheckBox*>("Check(1)")->isVisible());
            click(d, "cmdAdd");
            clickTab(d, 7);
            QCOMPARE(panels->currentWidget()->objectName(), QStringLiteral("pColor"));
            // The colour panel shows picker 5 and hides picker 1.
            QVERIFY(d->findChild<QWidget*>("ColorPicker5")->isVisible());
            QVERIFY(!d->findChild<QWidget*>("ColorPicker1")->isVisible());
            auto* list = d->findChild<QListWidget*>("List1");
            // Each Add appends only the current filter, and the newest row becomes current.
            QCOMPARE(rows(list), (QStringList{"filter:Alpha(opacity=50);", "filter:fliph;"}));
            QCOMPARE(list->currentRow(), 1);

            click(d, "cmdPreview");
            auto* preview = d->findChild<DesignView*>("DHTMLEdit1");
            QVERIFY(preview);
            const QString shown = preview->DocumentHtml();
            // The preview joins the listed filters into one filter declaration.
            QVERIFY2(shown.contains("filter:  Alpha(opacity=50) fliph;"), qPrintable(shown));
            QVERIFY(shown.contains("Velvane"));

            d->findChild<QCheckBox*>("Check1")->click();
            click(d, "cmdOK");
        });
        // With Check1 clicked, OK writes each list entry as its own numbered efekt class in a
        // style block.
        QCOMPARE(f.editor->Text(), QStringLiteral("<style>\n\t.efekt1{filter:Alpha(opacity=50);}\n"
                                                  "\t.efekt2{filter:fliph;}\n</style>"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot of the class as a test.
QTEST_MAIN(TestToolWindows)
#include "tst_tool_windows.moc"
