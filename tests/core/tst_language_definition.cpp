// Language definition files: reading one, scanning a folder, choosing a
// language by file name, and the definitions we ship.

#include "core/editor/ini_reader.h"
#include "core/editor/language_definition.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace velvane;

// Lets std::optional<LanguageChoice> serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(std::optional<LanguageChoice>)

namespace {

// True only if the file opened and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The smallest file that registers: the LANGUAGE section with a name and the two required keys,
// followed by extra.
QByteArray definition(const QByteArray& name, const QByteArray& extra = {})
{
    return "[LANGUAGE]\nName=" + name + "\nCaseSensitive=0\nStyle=0\n" + extra;
}

// Language names in the order the scan registered them.
QStringList namesOf(const LanguageScan& scan)
{
    QStringList names;
    for (const RegisteredLanguage& l : scan.languages)
        names << l.name;
    return names;
}

// VELVANE_SOURCE_DIR comes from the build, so the shipped folder is read from the source tree.
const QString kShipped = QStringLiteral(VELVANE_SOURCE_DIR "/resources/languages");

} // namespace

class TestLanguageDefinition : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsEveryKeyWithBlanksAsLineFeeds();
    void conversions_data();
    void conversions();
    void damagedFiles_data();
    void damagedFiles();
    void hugeKeywordList();
    void scanOrderAndNames();
    void failingFileEndsScan();
    void missingFolder();
    void languageByFileName_data();
    void languageByFileName();
    void shippedDefinitions();
};

void TestLanguageDefinition::readsEveryKeyWithBlanksAsLineFeeds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("full.lng");
    // The section header and the name key are in mixed case, and each of the sixteen keys is given
    // once.
    QVERIFY(writeBytes(path, "[Language]\n"
                             "name=  Můj jazyk 2 \n"
                             "CaseSensitive=True\n"
                             "EscapeChar=\\\n"
                             "Keywords=if else  while\n"
                             "MultiLineComments1=/* */\n"
                             "MultiLineComments2=(* *)\n"
                             "Operators=+ -\n"
                             "ScopeKeywords1={ begin\n"
                             "ScopeKeywords2=} end\n"
                             "SingleLineComments=// #\n"
                             "StringDelims=\" '\n"
                             "Style=1\n"
                             "TagAttributeNames=href src\n"
                             "TagElementNames=a img\n"
                             "TagEntities=nbsp amp\n"
                             "TerminatorChar=;\n"));
    const std::optional<RegisteredLanguage> lang = pRegisterLanguage(path);
    QVERIFY(lang);
    QCOMPARE(lang->name, QStringLiteral("Můj jazyk 2")); // blanks inside the name stay
    QCOMPARE(lang->file, path);
    const LanguageDefinition& d = lang->definition;
    QCOMPARE(d.CaseSensitive, true);
    QCOMPARE(d.EscapeChar, QStringLiteral("\\"));
    // Each blank between items becomes a line feed, so the double blank leaves an empty item
    // between else and while.
    QCOMPARE(d.Keywords, QStringLiteral("if\nelse\n\nwhile"));
    QCOMPARE(d.Keywords.split(QLatin1Char('\n')), (QStringList{"if", "else", "", "while"}));
    QCOMPARE(d.MultiLineComments1, QStringLiteral("/*\n*/"));
    QCOMPARE(d.MultiLineComments2, QStringLiteral("(*\n*)"));
    QCOMPARE(d.Operators, QStringLiteral("+\n-"));
    QCOMPARE(d.ScopeKeywords1, QStringLiteral("{\nbegin"));
    QCOMPARE(d.ScopeKeywords2, QStringLiteral("}\nend"));
    QCOMPARE(d.SingleLineComments, QStringLiteral("//\n#"));
    // The value stays as written because its two quotes differ, then the blank between them
    // becomes a line feed.
    QCOMPARE(d.StringDelims, QStringLiteral("\"\n'"));
    QCOMPARE(d.Style, 1);
    QCOMPARE(d.TagAttributeNames, QStringLiteral("href\nsrc"));
    QCOMPARE(d.TagElementNames, QStringLiteral("a\nimg"));
    QCOMPARE(d.TagEntities, QStringLiteral("nbsp\namp"));
    QCOMPARE(d.TerminatorChar, QStringLiteral(";"));
    // Sixteen keys in all, the same count the file above sets, with Name last.
    QCOMPARE(languageDefinitionKeys().size(), qsizetype(16));
    QCOMPARE(languageDefinitionKeys().last(), QStringLiteral("Name"));
}

