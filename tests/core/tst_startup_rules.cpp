/*
 * Tests startup helpers. commandLinePath turns process arguments into one path. newHtmlPageText
 * builds the CR LF page template, with an optional doctype line. newDocumentKind maps a kind name
 * to an extension and caret line. The open and save filter strings and saveFilterIndexFor are
 * checked, as are the two picture checks on file extensions.
 */
#include "core/app/document_rules.h"
#include "core/app/startup_rules.h"

#include <QtTest>

using namespace velvane;

class TestStartupRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("plain") << QStringList{"/web/a.htm"} << "/web/a.htm";
        // One pair of outer quotes is stripped.
        QTest::newRow("quoted") << QStringList{"\"/web/my page.htm\""} << "/web/my page.htm";
        QTest::newRow("leading quote only") << QStringList{"\"/web/a.htm"} << "/web/a.htm";
        QTest::newRow("trailing quote only") << QStringList{"/web/a.htm\""} << "/web/a.htm";
        // The arguments are joined with a space, so a path with a space that arrives split is
        // joined back.
        QTest::newRow("two files are one path") << QStringList{"a.htm", "b.htm"} << "a.htm b.htm";
        // Only one outer pair goes: ""x"" gives "x" in quotes.
        QTest::newRow("one quote pair only") << QStringList{"\"\"x\"\""} << "\"x\"";
    }
    void commandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, path);
        QCOMPARE(commandLinePath(arguments), path);
    }

    void newPage()
    {
        const QString page = newHtmlPageText(QString());
        const QStringList lines = page.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0], QString());
        QCOMPARE(lines[1], QStringLiteral("<html>"));
        QCOMPARE(lines[3], QStringLiteral("\t<title>Untitled Document</title>"));
        QCOMPARE(lines[5],
                 QStringLiteral("\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"));
        QCOMPARE(lines[8], QString()); // where the caret goes
        QCOMPARE(lines[10], QStringLiteral("</html>"));
        QVERIFY(!page.endsWith(QLatin1Char('\n')));
        // Every line break is CR LF, and no LF stands alone.
        QVERIFY(!page.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));

        const QString doctype = QStringLiteral("<!DOCTYPE html>");
        QCOMPARE(newHtmlPageText(doctype), doctype + QStringLiteral("\r\n") + DefaultHtmlTemplate());
    }

    void versionLabelFollowsVersion()
    {
        QVERIFY(QRegularExpression(QStringLiteral("^v\\d+\\.\\d+\\.\\d+$")).match(versionLabel()).hasMatch());
    }

    void newDocumentKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("caretLine");
        // 8 is the empty caret line checked in newPage.
        QTest::newRow("html") << "html" << ".htm" << 8;
        QTest::newRow("css") << "css" << ".css" << 0;
        QTest::newRow("php") << "php" << ".php" << 1;
        QTest::newRow("xml") << "xml" << ".xml" << 0;
        QTest::newRow("js") << "JavaScript" << ".js" << 0;
        QTest::newRow("vbs") << "VBScript" << ".vbs" << 0;
        QTest::newRow("text") << "" << ".txt" << 0;
        // Kind names are case-sensitive: "HTML" gives no extension, while the empty kind gives
        // .txt.
        QTest::newRow("case matters") << "HTML" << "" << 0;
    }
    void newDocumentKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, extension);
        QFETCH(int, caretLine);
        QCOMPARE(newDocumentKind(kind).extension, extension);
        QCOMPARE(newDocumentKind(kind).caretLine, caretLine);
    }

    void filters()
    {
        // The filter strings alternate description and pattern, so 30 parts make 15 open choices
        // and 16 make 8 save choices.
        const QStringList open = openFilter().split(QLatin1Char('|'));
        QCOMPARE(open.size(), 30);
        QCOMPARE(open[2], QStringLiteral("HTM soubory (*.htm;*.html)"));
        QCOMPARE(open[3], QStringLiteral("*.htm;*.html;"));
        const QStringList save = saveFilter().split(QLatin1Char('|'));
        QCOMPARE(save.size(), 16);
        QCOMPARE(save[0], open[2]);
        QCOMPARE(save[12], open[14]);
        QCOMPARE(save[14], QStringLiteral("Všechny soubory (*.*)"));
        // "html" falls under the first save pair (save[0]) yet gives 1, while upper-case "HTM"
        // gives 0.
        QCOMPARE(saveFilterIndexFor(QStringLiteral("html")), 1);
        QCOMPARE(saveFilterIndexFor(QStringLiteral("txt")), 7);
        QCOMPARE(saveFilterIndexFor(QStringLiteral("HTM")), 0);
    }

    void pictures()
    {
        // The dialog check accepts an upper-case .PNG and the caller check does not. The caller
        // check accepts .Jpeg and ignores a dot in a folder name such as "/a.gif/c".
        QVERIFY(isPictureFromDialog(QStringLiteral("/a/b.PNG")));
        QVERIFY(!isPictureFromCaller(QStringLiteral("/a/b.PNG")));
        QVERIFY(isPictureFromCaller(QStringLiteral("/a.b/c.Jpeg")));
        QVERIFY(!isPictureFromCaller(QStringLiteral("/a.gif/c")));
    }
};

QTEST_GUILESS_MAIN(TestStartupRules)
#include "tst_startup_rules.moc"
