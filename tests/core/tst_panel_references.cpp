/*
 * Tests the panel's tag reference and script library code. The tag reference parser reads a
 * line-based grammar into top-level entries with one level of children, and tagInsertion turns an
 * entry's kind into an insertion request. Other tests cover finding and decoding tag files,
 * scanning script topic folders, and the external generator's answers and refusals. Requests are
 * compared as JSON through toJson, so a Nothing request reads {"nothing":true}. The outline helper
 * flattens a parsed reference into strings, so one QCOMPARE covers text, kind, description and
 * tree order together.
 */
#include "core/panel/script_library.h"
#include "core/panel/tag_reference.h"
#include "support/files.h"
#include "support/gen_process.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

namespace {

// Fixtures come from the test data folder, while the shipped tags and scripts are read from the
// source tree, so shippedReferences and shippedScripts check the real resources.
const QString kData = QStringLiteral(VELVANE_TEST_DATA "/panel");
const QString kShippedTags = QStringLiteral(VELVANE_SOURCE_DIR "/resources/tags");
const QString kShippedScripts = QStringLiteral(VELVANE_SOURCE_DIR "/resources/scripts");

// Sets only view and selection. View 1 is where the rows below expect insertions, and view 5 is
// where insertionKinds expects nothing for every kind.
BuildContext view(int v, const QString& selection = {})
{
    BuildContext ctx;
    ctx.view = v;
    ctx.selection = selection;
    return ctx;
}

// "text/kind/description" per entry, children indented by "-".
QStringList outline(const TagReference& r)
{
    // Each child line follows its parent, so the order of the list also shows the tree. The kind
    // prints as its number.
    QStringList lines;
    for (const TagEntry& top : r.entries) {
        lines << u"%1/%2/%3"_s.arg(top.text).arg(top.kind).arg(top.description);
        for (const TagEntry& child : top.children)
            lines << u"-%1/%2/%3"_s.arg(child.text).arg(child.kind).arg(child.description);
    }
    return lines;
}

// Expected JSON for a Snippet whose fourth field is false and whose fifth comes from inside. In
// every row here, inside is true exactly when an end part is expected.
QString snippetJson(const QString& start, const QString& middle, const QString& end, bool inside)
{
    return toJson(request::Snippet{start, middle, end, false, inside});
}

} // namespace

