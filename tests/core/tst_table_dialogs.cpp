/*
 * Tests the table, quick table and list dialogs through DialogFixture. Fields are set by step
 * strings, OK is pressed, and the outcome is checked as either a snippet to insert or a refusal
 * message. Counts are read in the fixture's locale, which by default takes a decimal comma and
 * refuses a point. They are rounded half to even and limited to 150 rows and columns, or 500 list
 * items. A refused OK keeps the dialog open with the typed text in place.
 */
#include "core/dialogs/dialog_rules.h"
#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::run;
using test::snippetOf;

namespace {

// The message of a refused OK, or "" when it was not refused.
QString refusalOf(const DialogOutcome& o)
{
    // A null result means the OK produced something other than a Refusal.
    const auto* r = std::get_if<request::Refusal>(&o.request);
    if (!r)
        return QString();
    // Error icon, program title, and the dialog stays open.
    if (o.closes || r->icon != Prompts::Icon::Critical || !r->title.isEmpty())
        return QStringLiteral("(wrong refusal)");
    return r->message;
}

// The table dialog indents cells with three spaces, while the quick table uses a tab.
const QString cell3 = "   <td>&nbsp;</td>\r\n";
// Each row opens with CR LF and ends at </tr> without a line break. The presets give three such
// rows before "\r\n</table>".
const QString row3x3 = "\r\n<tr>\r\n" + cell3 + cell3 + cell3 + "</tr>";

} // namespace

class TestTableDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableFields()
    {
        DialogFixture f;
        auto m = f.open("frmTable");
        QCOMPARE(m->caption(), QStringLiteral("Tabulka"));
        QCOMPARE(m->field("Text1"), QStringLiteral("3"));
        // Field limits as set on the form: columns up to 150, border up to 100, spacing up to
        // 1000.
        QCOMPARE(m->fieldInfo("Text2")->max, 150);
        QCOMPARE(m->fieldInfo("Text5")->max, 100);
        QCOMPARE(m->fieldInfo("Text8")->max, 1000);
        QCOMPARE(m->fieldInfo("Combo1")->items.size(), 12);
        QCOMPARE(m->fieldInfo("Text9")->filter, filters::images());
        QVERIFY(!m->isEnabled("Option1") && !m->isEnabled("Option2"));
    }

    void table_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::newRow("presets") << QStringList() << "<table>" + row3x3 + row3x3 + row3x3 + "\r\n</table>";
        QTest::newRow("no rows") << QStringList{"Text1=0"} << "<table>\r\n</table>";
        // In this dialog Text1 is rows and Text2 is columns, so this asks for two rows with no
        // cells.
        QTest::newRow("no columns") << QStringList{"Text2=0", "Text1=2"}
                                    << "<table>\r\n<tr>\r\n</tr>\r\n<tr>\r\n</tr>\r\n</table>";
        // Half to even: 2,5 rows is 2 and 0,5 columns is 0.
        QTest::newRow("half to even down") << QStringList{"Text1=2,5", "Text2=0,5"}
                                           << "<table>\r\n<tr>\r\n</tr>\r\n<tr>\r\n</tr>\r\n</table>";
        // 1,5 columns rounds up to 2.
        QTest::newRow("half to even up") << QStringList{"Text1=1", "Text2=1,5"}
                                         << "<table>\r\n<tr>\r\n" + cell3 + cell3 + "</tr>\r\n</table>";
        // 150,5 rounds to 150 and passes, while 150,51 is refused below.
        QTest::newRow("150,5 columns is 150") << QStringList{"Text1=0", "Text2=150,5"} << "<table>\r\n</table>";
        QTest::newRow("percent after height")
            << QStringList{"Text1=0", "Text3=80", "press:Option1", "Text4=5"}
            << "<table height=\"5\" width=\"80%\">\r\n</table>";
        QTest::newRow("pixels") << QStringList{"Text1=0", "Text3=80", "press:Option2"}
                                << "<table width=\"80\">\r\n</table>";
        // The attributes always come in this order: align, height, width, cellpadding,
        // cellspacing, border, background, bgcolor, bordercolor. Values go in exactly as typed,
        // including the quote in 1"0.
        QTest::newRow("all in order, as typed")
            << QStringList{"Text1=0",       "Combo1=center", "Text3=1\"0", "Text4=20", "Text5=2",    "Text6=red",
                           "Text7=3",       "Text8=4",       "Text9=a b.gif", "Text10=#fff"}
            << "<table align=\"center\" height=\"20\" width=\"1\"0\" cellpadding=\"3\" cellspacing=\"4\" border=\"2\""
               " background=\"a b.gif\" bgcolor=\"#fff\" bordercolor=\"red\">\r\n</table>";
        QTest::newRow("one cell") << QStringList{"Text1=1", "Text2=1"}
                                  << "<table>\r\n<tr>\r\n   <td>&nbsp;</td>\r\n</tr>\r\n</table>";
    }
    void table()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        DialogFixture f;
        auto m = f.open("frmTable");
        run(*m, steps);
        const DialogOutcome o = m->ok();
        QVERIFY(o.closes);
        // The whole table is in the first text part, with both other parts empty.
        QCOMPARE(snippetOf(o), (request::Snippet{text, "", "", true, false}));
    }

    void tableRefusals_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        // Checks run in this order: columns parse, rows parse, columns limit, rows limit. 1e300
        // parses and fails on the limit.
        QTest::newRow("151 columns") << QStringList{"Text2=151"} << "Maximální počet sloupců je 150 !";
        QTest::newRow("150,51 columns") << QStringList{"Text2=150,51"} << "Maximální počet sloupců je 150 !";
        QTest::newRow("151 rows") << QStringList{"Text1=151"} << "Maximální počet řádků je 150 !";
        QTest::newRow("empty columns") << QStringList{"Text2="} << "Chybný počet sloupců !";
        QTest::newRow("empty rows") << QStringList{"Text1="} << "Chybný počet řádků !";
        QTest::newRow("columns first") << QStringList{"Text1=x", "Text2=x"} << "Chybný počet sloupců !";
        QTest::newRow("numbers before limits") << QStringList{"Text2=999", "Text1=x"} << "Chybný počet řádků !";
        QTest::newRow("columns limit first") << QStringList{"Text2=999", "Text1=999"} << "Maximální počet sloupců je 150 !";
        QTest::newRow("point is no Czech decimal") << QStringList{"Text2=2.5"} << "Chybný počet sloupců !";
        QTest::newRow("huge") << QStringList{"Text1=1e300"} << "Maximální počet řádků je 150 !";
    }
    void tableRefusals()
    {
        QFETCH(QStringList, steps);
        DialogFixture f;
        auto m = f.open("frmTable");
        run(*m, steps);
        QTEST(refusalOf(m->ok()), "message");
        // The first step's field keeps its typed text after the refusal.
        QCOMPARE(m->field(steps.first().section('=', 0, 0)), steps.first().section('=', 1)); // kept as typed
    }

    void tableNumberFormat()
    {
        DialogFixture f;
        // In the C locale the point is the decimal sign, so 2.5 rows is 2 and 2,5 is refused.
        f.ctx.locale = QLocale::c();
        auto m = f.open("frmTable");
        run(*m, {"Text1=2.5", "Text2=0"});
        QCOMPARE(snippetOf(m->ok()).start, QStringLiteral("<table>\r\n<tr>\r\n</tr>\r\n<tr>\r\n</tr>\r\n</table>"));
        // The same dialog takes a second OK after the first.
        run(*m, {"Text1=2,5"});
        QCOMPARE(refusalOf(m->ok()), QStringLiteral("Chybný počet řádků !"));
    }

    void fastTable_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("start");
        const QString cell = "\t<td>&nbsp;</td>\r\n";
        QTest::newRow("presets") << QStringList() << ""
                                 << "<table border=\"1\">" + QString("\r\n<tr>\r\n" + cell + cell + cell + "</tr>").repeated(3);
        // In the quick table Text1 is columns and Text2 is rows. The selection is passed through
        // as the middle part, between the rows and the closing tag.
        QTest::newRow("two columns, one row, selection after the row")
            << QStringList{"Text1=2", "Text2=1"} << "Text" << "<table border=\"1\">\r\n<tr>\r\n" + cell + cell + "</tr>";
        // Zero rows leave only the opening tag before the selection.
        QTest::newRow("no rows") << QStringList{"Text2=0"} << "x" << "<table border=\"1\">";
        QTest::newRow("half to even") << QStringList{"Text1=1", "Text2=2,5"} << ""
                                      << "<table border=\"1\">" + QString("\r\n<tr>\r\n" + cell + "</tr>").repeated(2);
    }
    void fastTable()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, selection);
        QFETCH(QString, start);
        DialogFixture f(1, selection);
        auto m = f.open("frmFastTable");
        QCOMPARE(m->caption(), QStringLiteral("Rychlá tabulka"));
        run(*m, steps);
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{start, selection, "\r\n</table>", false, false}));
    }

    void fastTableRefusals_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("message");
        // An empty count is reported differently from an unreadable one. Columns are checked
        // before rows, and parsing before limits. In the "151 rows" row the preset column count
        // passes.
        QTest::newRow("no columns") << QStringList{"Text1=", "Text2=x"} << "Určete počet sloupců !";
        QTest::newRow("no rows") << QStringList{"Text1=x", "Text2="} << "Určete počet řádků !";
        QTest::newRow("bad columns") << QStringList{"Text1=x", "Text2=y"} << "Chybný počet sloupců !";
        QTest::newRow("bad rows") << QStringList{"Text1=999", "Text2=y"} << "Chybný počet řádků !";
        QTest::newRow("151 columns") << QStringList{"Text1=151", "Text2=151"} << "Maximální počet sloupců je 150 !";
        QTest::newRow("151 rows") << QStringList{"Text2=151"} << "Maximální počet řádků je 150 !";
    }
    void fastTableRefusals()
    {
        QFETCH(QStringList, steps);
        DialogFixture f;
        auto m = f.open("frmFastTable");
        run(*m, steps);
        QTEST(refusalOf(m->ok()), "message");
    }

    void list_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        // Text1 is the item count. The presets give a numbered list of type 1.
        QTest::newRow("0 items, presets") << QStringList{"Text1=0"} << "<ol type=\"1\">\r\n</ol>";
        QTest::newRow("two items") << QStringList{"Text1=2"} << "<ol type=\"1\">\r\n\t<li></li>\r\n\t<li></li>\r\n</ol>";
        // Option2 switches to an unordered list and sets the type to circle.
        QTest::newRow("unordered") << QStringList{"Text1=1", "press:Option2"} << "<ul type=\"circle\">\r\n\t<li></li>\r\n</ul>";
        QTest::newRow("type typed by hand") << QStringList{"Text1=0", "press:Option2", "Combo1=none"}
                                            << "<ul type=\"none\">\r\n</ul>";
        // An empty type leaves the attribute out.
        QTest::newRow("no type") << QStringList{"Text1=0", "Combo1="} << "<ol>\r\n</ol>";
        // Pressing Option1 sets the combo back to the first numbered type, even when it is already
        // chosen.
        QTest::newRow("clicking again chooses the first type")
            << QStringList{"Text1=0", "Combo1=i", "press:Option1"} << "<ol type=\"1\">\r\n</ol>";
        QTest::newRow("back to numbered") << QStringList{"Text1=0", "press:Option2", "press:Option1"}
                                          << "<ol type=\"1\">\r\n</ol>";
        QTest::newRow("half to even") << QStringList{"Text1=0,5"} << "<ol type=\"1\">\r\n</ol>";
        // -0,5 rounds to zero and passes the minimum, while -1 is refused below.
        QTest::newRow("minus a half is 0") << QStringList{"Text1=-0,5"} << "<ol type=\"1\">\r\n</ol>";
        // 500 items is the largest count allowed.
        QTest::newRow("500") << QStringList{"Text1=500"}
                             << "<ol type=\"1\">\r\n" + QString("\t<li></li>\r\n").repeated(500) + "</ol>";
    }
    void list()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        DialogFixture f;
        auto m = f.open("frmList");
        run(*m, steps);
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{text, "", "", false, false}));
    }

    void listTypes()
    {
        DialogFixture f;
        auto m = f.open("frmList");
        QCOMPARE(m->caption(), QStringLiteral("Odrážky"));
        QCOMPARE(m->fieldInfo("Combo1")->items, (QStringList{"1", "a", "A", "i", "I"}));
        QCOMPARE(m->field("Combo1"), QStringLiteral("1"));
        QCOMPARE(m->field("Option1"), QStringLiteral("1"));
        m->setField("Text1", "0");
        // With nothing changed by the dialog itself, OK reports no field changes.
        QVERIFY(m->ok().fields.isEmpty());

        m->press("Option2");
        QCOMPARE(m->field("Option1"), QStringLiteral("0"));
        QCOMPARE(m->fieldInfo("Combo1")->items, (QStringList{"circle", "disc", "square"}));
        // Switching to unordered sets Combo1 to circle from within the dialog, and OK reports that
        // change.
        QCOMPARE(m->takeOwnChanges().last(), (QPair<QString, QString>{"Combo1", "circle"}));
        QCOMPARE(m->ok().fields, (QList<QPair<QString, QString>>{{"Combo1", "circle"}}));
        m->setField("Combo1", "none");
        QVERIFY(m->ok().fields.isEmpty()); // the user's own text from then on
    }

    void listRefusals_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("preset empty") << "" << "Určete počet položek v seznamu !";
        QTest::newRow("not a number") << "x" << "Chybný počet položek v seznamu !";
        QTest::newRow("501") << "501" << "Maximální počet položek v seznamu je 500 !";
        QTest::newRow("500,51") << "500,51" << "Maximální počet položek v seznamu je 500 !";
        QTest::newRow("-1") << "-1" << "Minimální počet položek v seznamu je 0 !";
        // A lone space counts as unreadable, not as empty.
        QTest::newRow("a space") << " " << "Chybný počet položek v seznamu !";
    }
    void listRefusals()
    {
        QFETCH(QString, count);
        DialogFixture f;
        auto m = f.open("frmList");
        // Option2 is pressed first so that the test can check the refusal leaves the option as
        // chosen.
        m->press("Option2");
        m->setField("Text1", count);
        QTEST(refusalOf(m->ok()), "message");
        QCOMPARE(m->field("Text1"), count);
        QCOMPARE(m->field("Option2"), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestTableDialogs)
#include "tst_table_dialogs.moc"
