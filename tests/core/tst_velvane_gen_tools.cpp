/*
 * Checks the velvane-gen steps for dialogs built on lists and drawing: the CSS editor with
 * rename:, the image map with draw:, drag: and edit:, and the filter designer frmDHTML. Each case
 * runs the tool as a child process through answer(), which demands an empty stderr, the expected
 * exit code and a single JSON line, and then compares chosen keys of the parsed object. badSteps
 * covers refusals that end with code 2 and a message. helpListsTheSteps checks that --help names
 * each step form.
 */
#include "support/gen_process.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace Qt::StringLiterals;
using velvane::test::gen;

namespace {

QStringList dialog(const QString& name, const QStringList& rest)
{
    return QStringList{u"dialog"_s, name} + rest;
}

// A picture of 200 x 100 pixels opened first.
QStringList withPicture(const QStringList& steps, const QStringList& options = {})
{
    // --picture gives the size reported for the picture and --file the path the browse returns;
    // press:cmdOpenImage then opens it. Options put after the steps are still read, and later
    // --file values answer the link prompts in turn.
    return dialog(u"frmImageMap"_s, QStringList{u"--picture"_s, u"200x100"_s, u"--file"_s, u"/web/map.png"_s,
                                                u"press:cmdOpenImage"_s}
                                        + steps + options);
}

// QCOMPARE and QVERIFY return from the function they sit in, which cannot compile in one returning
// QJsonObject. Inside the lambda they return from the lambda only: the test is marked failed, and
// answer still returns the parsed object, which is empty if stdout was not JSON.
QJsonObject answer(const QStringList& args, int exitCode = 0)
{
    const velvane::test::GenRun r = gen(args);
    [&] {
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY(velvane::test::isOneJsonLine(r.out));
    }();
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

// Expected <area> tag; href defaults to a.htm, the link most rows answer with.
QString area(const QString& shape, const QString& coords, const QString& href = u"a.htm"_s)
{
    return u"<area shape=\"%1\" coords=\"%2\" href=\"%3\">"_s.arg(shape, coords, href);
}

} // namespace

class TestVelvaneGenTools : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cssEditor_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");