void TestLanguageDefinition::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asBool"); // -1: does not convert
    QTest::addColumn<int>("asInt");  // INT_MIN: does not convert

    const int no = std::numeric_limits<int>::min();
    QTest::newRow("1") << "1" << 1 << 1;
    QTest::newRow("0") << "0" << 0 << 0;
    // A number converts to bool as non-zero, so -1 is true, and 2.5 gives true and the int 2.
    QTest::newRow("-1") << "-1" << 1 << -1;
    // Words give a bool but no int.
    QTest::newRow("True") << "True" << 1 << no;
    QTest::newRow("false") << "false" << 0 << no;
    QTest::newRow("fraction") << "2.5" << 1 << 2;
    QTest::newRow("exponent") << "1e3" << 1 << 1000;
    QTest::newRow("empty") << "" << -1 << no;
    QTest::newRow("word") << "yes" << -1 << no;
    // A line feed, as a blank in a value leaves, makes two items and so no value.
    QTest::newRow("two numbers") << "1\n0" << -1 << no;
    // Too large for an int: the bool still converts as non-zero, the int does not.
    QTest::newRow("too large") << "99999999999" << 1 << no;
    QTest::newRow("infinite") << "inf" << -1 << no;
}

void TestLanguageDefinition::conversions()
{
    QFETCH(QString, text);
    QFETCH(int, asBool);
    QFETCH(int, asInt);
    const std::optional<bool> b = definitionBool(text);
    QCOMPARE(b.has_value(), asBool >= 0);
    if (b)
        QCOMPARE(int(*b), asBool);
    const std::optional<int> i = definitionInt(text);
    QCOMPARE(i.has_value(), asInt != std::numeric_limits<int>::min());
    if (i)
        QCOMPARE(*i, asInt);
}

void TestLanguageDefinition::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("registers");

    // Byte i is i * 131 modulo 256; 131 is odd, so each run of 256 bytes holds every byte value
    // once.
    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char((i * 131) % 256);
    QTest::newRow("complete") << definition("X") << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("binary") << binary << false;
    // Keys outside a section named LANGUAGE do not count.
    QTest::newRow("other section only") << QByteArray("[Other]\nName=X\nCaseSensitive=0\nStyle=0\n") << false;
    // CaseSensitive and Style must both be present and numeric for a file to register.
    QTest::newRow("no CaseSensitive") << QByteArray("[LANGUAGE]\nName=X\nStyle=0\n") << false;
    QTest::newRow("no Style") << QByteArray("[LANGUAGE]\nName=X\nCaseSensitive=1\n") << false;
    QTest::newRow("word for Style") << QByteArray("[LANGUAGE]\nName=X\nCaseSensitive=1\nStyle=markup\n") << false;
    // The blank becomes a line feed, giving two numbers, which fail as in the conversions rows.
    QTest::newRow("blank inside Style") << QByteArray("[LANGUAGE]\nCaseSensitive=1\nStyle=1 2\n") << false;
    // The long Operators line is cut, yet Name on the following line is still read and the file
    // registers.
    QTest::newRow("100 000-character line")
        << QByteArray("[LANGUAGE]\nCaseSensitive=1\nStyle=0\nOperators=" + QByteArray(100000, '+') + "\nName=X\n")
        << true;
    // Name itself is not required.
    QTest::newRow("no Name") << QByteArray("[LANGUAGE]\nCaseSensitive=1\nStyle=0\n") << true;
    // The broken headers start no section; the first header matching LANGUAGE ignoring case is
    // [language], which holds both keys, so the empty [LANGUAGE] at the end is ignored.
    QTest::newRow("odd sections") << QByteArray("[\n[]\n[LANGUAGE\nx=y\n[language]\nCaseSensitive=0\nStyle=3\n[LANGUAGE]\n")
                                  << true;
}

