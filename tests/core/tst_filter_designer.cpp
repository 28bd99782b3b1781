/*
 * Tests the model of the "frmDHTML" filter dialog through a DialogFixture. Each test opens a fresh
 * model, runs step strings through test::run that set fields, press controls or select list rows,
 * and then reads the List1 entries, the DHTMLEdit1 preview page or the outcome of ok(). TabStrip1
 * picks the filter tab, counting from 1 in the order filterTabs gives. cmdAdd adds the current
 * tab's filter as one entry, and cmdAddAll joins every configured filter into one entry.
 */
#include "core/tools/filter_designer.h"
#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;

namespace {

// Each call gives a new model owned by the caller, so no state carries over between tests.
std::unique_ptr<DialogModel> designer(test::DialogFixture& f)
{
    return f.open(QStringLiteral("frmDHTML"));
}

QStringList entriesOf(DialogModel& m)
{
    // The list items are the added entries, each a full "filter:...;" rule.
    return m.fieldInfo(QStringLiteral("List1"))->items;
}

// The fixed end of the preview page, which follows the filter rule and its closing brace.
const QString kTail = QStringLiteral(
    "</style><table border=0><tr><td class=filtr1><font face=verdana,tahoma>Velvane</font></td></tr></table>"
    "</body></html>");

} // namespace

