// The tokenizer over the language files we ship: the kind of every character
// of small texts, resuming at any line start, and hostile input.

#include "core/editor/language_definition.h"
#include "core/editor/lexer.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

using namespace velvane;

namespace {

// One letter per kind: Text, Number, Keyword, Operator, Scope keyword,
// Comment, string (Q), tag teXt, Entity, taG name, Attribute name.
const char kLetters[] = "TNKOSCQXEGA";

// Compiles each shipped definition once, on the first call, into a map keyed by lower-case name;
// the static lives for the whole run, so every test reuses the same compiled languages.
QHash<QString, LanguagePtr>& shipped()
{
    static QHash<QString, LanguagePtr> languages = [] {
        QHash<QString, LanguagePtr> map;
        const LanguageScan scan = scanLanguageFolder(QStringLiteral(VELVANE_SOURCE_DIR "/resources/languages"));
        for (const RegisteredLanguage& l : scan.languages)
            map.insert(l.name.toLower(), compileLanguage(l.name, l.definition));
        return map;
    }();
    return languages;
}

Lexer lexerFor(const QString& name)
{
    // Lookup ignores case, and an unknown name yields an empty LanguagePtr from QHash::value; the
    // same lookup is handed on so the lexer can reach other languages by name.
    const auto find = [](const QString& n) { return shipped().value(n.toLower()); };
    return Lexer(lexerLanguagesFor(find(name), find));
}

std::vector<std::uint8_t> kindsOf(const Lexer& lexer, const QByteArray& utf8, int state = 0,
                                  std::vector<int>* lines = nullptr)
{
    // Prefilled with 0xFF so bytes the lexer leaves unwritten can be told apart from bytes it set.
    std::vector<std::uint8_t> kinds(size_t(utf8.size()), 0xFF);
    // state is the lexer state at the start of utf8; lines, when given, receives one state per
    // line break, the state the next line starts in.
    lexer.colour(utf8.constData(), size_t(utf8.size()), state, kinds.data(), lines);
    return kinds;
}

// The kinds as letters, one per character (the kind of its first byte).
QString letters(const Lexer& lexer, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const std::vector<std::uint8_t> kinds = kindsOf(lexer, utf8);
    QString out;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are skipped.
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80)
            continue;
        const std::uint8_t k = kinds[size_t(i)];
        // A kind out of range shows as a question mark.
        out += k < kTextKindCount ? QLatin1Char(kLetters[k]) : QLatin1Char('?');
    }
    return out;
}

// One page mixing the shipped languages, with comments, strings and tag values that run across
// line breaks, and with CR LF, lone CR and LF line ends, so resuming inside an open construct is
// exercised.
const char* const kMixedPage =
    "<!DOCTYPE html>\n"
    "<html lang=\"cs\">\n"
    "<!-- komentář\n"
    "   přes dva řádky -->\n"
    "<p title=\"dlouhý\n"
    "  titulek\" class=x>Kůň &amp; &nbsp; &#269;</p>\n"
    "<style>\n"
    "/* styl\n"
    "   */ body { color: red; }\n"
    "</style>\n"
    "<script type=\"text/javascript\">\n"
    "var s = 'a\\\n"
    "b'; /* blok\n"
    "komentáře */ if (a < b) { x = \"</p>\"; }\n"
    "</script>\n"
    "<script language=\"vbscript\">\n"
    "Dim x ' komentář\n"
    "</script>\n"
    "<?php\n"
    "/* php\n"
    "   */ echo \"x\"; // ?> ven\n"
    "<% Response.Write \"a\" %>\n"
    "<a\n"
    "  href=\"x.htm\"\n"
    ">odkaz</a>\r\n"
    "konec\r"
    "mac\n";

} // namespace

class TestLexer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shippedLanguagesLoad();
    void kinds_data();
    void kinds();
    void resumesAtEveryLineStart_data();
    void resumesAtEveryLineStart();
    void lineStatesOnePerLineBreak();
    void hostileText_data();
    void hostileText();
    void hostileDefinitions();
    void anyStateIsSafe();
    void inactiveLexerIsPlain();
};

void TestLexer::shippedLanguagesLoad()
{
    QStringList names;
    for (const LanguagePtr& l : shipped())
        names << l->name();
    names.sort();
    QCOMPARE(names, (QStringList{"CSS", "HTML", "JavaScript", "PHP", "VBScript", "xml"}));
    // HTML and PHP compile to the two markup styles.
    QCOMPARE(shipped().value("html")->style(), int(LanguageDefinition::Markup));
    QCOMPARE(shipped().value("php")->style(), int(LanguageDefinition::MarkupWithPI));
}