void TestLanguageDefinition::damagedFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, registers);
    QTemporaryDir dir;
    const QString path = dir.filePath("d.lng");
    QVERIFY(writeBytes(path, content));
    QCOMPARE(pRegisterLanguage(path).has_value(), registers);
}

void TestLanguageDefinition::hugeKeywordList()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("huge.lng");
    QByteArray keywords;
    // Reserving first avoids repeated reallocation while the 50 MiB list is built.
    keywords.reserve(50 * 1024 * 1024 + 64);
    // Eight-byte pieces, so 6 553 600 repeats reach 50 * 1024 * 1024 exactly.
    while (keywords.size() < 50 * 1024 * 1024)
        keywords += "keyword ";
    QVERIFY(writeBytes(path, "[LANGUAGE]\nCaseSensitive=1\nKeywords=" + keywords + "\nStyle=0\nName=Big\n"));
    // Frees the 50 MiB before registration reads the file back.
    keywords.clear();
    const std::optional<RegisteredLanguage> lang = pRegisterLanguage(path);
    QVERIFY(lang);
    QCOMPARE(lang->name, QStringLiteral("Big"));
    // Keywords is cut to kIniValueMax, while Style and Name, written after it, are still read.
    QCOMPARE(lang->definition.Keywords.size(), kIniValueMax);
    QVERIFY(lang->definition.Keywords.startsWith(QStringLiteral("keyword\nkeyword\n")));
}

// Html.LNG and xlng are definitions, readme.txt and a folder are not; the
// listing goes by name ignoring case; two files with one name both count.
void TestLanguageDefinition::scanOrderAndNames()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("b.lng"), definition("Same")));
    QVERIFY(writeBytes(dir.filePath("Html.LNG"), definition("HTML")));
    QVERIFY(writeBytes(dir.filePath("readme.txt"), definition("Readme")));
    QVERIFY(writeBytes(dir.filePath("xlng"), definition("X")));
    QVERIFY(writeBytes(dir.filePath("a.lng"), definition("Same")));
    QVERIFY(writeBytes(dir.filePath(".hidden.lng"), QByteArray("broken")));
    QVERIFY(QDir(dir.path()).mkdir("folder.lng"));

    // The hidden file and the folder are left out of the listing while readme.txt stays; Html.LNG
    // sorts after b.lng because case is ignored.
    QCOMPARE(languageFolderListing(dir.path()), (QStringList{"a.lng", "b.lng", "Html.LNG", "readme.txt", "xlng"}));
    const LanguageScan scan = scanLanguageFolder(dir.path());
    // Only names ending in lng register, so readme.txt is skipped though its content is valid, and
    // both Same files are kept.
    QCOMPARE(namesOf(scan), (QStringList{"Same", "Same", "HTML", "X"}));
    QVERIFY(scan.failedFile.isEmpty());
    QVERIFY(isLanguageFileName("Html.LNG"));
    QVERIFY(isLanguageFileName("xlng"));
    QVERIFY(!isLanguageFileName("readme.txt"));
    // lng must end the name, not begin it.
    QVERIFY(!isLanguageFileName("lng.bak"));
}

void TestLanguageDefinition::failingFileEndsScan()
{
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("1.lng"), definition("First")));
    // maybe is neither a number nor a bool word, so CaseSensitive fails.
    QVERIFY(writeBytes(dir.filePath("2.lng"), QByteArray("[LANGUAGE]\nName=Broken\nCaseSensitive=maybe\nStyle=0\n")));
    QVERIFY(writeBytes(dir.filePath("3.lng"), definition("Third")));
    const LanguageScan scan = scanLanguageFolder(dir.path());
    // The scan stops at the failing file: 3.lng is not registered, and failedFile holds the full
    // path of 2.lng.
    QCOMPARE(namesOf(scan), QStringList{"First"});
    QCOMPARE(scan.failedFile, dir.filePath("2.lng"));
}

void TestLanguageDefinition::missingFolder()
{
    QTemporaryDir dir;
    // A missing folder and an empty path give no languages rather than an error.
    QVERIFY(scanLanguageFolder(dir.filePath("Languages")).languages.isEmpty());
    QVERIFY(scanLanguageFolder(QString()).languages.isEmpty());
    QVERIFY(languageFolderListing(QString()).isEmpty());
}