        QTest::newRow("opened and closed") << QStringList{} << u"<style>\r\n</style>"_s;
        // A rule lists its properties newest first, so cColor then cFontSize gives font-size
        // before color.
        QTest::newRow("fields merge, newest first") << QStringList{u"cColor=red"_s, u"cFontSize=12pt"_s}
                                                    << u"<style>\r\n.Class1 {\r\n\tfont-size: 12pt;\r\n\tcolor: red;\r\n}\r\n</style>"_s;
        // cmdAdd starts a second rule, which rename:lsClass=h1 renames. select:lsClass=0 then
        // returns to the first rule, reversing its property order, and the last rename applies to
        // it.
        QTest::newRow("selecting reverses, renaming")
            << QStringList{u"cColor=red"_s, u"cFontSize=12pt"_s, u"press:cmdAdd"_s, u"cMargin=0"_s,
                           u"rename:lsClass=h1"_s, u"select:lsClass=0"_s, u"rename:lsClass=p.note"_s}
            << u"<style>\r\np.note {\r\n\tcolor: red;\r\n\tfont-size: 12pt;\r\n}\r\nh1 {\r\n\tmargin: 0;\r\n}\r\n</style>"_s;
        // The --file placed after press:Image2 still answers that browse. PastePathStyle filetitle
        // reduces /pics/b.gif to b.gif.
        QTest::newRow("browse icon and colour")
            << QStringList{u"press:Image2"_s, u"cBorderColor=#00FF00"_s, u"--file"_s, u"/pics/b.gif"_s,
                           u"--setting"_s, u"Data/PastePathStyle=filetitle"_s}
            << u"<style>\r\n.Class1 {\r\n\tborder-color: #00FF00;\r\n\tlist-style-image: b.gif;\r\n}\r\n</style>"_s;
    }
    void cssEditor()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        const QJsonObject o = answer(dialog(u"frmCSSEditor"_s, steps));
        QCOMPARE(o.value("insert").toString(), u"head"_s);
        QCOMPARE(o.value("text").toString(), text);
        // The fallback is the text wrapped in <head> and </head> with a CR LF after the opening
        // tag.
        QCOMPARE(o.value("fallback").toString(), u"<head>\r\n"_s + text + u"</head>"_s);
    }

    void imageMap_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<QStringList>("list");

        // Expected start of every image map answer: the img tag using the picture's path and
        // usemap, then the opened map, with CR LF breaks.
        const QString img = u"<img src=\"/web/map.png\" border=\"0\" usemap=\"#ImageMap1\">\r\n<map name=\"ImageMap1\">\r\n"_s;
        const QJsonObject named{{u"txtName"_s, u"ImageMap1"_s}};
        QTest::newRow("no areas") << withPicture({}) << img + u"\r\n</map>"_s << named << QStringList{};
        // draw:pBack gives X1,Y1,X2,Y2 on the picture; cmdAdd asks for a link, which the trailing
        // --file answers. Each area line is indented by four spaces.
        QTest::newRow("a rectangle")
            << withPicture({u"draw:pBack=10,20,110,70"_s, u"press:cmdAdd"_s}, {u"--file"_s, u"a.htm"_s})
            << img + u"    "_s + area(u"rect"_s, u"10,20,110,70"_s) + u"\r\n</map>"_s << named
            << QStringList{area(u"rect"_s, u"10,20,110,70"_s)};
        // The shape changes before both drags and the area is added last, so its coords reflect
        // all three edits.
        QTest::newRow("a circle, moved and resized")
            << withPicture({u"draw:pBack=10,10,110,50"_s, u"press:mnuCirc"_s, u"drag:imgRect=5,5"_s,
                         u"drag:handle=corner,-20,0"_s, u"press:cmdAdd"_s},
                        {u"--file"_s, u"a.htm"_s})
            << img + u"    "_s + area(u"circle"_s, u"55,55,40"_s) + u"\r\n</map>"_s << named
            << QStringList{area(u"circle"_s, u"55,55,40"_s)};
        // Without cmdAdd the drawn area is not listed, but its geometry shows in the fields at OK.
        // The width traces as 110 - 10 = 100 less the right handle's 40, giving 60. txtName=nav
        // renames both usemap and the map.
        QTest::newRow("drawn area shown at OK, named map")
            << QStringList{u"dialog"_s, u"frmImageMap"_s, u"--picture"_s, u"200x100"_s, u"--file"_s, u"m.png"_s,
                           u"press:cmdOpenImage"_s, u"draw:pBack=10,20,110,70"_s, u"drag:imgRect=0,500"_s,
                           u"drag:handle=right,-40,0"_s, u"txtName=nav"_s}
            << u"<img src=\"m.png\" border=\"0\" usemap=\"#nav\">\r\n<map name=\"nav\">\r\n\r\n</map>"_s
            << QJsonObject{{u"txtX"_s, u"10"_s}, {u"txtY"_s, u"48"_s}, {u"txtW"_s, u"60"_s}, {u"txtH"_s, u"50"_s}}
            << QStringList{};
        // Rows count from 0 in the order added (a, b, c). Row 1 is edited to <area nohref>, and
        // removing row 0 leaves [nohref, c]. The final empty edit of row 1 leaves c as it was.
        QTest::newRow("two areas, links in order, one edited, one deleted")
            << withPicture({u"draw:pBack=0,0,10,10"_s, u"press:cmdAdd"_s, u"draw:pBack=20,20,30,40"_s,
                         u"press:cmdAdd"_s, u"draw:pBack=1,1,2,2"_s, u"press:cmdAdd"_s, u"select:List1=1"_s,
                         u"edit:List1=<area nohref>"_s, u"select:List1=0"_s, u"press:cmdRemove"_s,
                         u"select:List1=1"_s, u"edit:List1="_s},
                        {u"--file"_s, u"a.htm"_s, u"--file"_s, u"b.htm"_s, u"--file"_s, u"c.htm"_s})
            << img + u"    <area nohref>\r\n    "_s + area(u"rect"_s, u"1,1,2,2"_s, u"c.htm"_s) + u"\r\n</map>"_s
            << named << QStringList{u"<area nohref>"_s, area(u"rect"_s, u"1,1,2,2"_s, u"c.htm"_s)};
        // An empty --file answer cancels the link prompt, so cmdAdd adds no area, while the drawn
        // 10 by 10 size still reaches the fields.
        QTest::newRow("a cancelled link adds nothing")
            << withPicture({u"draw:pBack=0,0,10,10"_s, u"press:cmdAdd"_s}, {u"--file"_s, u""_s})
            << img + u"\r\n</map>"_s
            << QJsonObject{{u"txtW"_s, u"10"_s}, {u"txtH"_s, u"10"_s}, {u"txtName"_s, u"ImageMap1"_s}}
            << QStringList{};
        // With Data/Path=FileTitle both the picture and the link become CustomPath plus the file
        // name: /web/map.png becomes img/map.png.
        QTest::newRow("FileTitle paths")
            << withPicture({u"draw:pBack=0,0,10,10"_s, u"press:cmdAdd"_s},
                        {u"--file"_s, u"/web/a.htm"_s, u"--setting"_s, u"Data/Path=FileTitle"_s, u"--setting"_s,
                         u"Data/CustomPath=img/"_s})
            << u"<img src=\"img/map.png\" border=\"0\" usemap=\"#ImageMap1\">\r\n<map name=\"ImageMap1\">\r\n    "_s
                   + area(u"rect"_s, u"0,0,10,10"_s, u"img/a.htm"_s) + u"\r\n</map>"_s
            << named << QStringList{area(u"rect"_s, u"0,0,10,10"_s, u"img/a.htm"_s)};
    }
    void imageMap()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, start);
        QFETCH(QJsonObject, fields);
        QFETCH(QStringList, list);
        const QJsonObject o = answer(args);
        QCOMPARE(o.value("insert").toString(), u"snippet"_s);
        QCOMPARE(o.value("start").toString(), start);
        // The default true means a missing caretInside key fails here instead of reading as false.
        QCOMPARE(o.value("caretInside").toBool(true), false);
        QCOMPARE(o.value("fields").toObject(), fields);
        QCOMPARE(o.value("list").toVariant().toStringList(), list);
        // A missing list reads as an empty list and would match the empty rows, so the key's
        // presence is checked on its own.
        QVERIFY(o.contains("list"));
    }

    void imageMapRefuses()
    {
        // With no picture opened, OK is refused with exit 3 and a message, and the answer still
        // carries an empty list.
        const QJsonObject o = answer(dialog(u"frmImageMap"_s, {}), 3);
        QCOMPARE(o.value("message").toString(), u"Musíte zvolit obrázek !"_s);
        QCOMPARE(o.value("list").toArray(), QJsonArray());
    }

    void filterDesigner_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("start");

        const QStringList two{u"Text1=50"_s, u"press:cmdAdd"_s, u"press:TabStrip1=2"_s, u"press:cmdAdd"_s};
        // By default all entries join in one .efekt class; Check1=1 gives each entry its own
        // numbered class.
        QTest::newRow("one class") << two << u"<style>\r\n\t.efekt {filter: Alpha(opacity=50) fliph;}\r\n</style>"_s;
        QTest::newRow("a class each") << (two + QStringList{u"Check1=1"_s})
                                      << u"<style>\r\n\t.efekt1{filter:Alpha(opacity=50);}\r\n\t.efekt2{filter:fliph;}\r\n</style>"_s;
        QTest::newRow("configured") << QStringList{u"Check(0)=1"_s, u"Check(2)=1"_s, u"press:cmdAddAll"_s,
                                                   u"press:TabStrip1=12"_s, u"ColorPicker4=red"_s, u"press:cmdAdd"_s,
                                                   u"select:List1=0"_s, u"press:cmdPreviewSelect"_s}
                                    << u"<style>\r\n\t.efekt {filter:  fliph gray glow(color=red);}\r\n</style>"_s;
    }
    void filterDesigner()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, start);
        const QJsonObject o = answer(dialog(u"frmDHTML"_s, steps));
        QCOMPARE(o.value("insert").toString(), u"snippet"_s);
        QCOMPARE(o.value("start").toString(), start);
        QVERIFY(!o.contains("list"));
    }

    // Text1 alone adds no entry, so there is nothing to insert.
    void filterDesignerWithoutEntries()
    {
        QCOMPARE(answer(dialog(u"frmDHTML"_s, {u"Text1=50"_s})), (QJsonObject{{u"nothing"_s, true}}));
    }

    void badSteps_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        QTest::newRow("draw without a picture") << dialog(u"frmImageMap"_s, {u"draw:pBack=1,1,5,5"_s}) << u"no picture is loaded"_s;
        // X 200 is refused on a 200-pixel-wide picture, so X runs 0 to 199.
        QTest::newRow("draw off the picture") << withPicture({u"draw:pBack=200,1,205,5"_s}) << u"is not on the 200x100 picture"_s;
        QTest::newRow("draw with three numbers") << withPicture({u"draw:pBack=1,1,5"_s}) << u"X1,Y1,X2,Y2 expected"_s;
        QTest::newRow("drag without an area") << withPicture({u"drag:imgRect=1,1"_s}) << u"no area is shown"_s;
        // After mnuCirc the right handle is no longer shown; the handles named in steps are right,
        // bottom and corner.
        QTest::newRow("hidden handle of a circle")
            << withPicture({u"draw:pBack=1,1,5,5"_s, u"press:mnuCirc"_s, u"drag:handle=right,1,0"_s})
            << u"the right handle is not shown"_s;
        QTest::newRow("unknown handle") << withPicture({u"draw:pBack=1,1,5,5"_s, u"drag:handle=left,1,0"_s})
                                        << u"right|bottom|corner"_s;
        QTest::newRow("edit with none selected") << withPicture({u"edit:List1=x"_s}) << u"no entry of List1 is selected"_s;
        QTest::newRow("rename elsewhere") << dialog(u"frmDHTML"_s, {u"rename:lsClass=x"_s}) << u"has no rule list"_s;
        // cmdDel removes the selected rule and leaves none selected, so the rename that follows
        // has nothing to rename.
        QTest::newRow("rename with none selected") << dialog(u"frmCSSEditor"_s, {u"press:cmdDel"_s, u"rename:lsClass=x"_s})
                                                   << u"no rule is selected"_s;
        // txtX only shows the area's position, so setting it as a step is refused.
        QTest::newRow("a value field is read-only") << withPicture({u"txtX=5"_s}) << u"txtX is a label"_s;
    }
    void badSteps()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        const velvane::test::GenRun r = gen(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        QCOMPARE(r.out, QString());
    }

    void helpListsTheSteps()
    {
        const velvane::test::GenRun r = gen({u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        // Each step form must appear verbatim in the --help text; the missing form is printed when
        // the check fails.
        for (const char* step : {"rename:lsClass=TEXT", "draw:pBack=X1,Y1,X2,Y2", "drag:imgRect=DX,DY",
                                 "drag:handle=right|bottom|corner,DX,DY", "edit:List1=TEXT", "press:mnuRect"})
            QVERIFY2(r.out.contains(QLatin1String(step)), step);
    }
};

QTEST_GUILESS_MAIN(TestVelvaneGenTools)
#include "tst_velvane_gen_tools.moc"