class TestPanelReferences : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows show the grammar. A top-level line is text, a kind digit, a bar, one character (x
    // in every row) and the description. A child line is "-", text, a bar, a digit and the
    // description, and its kind is the digit plus one: 2 becomes 3. badLine is the number of the
    // first line that breaks these rules, or 0. Loading stops at that line, and the entries before
    // it are kept.
    void grammar_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("badLine");
        QTest::newRow("top, child, empty description")
            << u"table2|xVytvoří tabulku\r\n-border|2Šířka rámečku\r\nbr1|x"_s
            << QStringList{u"table/2/Vytvoří tabulku"_s, u"-border/3/Šířka rámečku"_s, u"br/1/"_s} << 0;
        // The child text keeps its inner bar, a|href, because only the last bar separates the text
        // from the digit.
        QTest::newRow("the last bar splits") << u"a2|x\n-a|href|2Odkaz"_s
                                             << QStringList{u"a/2/"_s, u"-a|href/3/Odkaz"_s} << 0;
        // The leading tab stays in the text "\tp", and CR LF and LF both end a line.
        QTest::newRow("blank lines are skipped, LF and CR LF")
            << u"\n   \r\n\tp2|xOdstavec\n\n-id|2Id\r\n"_s
            << QStringList{u"\tp/2/Odstavec"_s, u"-id/3/Id"_s} << 0;
        QTest::newRow("no digit before the bar ends the loading")
            << u"b2|xTučně\ntable|x\nem2|x"_s << QStringList{u"b/2/Tučně"_s} << 2;
        QTest::newRow("no bar") << u"b2|x\n-class|2Třída\nnic\nem2|x"_s
                                << QStringList{u"b/2/"_s, u"-class/3/Třída"_s} << 3;
        // A child needs a parent, so the very first line fails and no entries load.
        QTest::newRow("child before any top-level line") << u"-href|5x\nb2|x"_s << QStringList{} << 1;
        QTest::newRow("child without its digit") << u"a2|x\n-href|x\nb2|x"_s << QStringList{u"a/2/"_s} << 2;
        QTest::newRow("a repeated top-level text") << u"b2|x\nB2|x\ni2|x"_s << QStringList{u"b/2/"_s} << 2;
        // The top digit 0 gives kind 0, and the child digit 9 gives kind 10. insertionKinds shows
        // that neither kind gets an insertion.
        QTest::newRow("kinds outside 1 to 9 load") << u"x0|x\n-y|9z"_s << QStringList{u"x/0/"_s, u"-y/10/z"_s}
                                                   << 0;
    }
    // badLine 0 means the whole text was read.
    void grammar()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, entries);
        QFETCH(int, badLine);
        const TagReference r = parseTagReference(text);
        QCOMPARE(outline(r), entries);
        QCOMPARE(r.badLine, badLine);
    }

    // The third argument to tagInsertion is the entry's description. By kind: 1 gives an empty
    // element, and a text starting with a blank uses the description itself. 2 wraps the selection
    // in a pair. 3 to 7 give an attribute. 8 gives plain text. 9 gives a declaration. 0 and 10
    // give nothing.
    void insertionKinds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("json");
        const QString nothing = u"{\"nothing\":true}"_s;
        QTest::newRow("1 empty tag") << u"br"_s << 1 << u"sel"_s << snippetJson(u"<br>"_s, {}, {}, false);
        // A kind-1 text with "!" gives nothing, unless it starts with a blank as in the next row.
        QTest::newRow("1 with !") << u"!DOCTYPE"_s << 1 << QString() << nothing;
        QTest::newRow("1 with a blank: the description") << u" doctype"_s << 1 << u"sel"_s
                                                         << snippetJson(u"<!DOCTYPE html>"_s, {}, {}, false);
        QTest::newRow("2 pair around the selection") << u"td"_s << 2 << u"abc"_s
                                                     << snippetJson(u"<td>"_s, u"abc"_s, u"</td>"_s, true);
        // The comment opener pairs with "-->" instead of a closing tag.
        QTest::newRow("2 comment") << u"<!--"_s << 2 << u"abc"_s
                                   << snippetJson(u"<!--"_s, u"abc"_s, u"-->"_s, true);
        for (int kind = 3; kind <= 7; ++kind)
            QTest::addRow("%d attribute", kind) << u"border"_s << kind << u"1"_s
                                                << snippetJson(u"border=\""_s, u"1"_s, u"\""_s, true);
        // Kind 8 ignores the selection "x" and inserts only the text.
        QTest::newRow("8 text") << u"solid"_s << 8 << u"x"_s << snippetJson(u"solid"_s, {}, {}, false);
        QTest::newRow("9 declaration") << u"color"_s << 9 << QString()
                                       << snippetJson(u"color: "_s, {}, u";"_s, true);
        QTest::newRow("0 has no insertion") << u"x"_s << 0 << QString() << nothing;
        QTest::newRow("10 has no insertion") << u"x"_s << 10 << QString() << nothing;
    }
    void insertionKinds()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(QString, selection);
        QFETCH(QString, json);
        // Kind 1 ignores the selection "sel", while kinds 2 to 7 put it in the middle.
        QCOMPARE(toJson(tagInsertion(text, kind, u"<!DOCTYPE html>"_s, view(1, selection))), json);
        // View 5 gives nothing for every row, whatever the kind.
        QCOMPARE(toJson(tagInsertion(text, kind, u"<!DOCTYPE html>"_s, view(5, selection))),
                 u"{\"nothing\":true}"_s);
    }

    void filesAndEncodings()
    {
        // Only the two .txt fixtures are listed, in this order. A missing folder gives an empty
        // list instead of failing.
        QCOMPARE(tagFileNames(kData + u"/tags"_s), (QStringList{u"Ceske1250.txt"_s, u"Poskozeny.txt"_s}));
        QCOMPARE(tagFileNames(kData + u"/missing"_s), QStringList());
        // The a|href child has kind 6, so its digit in the file is 5.
        QCOMPARE(outline(loadTagFile(kData + u"/tags/Ceske1250.txt"_s)),
                 (QStringList{u"table/2/Vytvoří tabulku"_s, u"-border/3/Šířka rámečku"_s, u"-a|href/6/Odkaz"_s,
                              u"br/1/"_s}));
        QCOMPARE(outline(loadTagFile(kData + u"/tags/Poskozeny.txt"_s)),
                 (QStringList{u"b/2/Tučně"_s, u"-class/3/Třída"_s, u"hr/1/Čára"_s}));
        // A leading UTF-8 byte order mark is dropped before parsing.
        QCOMPARE(decodeTagFile("\xEF\xBB\xBFp2|x"), u"p2|x"_s);
        QVERIFY(loadTagFile(kData + u"/tags"_s).entries.isEmpty()); // a folder reads as nothing
    }

    // tagEntryAt counts parents before their children, the same order outline shows. Here 0 is a,
    // 1 href, 2 name and 3 b. Index 4, past the end, and -1 both give null.
    void entryInTreeOrder()
    {
        const TagReference r = parseTagReference(u"a2|x\n-href|5x\n-name|2x\nb2|x"_s);
        QCOMPARE(tagEntryAt(r, 0)->text, u"a"_s);
        QCOMPARE(tagEntryAt(r, 2)->text, u"name"_s);
        QCOMPARE(tagEntryAt(r, 3)->text, u"b"_s);
        QVERIFY(!tagEntryAt(r, 4));
        QVERIFY(!tagEntryAt(r, -1));
    }

    // The reference files we ship load to their end and name every HTML 4.01
    // element and the CSS 2.1 properties.
    void shippedReferences()
    {
        const QStringList names = tagFileNames(kShippedTags);
        QVERIFY(names.contains(u"HTML tagy.txt"_s));
        QVERIFY(names.contains(u"Vlastnosti CSS.txt"_s));
        for (const QString& name : names) {
            const TagReference r = loadTagFile(kShippedTags + u'/' + name);
            // A failure names the file and the line where loading stopped.
            QVERIFY2(r.badLine == 0, qPrintable(u"%1 line %2"_s.arg(name).arg(r.badLine)));
            QVERIFY(r.entries.size() > 50);
        }
        // Only top-level texts are gathered, so a child with the same name would not count.
        QSet<QString> html;
        for (const TagEntry& e : loadTagFile(kShippedTags + u"/HTML tagy.txt"_s).entries)
            html << e.text;
        const QStringList html401 = u"a abbr acronym address applet area b base basefont bdo big blockquote body br "
                                    "button caption center cite code col colgroup dd del dfn dir div dl dt em "
                                    "fieldset font form frame frameset h1 h2 h3 h4 h5 h6 head hr html i iframe img "
                                    "input ins isindex kbd label legend li link map menu meta noframes noscript "
                                    "object ol optgroup option p param pre q s samp script select small span strike "
                                    "strong style sub sup table tbody td textarea tfoot th thead title tr tt u ul var "
                                    "article aside audio canvas figure footer header main nav section video"_s.split(u' ');
        for (const QString& element : html401)
            QVERIFY2(html.contains(element), qPrintable(element));
        QSet<QString> css;
        for (const TagEntry& e : loadTagFile(kShippedTags + u"/Vlastnosti CSS.txt"_s).entries)
            css << e.text;
        for (const char* p : {"background-color", "border-collapse", "font-family", "list-style-type", "z-index",
                              "white-space", "vertical-align", "opacity", "border-radius", "box-shadow", "flex",
                              "transform", "transition"})
            QVERIFY2(css.contains(QString::fromLatin1(p)), p);
    }

    void scriptLibrary()
    {
        // Each topic is a folder holding .vvs scripts. A script's name drops the extension, and
        // its path is the topic path plus name plus ".vvs".
        const QList<ScriptTopic> topics = scanScriptLibrary(kData + u"/scripts"_s);
        QStringList shown;
        for (const ScriptTopic& t : topics) {
            shown << t.name;
            for (const ScriptEntry& s : t.scripts) {
                shown << u"  "_s + s.name;
                QCOMPARE(s.path, t.path + u'/' + s.name + u".vvs"_s);
            }
        }
        // Hidden files, other files, deeper folders and files beside the
        // topics are not shown.
        QCOMPARE(shown, (QStringList{u"JavaScript"_s, u"  Alfa"_s, u"  hodiny"_s, u"VBScript"_s, u"  okno"_s,
                                     u"  prazdny"_s}));
        // A missing library folder yields no topics instead of an error.
        QVERIFY(scanScriptLibrary(kData + u"/missing"_s).isEmpty());

        const QString script = kData + u"/scripts/JavaScript/hodiny.vvs"_s;
        // The file's whole contents, trailing newline included, become the start part. There is no
        // middle or end, and both flags are false.
        QCOMPARE(toJson(scriptInsertion(script, view(1))),
                 toJson(request::Snippet{u"<script>alert(1)</script>\n"_s, {}, {}, false, false}));
        // An empty script still gives a Snippet, a default one, and not Nothing.
        QCOMPARE(toJson(scriptInsertion(kData + u"/scripts/VBScript/prazdny.vvs"_s, view(2))),
                 toJson(request::Snippet{}));
        // A script file that does not exist gives Nothing.
        QCOMPARE(toJson(scriptInsertion(kData + u"/scripts/gone.vvs"_s, view(1))), u"{\"nothing\":true}"_s);
    }

    void shippedScripts()
    {
        // Every shipped topic must hold at least one script, and every script must give a Snippet
        // in view 1.
        const QList<ScriptTopic> topics = scanScriptLibrary(kShippedScripts);
        QVERIFY(topics.size() >= 4);
        for (const ScriptTopic& t : topics) {
            QVERIFY2(!t.scripts.isEmpty(), qPrintable(t.name));
            for (const ScriptEntry& s : t.scripts)
                QVERIFY2(std::holds_alternative<request::Snippet>(scriptInsertion(s.path, view(1))),
                         qPrintable(s.path));
        }
    }

    // Generator arguments: palette number, x, y and an optional --as form; tag file and entry
    // index; script path. --selection and --view set the context. In the first row, x 71 = 6 * 11
    // + 5 and y 16 = 11 + 5 land in row 2, column 7 of palette 1, giving #CC3300, as in the rules
    // test.
    void gen_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("json");
        const QString tags = kData + u"/tags/Ceske1250.txt"_s;
        QTest::newRow("palette 1, row 2 column 7")
            << QStringList{u"palette"_s, u"1"_s, u"71"_s, u"16"_s} << snippetJson(u"#CC3300"_s, {}, {}, false);
        QTest::newRow("palette 1 as barvu písma")
            << QStringList{u"palette"_s, u"1"_s, u"5"_s, u"5"_s, u"--as"_s, u"1"_s, u"--selection"_s, u"text"_s}
            << snippetJson(u"<font color=\"#FF0000\">"_s, u"text"_s, u"</font>"_s, true);
        // "--as=3" is accepted as well as "--as 3". Pixel (0, 0) of palette 3 is #030303, the
        // greys row in the rules test.
        QTest::newRow("palette 3 as pozadí DIVu") << QStringList{u"palette"_s, u"3"_s, u"0"_s, u"0"_s, u"--as=3"_s}
                                                  << snippetJson(u"<div style=\"background-color:#030303;\">"_s,
                                                                 {}, u"</div>"_s, true);
        // The indices follow tagEntryAt order for this file: 0 table, 1 border, 2 a|href, 3 br.
        QTest::newRow("tag pair") << QStringList{u"tag"_s, tags, u"0"_s, u"--selection"_s, u"abc"_s}
                                  << snippetJson(u"<table>"_s, u"abc"_s, u"</table>"_s, true);
        QTest::newRow("tag attribute") << QStringList{u"tag"_s, tags, u"1"_s, u"--selection"_s, u"1"_s}
                                       << snippetJson(u"border=\""_s, u"1"_s, u"\""_s, true);
        QTest::newRow("tag empty element") << QStringList{u"tag"_s, tags, u"3"_s}
                                           << snippetJson(u"<br>"_s, {}, {}, false);
        // The file has four entries, 0 to 3, so index 4 answers Nothing and is not refused.
        QTest::newRow("tag past the nodes") << QStringList{u"tag"_s, tags, u"4"_s} << u"{\"nothing\":true}"_s;
        QTest::newRow("script") << QStringList{u"script"_s, kData + u"/scripts/VBScript/okno.vvs"_s}
                                << snippetJson(u"MsgBox \"x\""_s, {}, {}, false);
        // With --view none even an existing script gives Nothing.
        QTest::newRow("script without a document")
            << QStringList{u"script"_s, kData + u"/scripts/VBScript/okno.vvs"_s, u"--view"_s, u"none"_s}
            << u"{\"nothing\":true}"_s;
    }
    void gen()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, json);
        test::expectAnswer(args, json);
    }

    // Exit code 2 marks bad arguments, such as palette 4, x 199 past the palette, form 4, --as
    // outside palette, or a negative index. Exit code 1 marks a file that cannot be read.
    void genRefuses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("palette 4") << QStringList{u"palette"_s, u"4"_s, u"0"_s, u"0"_s} << 2;
        QTest::newRow("pixel outside") << QStringList{u"palette"_s, u"1"_s, u"199"_s, u"0"_s} << 2;
        QTest::newRow("form 4") << QStringList{u"palette"_s, u"1"_s, u"0"_s, u"0"_s, u"--as"_s, u"4"_s} << 2;
        QTest::newRow("--as elsewhere") << QStringList{u"script"_s, u"x.vvs"_s, u"--as"_s, u"1"_s} << 2;
        QTest::newRow("negative row") << QStringList{u"tag"_s, kData + u"/tags/Poskozeny.txt"_s, u"-1"_s} << 2;
        QTest::newRow("missing tag file") << QStringList{u"tag"_s, kData + u"/nic.txt"_s, u"0"_s} << 1;
        QTest::newRow("missing script") << QStringList{u"script"_s, kData + u"/nic.vvs"_s} << 1;
    }
    void genRefuses()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        const test::GenRun r = test::gen(args);
        QCOMPARE(r.exitCode, exitCode);
        // A refused run writes nothing to standard output and explains itself on standard error.
        QCOMPARE(r.out, QString());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPanelReferences)
#include "tst_panel_references.moc"
