/*
 * Tests the panel's smaller rules: the kilobyte file-size text with Czech digit grouping, palette
 * pixel colors and their images, the palette arrows, the four color insertion forms, and the panel
 * layout arithmetic. Most checks are data-driven: each _data slot fills QTest columns and its
 * partner slot fetches and compares them. codeView gives a view-1 context where insertions are
 * made, and a default BuildContext stands for a context where none are.
 */
#include "core/panel/file_size.h"
#include "core/panel/palettes.h"
#include "core/panel/panel_layout.h"

#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

// Lets request::Snippet be a QTest column type in colorForms_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(velvane::request::Snippet)

namespace {

// View 1 is the view in which the insertion rows expect a Snippet.
BuildContext codeView(const QString& selection = {})
{
    BuildContext ctx;
    ctx.view = 1;
    ctx.selection = selection;
    return ctx;
}

} // namespace

class TestPanelRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every nonzero size shows as whole thousands of bytes plus one, and zero stays 0. So 999
    // gives 0 + 1 = 1, 1000 gives 2, 1234567 gives 1234 + 1 = 1235, and 5000000000000 gives
    // 5000000001. Groups are split with the Czech locale's group separator.
    void fileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("shown");
        const QString nbsp = QString(QLocale(QLocale::Czech).groupSeparator());
        QTest::newRow("empty") << qint64(0) << u"0 KB"_s;
        QTest::newRow("one byte") << qint64(1) << u"1 KB"_s;
        QTest::newRow("999") << qint64(999) << u"1 KB"_s;
        QTest::newRow("1000 rounds half up") << qint64(1000) << u"2 KB"_s;
        QTest::newRow("1500") << qint64(1500) << u"2 KB"_s;
        QTest::newRow("grouped") << qint64(1234567) << u"1"_s + nbsp + u"235 KB"_s;
        QTest::newRow("huge") << qint64(5'000'000'000'000) << u"5"_s + nbsp + u"000"_s + nbsp + u"000"_s + nbsp
                                                                   + u"001 KB"_s;
    }
    void fileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, shown);
        QCOMPARE(FormatFileSize(bytes), shown);
    }

    void czechGroupingIsABlank()
    {
        // Whatever the locale data, thousands are set apart by a kind of blank.
        QVERIFY(QLocale(QLocale::Czech).groupSeparator().trimmed().isEmpty()
                || QLocale(QLocale::Czech).groupSeparator() == QString(QChar(0xA0)));
    }

    // Palette 1 is a grid of 11-pixel cells with black lines between them. The last line is at x
    // 198 = 18 * 11 and y 154 = 14 * 11, so there are 18 columns and 14 rows. For row 2, column 7,
    // the pixel is x 6 * 11 + 5 = 71 and y 11 + 5 = 16.
    void palettePixels_data()
    {
        QTest::addColumn<int>("palette");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<QString>("hex");
        // Cell (row r, column c), counted from 1, starts at pixel 11 * (c - 1) + 1.
        QTest::newRow("grid line is black") << 1 << 11 << 5 << u"#000000"_s;
        QTest::newRow("outer line") << 1 << 198 << 154 << u"#000000"_s;
        QTest::newRow("row 1 column 1") << 1 << 5 << 5 << u"#FF0000"_s;
        QTest::newRow("row 2 column 7") << 1 << 6 * 11 + 5 << 11 + 5 << u"#CC3300"_s;
        QTest::newRow("row 6 column 18") << 1 << 17 * 11 + 10 << 5 * 11 + 1 << u"#99FFFF"_s;
        QTest::newRow("row 7 column 1") << 1 << 1 << 6 * 11 + 1 << u"#660000"_s;
        QTest::newRow("row 12 column 13") << 1 << 12 * 11 + 3 << 11 * 11 + 3 << u"#00FF00"_s;
        QTest::newRow("row 13 grey 3") << 1 << 2 * 11 + 5 << 12 * 11 + 5 << u"#222222"_s;
        QTest::newRow("row 13 grey 16") << 1 << 15 * 11 + 5 << 12 * 11 + 5 << u"#FFFFFF"_s;
        // Column 17 of row 13 is white, like grey 16, so the ramp ends there.
        QTest::newRow("row 13 white 17") << 1 << 16 * 11 + 5 << 12 * 11 + 5 << u"#FFFFFF"_s;
        QTest::newRow("row 14 navy") << 1 << 11 + 5 << 13 * 11 + 5 << u"#000080"_s;
        QTest::newRow("row 14 silver") << 1 << 7 * 11 + 5 << 13 * 11 + 5 << u"#C0C0C0"_s;
        QTest::newRow("row 14 yellow") << 1 << 14 * 11 + 5 << 13 * 11 + 5 << u"#FFFF00"_s;
        QTest::newRow("spectrum middle left is red") << 2 << 0 << 77 << u"#FF0000"_s;
        QTest::newRow("spectrum right is grey") << 2 << 198 << 77 << u"#808080"_s;
        QTest::newRow("greys left") << 3 << 0 << 0 << u"#030303"_s;
        QTest::newRow("greys right") << 3 << 198 << 154 << u"#FCFCFC"_s;
        // x 199 lies past the grid and reads as black instead of failing.
        QTest::newRow("outside") << 1 << 199 << 0 << u"#000000"_s;
    }
    void palettePixels()
    {
        QFETCH(int, palette);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(QString, hex);
        QCOMPARE(palette::hex(palette::colorAt(palette, x, y)), hex);
        // The image is compared only inside its width, which leaves out the outside row.
        if (x < palette::Width)
            QCOMPARE(palette::image(palette).pixel(x, y), palette::colorAt(palette, x, y));
    }

    void spectrumShape()
    {
        // Near black at the top, near white at the bottom, greys ramp evenly.
        const QColor top(palette::colorAt(2, 40, 0)), bottom(palette::colorAt(2, 40, 154));
        QVERIFY(top.lightness() < 10);
        QVERIFY(bottom.lightness() > 245);
        const QColor green(palette::colorAt(2, 57, 77)); // a third of the hues
        QVERIFY(green.green() > 200 && green.red() < 60 && green.blue() < 60);
        // Along the top row of palette 3, red never decreases from left to right.
        for (int x = 1; x < palette::Width; ++x)
            QVERIFY(qRed(palette::colorAt(3, x, 0)) >= qRed(palette::colorAt(3, x - 1, 0)));
    }

    void paletteArrowsDoNotWrap()
    {
        // The arrows stop at palettes 1 and 3 instead of wrapping around.
        QCOMPARE(palette::previous(1), 1);
        QCOMPARE(palette::previous(3), 2);
        QCOMPARE(palette::next(3), 3);
        QCOMPARE(palette::next(1), 2);
    }

    void colorForms_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("color");
        QTest::addColumn<request::Snippet>("snippet");
        // Form 0 inserts the color alone and ignores the selection. The other forms wrap the
        // selection and set the fifth flag.
        QTest::newRow("barvu") << 0 << u"text"_s << u"#CC3300"_s
                               << request::Snippet{u"#CC3300"_s, {}, {}, false, false};
        QTest::newRow("barvu písma") << 1 << u"text"_s << u"#FFFFFF"_s
                                     << request::Snippet{u"<font color=\"#FFFFFF\">"_s, u"text"_s, u"</font>"_s,
                                                         false, true};
        QTest::newRow("barvu pozadí písma")
            << 2 << QString() << u"#000000"_s
            << request::Snippet{u"<font style=\"background-color:#000000;\">"_s, {}, u"</font>"_s, false, true};
        // A typed color name goes into the style unchanged.
        QTest::newRow("pozadí DIVu, a typed name") << 3 << u"x"_s << u"red"_s
                                                    << request::Snippet{u"<div style=\"background-color:red;\">"_s,
                                                                        u"x"_s, u"</div>"_s, false, true};
    }
    void colorForms()
    {
        QFETCH(int, form);
        QFETCH(QString, selection);
        QFETCH(QString, color);
        QFETCH(request::Snippet, snippet);
        // Exactly four forms are offered, numbered 0 to 3 in these rows.
        QCOMPARE(palette::insertForms().size(), 4);
        const Request r = palette::insertion(form, color, codeView(selection));
        QVERIFY(std::holds_alternative<request::Snippet>(r));
        QCOMPARE(std::get<request::Snippet>(r), snippet);
        // A default BuildContext gives Nothing for every form.
        BuildContext none;
        QVERIFY(std::holds_alternative<request::Nothing>(palette::insertion(form, color, none)));
    }

    // The bar's top is kept at least 800 from the page top and at most pageHeight - 800. With
    // 6000, -300 becomes 800 and 9000 becomes 5200. On a 1200 page the upper bound 400 is below
    // 800, and it wins.
    void barIsHeld_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("pageHeight");
        QTest::addColumn<int>("held");
        QTest::newRow("dragged to the very top") << -300 << 6000 << 800;
        QTest::newRow("inside") << 2500 << 6000 << 2500;
        QTest::newRow("below the page") << 9000 << 6000 << 5200;
        QTest::newRow("small page: the bottom limit wins") << 700 << 1200 << 400;
    }
    void barIsHeld()
    {
        QFETCH(int, top);
        QFETCH(int, pageHeight);
        QFETCH(int, held);
        QCOMPARE(panel_layout::clampBarTop(top, pageHeight), held);
    }

    void filePageLayout()
    {
        // With width 3000, height 6000 and folder area 2000, a 30 margin gives width 3000 - 60 =
        // 2940. The folders span y 30 to 2030, the 45-high bar follows, and the files fill down to
        // 30 above the bottom, 6000 - 2075 - 30 = 3895 high.
        const panel_layout::FilePage page = panel_layout::filePage(3000, 6000, 2000);
        QVERIFY(page.valid);
        QCOMPARE(page.folders, QRect(30, 30, 2940, 2000));
        QCOMPARE(page.bar, QRect(30, 2030, 2940, 45));
        QCOMPARE(page.files, QRect(30, 2075, 2940, 6000 - 2075 - 30));
        QVERIFY(!panel_layout::filePage(50, 6000, 2000).valid); // narrower than 60: nothing moves
    }
};

QTEST_GUILESS_MAIN(TestPanelRules)
#include "tst_panel_rules.moc"
