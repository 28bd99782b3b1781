/*
 * Opens the main window's table, fast-table, list, image and image-hover dialogs on a new HTML
 * page and checks the markup each inserts. A toolbar button or menu action goes to withDialog,
 * which hands the open dialog to a lambda. The lambda fills fields by simulated typing and clicks
 * OK or another button. File-dialog and message answers are queued in the fixture's scripted
 * prompts, and PastePathStyle is written to its settings, before the dialog opens. Once it closes,
 * the whole editor text is compared with the expected markup.
 */
#include "core/dialogs/dialog_rules.h"
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/dialogs/color_text.h"
#include "ui/dialogs/up_down.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace velvane;

namespace {

// The main window with a new HTML page holding text.
struct Fixture : test::MainWindowFixture {
    // Set by the constructor to the code editor of the new HTML document, which receives the
    // inserted markup.
    CodeEditor* editor = nullptr;
    explicit Fixture(const QString& text = QString()) { editor = main.pNewDocument(text, "html")->CodeMax(); }
};

// Clears the field, then types key by key so the dialog's reactions to typing run, such as
// enabling the percent option. A failed QVERIFY here only returns from the helper.
void typeInto(QLineEdit* edit, const QString& text)
{
    QVERIFY(edit);
    edit->clear();
    QTest::keyClicks(edit, text);
}

void typeInto(UpDown* spin, const QString& text)
{
    QVERIFY(spin);
    // Types into the UpDown's inner line edit.
    typeInto(spin->editor(), text);
}

QStringList groupTitles(QDialog* d)
{
    // Titles come in findChildren order.
    QStringList titles;
    for (QGroupBox* box : d->findChildren<QGroupBox*>())
        titles << box->title();
    return titles;
}

} // namespace

class TestTableImageDialogWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableWindow()
    {
        Fixture f;
        // One file answer feeds the background browse button, and one Ok answers the error
        // message.
        f.settings.Write("Data", "PastePathStyle", "filetitle");
        f.prompts.files << Prompts::FileAnswer{"/pics/bg.gif"};
        f.prompts.answers << Prompts::Answer::Ok;
        f.withDialog(f.button(4, "table"), [&f](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmTable"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Tabulka"));
            QCOMPARE(groupTitles(d), (QStringList{"Rozměry tabulky:", "Okraj buněk:", "Pozadí:"}));
            auto* columns = d->findChild<UpDown*>("Text2");
            // 151 is over the 150-column limit: OK shows a critical message, the dialog stays
            // open, and the typed value is kept.
            typeInto(columns, "151");
            d->findChild<QPushButton*>("cmdOK")->click();
            QCOMPARE(f.prompts.asked.last().message.text, QStringLiteral("Maximální počet sloupců je 150 !"));
            QCOMPARE(f.prompts.asked.last().message.icon, Prompts::Icon::Critical);
            QVERIFY(d->isVisible());
            QCOMPARE(columns->text(), QStringLiteral("151"));

            typeInto(columns, "2");
            typeInto(d->findChild<UpDown*>("Text1"), "1");
            auto* percent = d->findChild<QRadioButton*>("Option1");
            // Percent stays disabled until a width is typed into Text3.
            QVERIFY(!percent->isEnabled());
            typeInto(d->findChild<QLineEdit*>("Text3"), "80");
            percent->click();
            d->findChild<QComboBox*>("Combo1")->setEditText("center");
            typeInto(d->findChild<UpDown*>("Text5"), "1");
            d->findChild<ColorText*>("Text10")->SetText("#FFFF00");
            d->findChild<QToolButton*>("browse_Text9")->click();
            QCOMPARE(f.prompts.asked.last().file.filter, filters::images());
            // With filetitle, the chosen /pics/bg.gif is pasted as bg.gif.
            QCOMPARE(d->findChild<QLineEdit*>("Text9")->text(), QStringLiteral("bg.gif"));
            d->findChild<QPushButton*>("cmdOK")->click();
            QVERIFY(!d->isVisible());
        });
        // One row of two cells gives one tr with two td lines indented by three spaces. The
        // attributes come in the order align, width, border, background, bgcolor.
        QCOMPARE(f.editor->Text(), QStringLiteral("<table align=\"center\" width=\"80%\" border=\"1\" background=\"bg.gif\""
                                                  " bgcolor=\"#FFFF00\">\n<tr>\n   <td>&nbsp;</td>\n"
                                                  "   <td>&nbsp;</td>\n</tr>\n</table>"));
    }

    void fastTableWindow()
    {
        Fixture f("Obsah");
        f.editor->selectAll();
        f.withDialog(f.button(4, "fasttable"), [](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Rychlá tabulka"));
            typeInto(d->findChild<UpDown*>("Text1"), "1");
            typeInto(d->findChild<UpDown*>("Text2"), "1");
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        // The selected text lands after the last </tr>, before </table>, and cells are indented
        // with a tab rather than spaces.
        QCOMPARE(f.editor->Text(),
                 QStringLiteral("<table border=\"1\">\n<tr>\n\t<td>&nbsp;</td>\n</tr>Obsah\n</table>"));
    }

    void listWindow()
    {
        Fixture f;
        f.withDialog(f.main.findChild<QAction*>("mnuPasteList"), [](QDialog* d) {
            QCOMPARE(d->objectName(), QStringLiteral("frmList"));
            QCOMPARE(d->windowTitle(), QStringLiteral("Odrážky"));
            QCOMPARE(groupTitles(d), QStringList{"Seznam:"});
            auto* types = d->findChild<QComboBox*>("Combo1");
            // The numbered list offers five types, starting at "1". Option2 switches to the bullet
            // list with three types, circle by default, and index 1 gives disc.
            QCOMPARE(types->count(), 5);
            QCOMPARE(types->currentText(), QStringLiteral("1"));
            d->findChild<QRadioButton*>("Option2")->click();
            QVERIFY(!d->findChild<QRadioButton*>("Option1")->isChecked());
            QCOMPARE(types->count(), 3);
            QCOMPARE(types->itemText(2), QStringLiteral("square"));
            QCOMPARE(types->currentText(), QStringLiteral("circle"));
            types->setCurrentIndex(1);
            typeInto(d->findChild<UpDown*>("Text1"), "2");
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        // Text1 asks for two items, giving two li lines.
        QCOMPARE(f.editor->Text(), QStringLiteral("<ul type=\"disc\">\n\t<li></li>\n\t<li></li>\n</ul>"));
    }

    void imageWindow()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString large = dir.filePath("large.png");
        const QString small = dir.filePath("small.png");
        const QString broken = dir.filePath("broken.png");
        // A large picture, a small one, and a file that cannot be read as a picture.
        QVERIFY(QImage(640, 480, QImage::Format_RGB32).save(large));
        QVERIFY(QImage(16, 16, QImage::Format_RGB32).save(small));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        file.close();
        // The path style does not apply to this dialog's browse icon.
        f.settings.Write("Data", "PastePathStyle", "filetitle");
        // Answers are used in order: large, broken, cancelled (nullopt), then small.
        f.prompts.files << Prompts::FileAnswer{large} << Prompts::FileAnswer{broken} << std::nullopt
                        << Prompts::FileAnswer{small};
        f.withDialog(f.button(3, "picture"), [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Obrázek"));
            QCOMPARE(groupTitles(d), (QStringList{"Rozměry:", "Mezery:"}));
            auto* browse = d->findChild<QToolButton*>("Image2");
            auto* preview = d->findChild<QLabel*>("picPreview");
            auto* width = d->findChild<QLineEdit*>("Text4");
            auto* height = d->findChild<QLineEdit*>("Text5");
            QCOMPARE(preview->size(), QSize(171, 137));

            browse->click();
            QCOMPARE(f.prompts.asked.last().file.filter, filters::imagesAlt());
            QCOMPARE(d->findChild<QLineEdit*>("Text1")->text(), large);
            QCOMPARE(width->text(), QStringLiteral("640"));
            QCOMPARE(height->text(), QStringLiteral("480"));
            // The 640×480 picture fills the fixed 171×137 preview box.
            QCOMPARE(preview->pixmap().size(), QSize(171, 137)); // squeezed into the box

            browse->click();
            QCOMPARE(d->findChild<QLineEdit*>("Text1")->text(), broken);
            // An unreadable file clears both sizes and the preview, but its path stays in Text1.
            QVERIFY(width->text().isEmpty() && height->text().isEmpty());
            QVERIFY(preview->pixmap().isNull());

            browse->click(); // cancelled: nothing changes
            QCOMPARE(d->findChild<QLineEdit*>("Text1")->text(), broken);

            browse->click();
            // A picture smaller than the box is shown at its own size.
            QCOMPARE(preview->pixmap().size(), QSize(16, 16)); // as it is
            typeInto(d->findChild<QLineEdit*>("Text3"), "Logo");
            typeInto(d->findChild<QLineEdit*>("Text8"), "mapa");
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        // The full path is pasted although PastePathStyle is filetitle, and the sizes come from
        // the picture read.
        QCOMPARE(f.editor->Text(), "<img src=\"" + small + "\" alt=\"Logo\" width=\"16\" height=\"16\" usemap=\"#mapa\">");
    }

    void imageHoverWindow()
    {
        Fixture f;
        f.settings.Write("Data", "PastePathStyle", "filename");
        f.prompts.files << Prompts::FileAnswer{"/pics/over.gif"};
        f.withDialog(f.button(3, "hover"), [](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Změna obrázku při najetí"));
            typeInto(d->findChild<QLineEdit*>("Text1"), "a.gif");
            d->findChild<QToolButton*>("browse_Text2")->click();
            d->findChild<QPushButton*>("cmdOK")->click();
        });
        // The typed a.gif becomes the img source, and the browsed path becomes Image02 as given by
        // the file answer.
        QCOMPARE(f.editor->Text(),
                 QStringLiteral("<script language=\"JavaScript\">\nImage02='/pics/over.gif';\n</script>\n"
                                "<a onMouseOver=\"{Image01=img00.src; img00.src=Image02}\" onMouseOut=\"img00.src=Image01\">\n"
                                "<img name=\"img00\" src=\"a.gif\" onLoad=\"Temp=new Image(0,0); Temp.src=Image02\"></a>"));
    }
};

QTEST_MAIN(TestTableImageDialogWindows)
#include "tst_table_image_dialog_windows.moc"
