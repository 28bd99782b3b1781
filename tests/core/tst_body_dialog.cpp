/*
 * Tests the frmBody dialog through DialogFixture. Each test opens the dialog, drives its fields
 * with run or setField, and reads what ok() returns. In the code view (1) the result is a snippet
 * request holding either a body tag or a style block. In the design view (2) it is a list of
 * DomChange edits with no request, and preview (3) and the no-document view (5) only close.
 * Design-view loading reads the page through a FakePage set as ctx.designDocument, so the context
 * has to be filled in before open() is called.
 */
#include "core/dialogs/dialog_rules.h"
#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::run;
using test::snippetOf;

namespace {

// A page body as the design view would report it.
class FakePage : public DesignDocumentAccess {
public:
    // Keyed by attribute name. A name that is not in the map reads back as an empty QString
    // through QMap::value, which is how an absent attribute reaches the dialog.
    QMap<QString, QString> attributes;
    QString bodyAttribute(const QString& name) override { return attributes.value(name); }
    // Inline styles and document properties always read as empty strings here.
    QString bodyStyle(const QString&) override { return {}; }
    QString documentProperty(const QString&) override { return {}; }
};

// Fills every field in the "Control=value" form that run() takes. The expected outputs below map
// tColor(0) to bgcolor, tColor(1) to text, tColor(2) to tColor(4) to link, alink and vlink, Text1
// to background, Check1 to the fixed background, and Text2 and Text3 to the left and top margins.
const QStringList kAllFields{"Text1=img/bg.gif", "tColor(0)=#FFFFFF", "Check1=1", "tColor(1)=black",
                             "tColor(2)=#00f",   "tColor(3)=red",     "tColor(4)=green", "Text2=10",
                             "Text3=0"};

} // namespace

// Registers the list type with QMetaType so a QTest data column can hold it and QTEST can compare
// it.
Q_DECLARE_METATYPE(QList<velvane::DomChange>)

class TestBodyDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Checks the field metadata before any input is given: captions, the image filter on Text1,
    // and the 0 to 5000 range of both margin fields, which open empty.
    void fields()
    {
        DialogFixture f;
        auto m = f.open("frmBody");
        QCOMPARE(m->caption(), QStringLiteral("Tělo dokumentu"));
        QCOMPARE(m->fieldInfo("Text1")->caption, QStringLiteral("Obrázek:"));
        QCOMPARE(m->fieldInfo("Text1")->filter, filters::images());
        QCOMPARE(m->fieldInfo("tColor(4)")->caption, QStringLiteral("Navštíveného odkazu:"));
        QCOMPARE(m->fieldInfo("chkCSS")->caption, QStringLiteral("Vložit jako kaskádové styly"));
        for (const char* margin : {"Text2", "Text3"}) {
            QCOMPARE(m->fieldInfo(margin)->min, 0);
            QCOMPARE(m->fieldInfo(margin)->max, 5000);
            QCOMPARE(m->field(margin), QString());
        }
    }

    // Pressing Text1 asks ctx.browseFile with the image filter. The returned path is written into
    // Text1 as given, non-ASCII letters included.
    void browseIcon()
    {
        DialogFixture f;
        QString askedFilter;
        f.ctx.browseFile = [&](const QString& filter) -> std::optional<QString> {
            askedFilter = filter;
            return QStringLiteral("obr/pozadí.gif");
        };
        auto m = f.open("frmBody");
        QVERIFY(m->press("Text1"));
        QCOMPARE(askedFilter, filters::images());
        QCOMPARE(m->field("Text1"), QStringLiteral("obr/pozadí.gif"));
    }

    // In the code view, attributes appear in a fixed order (bgcolor, text, link, alink, vlink,
    // background, bgproperties, leftmargin, topmargin), whatever order the fields were filled in.
    // Empty fields are left out. A margin outside 0 to 5000 and a value holding quotes are both
    // written exactly as typed.
    void codeAttributes_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("tag");
        QTest::newRow("all empty") << QStringList() << "<body>";
        QTest::newRow("only fixed") << QStringList{"Check1=1"} << "<body bgproperties=\"fixed\">";
        QTest::newRow("every field, in order")
            << kAllFields
            << "<body bgcolor=\"#FFFFFF\" text=\"black\" link=\"#00f\" alink=\"red\" vlink=\"green\""
               " background=\"img/bg.gif\" bgproperties=\"fixed\" leftmargin=\"10\" topmargin=\"0\">";
        QTest::newRow("values as typed") << QStringList{"Text2=99999", "tColor(1)= \"x\""}
                                         << "<body text=\" \"x\"\" leftmargin=\"99999\">";
    }
    void codeAttributes()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, tag);
        // View 1 is the code view, opened here with selected text.
        DialogFixture f(1, "vybraný text");
        auto m = f.open("frmBody");
        QCOMPARE(m->field("Text1"), QString()); // the code view does not read the page
        run(*m, steps);
        const DialogOutcome out = m->ok();
        QVERIFY(out.closes);
        // The code view makes no DOM edits; the change goes out only as the snippet request.
        QVERIFY(out.dom.isEmpty());
        // The closing part is \r\n</body>, so the tag and the end tag surround the middle part,
        // which stays empty. The two flags are false and true in every row.
        QCOMPARE(snippetOf(out), (request::Snippet{tag, "", "\r\n</body>", false, true}));
    }

    // With chkCSS ticked, the same fields become a style block. Body declarations come in the
    // order background-color, color, background-image, margin-left, margin-top,
    // background-attachment. Each filled link colour gets its own a: rule line, and the body rule
    // stays even when it is empty. The first declaration follows the brace with no space, but
    // background-attachment always brings a leading space, as the "only fixed" row shows.
    void codeStyles_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("block");
        QTest::newRow("nothing") << QStringList() << "<style>\r\n  body {}\r\n</style>";
        QTest::newRow("only fixed") << QStringList{"Check1=1"}
                                    << "<style>\r\n  body { background-attachment: fixed;}\r\n</style>";
        QTest::newRow("only a link colour") << QStringList{"tColor(2)=red"}
                                            << "<style>\r\n  body {}\r\n  a:link {color: red;}\r\n</style>";
        QTest::newRow("background colour right after the brace")
            << QStringList{"tColor(0)=#fff"} << "<style>\r\n  body {background-color: #fff;}\r\n</style>";
        QTest::newRow("every field: five lines")
            << kAllFields
            << "<style>\r\n"
               "  body {background-color: #FFFFFF; color: black; background-image: URL(img/bg.gif);"
               " margin-left: 10; margin-top: 0; background-attachment: fixed;}\r\n"
               "  a:link {color: #00f;}\r\n"
               "  a:active {color: red;}\r\n"
               "  a:visited {color: green;}\r\n"
               "</style>";
    }
    void codeStyles()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, block);
        DialogFixture f;
        auto m = f.open("frmBody");
        run(*m, steps);
        // Ticking chkCSS switches ok() from the body tag to a style block, which has no end part,
        // unlike the tag form.
        m->setField("chkCSS", "1");
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{block, "", "", false, true}));
    }

    // In the design view (2), fields open with the page's body attributes; the code view (1) and
    // preview (3) read nothing. Values are trimmed, and bgproperties matches FIXED regardless of
    // case. A numeric fixed attribute decides Check1 on its own: 1 ticks it, 0 clears it even next
    // to bgproperties=fixed, and yes, which is not a number, leaves it clear.
    void designLoad_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("page");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("bgcolor and leftmargin") << 2 << QStringList{"bgcolor=#ffcc00", "leftmargin=20"}
                                                << QStringList{"tColor(0)=#ffcc00", "Text2=20"};
        QTest::newRow("the same page in the code view") << 1 << QStringList{"bgcolor=#ffcc00", "leftmargin=20"}
                                                        << QStringList();
        QTest::newRow("every attribute")
            << 2
            << QStringList{"background=a.gif", "bgcolor=red", "text=black", "link=blue", "alink=yellow",
                           "vlink=magenta", "leftmargin=1", "topmargin=2"}
            << QStringList{"Text1=a.gif", "tColor(0)=red", "tColor(1)=black", "tColor(2)=blue", "tColor(3)=yellow",
                           "tColor(4)=magenta", "Text2=1", "Text3=2"};
        QTest::newRow("a # colour is trimmed as the field shows it") << 2 << QStringList{"text=#00FF00 "}
                                                                    << QStringList{"tColor(1)=#00FF00"};
        QTest::newRow("bgproperties fixed ticks Fixní") << 2 << QStringList{"bgproperties=FIXED"}
                                                       << QStringList{"Check1=1"};
        QTest::newRow("a numeric fixed attribute") << 2 << QStringList{"fixed=1"} << QStringList{"Check1=1"};
        QTest::newRow("fixed=0 wins over bgproperties") << 2 << QStringList{"bgproperties=fixed", "fixed=0"}
                                                        << QStringList();
        QTest::newRow("fixed not a number") << 2 << QStringList{"fixed=yes"} << QStringList();
        QTest::newRow("preview") << 3 << QStringList{"bgcolor=red"} << QStringList();
    }
    void designLoad()
    {
        QFETCH(int, view);
        QFETCH(QStringList, page);
        QFETCH(QStringList, fields);
        FakePage body;
        for (const QString& a : page)
            body.attributes.insert(a.section('=', 0, 0), a.section('=', 1));
        DialogFixture f(view);
        // Set before open() because the dialog reads the page while it opens.
        f.ctx.designDocument = &body;
        auto m = f.open("frmBody");
        QMap<QString, QString> expected;
        for (const QString& field : fields)
            expected.insert(field.section('=', 0, 0), field.section('=', 1));
        // Every field is checked, not only the expected ones. A field missing from the row must
        // keep its preset, which is "0" for a check box and empty otherwise.
        for (const DialogModel::Field& field : m->fields()) {
            const QString preset = field.kind == DialogModel::Kind::Check ? "0" : "";
            QCOMPARE(field.value, expected.value(field.control, preset));
        }
    }

    // In design-view ok(), each body attribute field gives a remove, followed by a set when the
    // field is filled, so an empty field gives only the remove. Link colours go to the document
    // properties linkColor, alinkColor and vlinkColor and are skipped when empty. Check1 gives no
    // edit in either form. With chkCSS, the fields become Style edits with no removes and no link
    // colours, and the background image is passed as the bare path.
    void designChanges_data()
    {
        using D = DomChange;
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<DomChange>>("dom");
        const QList<D> removals{{D::RemoveAttribute, "bgcolor", ""},    {D::RemoveAttribute, "text", ""},
                                {D::RemoveAttribute, "background", ""}, {D::RemoveAttribute, "leftmargin", ""},
                                {D::RemoveAttribute, "topmargin", ""}};
        QTest::newRow("all empty: removes, link colours stay") << QStringList() << removals;
        QTest::newRow("every field")
            << kAllFields
            << QList<D>{{D::RemoveAttribute, "bgcolor", ""},   {D::SetAttribute, "bgcolor", "#FFFFFF"},
                        {D::RemoveAttribute, "text", ""},      {D::SetAttribute, "text", "black"},
                        {D::Document, "linkColor", "#00f"},     {D::Document, "alinkColor", "red"},
                        {D::Document, "vlinkColor", "green"},   {D::RemoveAttribute, "background", ""},
                        {D::SetAttribute, "background", "img/bg.gif"}, {D::RemoveAttribute, "leftmargin", ""},
                        {D::SetAttribute, "leftmargin", "10"},  {D::RemoveAttribute, "topmargin", ""},
                        {D::SetAttribute, "topmargin", "0"}};
        QTest::newRow("styles: nothing") << QStringList{"chkCSS=1"} << QList<D>();
        QTest::newRow("styles: every field")
            << (kAllFields + QStringList{"chkCSS=1"})
            << QList<D>{{D::Style, "backgroundColor", "#FFFFFF"}, {D::Style, "color", "black"},
                        {D::Style, "background", "img/bg.gif"},   {D::Style, "marginLeft", "10"},
                        {D::Style, "marginTop", "0"}};
    }
    void designChanges()
    {
        QFETCH(QStringList, steps);
        FakePage body;
        // The page already has bgcolor and link, so the rows show what happens to existing values.
        body.attributes = {{"bgcolor", "red"}, {"link", "blue"}};
        DialogFixture f(2);
        f.ctx.designDocument = &body;
        auto m = f.open("frmBody");
        m->setField("tColor(0)", ""); // an emptied background colour is removed from the page
        // The prefilled link colour is cleared as well. An empty link field gives no Document
        // edit, so the page's link attribute is left alone.
        m->setField("tColor(2)", "");
        run(*m, steps);
        const DialogOutcome out = m->ok();
        QVERIFY(out.closes);
        // Design edits go out only in dom; the request stays Nothing.
        QVERIFY(std::holds_alternative<request::Nothing>(out.request));
        QTEST(out.dom, "dom");
    }

    // Preview (3) and view 5 both close on ok() with neither a request nor DOM edits, even with
    // every field filled.
    void otherViewsOnlyClose_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("preview") << 3;
        QTest::newRow("no document") << 5;
    }
    void otherViewsOnlyClose()
    {
        QFETCH(int, view);
        DialogFixture f(view);
        auto m = f.open("frmBody");
        run(*m, kAllFields);
        const DialogOutcome out = m->ok();
        QVERIFY(out.closes);
        QVERIFY(std::holds_alternative<request::Nothing>(out.request));
        QVERIFY(out.dom.isEmpty());
    }
};

// Runs without a GUI application. The moc include is needed because the QObject test class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(TestBodyDialog)
#include "tst_body_dialog.moc"