void TestLexer::kinds_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    auto row = [](const char* name, const char* language, const char* text, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(language) << QString::fromUtf8(text) << QString::fromLatin1(expected);
    };
    // JavaScript
    row("js statement", "JavaScript", "if (a == 1) { b = \"x\\\"y\"; } // c", "KKTOTTOOTNOTSTTTOTQQQQQQOTSTCCCC");
    // JavaScript is case-sensitive: If stays text while if is a keyword.
    row("js keywords keep case", "JavaScript", "If if", "TTTKK");
    row("js block comment over lines", "JavaScript", "a /* x\ny */ b", "TTCCCCCCCCCTT");
    row("js numbers", "JavaScript", "x = 0x1F + 1.5e-3;", "TTOTNNNNTOTNNNNNNO");
    // An unclosed string stops at its line break, which is still coloured as string; the c on the
    // next line is text again.
    row("js string ends with its line", "JavaScript", "s = 'ab\nc", "TTOTQQQQT");
    // A backslash before the line break carries the string on to the next line.
    row("js escaped line break continues", "JavaScript", "'a\\\nb' c", "QQQQQQTT");
    row("js template string", "JavaScript", "`a${b}`", "QQQQQQQ");
    row("js longest operator", "JavaScript", "a>>>=b", "TOOOOT");
    row("js identifiers with digits", "JavaScript", "a1 = $b2", "TTTOTTTT");
    // CSS
    row("css rule", "CSS", "body { margin-top: 10px; } /* c */", "TTTTTSTKKKKKKKKKKOTNNNNOTSTCCCCCCC");
    // CSS matches ignoring case, so COLOR is a keyword.
    row("css ignores case", "CSS", "@media print { COLOR: red }", "KKKKKKTTTTTTTSTKKKKKOTTTTTS");
    row("css string", "CSS", "a:after { content: \"}\" }", "TOTTTTTTSTKKKKKKKOTQQQTS");
    // VBScript
    row("vbs comment", "VBScript", "Dim x ' note", "KKKTTTCCCCCC");
    // REM in upper case still starts a comment.
    row("vbs rem ignores case", "VBScript", "If a <> b Then REM note", "KKTTTOOTTTKKKKTCCCCCCCC");
    // Rem at the start of a longer word is not a comment.
    row("vbs rem only as a word", "VBScript", "Remark = 1", "TTTTTTTOTN");
    row("vbs doubled quotes", "VBScript", "x = \"a\"\"b\"", "TTOTQQQQQQ");
    // PHP: markup around <?php ?> blocks
    row("php page", "PHP", "<p>Hi</p><?php echo $x; // c ?>\n<b>", "GGGXXGGGGGGGGGTKKKKTTTOTCCCCCGGXGGG");
    row("php short tag and keywords ignoring case", "PHP", "<?= ECHO ?>", "GGGTKKKKTGG");
    // A ?> inside a string does not end the block.
    row("php end inside string stays", "PHP", "<?php '?>' ?>", "GGGGGTQQQQTGG");
    // HTML
    row("html attributes and entities", "HTML",
        "<a href=\"x.htm\" onclick='f()' foo=bar>T&amp;&nbsp&bogus;&#269;</a>",
        "GGTAAAAOQQQQQQQTAAAAAAAOQQQQQTTTTOQQQGXEEEEEEEEEEXXXXXXXEEEEEEGGGG");
    row("html unknown tag", "HTML", "<blink>x</blink>", "GTTTTTGXGGTTTTTG");
    // Tag and attribute names match ignoring case; the unquoted value x is coloured as a string.
    row("html tags ignore case", "HTML", "<DIV CLASS=x>", "GGGGTAAAAAOQG");
    row("html comment over lines", "HTML", "<!-- a\nb -->c", "CCCCCCCCCCCCX");
    row("html czech text", "HTML", "<p>Příliš &amp; kůň</p>", "GGGXXXXXXXEEEEEXXXXGGGG");
    row("html doctype", "HTML", "<!DOCTYPE html>", "GGGGGGGGGTTTTTG");
    // A less-than followed by a blank opens no tag.
    row("html lone less-than", "HTML", "a < b", "XXXXX");
    row("html value over lines", "HTML", "<a title=\"x\ny\">", "GGTAAAAAOQQQQQG");
    row("html data attribute", "HTML", "<p data-id=1 aria-label=x>", "GGTAAAAAAAOQTAAAAAAAAAAOQG");
    row("html self-closing", "HTML", "<br/>x", "GGGGGX");
    row("html script", "HTML", "<script>var a = 1;</script>", "GGGGGGGGKKKTTTOTNOGGGGGGGGG");
    row("html style", "HTML", "<style>p { color: red }</style>", "GGGGGGGTTSTKKKKKOTTTTTSGGGGGGGG");
    row("html vbscript", "HTML", "<script language=\"vbscript\">Dim x</script>",
        "GGGGGGGTAAAAAAAAOQQQQQQQQQQGKKKTTGGGGGGGGG");
    row("html php block", "HTML", "<?php $a = 1 ?>", "GGGGGTTTTOTNTGG");
    row("html asp block", "HTML", "<% If x %>", "GGTKKTTTGG");
    // The end tag closes the script even inside an open string, and what follows it is HTML text.
    row("html script end ends a string", "HTML", "<script>s='</script>';", "GGGGGGGGTOQGGGGGGGGGXX");
    // A less-than inside an open tag ends that tag and starts a new one.
    row("html unclosed tag gives way", "HTML", "<a href<b>", "GGTAAAAGGG");
    // xml: every name counts
    row("xml declaration", "xml", "<?xml version=\"1.0\"?>", "GGGGGTAAAAAAAOQQQQQGG");
    row("xml names", "xml", "<my:el at=\"v\"/>", "GGGGGGTAAOQQQGG");
    // CDATA is coloured as a comment up to and including ]]>.
    row("xml cdata", "xml", "<![CDATA[ <a> ]]>x", "CCCCCCCCCCCCCCCCCX");
    // &foo; is not a known entity, so it stays text.
    row("xml entities", "xml", "&lt;&foo;", "EEEEXXXXX");
}

