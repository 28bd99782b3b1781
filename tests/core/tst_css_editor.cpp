/*
 * Tests the frmCSSEditor dialog and the CSS property table behind it. Each Editor opens the dialog
 * with one new rule. Field edits merge into the selected rule's tag as "name: value; " entries,
 * selecting a row loads that rule back into the fields, and ok() writes every non-empty rule into
 * a Head request. Rule names come from a class counter shared by the whole test run, so tests work
 * out the expected names from classCounter() rather than from fixed numbers.
 */
#include "core/dialogs/dialog_rules.h"
#include "core/tools/css_editor.h"
#include "core/tools/css_properties.h"
#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;

namespace {

using Rule = CssEditorDialog::Rule;

// The editor as it opens, in a code view.
struct Editor {
    // Declared before model because model's initializer calls fixture.open(), and members are
    // initialized in declaration order.
    test::DialogFixture fixture;
    std::unique_ptr<DialogModel> model = fixture.open(QStringLiteral("frmCSSEditor"));
    // The static_cast holds only because frmCSSEditor opens as a CssEditorDialog.
    CssEditorDialog& css() { return static_cast<CssEditorDialog&>(*model); }
    // value(row) returns a default Rule for a row that does not exist, so tag() of a missing row
    // is empty instead of failing.
    QString tag(int row) { return css().rules().value(row).tag; }
    // Types text into a field one character at a time, as the user would.
    void type(const QString& control, const QString& text)
    {
        // Sets each prefix in turn (r, re, red), so the merge runs on every keystroke and not only
        // on the final value.
        for (qsizetype i = 1; i <= text.size(); ++i)
            model->setField(control, text.left(i));
    }
};

// Rules are numbered for the whole run: the names the next rules get.
QString nextName(int ahead)
{
    // With ahead 1 this is the name of the next rule to be made; with ahead 0 it is the newest
    // rule. For example, with the counter at 7 the next Editor opens with .Class8.
    return QStringLiteral(".Class%1").arg(CssEditorDialog::classCounter() + ahead);
}

} // namespace

class TestCssEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The per-page counts for pages 1 to 6 add up to 5+16+15+6+5+7 = 54, the table size, so every
    // row sits on one of those pages and none is on page 0.
    void propertyTable()
    {
        const QList<CssProperty>& table = cssProperties();
        QCOMPARE(table.size(), 54);
        QCOMPARE(cssPropertyNames().first(), QStringLiteral("font-family"));
        QCOMPARE(cssPropertyNames().last(), QStringLiteral("height"));
        int perPage[7] = {};
        QStringList colours;
        for (const CssProperty& p : table) {
            ++perPage[p.page];
            // The field name rule finds every row's own field.
            QCOMPARE(cssFieldForName(p.name), &p);
            if (p.kind == CssProperty::Kind::Colour)
                colours << p.control;
        }
        QCOMPARE(QList<int>(perPage + 1, perPage + 7), (QList<int>{5, 16, 15, 6, 5, 7}));
        QCOMPARE(colours, (QStringList{"cBorderColor", "cBorderTopColor", "cBorderBottomColor", "cBorderLeftColor",
                                       "cBorderRightColor", "cBackgroundColor"}));
        // Some table details are pinned exactly as they stand: the control for height is cheight,
        // a suggestion carries a trailing blank, center is suggested twice, and one label has a
        // blank after its hyphen.
        QCOMPARE(cssFieldForName("Z-Index")->control, QStringLiteral("cZIndex"));
        QCOMPARE(cssFieldForName("height")->control, QStringLiteral("cheight"));
        QVERIFY(!cssFieldForName("colour"));
        QVERIFY(cssFieldForName("text-decoration")->suggestions.contains("line-through "));
        QCOMPARE(cssFieldForName("background-image")->label, QStringLiteral("Background- image:"));
        QCOMPARE(cssFieldForName("border-bottom-color")->tooltip, QStringLiteral("Barva spodního rámečku"));
        QCOMPARE(cssFieldForName("background-position")->suggestions.count("center"), 2);
        // The clear order names the same 54 properties as the table. It ends with the six colour
        // properties, in the same order as the colour rows of the table.
        const QStringList clearOrder = cssClearOrder();
        const QStringList names = cssPropertyNames();
        QCOMPARE(clearOrder.size(), 54);
        QCOMPARE(QSet<QString>(clearOrder.begin(), clearOrder.end()), QSet<QString>(names.begin(), names.end()));
        QCOMPARE(clearOrder.mid(48), (QStringList{"border-color", "border-top-color", "border-bottom-color",
                                                       "border-left-color", "border-right-color", "background-color"}));
        QCOMPARE(cssTabCaptions().size(), 6);
    }

    // The first rule's key is its text without the dot, lower-cased, so .Class8 gives class8. Its
    // tag starts empty, and the list shows the one name.
    void opensWithOneNewRule()
    {
        const QString first = nextName(1);
        Editor e;
        QCOMPARE(e.css().rules(), (QList<Rule>{{first.mid(1).toLower(), first, QString()}}));
        QCOMPARE(e.css().selectedRow(), 0);
        QCOMPARE(e.model->fieldInfo("lsClass")->items, QStringList{first});
        // An empty rule is left out: OK at once writes an empty block.
        QCOMPARE(e.model->ok().request, Request(request::Head{"<style>\r\n</style>", "<head>\r\n<style>\r\n</style></head>"}));
    }

    // Opening an Editor and pressing cmdAdd each advance the shared counter. The first Editor
    // takes first, the add takes the next, and a second Editor gets first plus 2, for example
    // .Class8, .Class9, then .Class10. mid(6) skips ".Class" to reach the number.
    void rulesAreNumberedForTheWholeRun()
    {
        const QString first = nextName(1);
        {
            Editor e;
            QVERIFY(e.model->press("cmdAdd"));
            QCOMPARE(e.css().rules().last().text, nextName(0));
        }
        Editor again;
        QCOMPARE(again.css().rules().first().text, nextName(0));
        QCOMPARE(again.css().rules().first().text, QStringLiteral(".Class%1").arg(first.mid(6).toInt() + 2));
        QCOMPARE(again.css().rules().first().key, QStringLiteral("class%1").arg(first.mid(6).toInt() + 2));
    }

    // A new property goes in front, a changed value keeps its slot, and an empty or blank-only
    // value removes its entry. Values are kept untrimmed. margin and margin-top are separate
    // entries, and a colon inside a value does not disturb the merge.
    void merge_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("declarations");

        QTest::newRow("one field") << QStringList{"cColor=red"} << "color: red; ";
        QTest::newRow("a new property goes in front")
            << QStringList{"cColor=red", "cFontSize=12pt"} << "font-size: 12pt; color: red; ";
        QTest::newRow("a changed value keeps its place")
            << QStringList{"cColor=red", "cFontSize=12pt", "cColor=blue"} << "font-size: 12pt; color: blue; ";
        QTest::newRow("an emptied field drops its entry")
            << QStringList{"cColor=red", "cFontSize=12pt", "cFontSize="} << "color: red; ";
        QTest::newRow("blanks only count as empty") << QStringList{"cColor=red", "cColor=  "} << "";
        QTest::newRow("margin-top does not hide margin")
            << QStringList{"cMarginTop=1px", "cMargin=0"} << "margin: 0; margin-top: 1px; ";
        QTest::newRow("values go in as typed") << QStringList{"cTextDecoration=line-through ", "cFontFamily= Arial"}
                                               << "font-family:  Arial; text-decoration: line-through ; ";
        QTest::newRow("colour fields merge too")
            << QStringList{"cBorderColor=#FF0000", "cBackgroundColor=yellow"}
            << "background-color: yellow; border-color: #FF0000; ";
        QTest::newRow("a drive letter in a path") << QStringList{"cBackgroundImage=C:/pics/a.gif"}
                                                  << "background-image: C:/pics/a.gif; ";
    }
    void merge()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, declarations);
        Editor e;
        test::run(*e.model, steps);
        QCOMPARE(e.tag(0), declarations);
    }

    // Typing letter by letter must end with the same tag as setting each whole value at once.
    void typingMergesEveryKey()
    {
        Editor e;
        e.type("cColor", "red");
        e.type("cFontSize", "12pt");
        QCOMPARE(e.tag(0), QStringLiteral("font-size: 12pt; color: red; "));
    }

    void loadingReversesTheEntries()
    {
        Editor e;
        test::run(*e.model, {"cColor=red", "cFontSize=12pt", "cMargin=0"});
        QCOMPARE(e.tag(0), QStringLiteral("margin: 0; font-size: 12pt; color: red; "));
        QVERIFY(e.model->press("cmdAdd"));
        // The new rule starts from empty fields and leaves the first alone.
        QCOMPARE(e.model->field("cColor"), QString());
        QCOMPARE(e.tag(0), QStringLiteral("margin: 0; font-size: 12pt; color: red; "));
        QCOMPARE(e.tag(1), QString());

        // Loading rule 0 fills its three fields and leaves its tag reversed: margin, font-size,
        // color becomes color, font-size, margin.
        QVERIFY(e.model->selectRow("lsClass", 0));
        QCOMPARE(e.model->field("cColor"), QStringLiteral("red"));
        QCOMPARE(e.model->field("cFontSize"), QStringLiteral("12pt"));
        QCOMPARE(e.model->field("cMargin"), QStringLiteral("0"));
        QCOMPARE(e.tag(0), QStringLiteral("color: red; font-size: 12pt; margin: 0; "));
        QCOMPARE(e.tag(1), QString());
        // Clicking it again restores the first order.
        QVERIFY(e.model->selectRow("lsClass", 0));
        QCOMPARE(e.tag(0), QStringLiteral("margin: 0; font-size: 12pt; color: red; "));
    }

    // Loading takes the text after the first colon up to the next semicolon and trims it. So a
    // drive-letter colon survives, a trailing blank goes, and "Arial; Verdana" shows as Arial.
    void loadingReadsItsOwnText_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");

        QTest::newRow("value after the first colon")
            << QStringList{"cBackgroundImage=C:/pics/a.gif"} << "cBackgroundImage" << "C:/pics/a.gif";
        QTest::newRow("trimmed when loaded")
            << QStringList{"cTextDecoration=line-through "} << "cTextDecoration" << "line-through";
        QTest::newRow("a value with a semicolon is cut there")
            << QStringList{"cFontFamily=Arial; Verdana"} << "cFontFamily" << "Arial";
        QTest::newRow("each rule its own colour") << QStringList{"cBorderColor=#00FF00"} << "cBorderColor" << "#00FF00";
    }
    void loadingReadsItsOwnText()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        Editor e;
        test::run(*e.model, steps);
        // Rule 1 gets only a background colour, so switching rows must clear and reload every
        // field rather than carry values across.
        test::run(*e.model, {"press:cmdAdd", "cBackgroundColor=blue"});
        QCOMPARE(e.model->field(control), QString());
        QVERIFY(e.model->selectRow("lsClass", 0));
        QCOMPARE(e.model->field(control), shown);
        QCOMPARE(e.model->field("cBackgroundColor"), QString()); // not carried over
        QVERIFY(e.model->selectRow("lsClass", 1));
        QCOMPARE(e.model->field("cBackgroundColor"), QStringLiteral("blue"));
        QCOMPARE(e.model->field(control), QString());
    }

    // Three rules are made and row 1 is selected. cmdDel removes it, leaving two, and the
    // selection moves to the last rule, the padding one, which is now row 1.
    void deleteSelectsAndLoadsTheLastRule()
    {
        Editor e;
        test::run(*e.model, {"cColor=red", "press:cmdAdd", "cMargin=0", "press:cmdAdd", "cPadding=1px",
                             "select:lsClass=1"});
        QVERIFY(e.model->press("cmdDel"));
        QCOMPARE(e.css().rules().size(), 2);
        QCOMPARE(e.css().selectedRow(), 1);
        // The fields show the rule now selected, so the next edit merges
        // into it and not the deleted rule's values.
        QCOMPARE(e.model->field("cPadding"), QStringLiteral("1px"));
        QCOMPARE(e.model->field("cMargin"), QString());
        e.model->setField("cFontSize", "8pt");
        QCOMPARE(e.tag(1), QStringLiteral("font-size: 8pt; padding: 1px; "));
        QCOMPARE(e.tag(0), QStringLiteral("color: red; "));
    }

    // With no rule left, selectedRow is -1, and a later edit, delete or rename changes nothing.
    // ok() still writes an empty style block.
    void afterDeletingTheOnlyRuleNothingMerges()
    {
        Editor e;
        test::run(*e.model, {"cColor=red", "press:cmdDel", "cMargin=0"});
        QVERIFY(e.css().rules().isEmpty());
        QCOMPARE(e.css().selectedRow(), -1);
        QVERIFY(e.model->press("cmdDel")); // nothing left: no harm
        QVERIFY(!e.css().rename("x"));
        QCOMPARE(e.model->ok().request,
                 Request(request::Head{"<style>\r\n</style>", "<head>\r\n<style>\r\n</style></head>"}));
        // New starts from empty fields again.
        QVERIFY(e.model->press("cmdAdd"));
        QCOMPARE(e.model->field("cMargin"), QString());
        QCOMPARE(e.tag(0), QString());
    }

    // Rename changes only the selector text, which may be any selector list. The key keeps its
    // class form.
    void renameEditsTheSelector()
    {
        Editor e;
        test::run(*e.model, {"cColor=red", "press:cmdAdd"});
        QVERIFY(e.model->press("cmdRename"));
        QVERIFY(e.css().rename("h1, p > a"));
        QCOMPARE(e.css().rules().value(1).text, QStringLiteral("h1, p > a"));
        QCOMPARE(e.model->fieldInfo("lsClass")->items.value(1), QStringLiteral("h1, p > a"));
        QVERIFY(e.css().rules().value(1).key.startsWith("class"));
    }

    // ok() writes each non-empty rule as its selector followed by tab-indented declarations in the
    // tag's order, color before font-size. The empty middle rule is skipped. The first string is
    // the style block; the second wraps it in a head element.
    void okWritesTheWorkedExample()
    {
        Editor e;
        test::run(*e.model, {"cFontSize=12pt", "cColor=red", "press:cmdAdd", "press:cmdAdd", "cMargin=0"});
        QVERIFY(e.css().rename("h1"));
        const QString first = e.css().rules().first().text;
        const QString style = "\r\n" + first + " {\r\n\tcolor: red;\r\n\tfont-size: 12pt;\r\n}\r\nh1 {\r\n\tmargin: 0;\r\n}";
        QCOMPARE(e.model->ok().request,
                 Request(request::Head{"<style>" + style + "\r\n</style>", "<head>\r\n<style>" + style + "\r\n</style></head>"}));
    }

    // Each entry is written as typed, a trailing blank included. A semicolon followed by a blank
    // inside a value is split onto a new declaration line.
    void okWritesValuesAsTyped_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("body");
        QTest::newRow("line-through keeps its blank")
            << QStringList{"cTextDecoration=line-through "} << "\ttext-decoration: line-through ;\r\n";
        QTest::newRow("a value holding a semicolon and blank is split")
            << QStringList{"cFontFamily=Arial; Verdana"} << "\tfont-family: Arial;\r\n\tVerdana;\r\n";
        QTest::newRow("an emptied rule is left out") << QStringList{"cColor=red", "cColor="} << "";
    }
    void okWritesValuesAsTyped()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, body);
        Editor e;
        test::run(*e.model, steps);
        const DialogOutcome out = e.model->ok();
        const auto* head = std::get_if<request::Head>(&out.request);
        QVERIFY(head);
        const QString rule = e.css().rules().first().text;
        QCOMPARE(head->text, body.isEmpty() ? QStringLiteral("<style>\r\n</style>")
                                            : "<style>\r\n" + rule + " {\r\n" + body + "}\r\n</style>");
    }

    // browseFile gives its answers in turn, and the nullopt answer is a cancel that leaves the
    // field unchanged. Image1 fills background-image and Image2 fills list-style-image, both asked
    // with the image filter. Each fill merges like typing, so the later one goes in front.
    void browseIconsFillTheirFields()
    {
        Editor e;
        QStringList filters;
        QList<std::optional<QString>> answers{QStringLiteral("img/a.gif"), std::nullopt, QStringLiteral("\\b.png")};
        e.fixture.ctx.browseFile = [&](const QString& filter) {
            filters << filter;
            return answers.takeFirst();
        };
        QVERIFY(e.model->press("Image1"));
        QCOMPARE(e.model->field("cBackgroundImage"), QStringLiteral("img/a.gif"));
        QVERIFY(e.model->press("Image1")); // cancelled: unchanged
        QCOMPARE(e.model->field("cBackgroundImage"), QStringLiteral("img/a.gif"));
        QVERIFY(e.model->press("Image2"));
        QCOMPARE(e.model->field("cListStyleImage"), QStringLiteral("\\b.png"));
        QCOMPARE(filters, QStringList(3, filters::images()));
        QCOMPARE(e.tag(0), QStringLiteral("list-style-image: \\b.png; background-image: img/a.gif; "));
    }
};

// Runs without a GUI application; the moc include is needed for the in-file QObject class.
QTEST_GUILESS_MAIN(TestCssEditor)
#include "tst_css_editor.moc"