class TestFilterDesigner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tabs()
    {
        QStringList captions;
        for (const FilterTab& t : filterTabs())
            captions << t.caption;
        // Thirteen tabs; the later rows rely on this order, with tab 2 as FlipH and tab 13 as
        // Wave.
        QCOMPARE(captions, (QStringList{"Alpha", "FlipH", "FlipV", "Gray", "Xray", "Invert", "Chroma", "Mask", "Blur",
                                        "Shadow", "Dropshadow", "Glow", "Wave"}));
        test::DialogFixture f;
        auto m = designer(f);
        QCOMPARE(m->caption(), QStringLiteral("DHTML Filtry"));
        // The first tab, Alpha, is selected when the dialog opens.
        QCOMPARE(m->field("TabStrip1"), QStringLiteral("1"));
        // Nine items, and the first is empty.
        QCOMPARE(m->fieldInfo("Combo3")->items.size(), 9);
        QCOMPARE(m->fieldInfo("Combo3")->items.first(), QString());
        QCOMPARE(m->fieldInfo("Check(4)")->caption, QStringLiteral("Vložit tento filtr"));
        QCOMPARE(m->fieldInfo("Check1")->caption, QStringLiteral("Vložit každý filtr samostatně"));
        QCOMPARE(m->fieldInfo("cmdAddAll")->caption, QStringLiteral("Přidat nastavené"));
    }

    void add_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("entries");

        // Only the fields that are set appear in the entry; a style of "0" is still written, so
        // zero does not count as empty.
        QTest::newRow("alpha style only") << QStringList{"Combo1=1", "press:cmdAdd"} << QStringList{"filter:Alpha(style=1);"};
        QTest::newRow("alpha two opacities") << QStringList{"Text1=30", "Text2=80", "press:cmdAdd"}
                                             << QStringList{"filter:Alpha(opacity=30,finishopacity=80);"};
        QTest::newRow("alpha every field")
            << QStringList{"Text1=1", "Text2=2", "Text3=3", "Text4=4", "Text5=5", "Text6=6", "Combo1=0", "press:cmdAdd"}
            << QStringList{"filter:Alpha(opacity=1,finishopacity=2,startx=3,starty=4,finishx=5,finishy=6,style=0);"};
        // With no Alpha field set, nothing is added.
        QTest::newRow("alpha empty adds nothing") << QStringList{"press:cmdAdd"} << QStringList{};
        // Filters without parameters are written in lower case with no parentheses, while Alpha
        // keeps its capital.
        QTest::newRow("fliph") << QStringList{"press:TabStrip1=2", "press:cmdAdd"} << QStringList{"filter:fliph;"};
        QTest::newRow("flipv") << QStringList{"press:TabStrip1=3", "press:cmdAdd"} << QStringList{"filter:flipv;"};
        QTest::newRow("gray") << QStringList{"press:TabStrip1=4", "press:cmdAdd"} << QStringList{"filter:gray;"};
        QTest::newRow("xray") << QStringList{"press:TabStrip1=5", "press:cmdAdd"} << QStringList{"filter:xray;"};
        // The tab's tick box does not stop a single add; the box is read only by cmdAddAll.
        QTest::newRow("invert, its box unticked") << QStringList{"press:TabStrip1=6", "Check(4)=0", "press:cmdAdd"}
                                                  << QStringList{"filter:invert;"};
        // Unlike Alpha and Blur, Chroma is added with empty parentheses when it has no colour.
        QTest::newRow("chroma without colour") << QStringList{"press:TabStrip1=7", "press:cmdAdd"}
                                               << QStringList{"filter:chroma();"};
        QTest::newRow("chroma") << QStringList{"press:TabStrip1=7", "ColorPicker1=#FF00FF", "press:cmdAdd"}
                                << QStringList{"filter:chroma(color=#FF00FF);"};
        // Each colour tab reads its own picker: the red set in ColorPicker1 does not leak into
        // Mask.
        QTest::newRow("mask uses its own colour")
            << QStringList{"ColorPicker1=red", "press:TabStrip1=8", "ColorPicker5=#000000", "press:cmdAdd"}
            << QStringList{"filter:mask(color=#000000);"};
        QTest::newRow("mask without colour") << QStringList{"press:TabStrip1=8", "press:cmdAdd"}
                                             << QStringList{"filter:mask();"};
        QTest::newRow("blur") << QStringList{"press:TabStrip1=9", "Combo2=1", "Text7=5", "press:cmdAdd"}
                              << QStringList{"filter:blur(add=1,strength=5);"};
        // A Blur with nothing set adds nothing.
        QTest::newRow("blur empty") << QStringList{"press:TabStrip1=9", "press:cmdAdd"} << QStringList{};
        QTest::newRow("shadow") << QStringList{"press:TabStrip1=10", "ColorPicker2=black", "Combo4=135", "press:cmdAdd"}
                                << QStringList{"filter:shadow(color=black,direction=135);"};
        QTest::newRow("dropshadow")
            << QStringList{"press:TabStrip1=11", "ColorPicker3=#000000", "Combo5=1", "Text8=5", "Text9=5", "press:cmdAdd"}
            << QStringList{"filter:dropshadow(color=#000000,positive=1,offx=5,offy=5);"};
        // A negative offset is kept, and only the fields that are set are written.
        QTest::newRow("dropshadow offy only") << QStringList{"press:TabStrip1=11", "Text9=-2", "press:cmdAdd"}
                                              << QStringList{"filter:dropshadow(offy=-2);"};
        QTest::newRow("glow") << QStringList{"press:TabStrip1=12", "ColorPicker4=yellow", "Text10=4", "press:cmdAdd"}
                              << QStringList{"filter:glow(color=yellow,strength=4);"};
        QTest::newRow("wave") << QStringList{"press:TabStrip1=13", "Combo7=0", "Text11=10", "Text12=2", "Text13=6",
                                             "press:cmdAdd"}
                              << QStringList{"filter:wave(add=0,phase=10,freq=2,strength=6);"};
        // Values are copied exactly as typed, including spaces and a comma; they are not parsed as
        // numbers.
        QTest::newRow("values as typed") << QStringList{"press:TabStrip1=13", "Text11= 1,5 ", "press:cmdAdd"}
                                         << QStringList{"filter:wave(phase= 1,5 );"};
        // After adding fliph, flipv and gray, deleting row 0 removes fliph and the selection moves
        // to the last row.
        QTest::newRow("delete the selected, select the last")
            << QStringList{"press:TabStrip1=2", "press:cmdAdd", "press:TabStrip1=3", "press:cmdAdd",
                           "press:TabStrip1=4", "press:cmdAdd", "select:List1=0", "press:cmdDel"}
            << QStringList{"filter:flipv;", "filter:gray;"};
        // With no row selected (-1), delete removes nothing.
        QTest::newRow("delete with none selected")
            << QStringList{"press:TabStrip1=2", "press:cmdAdd", "select:List1=-1", "press:cmdDel"}
            << QStringList{"filter:fliph;"};
    }
    void add()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, entries);
        test::DialogFixture f;
        auto m = designer(f);
        test::run(*m, steps);
        QCOMPARE(entriesOf(*m), entries);
        // After any add, the selection is the last index: two entries give "1", and none gives an
        // empty field.
        QCOMPARE(m->field("List1"), entries.isEmpty() ? QString() : QString::number(entries.size() - 1));
    }

    void addKeepsTheSelectionWhenNothingIsAdded()
    {
        test::DialogFixture f;
        auto m = designer(f);
        // fliph is added twice, so duplicates are allowed. The empty Alpha add after selecting row
        // 0 adds nothing, so the selection stays at "0".
        test::run(*m, {"press:TabStrip1=2", "press:cmdAdd", "press:cmdAdd", "select:List1=0", "press:TabStrip1=1",
                       "press:cmdAdd"});
        QCOMPARE(m->field("List1"), QStringLiteral("0"));
    }

    void addConfigured_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("entries");

        // Check(0) to Check(4) tick fliph, flipv, gray, xray and invert for cmdAddAll. With no
        // Alpha set, a space is still left after "filter:".
        QTest::newRow("flips only") << QStringList{"Check(0)=1", "Check(2)=1", "press:cmdAddAll"}
                                    << QStringList{"filter: fliph gray;"};
        // In the joined entry Alpha is written in lower case and comes first.
        QTest::newRow("alpha leads in lower case") << QStringList{"Text1=50", "Check(0)=1", "press:cmdAddAll"}
                                                   << QStringList{"filter:alpha(opacity=50) fliph;"};
        // The joined entry lists the filters in tab order, each with only its set fields, all in
        // one "filter:...;" rule.
        QTest::newRow("everything in order")
            << QStringList{"Text1=50",      "Check(0)=1", "Check(1)=1", "Check(2)=1",  "Check(3)=1",
                           "Check(4)=1",    "ColorPicker1=#FFFFFF",     "ColorPicker5=#000000", "Text7=2",
                           "Combo4=90",     "Text8=3",    "Text10=4",   "Text13=5",    "press:cmdAddAll"}
            << QStringList{"filter:alpha(opacity=50) fliph flipv gray xray invert chroma(color=#FFFFFF) "
                           "mask(color=#000000) blur(strength=2) shadow(direction=90) dropshadow(offx=3) "
                           "glow(strength=4) wave(strength=5);"};
        // With nothing configured, cmdAddAll adds no entry.
        QTest::newRow("nothing set adds nothing") << QStringList{"press:cmdAddAll"} << QStringList{};
    }
    void addConfigured()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, entries);
        test::DialogFixture f;
        auto m = designer(f);
        test::run(*m, steps);
        QCOMPARE(entriesOf(*m), entries);
    }

    void addConfiguredAlwaysSelectsTheLast()
    {
        test::DialogFixture f;
        auto m = designer(f);
        // Here cmdAddAll adds nothing, since the count stays 2, yet it still moves the selection
        // to the last row, unlike cmdAdd.
        test::run(*m, {"press:TabStrip1=2", "press:cmdAdd", "press:cmdAdd", "select:List1=0", "press:cmdAddAll"});
        QCOMPARE(entriesOf(*m).size(), 2);
        QCOMPARE(m->field("List1"), QStringLiteral("1"));
    }

    void preview_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("rule");

        // Leaves two entries: Alpha(opacity=50) and fliph.
        const QStringList two{"Text1=50", "press:cmdAdd", "press:TabStrip1=2", "press:cmdAdd"};
        // The preview of all entries expects two spaces after "filter:".
        QTest::newRow("all entries") << (two + QStringList{"press:cmdPreview"}) << "filter:  Alpha(opacity=50) fliph;";
        // With no entries the rule is empty, but the page around it is still written.
        QTest::newRow("no entries") << QStringList{"press:cmdPreview"} << "";
        QTest::newRow("the selected entry")
            << (two + QStringList{"select:List1=0", "press:cmdPreviewSelect"}) << "filter:Alpha(opacity=50);";
        // Preview of the selected entry with nothing selected gives an empty rule.
        QTest::newRow("none selected") << (two + QStringList{"select:List1=-1", "press:cmdPreviewSelect"}) << "";
    }
    void preview()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, rule);
        test::DialogFixture f;
        auto m = designer(f);
        test::run(*m, steps);
        // The preview page wraps the rule in a .filtr1 class with CR LF line breaks, followed by
        // kTail.
        QCOMPARE(m->field("DHTMLEdit1"), "<html><style>.filtr1 {\r\n" + rule + "\r\n}\r\n" + kTail);
    }

    void ok_data()
    {
        QTest::addColumn<QString>("each");
        QTest::addColumn<QString>("text");
        // Check1=0 joins all entries into one .efekt class, spaced as in the preview.
        QTest::newRow("one class") << "0" << "<style>\r\n\t.efekt {filter: Alpha(opacity=50) fliph;}\r\n</style>";
        // Check1=1 writes one class per entry, numbered from 1, each holding its entry as stored.
        QTest::newRow("a class each")
            << "1" << "<style>\r\n\t.efekt1{filter:Alpha(opacity=50);}\r\n\t.efekt2{filter:fliph;}\r\n</style>";
    }
    void ok()
    {
        QFETCH(QString, each);
        QFETCH(QString, text);
        test::DialogFixture f;
        auto m = designer(f);
        test::run(*m, {"Text1=50", "press:cmdAdd", "press:TabStrip1=2", "press:cmdAdd", "Check1=" + each});
        const DialogOutcome out = m->ok();
        QVERIFY(out.closes);
        // The style block is the snippet's start only; the middle and end are empty and both caret
        // flags are false.
        QCOMPARE(out.request, Request(request::Snippet{text, QString(), QString(), false, false}));
    }

    void okWithoutEntriesInsertsNothing()
    {
        test::DialogFixture f;
        auto m = designer(f);
        // Fields are set but no entry is added, so the dialog closes with a Nothing request.
        test::run(*m, {"Text1=50", "Check1=1"});
        const DialogOutcome out = m->ok();
        QVERIFY(out.closes);
        QCOMPARE(out.request, Request(request::Nothing{}));
    }
};

QTEST_GUILESS_MAIN(TestFilterDesigner)
#include "tst_filter_designer.moc"
