/*
 * Checks the insertion helpers on worked values: colours turned into #RRGGBB text, folders joined
 * to a chosen file according to a style word, and snippet plans that wrap or replace a selection
 * and place the caret.
 */
#include "core/editor/insertion.h"

#include <QtTest>

using namespace velvane;

class TestInsertion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void colours_data()
    {
        QTest::addColumn<int>("r");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("hex");
        QTest::newRow("red") << 255 << 10 << 0 << "#FF0A00";
        QTest::newRow("green") << 0 << 255 << 0 << "#00FF00";
        QTest::newRow("small bytes") << 15 << 16 << 255 << "#0F10FF";
    }
    void colours()
    {
        QFETCH(int, r);
        QFETCH(int, g);
        QFETCH(int, b);
        QFETCH(QString, hex);
        QCOMPARE(pColorToHex(r, g, b), hex);
        // The packed number keeps red in the low byte: for the red row 255 + 10 * 256 = 2815,
        // which must give the same #FF0A00 as the three separate values.
        QCOMPARE(colorNumberToHex(r + g * 256 + b * 65536), hex);
    }

    void paths()
    {
        // An empty folder yields a single slash, and a trailing slash is not doubled.
        QCOMPARE(pAddBackslash(QString()), QStringLiteral("/"));
        QCOMPARE(pAddBackslash(QStringLiteral("/web")), QStringLiteral("/web/"));
        QCOMPARE(pAddBackslash(QStringLiteral("/web/")), QStringLiteral("/web/"));
        const QString chosen = QStringLiteral("/web/img/a.gif");
        QCOMPARE(pathForStyle(QStringLiteral("filename"), chosen), chosen);
        QCOMPARE(pathForStyle(QStringLiteral("filetitle"), chosen), QStringLiteral("a.gif"));
        // Styles other than filename and filetitle act as a folder, with a slash added when
        // missing, so an empty style gives /a.gif.
        QCOMPARE(pathForStyle(QStringLiteral("images/"), chosen), QStringLiteral("images/a.gif"));
        QCOMPARE(pathForStyle(QStringLiteral("images"), chosen), QStringLiteral("images/a.gif"));
        QCOMPARE(pathForStyle(QString(), chosen), QStringLiteral("/a.gif"));
    }

    void plans_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("inside");
        QTest::addColumn<bool>("insideIfEmpty");
        QTest::addColumn<QString>("eol");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("caretInside");
        QTest::addColumn<int>("column");
        // The column is 2 plus the characters of the start text plus those of the selection, even
        // when it is dropped: 2 + 3 = 5, 2 + 3 + 3 = 8, and for žluť 2 + 4 + 3 = 9 characters, not
        // bytes.
        QTest::newRow("empty selection, inside if empty") << "<b>" << "" << false << true << "\n" << "<b></b>" << true << 5;
        QTest::newRow("selection wraps") << "<b>" << "abc" << false << true << "\n" << "<b>abc</b>" << false << 0;
        QTest::newRow("inside drops selection") << "<b>" << "abc" << true << false << "\n" << "<b></b>" << true << 8;
        // A CR LF start takes the document's line end: 2 + 4 = 6 with LF, 2 + 5 = 7 when CR LF is
        // kept.
        QTest::newRow("CR LF start, LF document") << "\r\n<b>" << "" << true << false << "\n" << "\n<b></b>" << true << 6;
        QTest::newRow("CR LF kept") << "\r\n<b>" << "" << true << false << "\r\n" << "\r\n<b></b>" << true << 7;
        QTest::newRow("Czech counts characters") << "<b>" << "žluť" << true << false << "\n" << "<b></b>" << true << 9;
    }
    void plans()
    {
        QFETCH(QString, start);
        QFETCH(QString, selection);
        QFETCH(bool, inside);
        QFETCH(bool, insideIfEmpty);
        QFETCH(QString, eol);
        // Passes 4 and 2, which the rows expect back as the caret line and as the base of the
        // caret column.
        const SnippetPlan plan = planSnippet(start, selection, QStringLiteral("</b>"), inside, insideIfEmpty, 4, 2,
                                             selection, eol);
        QTEST(plan.replacement, "replacement");
        QTEST(plan.caretInside, "caretInside");
        if (plan.caretInside) {
            QCOMPARE(plan.caretLine, 4);
            QTEST(plan.caretColumn, "column");
        }
    }
};

QTEST_GUILESS_MAIN(TestInsertion)
#include "tst_insertion.moc"
