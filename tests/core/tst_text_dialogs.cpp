/*
 * Drives the font, hyperlink, special-character, text-from-file, anchor and horizontal-line dialog
 * models through DialogFixture. Each test opens a form by name, sets fields or presses controls,
 * then compares the request::Snippet built from ok(). A snippet holds the text before, the
 * selection kept and the text after, plus two flags. The fixture's ctx supplies font names and
 * file browsing as lambdas, so tests replace them with fakes and record what the dialog asked for.
 */
#include "core/dialogs/dialog_rules.h"
#include "core/dialogs/text_dialogs.h"
#include "support/dialog_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::run;
using test::snippetOf;

namespace {

// QVERIFY inside a void helper returns only from the helper on failure, so the calling test goes
// on and fails later at its own checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestTextDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void font_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<request::Snippet>("snippet");
        // With no steps the tag is written bare, so each attribute appears only when its field was
        // given a value.
        QTest::newRow("nothing set") << "" << QStringList() << request::Snippet{"<font>", "", "</font>", false, true};
        QTest::newRow("size only, around the selection")
            << "text" << QStringList{"Text1=-2"} << request::Snippet{"<font size=\"-2\">", "text", "</font>", false, true};
        // Attributes come out as face, size, color whatever order the steps set them in, and
        // values go in without escaping, so the quotes typed in the face name end up inside the
        // attribute.
        QTest::newRow("all, in order, as typed")
            << "" << QStringList{"Text2=#0f0", "Text1=99", "Combo1=Arial \"CE\""}
            << request::Snippet{"<font face=\"Arial \"CE\"\" size=\"99\" color=\"#0f0\">", "", "</font>", false, true};
    }
    void font()
    {
        QFETCH(QString, selection);
        QFETCH(QStringList, steps);
        DialogFixture f(1, selection);
        auto m = f.open("frmFont");
        QCOMPARE(m->caption(), QStringLiteral("Písmo"));
        run(*m, steps);
        // QTEST compares against the "snippet" column of the current data row.
        QTEST(snippetOf(m->ok()), "snippet");
    }

    void fontFields()
    {
        DialogFixture f;
        // The font list is sorted case-insensitively, which puts "arial" before "Arial Black", and
        // the second Verdana is dropped.
        f.ctx.fontNames = [] { return QStringList{"Verdana", "arial", "Times New Roman", "Arial Black", "Verdana"}; };
        auto m = f.open("frmFont");
        QCOMPARE(m->fieldInfo("Combo1")->items, (QStringList{"arial", "Arial Black", "Times New Roman", "Verdana"}));
        QCOMPARE(m->field("Combo1"), QString());
        const auto* size = m->fieldInfo("Text1");
        QCOMPARE(size->kind, DialogModel::Kind::Spin);
        QCOMPARE(size->caption, QStringLiteral("Velikost písma:"));
        QCOMPARE(size->value, QString());
        // The size spin allows -7 to 72, and its value stays empty until set.
        QCOMPARE(size->min, -7);
        QCOMPARE(size->max, 72);
        QCOMPARE(m->fieldInfo("Text2")->kind, DialogModel::Kind::Colour);
        QCOMPARE(m->fieldInfo("Text2")->caption, QStringLiteral("Barva písma:"));
    }

    void hyperlink_data()
    {
        QTest::addColumn<QString>("mail");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("start");
        // The mail column is passed as sMail; "True" presets Combo1 to "mailto:", while anything
        // else leaves it empty.
        QTest::newRow("selection is the link text") << "False" << "Domů" << QStringList{"Text1=index.htm"}
                                                    << "<a href=\"index.htm\">Domů";
        // Without Text1 there is no href at all, even when a protocol is chosen; Text3 is written
        // after the tag as the link text.
        QTest::newRow("no source, no href even with a protocol")
            << "False" << "" << QStringList{"Combo1=http://", "Text3=odkaz"} << "<a>odkaz";
        QTest::newRow("e-mail") << "True" << "" << QStringList{"Text1=info@velvane.cz"}
                                << "<a href=\"mailto:info@velvane.cz\">";
        // The chosen protocol is put in front of Text1 as is, with no check for one already typed.
        QTest::newRow("protocol written twice") << "False" << "" << QStringList{"Combo1=http://", "Text1=http://a.cz"}
                                                << "<a href=\"http://http://a.cz\">";
        // Attributes come out as href, target, name, title whatever order the fields were set in.
        QTest::newRow("all, in order") << "False" << "x"
                                       << QStringList{"Text4=Titulek", "Text2=kotva", "Combo2=_blank",
                                                      "Text1=www.a.cz", "Combo1=ftp://", "Text3=Odkaz"}
                                       << "<a href=\"ftp://www.a.cz\" target=\"_blank\" name=\"kotva\" "
                                          "title=\"Titulek\">Odkaz";
        // Emptying Text3 drops the selected text, leaving just "<a>" with nothing after it.
        QTest::newRow("link text emptied") << "False" << "sel" << QStringList{"Text3="} << "<a>";
    }
    void hyperlink()
    {
        QFETCH(QString, mail);
        QFETCH(QString, selection);
        QFETCH(QStringList, steps);
        DialogFixture f(2, selection);
        auto m = f.open("frmHyperlink", {{"sMail", mail}});
        QCOMPARE(m->caption(), QStringLiteral("Hypertextový odkaz"));
        QCOMPARE(m->field("Combo1"), mail == "True" ? QStringLiteral("mailto:") : QString());
        QCOMPARE(m->field("Text3"), selection);
        run(*m, steps);
        // The same snippet in code and design view: start and "</a>".
        const request::Snippet s = snippetOf(m->ok());
        QTEST(s.start, "start");
        // Copying s.start into the expected value checks only the other fields: nothing kept
        // between, "</a>" as the end, and the two flags.
        QCOMPARE(s, (request::Snippet{s.start, "", "</a>", true, false}));
    }

    void hyperlinkLists()
    {
        DialogFixture f;
        auto m = f.open("frmHyperlink");
        QCOMPARE(m->fieldInfo("Combo1")->items, (QStringList{"http://", "ftp://", "file://", "mailto:"}));
        QCOMPARE(m->fieldInfo("Combo2")->items, (QStringList{"_blank", "_top", "_parent", "_self"}));
        QCOMPARE(m->fieldInfo("Combo2")->caption, QStringLiteral("Cílový rám:"));
        QCOMPARE(m->field("Combo1"), QString()); // no sMail preset: none chosen
    }

    void hyperlinkBrowse()
    {
        DialogFixture f;
        QStringList filters;
        std::optional<QString> answer = QStringLiteral("/web/a.htm");
        f.ctx.browseFile = [&](const QString& filter) {
            filters << filter;
            return answer;
        };
        auto m = f.open("frmHyperlink");
        // Pressing Text1 asks ctx.browseFile with the documents filter. A returned path replaces
        // the field, while nullopt leaves the old value; the filters list shows the browser was
        // asked both times.
        QVERIFY(m->press("Text1"));
        QCOMPARE(m->field("Text1"), QStringLiteral("/web/a.htm"));
        answer.reset();
        QVERIFY(m->press("Text1"));
        QCOMPARE(m->field("Text1"), QStringLiteral("/web/a.htm")); // cancelled: as it was
        QCOMPARE(filters, (QStringList{filters::documents(), filters::documents()}));
    }

    void specialChar_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        // Each press of a cell appends a decimal numeric reference "&#N;" to Text1, blank cells
        // included.
        QTest::newRow("two cells") << QStringList{"press:pChar(169)", "press:pChar(174)"} << "&#169;&#174;";
        QTest::newRow("blank cells too") << QStringList{"press:pChar(10)", "press:pChar(32)"} << "&#10;&#32;";
        // Cells append after whatever was typed into Text1.
        QTest::newRow("after typed text") << QStringList{"Text1=a", "press:pChar(255)"} << "a&#255;";
        QTest::newRow("nothing") << QStringList() << "";
    }
    void specialChar()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        DialogFixture f(1, "sel");
        auto m = f.open("frmSpecialChar");
        QCOMPARE(m->caption(), QStringLiteral("Mapa znaků"));
        run(*m, steps);
        QCOMPARE(m->field("Text1"), text);
        // Replaces the selection, even by nothing.
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{text, "", "", false, false}));
    }

    void specialCharCells()
    {
        DialogFixture f;
        auto m = f.open("frmSpecialChar");
        // 11 and 31 fall in the gap between cells 10 and 32, and 256 is past the last cell. A
        // leading zero and a missing number are refused as malformed, so press returns false and
        // Text1 stays empty.
        for (const char* control : {"pChar(11)", "pChar(31)", "pChar(256)", "pChar(0169)", "pChar(", "pChar()"})
            QVERIFY2(!m->press(control), control);
        QCOMPARE(m->field("Text1"), QString());

        const QList<int> codes = specialchars::cellCodes();
        // 225 cells make fifteen rows of fifteen. Row one is 10 plus 32..45 (1 + 14). Then 46..255
        // fills 210 cells, so index 15*14 = 210 holds 46 + 195 = 241, and index 224 holds 255.
        QCOMPARE(codes.size(), 225);
        // First row 10, 32 ... 45; then rows of fifteen from 46.
        QCOMPARE(codes.mid(0, 3), (QList<int>{10, 32, 33}));
        QCOMPARE(codes[14], 45);
        QCOMPARE(codes[15], 46);
        QCOMPARE(codes[15 * 14], 241);
        QCOMPARE(codes.last(), 255);
        // Every cell's control name from cellControl is accepted by press.
        for (int code : codes)
            QVERIFY(m->press(specialchars::cellControl(code)));
    }

    void specialCharGlyphs_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("10 blank") << 10 << "";
        QTest::newRow("32 blank") << 32 << "";
        QTest::newRow("!") << 33 << "!";
        QTest::newRow("S caron") << 0x8A << "Š";
        QTest::newRow("s caron") << 0x9A << "š";
        QTest::newRow("t caron") << 0x9D << "ť";
        QTest::newRow("copyright") << 169 << "©";
        QTest::newRow("r caron") << 0xF8 << "ř";
        // Codes with no character in glyph's table, like the two blank cells, give an empty
        // string.
        QTest::newRow("undefined") << 0x81 << "";
    }
    void specialCharGlyphs()
    {
        QFETCH(int, code);
        QTEST(specialchars::glyph(code), "glyph");
    }

    // Pressing Image1 browses with the documentsAlt filter and puts the path in Text1. It then
    // reads the file into the cText preview, keeping its CRLF. ok() replaces the selection with a
    // fixed HTML comment naming the path, a CRLF, and the preview as edited.
    void textFromFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("stránka.htm");
        writeFile(path, "<p>\xe8\xe1st</p>\r\n<p>2</p>"); // windows-1250 "část"
        DialogFixture f(1, "sel");
        QStringList filters;
        f.ctx.browseFile = [&](const QString& filter) -> std::optional<QString> {
            filters << filter;
            return path;
        };
        auto m = f.open("frmTextFromFile");
        QCOMPARE(m->caption(), QStringLiteral("Text ze souboru"));
        QCOMPARE(m->fieldInfo("Text1")->caption, QStringLiteral("Text ze souboru:"));
        QVERIFY(m->press("Image1"));
        QCOMPARE(filters, QStringList{filters::documentsAlt()});
        QCOMPARE(m->field("Text1"), path);
        QCOMPARE(m->field("cText"), QStringLiteral("<p>část</p>\r\n<p>2</p>"));
        m->setField("cText", m->field("cText") + "!"); // edited in the preview
        QCOMPARE(snippetOf(m->ok()),
                 (request::Snippet{"<!-- Vlozeno ze souboru: " + path + " -->\r\n<p>část</p>\r\n<p>2</p>!", "", "",
                                   false, false}));
    }

    void textFromFileOpenDialog()
    {
        // The dialog's own Open dialog gives the full path; the context's
        // browse (which follows PastePathStyle) is not asked.
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        writeFile(path, "abc");
        DialogFixture f;
        f.ctx.browseFile = [](const QString&) -> std::optional<QString> { return QStringLiteral("/a.txt"); };
        auto model = f.open("frmTextFromFile");
        // setOpenFile exists only on TextFromFileDialog, hence the cast of the generic model.
        auto* m = dynamic_cast<TextFromFileDialog*>(model.get());
        QVERIFY(m);
        std::optional<QString> answer = path;
        m->setOpenFile([&](const QString&) { return answer; });
        QVERIFY(m->press("Image1"));
        QCOMPARE(m->field("cText"), QStringLiteral("abc"));
        // fileName() holds the full path from the dialog's own Open callback, not the "/a.txt"
        // that ctx.browseFile would give.
        QCOMPARE(m->fileName(), path);

        // Cancelled: the preview keeps what the user made of it.
        m->setField("cText", "edited");
        answer.reset();
        QVERIFY(m->press("Image1"));
        QCOMPARE(m->field("cText"), QStringLiteral("edited"));
        QCOMPARE(m->field("Text1"), path);

        // A file that cannot be read: the preview stays, the name changes.
        const QString missing = dir.filePath("missing.txt");
        answer = missing;
        QVERIFY(m->press("Image1"));
        QCOMPARE(m->field("cText"), QStringLiteral("edited"));
        QCOMPARE(m->field("Text1"), missing);
        // The inserted comment names the last file chosen even though reading it failed, and the
        // edited preview follows.
        QCOMPARE(snippetOf(m->ok()).start, "<!-- Vlozeno ze souboru: " + missing + " -->\r\nedited");
    }

    void textFromFileWithoutFile()
    {
        DialogFixture f;
        auto m = f.open("frmTextFromFile");
        QVERIFY(m->press("Image1")); // no Open dialog at all: nothing happens
        // With no file chosen, the comment's name is empty between its two spaces, and nothing
        // follows the CRLF.
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{"<!-- Vlozeno ze souboru:  -->\r\n", "", "", false, false}));
    }

    void anchor()
    {
        DialogFixture f(1, QStringLiteral("Kapitola"));
        auto m = f.open("frmAnchor");
        QCOMPARE(m->caption(), QStringLiteral("Kotva"));
        QCOMPARE(m->field("Text1"), QStringLiteral("Kapitola"));
        // Text1 is preset to the selection and becomes the name attribute, while the selection is
        // kept between the tags.
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{"<a name=\"Kapitola\">", "Kapitola", "</a>", true, false}));
        m->setField("Text1", "");
        // An empty name gives a bare "<a>".
        QCOMPARE(snippetOf(m->ok()).start, QStringLiteral("<a>"));
    }

    void horizontalLine_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("start");
        // Untouched, the dialog writes only size 1, with shading and no width.
        QTest::newRow("presets") << QStringList() << "<hr size=\"1\">";
        // Unchecking Check1 adds noshade.
        QTest::newRow("no shadow") << QStringList{"Check1=0"} << "<hr size=\"1\" noshade>";
        QTest::newRow("percent") << QStringList{"Text1=50", "press:Option1"} << "<hr width=\"50%\" size=\"1\">";
        QTest::newRow("pixels") << QStringList{"Text1=50", "press:Option2"} << "<hr width=\"50\" size=\"1\">";
        // With a width but no unit pressed, the width is written as pixels, the same as pressing
        // Option2.
        QTest::newRow("no unit") << QStringList{"Text1=50"} << "<hr width=\"50\" size=\"1\">";
        // Emptying Text2 drops size. Values are written as typed, so the quotes around 8 stay
        // inside the width attribute. The order is align, width, color.
        QTest::newRow("all, typed as is") << QStringList{"Combo1=center", "Text1=\"8\"", "Text2=", "Text3=#ff0000"}
                                          << "<hr align=\"center\" width=\"\"8\"\" color=\"#ff0000\">";
    }
    void horizontalLine()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, start);
        DialogFixture f;
        auto m = f.open("frmHR");
        // The unit options are disabled while the width is empty.
        QVERIFY(!m->isEnabled("Option1"));
        // section('=', 1) keeps everything after the first '=', so a value may itself contain '='.
        for (const QString& step : steps) {
            if (step.startsWith("press:"))
                QVERIFY(m->press(step.mid(6)));
            else
                m->setField(step.section('=', 0, 0), step.section('=', 1));
        }
        const request::Snippet s = snippetOf(m->ok());
        QCOMPARE(s.start, start);
        // Every row leaves the caret inside the line's snippet.
        QVERIFY(s.caretInside);
    }

    void unitOptionsFollowTheWidth()
    {
        DialogFixture f;
        auto m = f.open("frmHR");
        m->setField("Text1", "5");
        // Typing a width enables both unit options.
        QVERIFY(m->isEnabled("Option1") && m->isEnabled("Option2"));
        m->press("Option1");
        m->press("Option2");
        // The options exclude each other: pressing Option2 clears Option1.
        QCOMPARE(m->field("Option1"), QStringLiteral("0"));
        m->setField("Text1", "");
        QVERIFY(!m->isEnabled("Option1"));
        QCOMPARE(m->field("Option2"), QStringLiteral("1")); // stays chosen while disabled
    }
};

QTEST_GUILESS_MAIN(TestTextDialogs)
#include "tst_text_dialogs.moc"
