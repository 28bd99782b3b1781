/*
 * Drives the velvane-gen tool's "dialog" command as a child process and checks what it prints. The
 * answer rows each pair a list of arguments with the single JSON line the tool must print. That
 * list is a dialog object name followed by steps (NAME=VALUE, press:, select:) and options such as
 * --preset, --cancel, --setting, --selection. usageErrors checks that bad arguments end with exit
 * code 2, an empty stdout and a known fragment on stderr. Two sweeps walk every name in
 * DialogRegistry: one opens each dialog in several contexts, the other builds each model
 * in-process to read its fields and then asks the tool to take or refuse values fitting each
 * field's kind.
 */
#include "core/dialogs/dialog_model.h"
#include "support/gen_process.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;
using test::gen;
using test::isOneJsonLine;
using Run = test::GenRun;

namespace {

// Builds "dialog NAME rest..." so rows list only the steps; dialog("frmHR", {"Check1=0"}) gives
// {"dialog", "frmHR", "Check1=0"}.
QStringList dialog(const QString& name, const QStringList& rest = {})
{
    return QStringList{u"dialog"_s, name} + rest;
}

// Expected JSON of a snippet answer whose start is the given text, with empty middle and end. The
// text goes into the JSON verbatim through arg(), so callers pass it already escaped, which is why
// each quote inside an attribute is written as \\\".
QString hr(const QString& start)
{
    return u"{\"insert\":\"snippet\",\"start\":\"%1\",\"middle\":\"\",\"end\":\"\","
           "\"caretInside\":true,\"caretInsideIfEmpty\":false}"_s.arg(start);
}

} // namespace

class TestVelvaneGenDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answers_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("json");

        // Shows which controls of frmHR feed which attribute: Check1=0 adds noshade, Text1 with
        // Option1 pressed gives a percent width, Text2 gives size, Text3 gives color and Combo1
        // gives align.
        QTest::newRow("hr as it opens") << dialog(u"frmHR"_s) << hr(u"<hr size=\\\"1\\\">"_s);
        QTest::newRow("hr without shadow") << dialog(u"frmHR"_s, {u"Check1=0"_s})
                                           << hr(u"<hr size=\\\"1\\\" noshade>"_s);
        QTest::newRow("percent pressed") << dialog(u"frmHR"_s, {u"Text1=50"_s, u"press:Option1"_s})
                                         << hr(u"<hr width=\\\"50%\\\" size=\\\"1\\\">"_s);
        // Steps run in the order given, so Option2=1 after press:Option1 turns the width "50%"
        // back into "50".
        QTest::newRow("steps in order") << dialog(u"frmHR"_s, {u"Text1=50"_s, u"press:Option1"_s, u"Option2=1"_s})
                                        << hr(u"<hr width=\\\"50\\\" size=\\\"1\\\">"_s);
        // Only the first equals sign splits name from value, so Text3=a=b sets Text3 to "a=b"; the
        // quotes around x reach the attribute unchanged and are escaped only by the JSON.
        QTest::newRow("value with equals signs and quotes")
            << dialog(u"frmHR"_s, {u"Text3=a=b"_s, u"Combo1=\"x\""_s})
            << hr(u"<hr align=\\\"\\\"x\\\"\\\" size=\\\"1\\\" color=\\\"a=b\\\">"_s);
        // An empty Text2 leaves the rule with no size attribute at all, giving a bare <hr>.
        QTest::newRow("empty value") << dialog(u"frmHR"_s, {u"Text2="_s}) << hr(u"<hr>"_s);
        // --preset takes NAME=VALUE either as the next argument or after its own equals sign.
        // Presets apply before any step whatever their place on the line, so Check1=0 written
        // between the two presets still runs after both.
        QTest::newRow("presets before the steps")
            << dialog(u"frmHR"_s, {u"--preset"_s, u"Text2=5"_s, u"--preset=Combo1=right"_s, u"Check1=0"_s})
            << hr(u"<hr align=\\\"right\\\" size=\\\"5\\\" noshade>"_s);
        QTest::newRow("a step overrides a preset")
            << dialog(u"frmHR"_s, {u"--preset"_s, u"Text2=5"_s, u"Text2=7"_s}) << hr(u"<hr size=\\\"7\\\">"_s);
        // --view, --picture and --font with their values may sit between steps; the answer matches
        // the one from the plain steps.
        QTest::newRow("options among the steps")
            << dialog(u"frmHR"_s, {u"Text1=50"_s, u"--view"_s, u"design"_s, u"--picture"_s, u"640x480"_s,
                                   u"--font"_s, u"Tahoma"_s, u"press:Option2"_s})
            << hr(u"<hr width=\\\"50\\\" size=\\\"1\\\">"_s);
        // --selection is the editor's selected text: the anchor takes it both as its name and as
        // the middle it wraps.
        QTest::newRow("anchor from the selection")
            << dialog(u"frmAnchor"_s, {u"--selection"_s, u"Kapitola"_s})
            << u"{\"insert\":\"snippet\",\"start\":\"<a name=\\\"Kapitola\\\">\",\"middle\":\"Kapitola\","
               "\"end\":\"</a>\",\"caretInside\":true,\"caretInsideIfEmpty\":false}"_s;
        // Text1 renames the anchor while the selection stays as the middle; non-ASCII text passes
        // through unescaped.
        QTest::newRow("anchor renamed")
            << dialog(u"frmAnchor"_s, {u"--selection"_s, u"Žluťoučký kůň"_s, u"Text1=kůň"_s})
            << u"{\"insert\":\"snippet\",\"start\":\"<a name=\\\"kůň\\\">\",\"middle\":\"Žluťoučký kůň\","
               "\"end\":\"</a>\",\"caretInside\":true,\"caretInsideIfEmpty\":false}"_s;
        // The anchor's name is loaded from the selection after presets are applied, so the preset
        // Text1=x is overwritten; CR LF in the selection shows as \r\n in the JSON.
        QTest::newRow("anchor loads after the preset")
            << dialog(u"frmAnchor"_s, {u"--preset"_s, u"Text1=x"_s, u"--selection"_s, u"a\r\nb"_s})
            << u"{\"insert\":\"snippet\",\"start\":\"<a name=\\\"a\\r\\nb\\\">\",\"middle\":\"a\\r\\nb\","
               "\"end\":\"</a>\",\"caretInside\":true,\"caretInsideIfEmpty\":false}"_s;
        // Emptying Text1 leaves <a> with no name attribute.
        QTest::newRow("anchor without a name")
            << dialog(u"frmAnchor"_s, {u"Text1="_s})
            << u"{\"insert\":\"snippet\",\"start\":\"<a>\",\"middle\":\"\",\"end\":\"</a>\","
               "\"caretInside\":true,\"caretInsideIfEmpty\":false}"_s;
        // --cancel answers {"nothing":true} whatever steps came before it, and it is accepted even
        // ahead of the dialog command.
        QTest::newRow("cancel") << dialog(u"frmHR"_s, {u"Check1=0"_s, u"--cancel"_s}) << u"{\"nothing\":true}"_s;
        QTest::newRow("cancel first") << QStringList{u"--cancel"_s, u"dialog"_s, u"frmAnchor"_s}
                                      << u"{\"nothing\":true}"_s;
        // Settings are [group, key, value] triples. Switching tabs on frmCustomButtons stores the
        // current tab's Title1 and Code1; cancelling afterwards keeps that write but drops the
        // later Text1=x.
        QTest::newRow("custom buttons: cancel keeps what a tab change stored")
            << dialog(u"frmCustomButtons"_s, {u"Text1=Můj"_s, u"press:TabStrip1=2"_s, u"Text1=x"_s, u"--cancel"_s})
            << u"{\"nothing\":true,\"settings\":[[\"CustomButtons\",\"Title1\",\"Můj\"],"
               "[\"CustomButtons\",\"Code1\",\"\"]]}"_s;
        // --setting GROUP/KEY=VALUE seeds the stored settings the dialog reads. Settings are
        // listed in the order they are written: switching to tab 3 stores tab 1 first, then OK
        // stores Title3 and Code3, which comes from Text2.
        QTest::newRow("custom buttons: writes in the order they happen")
            << dialog(u"frmCustomButtons"_s, {u"TabStrip1=3"_s, u"Text2=<hr>"_s, u"--setting"_s,
                                              u"CustomButtons/Title3=Čára"_s})
            << u"{\"nothing\":true,\"settings\":[[\"CustomButtons\",\"Title1\",\"Vlastní tlačítko 1\"],"
               "[\"CustomButtons\",\"Code1\",\"\"],[\"CustomButtons\",\"Title3\",\"Čára\"],"
               "[\"CustomButtons\",\"Code3\",\"<hr>\"]]}"_s;
        // frmSettings reads its controls from the seeded store and writes all four keys back on
        // OK, in its own order rather than the order of the --setting options.
        QTest::newRow("program settings from the store")
            << dialog(u"frmSettings"_s, {u"--setting"_s, u"Data/PastePathStyle=filetitle"_s, u"--setting"_s,
                                         u"Data/CreateNew=0"_s, u"Check2=0"_s})
            << u"{\"nothing\":true,\"settings\":[[\"Data\",\"CreateNew\",\"0\"],[\"Data\",\"ShowSplash\",\"0\"],"
               "[\"Data\",\"PastePathStyle\",\"filetitle\"],[\"Data\",\"Doctype\",\"\"]]}"_s;
        // The wizard may be finished from its first page; the answer is a newDocument of kind html
        // with Text1 as its title and CR LF line breaks.
        QTest::newRow("wizard finishes from the first page")
            << dialog(u"frmWizard"_s, {u"Text1=T"_s})
            << u"{\"newDocument\":{\"text\":\"\\r\\n<html>\\r\\n<head>\\r\\n\\t<title>T</title>\\r\\n"
               "\\t<meta name=\\\"GENERATOR\\\" content=\\\"Velvane 2005\\\">\\r\\n"
               "\\t<meta http-equiv=\\\"Content-Type\\\" content=\\\"text/html; charset=windows-1250\\\">"
               "\\r\\n</head>\\r\\n<body>\\r\\n\\r\\n</body>\\r\\n</html>\",\"kind\":\"html\"}}"_s;
        // With LineCount preset, " 3" in Text1 still becomes goToLine 3; a text that is not a
        // number leaves the editor key out of the answer.
        QTest::newRow("go to line")
            << dialog(u"frmGotoLine"_s, {u"--preset"_s, u"LineCount=5"_s, u"Text1= 3"_s})
            << u"{\"nothing\":true,\"editor\":{\"goToLine\":3}}"_s;
        QTest::newRow("go to line: not a number keeps the caret")
            << dialog(u"frmGotoLine"_s, {u"Text1=x"_s}) << u"{\"nothing\":true}"_s;
        // Editor commands come beside "nothing":true, and cancelling drops them.
        QTest::newRow("remove blank lines")
            << dialog(u"frmRemoveLines"_s) << u"{\"nothing\":true,\"editor\":{\"removeBlankLines\":true}}"_s;
        QTest::newRow("remove blank lines cancelled")
            << dialog(u"frmRemoveLines"_s, {u"--cancel"_s}) << u"{\"nothing\":true}"_s;
    }

    void answers()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, json);
        test::expectAnswer(args, json);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        // Each message is a fragment that must appear somewhere in stderr, not the whole text.
        QTest::newRow("no dialog named") << QStringList{u"dialog"_s} << u"usage: velvane-gen dialog"_s;
        QTest::newRow("unknown dialog") << dialog(u"frmNone"_s) << u"no dialog \"frmNone\""_s;
        QTest::newRow("unknown control") << dialog(u"frmHR"_s, {u"Text9=1"_s}) << u"has no control \"Text9\""_s;
        QTest::newRow("no equals sign") << dialog(u"frmHR"_s, {u"Text1"_s}) << u"is none of"_s;
        QTest::newRow("no control name") << dialog(u"frmHR"_s, {u"=1"_s}) << u"is none of"_s;
        QTest::newRow("bad step after a good one")
            << dialog(u"frmHR"_s, {u"Text1=5"_s, u"Nothing=1"_s, u"--cancel"_s}) << u"has no control"_s;
        // Check boxes take only 1 or 0. Option buttons disabled in frmHR's opening state are
        // refused both when set and when pressed.
        QTest::newRow("check box takes 1 or 0") << dialog(u"frmHR"_s, {u"Check1=yes"_s}) << u"1 or 0"_s;
        QTest::newRow("disabled option set") << dialog(u"frmHR"_s, {u"Option1=1"_s}) << u"is disabled"_s;
        QTest::newRow("disabled option pressed") << dialog(u"frmHR"_s, {u"press:Option2"_s}) << u"is disabled"_s;
        QTest::newRow("press unknown") << dialog(u"frmHR"_s, {u"press:cmdAdd"_s}) << u"has no control \"cmdAdd\""_s;
        QTest::newRow("press a text field") << dialog(u"frmHR"_s, {u"press:Text1"_s}) << u"cannot be pressed"_s;
        QTest::newRow("press empty") << dialog(u"frmHR"_s, {u"press:"_s}) << u"has no control"_s;
        // press:NAME=NUMBER only suits tab strips: a number on Combo1 is refused as not a tab
        // strip, while a non-number fails the NAME=NUMBER form first.
        QTest::newRow("tab of no tab strip") << dialog(u"frmHR"_s, {u"press:Combo1=2"_s}) << u"not a tab strip"_s;
        QTest::newRow("tab not a number") << dialog(u"frmHR"_s, {u"press:Combo1=x"_s}) << u"NAME=NUMBER"_s;
        QTest::newRow("tab of unknown") << dialog(u"frmHR"_s, {u"press:TabStrip1=2"_s})
                                        << u"has no control \"TabStrip1\""_s;
        QTest::newRow("select unknown") << dialog(u"frmHR"_s, {u"select:List1=0"_s})
                                        << u"has no control \"List1\""_s;
        QTest::newRow("select without a row") << dialog(u"frmHR"_s, {u"select:Combo1"_s}) << u"NAME=NUMBER"_s;
        QTest::newRow("select past the end") << dialog(u"frmHR"_s, {u"select:Combo1=3"_s}) << u"has no row 3"_s;
        QTest::newRow("preset without a value") << dialog(u"frmHR"_s, {u"--preset"_s, u"Text2"_s})
                                                << u"--preset wants NAME=VALUE"_s;
        // --preset and --cancel belong to the dialog command, so the toolbar and menu commands
        // refuse them.
        QTest::newRow("preset of a toolbar button")
            << QStringList{u"toolbar"_s, u"0"_s, u"comment"_s, u"--preset"_s, u"a=b"_s} << u"belong to"_s;
        QTest::newRow("cancel of a menu item")
            << QStringList{u"menu"_s, u"mnuFormatBold"_s, u"--cancel"_s} << u"belong to"_s;
        QTest::newRow("cancel with a value") << dialog(u"frmHR"_s, {u"--cancel=1"_s}) << u"takes no value"_s;
        // --picture wants WIDTHxHEIGHT; a missing height or a zero width is refused.
        QTest::newRow("picture without height") << dialog(u"frmHR"_s, {u"--picture"_s, u"640"_s}) << u"--picture"_s;
        QTest::newRow("picture of no pixels") << dialog(u"frmHR"_s, {u"--picture"_s, u"0x5"_s}) << u"--picture"_s;
        QTest::newRow("font without a name") << dialog(u"frmHR"_s, {u"--font"_s}) << u"--font needs a value"_s;
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = gen(args);
        // A refused call must leave stdout empty, so no partial answer can be read from it.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    // Every registered dialog answers with one line of JSON, so dialogs added
    // later are covered as they come: 0, or 3 with the message of a refusal.
    void everyDialogAnswers()
    {
        const QStringList names = DialogRegistry::instance().names();
        // Guards against an empty registry, which would let both loops below pass without checking
        // anything.
        QVERIFY(names.contains(u"frmAnchor"_s) && names.contains(u"frmHR"_s));
        // Three contexts: no options at all; a design view with selection, file, colour, picture
        // and font all supplied; and view none with a locale. Every dialog must answer in each of
        // them.
        const QList<QStringList> contexts{
            {},
            {u"--view"_s, u"design"_s, u"--selection"_s, u"abc"_s, u"--file"_s, u"/web/a.gif"_s, u"--color"_s,
             u"#102030"_s, u"--picture"_s, u"32x16"_s, u"--font"_s, u"Tahoma"_s},
            {u"--view"_s, u"none"_s, u"--locale"_s, u"en_US"_s},
        };
        for (const QString& name : names) {
            for (const QStringList& options : contexts) {
                const QStringList args = dialog(name, options);
                const QString what = args.join(u' ');
                const Run r = gen(args);
                QVERIFY2(r.exitCode == 0 || r.exitCode == 3, qPrintable(what + u": "_s + r.err));
                QVERIFY2(r.err.isEmpty(), qPrintable(what + u": "_s + r.err));
                QVERIFY2(isOneJsonLine(r.out), qPrintable(what + u": "_s + r.out));
                const QJsonObject answer = QJsonDocument::fromJson(r.out.toUtf8()).object();
                // The "message" key appears exactly when the exit code is 3, never with 0.
                QVERIFY2(answer.contains(u"message"_s) == (r.exitCode == 3), qPrintable(what + u": "_s + r.out));
            }
            // Cancelling any dialog at once gives exactly {"nothing":true} and a newline, with no
            // settings or editor keys.
            const Run cancelled = gen(dialog(name, {u"--cancel"_s}));
            QCOMPARE(cancelled.exitCode, 0);
            QCOMPARE(cancelled.out, u"{\"nothing\":true}\n"_s);
        }
    }

    // Each control of each registered dialog, as it opens in the tool's
    // default context, takes what its widget could hold and refuses the rest.
    void everyControlTakesItsValues()
    {
        using Kind = DialogModel::Kind;
        // Every callback returns nothing, so no colour, file, picture size or font is ever
        // supplied while the models are built.
        BuildContext ctx;
        ctx.view = 1;
        ctx.now = QDateTime::currentDateTime();
        ctx.pickColor = [] { return std::optional<QString>(); };
        ctx.browseFile = [](const QString&) { return std::optional<QString>(); };
        ctx.pictureSize = [](const QString&) { return std::optional<QSize>(); };
        ctx.fontNames = [] { return QStringList(); };
        for (const QString& name : DialogRegistry::instance().names()) {
            auto model = DialogRegistry::instance().create(name, ctx);
            QVERIFY(model);
            // Fields are read after load(), so enabled flags and list items are those the dialog
            // has as it opens.
            model->load();
            for (const DialogModel::Field& f : model->fields()) {
                const QString& c = f.control;
                QStringList taken;
                QStringList refused;
                // Disabled fields refuse even "=1". Lists take an empty value and the last index
                // but refuse x, -1 and the item count; with three items "=2" is taken and "=3"
                // refused.
                if (!f.enabled) {
                    refused << c + u"=1"_s;
                } else if (f.kind == Kind::Check || f.kind == Kind::Option) {
                    taken << c + u"=1"_s;
                    refused << c + u"=2"_s;
                } else if (f.kind == Kind::FixedList || f.kind == Kind::ListBox) {
                    taken << c + u"="_s;
                    refused << c + u"=x"_s << c + u"=-1"_s;
                    if (!f.items.isEmpty()) {
                        taken << c + u"="_s + QString::number(f.items.size() - 1);
                        refused << c + u"="_s + QString::number(f.items.size());
                    }
                } else if (f.kind == Kind::Tabs) {
                    // Tabs count from 1: pressing the item count selects the last tab and 0 is
                    // refused; with three tabs press:NAME=3 is taken.
                    taken << u"press:%1=%2"_s.arg(c).arg(f.items.size());
                    refused << u"press:%1=0"_s.arg(c);
                } else if (f.kind == Kind::Button) {
                    // Buttons can only be pressed, so setting one is refused; labels take no step
                    // at all; every other kind is treated as a text field taking "1".
                    taken << u"press:"_s + c;
                    refused << c + u"=1"_s;
                } else if (f.kind == Kind::Label) {
                    refused << c + u"=1"_s;
                } else {
                    taken << c + u"=1"_s;
                }
                for (const QString& step : taken) {
                    // Each step runs in its own process on a freshly opened dialog, so no step's
                    // effect carries into the next.
                    const Run r = gen(dialog(name, {step}));
                    const QString what = name + u' ' + step + u": "_s + r.err + r.out;
                    QVERIFY2(r.exitCode == 0 || r.exitCode == 3, qPrintable(what));
                    QVERIFY2(isOneJsonLine(r.out), qPrintable(what));
                }
                for (const QString& step : refused) {
                    const Run r = gen(dialog(name, {step}));
                    QVERIFY2(r.exitCode == 2 && r.out.isEmpty(), qPrintable(name + u' ' + step + u": "_s + r.out));
                }
            }
        }
    }

    void help()
    {
        const Run r = gen({u"--help"_s});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.contains(u"velvane-gen dialog <objectName> [STEP...]"_s));
        QVERIFY(r.out.contains(u"--preset NAME=VALUE"_s));
    }
};

QTEST_GUILESS_MAIN(TestVelvaneGenDialog)
#include "tst_velvane_gen_dialog.moc"