void TestLanguageDefinition::languageByFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<std::optional<LanguageChoice>>("expected");

    // Builds a choice naming the language, with colouring on.
    auto on = [](const char* language) { return std::optional<LanguageChoice>(LanguageChoice{language, true}); };
    QTest::newRow("html") << "index.html" << on("HTML");
    QTest::newRow("htm") << "/home/ja/web/index.htm" << on("HTML");
    // Endings match case-sensitively, so .HTM gives no choice and the language stays as it is.
    QTest::newRow("upper case unchanged") << "INDEX.HTM" << std::optional<LanguageChoice>();
    QTest::newRow("css") << "styl.css" << on("CSS");
    QTest::newRow("js") << "skript.js" << on("JavaScript");
    // The ending must match whole: json is not js.
    QTest::newRow("json unchanged") << "data.json" << std::optional<LanguageChoice>();
    QTest::newRow("vbs") << "a.vbs" << on("VBScript");
    QTest::newRow("php") << "a.php" << on("PHP");
    // An empty choice with colouring off differs from no choice: .txt turns colouring off, the
    // unmatched rows leave it alone.
    QTest::newRow("txt switches colouring off") << "notes.txt"
                                                << std::optional<LanguageChoice>(LanguageChoice{"", false});
    QTest::newRow("phtml unchanged") << "a.phtml" << std::optional<LanguageChoice>();
    QTest::newRow("no ending") << "Makefile" << std::optional<LanguageChoice>();
}

void TestLanguageDefinition::languageByFileName()
{
    QFETCH(QString, name);
    QFETCH(std::optional<LanguageChoice>, expected);
    // Compares both presence and the choice held, through the operator== of std::optional.
    QVERIFY(languageForFileName(name) == expected);
}

void TestLanguageDefinition::shippedDefinitions()
{
    const LanguageScan scan = scanLanguageFolder(kShipped);
    // Every shipped file must register; none may fail.
    QVERIFY(scan.failedFile.isEmpty());
    QStringList names = namesOf(scan);
    names.sort();
    QCOMPARE(names, (QStringList{"CSS", "HTML", "JavaScript", "PHP", "VBScript", "xml"}));
    for (const QString& file : languageFolderListing(kShipped)) {
        // Every file in the folder must have a language file name.
        QVERIFY2(isLanguageFileName(file), qPrintable(file));
        // No value is long enough to be cut.
        QFile f(kShipped + QLatin1Char('/') + file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A line shorter than the cap means its value, a part of the line, is shorter still.
        for (const QByteArray& line : f.readAll().split('\n'))
            QVERIFY2(line.size() < kIniValueMax, qPrintable(file));
    }
    // The names check above returns on failure, so HTML is present when the result of find_if is
    // dereferenced.
    const RegisteredLanguage html = *std::find_if(scan.languages.begin(), scan.languages.end(),
                                                  [](const RegisteredLanguage& l) { return l.name == "HTML"; });
    // Lists are stored with line feeds between items, so they are split on those.
    const QStringList tags = html.definition.TagElementNames.split(QLatin1Char('\n'));
    const QStringList attributes = html.definition.TagAttributeNames.split(QLatin1Char('\n'));
    const QStringList entities = html.definition.TagEntities.split(QLatin1Char('\n'));
    for (const char* tag : {"acronym", "font", "frameset", "section", "video", "template", "dialog"})
        QVERIFY2(tags.contains(QLatin1String(tag)), tag);
    for (const char* attribute : {"bgcolor", "onclick", "http-equiv", "contenteditable", "srcset", "onwheel"})
        QVERIFY2(attributes.contains(QLatin1String(attribute)), attribute);
    for (const char* entity : {"nbsp", "copy", "Aacute", "hellip", "NotEqualTilde", "check", "Ccaron"})
        QVERIFY2(entities.contains(QLatin1String(entity)), entity);
    // More than 2000 entities in the shipped HTML definition.
    QVERIFY(entities.size() > 2000);
}

QTEST_APPLESS_MAIN(TestLanguageDefinition)
#include "tst_language_definition.moc"