void TestLexer::kinds()
{
    QFETCH(QString, language);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(letters(lexerFor(language), text), expected);
}

void TestLexer::resumesAtEveryLineStart_data()
{
    QTest::addColumn<QString>("language");
    for (const char* name : {"HTML", "PHP", "JavaScript", "CSS", "VBScript", "xml"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Colouring from any line start with the state recorded there gives what a
// colouring of the whole text gave.
void TestLexer::resumesAtEveryLineStart()
{
    QFETCH(QString, language);
    const Lexer lexer = lexerFor(language);
    const QByteArray text(kMixedPage);
    std::vector<int> states;
    const std::vector<std::uint8_t> whole = kindsOf(lexer, text, 0, &states);

    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A line starts after each LF, and after a CR not followed by LF, including one that ends
        // the text, so CR LF counts as one break.
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            starts.push_back(i + 1);
    }
    // The lexer records exactly one state per line break.
    QCOMPARE(starts.size(), states.size());
    for (size_t line = 0; line < starts.size(); ++line) {
        const qsizetype from = starts[line];
        std::vector<int> rest;
        // states[line] is the state at starts[line], since the first recorded state belongs to the
        // first break.
        const std::vector<std::uint8_t> part = kindsOf(lexer, text.mid(from), states[line], &rest);
        QVERIFY2(std::equal(part.begin(), part.end(), whole.begin() + from),
                 qPrintable(QStringLiteral("line %1").arg(line + 1)));
        // rest holds only the breaks after from, so it is compared against the tail of states.
        QVERIFY(std::equal(rest.begin(), rest.end(), states.begin() + qsizetype(line) + 1));
    }
}

void TestLexer::lineStatesOnePerLineBreak()
{
    const Lexer lexer = lexerFor("HTML");
    std::vector<int> states;
    // Four breaks: CR LF counts once, then a lone CR, an LF and a final CR; the inactive lexer
    // counts them the same way.
    kindsOf(lexer, "a\r\nb\rc\nd\r", 0, &states);
    QCOMPARE(states.size(), size_t(4));
    std::vector<int> plain;
    kindsOf(Lexer(), "a\r\nb\rc\nd\r", 0, &plain);
    QCOMPARE(plain.size(), size_t(4));
}

void TestLexer::hostileText_data()
{
    QTest::addColumn<QByteArray>("text");
    QByteArray everyByte;
    // 4096 bytes: every byte value sixteen times in order.
    for (int i = 0; i < 4096; ++i)
        everyByte += char(i % 256);
    QByteArray random(1 << 16, '\0');
    // Fixed seeds give the same random input on every run.
    QRandomGenerator gen(7);
    for (char& c : random)
        c = char(gen.bounded(256));
    QByteArray markupNoise;
    const char* pieces[] = {"<", ">", "<?", "?>", "<%", "%>", "</script", "<script>", "<style>", "<!--", "-->",
                            "\"", "'", "&", "&#x", "/*", "*/", "//", "\\", "\n", "\r", "=", "<!", "]]>"};
    // 20 000 fragments that open and close constructs, picked in random order.
    for (int i = 0; i < 20000; ++i)
        markupNoise += pieces[gen.bounded(int(std::size(pieces)))];
    QTest::newRow("every byte") << everyByte;
    QTest::newRow("random bytes") << random;
    QTest::newRow("markup noise") << markupNoise;
    QTest::newRow("unterminated everything") << QByteArray("<a href=\"x\n<!-- y\n<script>/* z\n<?php 'w");
    // 3 MiB with no line break, ending in a tag and a run of ampersands.
    QTest::newRow("one long line") << QByteArray(2 * 1024 * 1024, 'a') + "<b>" + QByteArray(1024 * 1024, '&');
    QTest::newRow("empty") << QByteArray();
}

void TestLexer::hostileText()
{
    QFETCH(QByteArray, text);
    for (const char* name : {"HTML", "PHP", "JavaScript", "CSS", "VBScript", "xml"}) {
        const Lexer lexer = lexerFor(name);
        std::vector<int> states;
        const std::vector<std::uint8_t> kinds = kindsOf(lexer, text, 0, &states);
        QVERIFY(std::all_of(kinds.begin(), kinds.end(), [](std::uint8_t k) { return k < kTextKindCount; }));
        // Line states must not go negative on any of this input.
        QVERIFY(std::all_of(states.begin(), states.end(), [](int s) { return s >= 0; }));
    }
}

void TestLexer::hostileDefinitions()
{
    // 5000 one-character + operators followed by a single 200-character run of minus signs.
    const QString ops = QStringLiteral("+\n").repeated(5000) + QString(200, QLatin1Char('-'));
    const struct {
        const char* name;
        LanguageDefinition definition;
    } cases[] = {
        {"empty", LanguageDefinition{}},
        {"odd comment list", [] {
             LanguageDefinition d;
             // An odd-length comment list leaves (* without a closer, and the doubled line feed
             // adds an empty delimiter item.
             d.MultiLineComments1 = QStringLiteral("/*\n*/\n(*");
             d.StringDelims = QStringLiteral("\"\n\n'");
             return d;
         }()},
        {"thousands of operators", [&] {
             LanguageDefinition d;
             d.Operators = ops;
             // 40 000 keyword items, all copies of a and b.
             d.Keywords = QStringLiteral("a\nb\n").repeated(20000);
             return d;
         }()},
        {"thousands of comment pairs", [] {
             LanguageDefinition d;
             // 3000 comment pairs and 3000 copies of one delimiter.
             d.MultiLineComments1 = QStringLiteral("<<\n>>\n").repeated(3000);
             d.StringDelims = QStringLiteral("q\n").repeated(3000);
             d.Style = 1;
             return d;
         }()},
        {"word symbols and odd style", [] {
             LanguageDefinition d;
             // Word-like comment and operator symbols, a non-ASCII comment and escape character,
             // and a style value outside the known ones.
             d.SingleLineComments = QStringLiteral("Rem\nřádek");
             d.Operators = QStringLiteral("and\nOR");
             d.EscapeChar = QStringLiteral("ž");
             d.Style = -7;
             return d;
         }()},
    };
    // The tail exercises the cases' own symbols after the mixed page.
    const QByteArray text = QByteArray(kMixedPage) + "a + b and c Rem x řádek y <<z\n>> q\"ž\"q";
    for (const auto& c : cases) {
        const LanguagePtr lang = compileLanguage(QString::fromLatin1(c.name), c.definition);
        // An empty lookup, so no other language can be reached.
        const Lexer lexer(lexerLanguagesFor(lang, {}));
        const std::vector<std::uint8_t> kinds = kindsOf(lexer, text);
        QVERIFY2(std::all_of(kinds.begin(), kinds.end(), [](std::uint8_t k) { return k < kTextKindCount; }), c.name);
    }
    const LanguagePtr odd = compileLanguage("x", cases[4].definition);
    // The unknown style value compiles to the procedural style.
    QCOMPARE(odd->style(), int(LanguageDefinition::Procedural));
    // and becomes three operator letters, and lower-case rem still opens a comment although the
    // list holds Rem, running to the end of the text.
    QCOMPARE(letters(Lexer(lexerLanguagesFor(odd, {})), QStringLiteral("a and b rem c")), QStringLiteral("TTOOOTTTCCCCC"));
}

void TestLexer::anyStateIsSafe()
{
    QRandomGenerator gen(11);
    const QByteArray text(kMixedPage);
    for (const char* name : {"HTML", "PHP", "JavaScript"}) {
        const Lexer lexer = lexerFor(name);
        for (int i = 0; i < 500; ++i) {
            // Random 32-bit states, negative ones included after the cast, must still give kinds
            // within range.
            const std::vector<std::uint8_t> kinds = kindsOf(lexer, text, int(gen.generate()));
            QVERIFY(std::all_of(kinds.begin(), kinds.end(), [](std::uint8_t k) { return k < kTextKindCount; }));
        }
    }
}

void TestLexer::inactiveLexerIsPlain()
{
    const Lexer lexer;
    // A default-constructed lexer is inactive and colours everything as plain text, tags and
    // keywords alike.
    QVERIFY(!lexer.isActive());
    QCOMPARE(letters(lexer, QStringLiteral("<a> if")), QStringLiteral("TTTTTT"));
}

QTEST_APPLESS_MAIN(TestLexer)
#include "tst_lexer.moc"
