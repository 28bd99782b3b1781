/*
 * Drives the velvane-gen command line through test::gen and checks its exit code, standard output
 * and standard error. Table rows pin the exact JSON answer that toolbar and menu commands give
 * under options such as view, selection, locale and settings. A second table checks that malformed
 * command lines exit with 2, print nothing on standard output and explain on standard error.
 * everyCommandAnswers walks the whole toolbar and menu catalogue from html_catalogue.h and runs
 * each entry once, and help checks that the usage text names both subcommands.
 */
#include "core/commands/html_catalogue.h"
#include "support/gen_process.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;
using test::gen;
using test::isOneJsonLine;
using Run = test::GenRun;

class TestVelvaneGen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each row holds an argument list and the exact JSON text expected. Options may come before or
    // after the subcommand and its words, and --opt=value is accepted alongside --opt value.
    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("json");
        // A fixed --now, together with --locale, makes the date output deterministic so it can be
        // compared as text.
        const QString now = u"2005-05-07T00:53:12"_s;

        // Wrapping answers come as start, middle and end, with middle holding the selection.
        // caretInsideIfEmpty is true for these wraps and false for plain insertions such as the
        // date and custom button rows.
        QTest::newRow("comment wraps the selection")
            << QStringList{u"toolbar"_s, u"0"_s, u"comment"_s, u"--selection"_s, u"abc"_s}
            << u"{\"insert\":\"snippet\",\"start\":\"<!--\",\"middle\":\"abc\",\"end\":\"-->\","
               "\"caretInside\":false,\"caretInsideIfEmpty\":true}"_s;
        QTest::newRow("options first, bold in design view")
            << QStringList{u"--view"_s, u"design"_s, u"menu"_s, u"mnuFormatBold"_s} << u"{\"design\":5000}"_s;
        // The tab in the selection must come back JSON-escaped inside middle.
        QTest::newRow("option with equals sign")
            << QStringList{u"menu"_s, u"mnuFormatBold"_s, u"--selection=a\tb"_s}
            << u"{\"insert\":\"snippet\",\"start\":\"<b>\",\"middle\":\"a\\tb\",\"end\":\"</b>\","
               "\"caretInside\":false,\"caretInsideIfEmpty\":true}"_s;
        // td gives a design-view answer but nothing in code view, so the same key depends on
        // --view.
        QTest::newRow("td in design view") << QStringList{u"toolbar"_s, u"4"_s, u"td"_s, u"--view"_s, u"design"_s}
                                           << u"{\"design\":5019}"_s;
        QTest::newRow("col in code view") << QStringList{u"toolbar"_s, u"4"_s, u"col"_s} << u"{\"nothing\":true}"_s;
        // Views none and preview both yield the nothing answer, even for br.
        QTest::newRow("no document") << QStringList{u"toolbar"_s, u"2"_s, u"br"_s, u"--view"_s, u"none"_s}
                                     << u"{\"nothing\":true}"_s;
        QTest::newRow("preview inserts nothing")
            << QStringList{u"toolbar"_s, u"2"_s, u"br"_s, u"--view"_s, u"preview"_s} << u"{\"nothing\":true}"_s;
        QTest::newRow("dialog with preset") << QStringList{u"toolbar"_s, u"7"_s, u"check"_s}
                                            << u"{\"dialog\":\"frmInput\",\"presets\":{\"Combo1\":\"0\"}}"_s;
        QTest::newRow("heading") << QStringList{u"toolbar"_s, u"1"_s, u"heading"_s}
                                 << u"{\"popup\":\"mnuFormatHeading\"}"_s;
        QTest::newRow("date in Czech")
            << QStringList{u"menu"_s, u"mnuPasteDate"_s, u"--now"_s, now, u"--locale"_s, u"cs_CZ"_s}
            << u"{\"insert\":\"snippet\",\"start\":\"7.5.2005  0:53:12\",\"middle\":\"\",\"end\":\"\","
               "\"caretInside\":false,\"caretInsideIfEmpty\":false}"_s;
        // The colour is upper-cased in the tag (#ff0a00 becomes #FF0A00), and non-ASCII selection
        // text passes through unchanged.
        QTest::newRow("colour, Czech selection")
            << QStringList{u"toolbar"_s, u"1"_s, u"fontcolor"_s, u"--color"_s, u"#ff0a00"_s, u"--selection"_s,
                           u"žluťoučký"_s}
            << u"{\"insert\":\"snippet\",\"start\":\"<font color=\\\"#FF0A00\\\">\",\"middle\":\"žluťoučký\","
               "\"end\":\"</font>\",\"caretInside\":false,\"caretInsideIfEmpty\":true}"_s;
        // Without --color the colour choice counts as cancelled and nothing is inserted. The flash
        // row below does the same without --file.
        QTest::newRow("colour cancelled") << QStringList{u"toolbar"_s, u"1"_s, u"background"_s}
                                          << u"{\"nothing\":true}"_s;
        // Button b2 reads the CustomButtons/Code2 setting and keeps its CR LF as is.
        QTest::newRow("custom button with line breaks")
            << QStringList{u"toolbar"_s, u"11"_s, u"b2"_s, u"--setting"_s, u"CustomButtons/Code2=a\r\nb"_s}
            << u"{\"insert\":\"snippet\",\"start\":\"a\\r\\nb\",\"middle\":\"\",\"end\":\"\","
               "\"caretInside\":false,\"caretInsideIfEmpty\":false}"_s;
        // With only Code2 set, b3 still answers, with an empty snippet, rather than failing.
        QTest::newRow("b3 with no stored code")
            << QStringList{u"toolbar"_s, u"11"_s, u"b3"_s, u"--setting"_s, u"CustomButtons/Code2=x"_s}
            << u"{\"insert\":\"snippet\",\"start\":\"\",\"middle\":\"\",\"end\":\"\","
               "\"caretInside\":false,\"caretInsideIfEmpty\":false}"_s;
        // PastePathStyle=filetitle reduces /web/css/main.css to main.css. Head answers carry text
        // for an existing head, plus a fallback that wraps it in a new head element with CR LF
        // line ends.
        QTest::newRow("linkcss with the file title")
            << QStringList{u"toolbar"_s, u"8"_s, u"linkcss"_s, u"--file"_s, u"/web/css/main.css"_s, u"--setting"_s,
                           u"Data/PastePathStyle=filetitle"_s}
            << u"{\"insert\":\"head\",\"text\":\"\\t<link rel=\\\"stylesheet\\\" type=\\\"text/css\\\" "
               "href=\\\"main.css\\\">\",\"fallback\":\"<head>\\r\\n\\t<link rel=\\\"stylesheet\\\" "
               "type=\\\"text/css\\\" href=\\\"main.css\\\">\\r\\n</head>\"}"_s;
        QTest::newRow("linkcss in design view")
            << QStringList{u"toolbar"_s, u"8"_s, u"linkcss"_s, u"--file"_s, u"/web/a.css"_s, u"--view"_s,
                           u"design"_s}
            << u"{\"nothing\":true}"_s;
        QTest::newRow("flash cancelled") << QStringList{u"toolbar"_s, u"10"_s, u"flash"_s} << u"{\"nothing\":true}"_s;
    }

    // expectAnswer runs the arguments and compares the result against the row's JSON.
    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, json);
        test::expectAnswer(args, json);
    }

    // Each row is a command line that must be rejected as a usage error.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown subcommand") << QStringList{u"frobnicate"_s};
        QTest::newRow("toolbar without key") << QStringList{u"toolbar"_s, u"0"_s};
        // Toolbar 11 is the highest index used in answers_data, so 12 is out of range.
        QTest::newRow("toolbar 12") << QStringList{u"toolbar"_s, u"12"_s, u"body"_s};
        QTest::newRow("toolbar not a number") << QStringList{u"toolbar"_s, u"x"_s, u"body"_s};
        // td belongs to toolbar 4, as the answers rows show, not to toolbar 0.
        QTest::newRow("key on another toolbar") << QStringList{u"toolbar"_s, u"0"_s, u"td"_s};
        QTest::newRow("separator") << QStringList{u"toolbar"_s, u"4"_s, u"|"_s};
        QTest::newRow("unknown menu item") << QStringList{u"menu"_s, u"mnuFileSave"_s};
        QTest::newRow("extra word") << QStringList{u"menu"_s, u"mnuFormatBold"_s, u"x"_s};
        QTest::newRow("unknown option") << QStringList{u"menu"_s, u"mnuFormatBold"_s, u"--colour"_s, u"red"_s};
        QTest::newRow("missing value") << QStringList{u"menu"_s, u"mnuFormatBold"_s, u"--view"_s};
        QTest::newRow("bad view") << QStringList{u"menu"_s, u"mnuFormatBold"_s, u"--view"_s, u"split"_s};
        QTest::newRow("bad now") << QStringList{u"menu"_s, u"mnuPasteDate"_s, u"--now"_s, u"7.5.2005"_s};
        // Data alone, with no key after the group as in Data/PastePathStyle, is refused.
        QTest::newRow("bad setting") << QStringList{u"menu"_s, u"mnuFormatBold"_s, u"--setting"_s, u"Data=1"_s};
        // #12 is too short for a six-digit colour like #102030.
        QTest::newRow("bad colour") << QStringList{u"toolbar"_s, u"1"_s, u"fontcolor"_s, u"--color"_s, u"#12"_s};
        QTest::newRow("bad locale") << QStringList{u"menu"_s, u"mnuPasteDate"_s, u"--locale"_s, u"xx_YY"_s};
    }

    // Usage errors exit with 2, print nothing on standard output and must explain on standard
    // error.
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Run r = gen(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY(!r.err.isEmpty());
    }

    // Every button and menu item answers with one line of JSON: 0, or 3 with
    // the message of a refusal.
    void everyCommandAnswers()
    {
        // Commands are gathered from the catalogue itself, skipping separators, so a new button or
        // menu item is covered without editing this test.
        QList<QStringList> commands;
        for (const HtmlToolbar& t : htmlToolbars()) {
            for (const HtmlToolbarButton& b : t.buttons) {
                if (!b.isSeparator())
                    commands << QStringList{u"toolbar"_s, QString::number(t.index), b.key};
            }
        }
        for (const HtmlMenuItem& item : htmlMenuItems()) {
            if (!item.isSeparator())
                commands << QStringList{u"menu"_s, item.objectName};
        }
        // The total is 112 toolbar buttons plus 34 menu items. It fails whenever the catalogue
        // grows or shrinks, so the number has to be updated deliberately.
        QCOMPARE(commands.size(), 112 + 34);

        // Every command gets the same options, so those that read a selection, colour or file get
        // a value instead of the cancelled answer. Options a command ignores must not cause an
        // error, since err must stay empty.
        const QStringList options{u"--selection"_s, u"abc"_s, u"--color"_s, u"#102030"_s, u"--file"_s,
                                  u"/web/a.swf"_s};
        for (const QStringList& command : commands) {
            const Run r = gen(command + options);
            const QString what = command.join(u' ');
            QVERIFY2(r.exitCode == 0 || r.exitCode == 3, qPrintable(what));
            QVERIFY2(r.err.isEmpty(), qPrintable(what + u": "_s + r.err));
            QVERIFY2(isOneJsonLine(r.out), qPrintable(what + u": "_s + r.out));
            const QJsonObject answer = QJsonDocument::fromJson(r.out.toUtf8()).object();
            // A message key must appear exactly when the exit code is 3.
            QCOMPARE(answer.contains(u"message"_s), r.exitCode == 3);
        }
    }

    // --help succeeds with exit 0 and names both subcommands.
    void help()
    {
        const Run r = gen({u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(u"velvane-gen toolbar"_s));
        QVERIFY(r.out.contains(u"velvane-gen menu"_s));
    }
};

QTEST_GUILESS_MAIN(TestVelvaneGen)
#include "tst_velvane_gen.moc"
