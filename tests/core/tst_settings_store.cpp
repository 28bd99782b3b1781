// The settings store: defaults, order, lenient readers, exact persistence,
// private atomic files, damaged, unreadable or read-only files and folders,
// and failed saves told once.

#include "core/app/safe_file.h"
#include "core/app/settings_keys.h"
#include "core/app/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/stat.h>

using velvane::SettingsStore;
namespace settings = velvane::settings;

namespace {

using Entries = QList<SettingsStore::Entry>;

// Builds one (key, value) pair the way ReadAll returns it, for lists of expected entries.
SettingsStore::Entry entry(const QString& key, const QString& value)
{
    return {key, value};
}

// A file that cannot be opened yields the marker "<unreadable>", so comparing it with any expected
// contents, empty ones included, fails.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// QIODevice::WriteOnly truncates an existing file; the result is true only when the file opened
// and every byte was written.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Returns 0xFFFF when stat fails, a value outside 07777, so no expected mode can match it.
unsigned modeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFFu;
    return st.st_mode & 07777u;
}

// 0 stands for a failed stat; callers check that the first inode is not 0 before comparing.
ino_t inodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Lists every entry, folders and hidden ones included, so a leftover temporary file or folder next
// to the settings file shows.
QStringList entryNames(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

// The text carried by a test row for "no value": the reader must fail.
const QVariant kFails;

// Every entry of the sections the rows use, as "section/key=value".
QStringList contentsOf(const SettingsStore& store)
{
    // Walks Data and then FTP, each in the store's own entry order, so a comparison with this list
    // checks order as well as contents.
    QStringList out;
    for (const QString& section : {settings::Data, settings::Ftp})
        for (const SettingsStore::Entry& e : store.ReadAll(section))
            out << section + QLatin1Char('/') + e.first + QLatin1Char('=') + e.second;
    return out;
}

// True only when chmod succeeded.
bool setMode(const QString& path, unsigned mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

// Each case gets its own file through freshPath(), so no case sees another case's settings.
class TestSettingsStore : public QObject {
    Q_OBJECT

private:
    // One folder for the whole run, removed when the test object is destroyed.
    QTemporaryDir m_dir;
    // Shared by freshPath() and by readOnlyFolder's "ro" folders, so every case gets a name no
    // earlier case used.
    int m_fileNo = 0;
    // Returns sN/velvane.conf with a new N on each call. The sN folder is not created, so a case
    // can check that nothing made it.
    QString freshPath() { return m_dir.filePath(QStringLiteral("s%1/velvane.conf").arg(++m_fileNo)); }

private Q_SLOTS:
    // Runs once before all cases; without the temporary folder, none of them could work.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // --- defaults --------------------------------------------------------
    void freshStoreDefaults_data();
    void freshStoreDefaults();
    void keyTableHasNoStrangers();
    void freshStoreTouchesNoDisk();

    // --- order and case --------------------------------------------------
    void firstWrittenOrder();
    void namesIgnoreCaseButKeepIt();

    // --- readers ---------------------------------------------------------
    void toBool_data();
    void toBool();
    void toInt_data();
    void toInt();
    void storedBooleans_data();
    void storedBooleans();
    void storedNumbers();

    // --- persistence -----------------------------------------------------
    void roundTrip_data();
    void roundTrip();
    void manySectionsKeepOrder();
    void handEditedFile_data();
    void handEditedFile();

    // --- the file on disk ------------------------------------------------
    void fileIsPrivateAndFolderCreated();
    void existingFileBecomesPrivate();
    void writeReplacesFileAtomically();
    void failedWriteChangesNothing();

    // --- damaged, unreadable and read-only files and folders -------------
    void damagedLinesAreDropped_data();
    void damagedLinesAreDropped();
    void secondDamagedFileDoesNotReplaceFirst();
    void damagedFileThatCannotBeWrittenAgain();
    void emptyFileIsEmptyStore();
    void unreadableFile_data();
    void unreadableFile();
    void readOnlyFile_data();
    void readOnlyFile();
    void readOnlyFolder_data();
    void readOnlyFolder();

    // --- failed saves ----------------------------------------------------
    void failedSaveToldOnce_data();
    void failedSaveToldOnce();

    // --- batches ---------------------------------------------------------
    void batchWritesOnceAtEnd();
    void batchWithoutWritesTouchesNoDisk();
    void failedBatchChangesNothing();
};

// ---------------------------------------------------------------------------
// Defaults

namespace {

// One row of the documented key table.
struct Expected {
    QString section;
    QString key;
    QString value; // null: the system's button face colour
};

// The documented key table, written out independently of the program's own.
QList<Expected> documentedDefaults()
{
    // Kept apart from the program's own table, so keyTableHasNoStrangers can compare the two.
    QList<Expected> t;
    // A nullptr value becomes a null QString, the button-face marker. "" becomes an empty,
    // non-null string and is checked as an ordinary default.
    const auto row = [&t](const char* section, const char* key, const char* value) {
        t.append({QString::fromUtf8(section), QString::fromUtf8(key),
                  value ? QString::fromUtf8(value) : QString()});
    };
    // Section "Data"; a default of true is stored as "True", of false as "0".
    row("Data", "ActiveHTML", "1");
    row("Data", "ActiveLevy", "1");
    row("Data", "ShowHTML", "1");
    row("Data", "ShowLevy", "1");
    row("Data", "MainHeight", "7260");
    row("Data", "MainWidth", "8970");
    row("Data", "ShowSplash", "1");
    row("Data", "CreateNew", "1");
    row("Data", "Doctype", "");
    row("Data", "PastePathStyle", "");
    row("Data", "ShowDetailsDHTML", "0");
    row("Data", "ShowBorders", "0");
    row("Data", "SnapToGrid", "0");
    row("Data", "SnapToGridX", "50");
    row("Data", "SnapToGridY", "50");
    row("Data", "SelBounds", "True");
    row("Data", "DisplayLeftMargin", "True");
    row("Data", "LineNumbering", "True");
    row("Data", "LineToolTips", "True");
    row("Data", "LineNumberStyle", "1");
    row("Data", "LineNumberStart", "1");
    row("Data", "Font.Bold", "0");
    row("Data", "Font.Italic", "0");
    row("Data", "Font.Size", "9");
    row("Data", "Font.Strikethrough", "0");
    row("Data", "Font.Underline", "0");
    row("Data", "Font.Name", "0");
    row("Data", "ColorSyntax", "True");
    row("Data", "Language", "");
    // The twelve syntax style keys all default to "0".
    for (const char* k : {"cmStyText", "cmStyNumber", "cmStyKeyword", "cmStyOperator", "cmStyScopeKeyword",
                          "cmStyComment", "cmStyString", "cmStyTagText", "cmStyTagEntity",
                          "cmStyTagElementName", "cmStyTagAttributeName", "cmStyLineNumber"})
        row("Data", k, "0");
    row("Data", "Path", "FileName");
    row("Data", "CustomPath", "");
    // Section "Colors": colour numbers, red in the low byte.
    row("Colors", "cmClrWindow", "-1");
    row("Colors", "cmClrLeftMargin", nullptr);
    row("Colors", "cmClrBookmark", "11372404");
    row("Colors", "cmClrBookmarkBk", "0");
    row("Colors", "cmClrText", "0");
    row("Colors", "cmClrTextBk", "-1");
    row("Colors", "cmClrNumber", "0");
    row("Colors", "cmClrNumberBk", "-1");
    row("Colors", "cmClrKeyword", "16711680");
    row("Colors", "cmClrKeywordBk", "-1");
    row("Colors", "cmClrOperator", "199");
    row("Colors", "cmClrOperatorBk", "-1");
    row("Colors", "cmClrScopeKeyword", "0");
    row("Colors", "cmClrScopeKeywordBk", "-1");
    row("Colors", "cmClrComment", "8421376");
    row("Colors", "cmClrCommentBk", "-1");
    row("Colors", "cmClrString", "8421507");
    row("Colors", "cmClrStringBk", "-1");
    row("Colors", "cmClrTagText", "0");
    row("Colors", "cmClrTagTextBk", "-1");
    row("Colors", "cmClrTagEntity", "255");
    row("Colors", "cmClrTagEntityBk", "-1");
    row("Colors", "cmClrTagElementName", "8388608");
    row("Colors", "cmClrTagElementNameBk", "-1");
    row("Colors", "cmClrTagAttributeName", "199");
    row("Colors", "cmClrTagAttributeNameBk", "-1");
    row("Colors", "cmClrLineNumber", "0");
    row("Colors", "cmClrLineNumberBk", nullptr);
    row("Colors", "cmClrHDividerLines", "16777215");
    row("Colors", "cmClrVDividerLines", nullptr);
    row("Colors", "cmClrHighlightedLine", "16249328");
    // Section "CustomButtons": the dialog's titles; codes are empty.
    for (int n = 1; n <= 6; ++n) {
        // The title is kept in a local so its bytes outlive the call to row(), which copies them.
        const QByteArray title = QStringLiteral("Vlastní tlačítko %1").arg(n).toUtf8();
        row("CustomButtons", ("Title" + QByteArray::number(n)).constData(), title.constData());
        row("CustomButtons", ("Code" + QByteArray::number(n)).constData(), "");
    }
    // Section "FTP".
    row("FTP", "ftp_server", "");
    row("FTP", "ftp_username", "");
    row("FTP", "ftp_password", "");
    return t;
}

} // namespace

// One row per documented key, named section/key, so a failure names its key.
void TestSettingsStore::freshStoreDefaults_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    for (const Expected& e : documentedDefaults())
        QTest::addRow("%s/%s", qPrintable(e.section), qPrintable(e.key)) << e.section << e.key << e.value;
}

void TestSettingsStore::freshStoreDefaults()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    // A fresh path has no file, so every read below comes from the built-in defaults.
    const SettingsStore store(freshPath());
    // A null expected text marks the three colour keys whose default is the system's button face.
    const bool buttonFace = expected.isNull();
    QCOMPARE(settings::isButtonFaceDefault(section, key), buttonFace);
    // Such keys read as an empty string, and isButtonFaceDefault must report exactly these keys.
    QCOMPARE(store.Read(section, key), buttonFace ? QString() : expected);
    QCOMPARE(settings::defaultValue(section, key), buttonFace ? QString() : expected);
    // Lookups ignore case, like the program's own.
    QCOMPARE(store.Read(section.toUpper(), key.toLower()), buttonFace ? QString() : expected);
    // A default passed by the caller wins over nothing stored.
    QCOMPARE(store.Read(section, key, QStringLiteral("x")), QStringLiteral("x"));

    // ReadBool must accept both ways a default is written: "True" as true and "0" as false.
    if (expected == QLatin1String("True"))
        QCOMPARE(store.ReadBool(section, key), std::optional<bool>(true));
    if (expected == QLatin1String("0"))
        QCOMPARE(store.ReadBool(section, key), std::optional<bool>(false));
}

// Besides the documented keys, the program's table may hold only Data/WebAddress.
void TestSettingsStore::keyTableHasNoStrangers()
{
    // The program's table holds the documented keys and, of its own, only the
    // web address.
    QStringList documented;
    for (const Expected& e : documentedDefaults())
        documented << e.section + QLatin1Char('/') + e.key;
    QStringList table;
    for (const settings::Key& k : settings::allKeys())
        table << QString::fromUtf8(k.section) + QLatin1Char('/') + QString::fromUtf8(k.key);
    // Exactly one WebAddress entry must be present and removed.
    QVERIFY(table.removeAll(QStringLiteral("Data/WebAddress")) == 1);
    // No key may appear twice in the program's table.
    QCOMPARE(table.removeDuplicates(), 0);
    // Both lists are sorted, so only the set of keys counts, not their order.
    table.sort();
    documented.sort();
    QCOMPARE(table, documented);
    // The tooltip default is a different text from the title default for the same button.
    QCOMPARE(settings::customButtonTooltipDefault(4), QStringLiteral("Tlačítko 4"));
}

void TestSettingsStore::freshStoreTouchesNoDisk()
{
    const QString path = freshPath();
    const SettingsStore store(path);
    // An empty section, or a section and key found nowhere, gives empty results and no problem.
    QVERIFY(store.ReadAll(settings::RecentFiles).isEmpty());
    QVERIFY(store.ReadAll(QStringLiteral("Data")).isEmpty());
    QCOMPARE(store.Read(QStringLiteral("Nic"), QStringLiteral("Nic")), QString());
    // A store with neither file nor folder still counts as writable. The folder is made on the
    // first write, as fileIsPrivateAndFolderCreated shows.
    QVERIFY(store.isWritable());
    QVERIFY(store.problem().isEmpty());
    // The sN folder still does not exist, so construction and reads made nothing on disk.
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
}

// ---------------------------------------------------------------------------
// Order and case

void TestSettingsStore::firstWrittenOrder()
{
    const QString path = freshPath();
    const QString recent = settings::RecentFiles;
    {
        SettingsStore store(path);
        QVERIFY(store.Write(recent, QStringLiteral("0"), QStringLiteral("C:\\a.htm")));
        QVERIFY(store.Write(recent, QStringLiteral("1"), QStringLiteral("C:\\b.htm")));
        // Writing key "0" again changes its value but keeps its first position, ahead of "1".
        QVERIFY(store.Write(recent, QStringLiteral("0"), QStringLiteral("C:\\c.htm")));
        const Entries expected{entry(QStringLiteral("0"), QStringLiteral("C:\\c.htm")),
                               entry(QStringLiteral("1"), QStringLiteral("C:\\b.htm"))};
        QCOMPARE(store.ReadAll(recent), expected);
    }
    // A new store reading the file sees the same order, so the file keeps entries in first-written
    // order.
    const SettingsStore reloaded(path);
    const Entries expected{entry(QStringLiteral("0"), QStringLiteral("C:\\c.htm")),
                           entry(QStringLiteral("1"), QStringLiteral("C:\\b.htm"))};
    QCOMPARE(reloaded.ReadAll(recent), expected);
}

void TestSettingsStore::namesIgnoreCaseButKeepIt()
{
    const QString path = freshPath();
    {
        SettingsStore store(path);
        QVERIFY(store.Write(QStringLiteral("Data"), QStringLiteral("Font.Bold"), QStringLiteral("True")));
        // DATA/font.bold names the same entry as Data/Font.Bold: the value becomes False and the
        // first spelling stays.
        QVERIFY(store.Write(QStringLiteral("DATA"), QStringLiteral("font.bold"), QStringLiteral("False")));
        QVERIFY(store.Write(QStringLiteral("data"), QStringLiteral("Šířka"), QStringLiteral("1")));
        QVERIFY(store.Write(QStringLiteral("Data"), QStringLiteral("ŠÍŘKA"), QStringLiteral("2")));
    }
    {
        // Letters beyond the first plane, and a final sigma, fold too.
        SettingsStore store(path);
        // This second store starts from the file written above and adds its keys after the
        // existing ones.
        QVERIFY(store.Write(QStringLiteral("Data"), QString::fromUtf8("\xF0\x90\x90\x80"), QStringLiteral("3")));
        // These two four-byte UTF-8 keys are treated as one key: the expected list keeps the first
        // spelling with the second value, "4".
        QVERIFY(store.Write(QStringLiteral("Data"), QString::fromUtf8("\xF0\x90\x90\xA8"), QStringLiteral("4")));
        // Lowering "ΟΔΌΣ" letter by letter gives σ at the end, while "οδός" ends in ς, so this
        // pair checks that both sigma forms compare alike.
        QVERIFY(store.Write(QStringLiteral("Data"), QStringLiteral("ΟΔΌΣ"), QStringLiteral("5")));
        QVERIFY(store.Write(QStringLiteral("Data"), QStringLiteral("οδός"), QStringLiteral("6")));
    }
    const SettingsStore store(path);
    const Entries expected{entry(QStringLiteral("Font.Bold"), QStringLiteral("False")),
                           entry(QStringLiteral("Šířka"), QStringLiteral("2")),
                           entry(QString::fromUtf8("\xF0\x90\x90\x80"), QStringLiteral("4")),
                           entry(QStringLiteral("ΟΔΌΣ"), QStringLiteral("6"))};
    // Section names ignore case as well. Four entries remain, each with its first spelling and its
    // last value.
    QCOMPARE(store.ReadAll(QStringLiteral("dAtA")), expected);
    // A Read whose key mixes cases finds the entry written as "Šířka".
    QCOMPARE(store.Read(QStringLiteral("data"), QStringLiteral("šíŘKA"), QString()), QStringLiteral("2"));
}

// ---------------------------------------------------------------------------
// Readers

void TestSettingsStore::toBool_data()
{
    // Text that parses as a number reads as true unless it is zero, with fractions and -0 included
    // and blanks around it allowed. The words True, False and true also count; kFails rows expect
    // no value.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("True") << QStringLiteral("True") << QVariant(true);
    QTest::newRow("False") << QStringLiteral("False") << QVariant(false);
    QTest::newRow("true") << QStringLiteral("true") << QVariant(true);
    QTest::newRow("-1") << QStringLiteral("-1") << QVariant(true);
    QTest::newRow("0") << QStringLiteral("0") << QVariant(false);
    QTest::newRow("1") << QStringLiteral("1") << QVariant(true);
    QTest::newRow("2") << QStringLiteral("2") << QVariant(true);
    // -0 and 0.0 are zero, so false.
    QTest::newRow("-0") << QStringLiteral("-0") << QVariant(false);
    QTest::newRow("0.0") << QStringLiteral("0.0") << QVariant(false);
    QTest::newRow("0.5") << QStringLiteral("0.5") << QVariant(true);
    QTest::newRow("16777215") << QStringLiteral("16777215") << QVariant(true);
    QTest::newRow("blanks") << QStringLiteral(" 0 ") << QVariant(false);
    QTest::newRow("empty") << QString() << kFails;
    QTest::newRow("word") << QStringLiteral("ano") << kFails;
    // Yes is not one of the accepted words.
    QTest::newRow("Yes") << QStringLiteral("Yes") << kFails;
    QTest::newRow("number and word") << QStringLiteral("1 x") << kFails;
    // nan and inf are refused, although number parsers commonly accept them.
    QTest::newRow("nan") << QStringLiteral("nan") << kFails;
    QTest::newRow("inf") << QStringLiteral("inf") << kFails;
}

void TestSettingsStore::toBool()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const std::optional<bool> got = SettingsStore::toBool(text);
    // A kFails row holds an invalid QVariant, so it must come back as no value.
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected.toBool());
}

void TestSettingsStore::toInt_data()
{
    // The integer reader is stricter than the boolean one: decimal digits with an optional sign
    // and blanks around, within int range.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("7260") << QStringLiteral("7260") << QVariant(7260);
    QTest::newRow("-1") << QStringLiteral("-1") << QVariant(-1);
    QTest::newRow("0") << QStringLiteral("0") << QVariant(0);
    QTest::newRow("leading zeros") << QStringLiteral("007") << QVariant(7);
    QTest::newRow("blanks") << QStringLiteral(" 12 ") << QVariant(12);
    QTest::newRow("largest") << QStringLiteral("2147483647") << QVariant(2147483647);
    // One past the largest int fails instead of wrapping to a negative number.
    QTest::newRow("overflow") << QStringLiteral("2147483648") << kFails;
    // A fraction, which toBool accepts, fails here.
    QTest::newRow("fraction") << QStringLiteral("9.5") << kFails;
    QTest::newRow("hex") << QStringLiteral("0x10") << kFails;
    QTest::newRow("word") << QStringLiteral("vysoko") << kFails;
    // A word that toBool accepts is not an integer.
    QTest::newRow("True") << QStringLiteral("True") << kFails;
    QTest::newRow("empty") << QString() << kFails;
}

void TestSettingsStore::toInt()
{
    QFETCH(QString, text);
    QFETCH(QVariant, expected);
    const std::optional<int> got = SettingsStore::toInt(text);
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected.toInt());
}

void TestSettingsStore::storedBooleans_data()
{
    // The same reader must handle each way the program stores a flag: -1, 1 and True for true, 0
    // and False for false.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("ShowHTML -1") << QStringLiteral("ShowHTML") << QStringLiteral("-1") << QVariant(true);
    QTest::newRow("ShowHTML 0") << QStringLiteral("ShowHTML") << QStringLiteral("0") << QVariant(false);
    QTest::newRow("LineNumbering True") << QStringLiteral("LineNumbering") << QStringLiteral("True")
                                        << QVariant(true);
    QTest::newRow("LineNumbering False") << QStringLiteral("LineNumbering") << QStringLiteral("False")
                                         << QVariant(false);
    QTest::newRow("ShowSplash 1") << QStringLiteral("ShowSplash") << QStringLiteral("1") << QVariant(true);
    QTest::newRow("ShowLevy word") << QStringLiteral("ShowLevy") << QStringLiteral("ano") << kFails;
}

void TestSettingsStore::storedBooleans()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QVariant, expected);
    const QString path = freshPath();
    // The temporary store is destroyed at the end of the statement, so the next store reads what
    // reached the file.
    QVERIFY(SettingsStore(path).Write(settings::Data, key, stored));
    const SettingsStore store(path);
    // Read returns the stored text unchanged; only ReadBool interprets it.
    QCOMPARE(store.Read(settings::Data, key), stored);
    const std::optional<bool> got = store.ReadBool(settings::Data, key);
    QCOMPARE(got.has_value(), expected.isValid());
    if (got)
        QCOMPARE(*got, expected.toBool());
}

void TestSettingsStore::storedNumbers()
{
    const QString path = freshPath();
    SettingsStore store(path);
    // With nothing stored, ReadInt parses the default "7260".
    QCOMPARE(store.ReadInt(settings::Data, QStringLiteral("MainHeight")), std::optional<int>(7260));
    QVERIFY(store.Write(settings::Data, QStringLiteral("MainHeight"), QStringLiteral("8000")));
    // A separate store on the same path sees the written value, so the write reached the file.
    QCOMPARE(SettingsStore(path).ReadInt(settings::Data, QStringLiteral("MainHeight")), std::optional<int>(8000));
    // A word where a number belongs makes the read fail; the default does not step in.
    QVERIFY(store.Write(settings::Data, QStringLiteral("MainHeight"), QStringLiteral("vysoko")));
    QCOMPARE(SettingsStore(path).ReadInt(settings::Data, QStringLiteral("MainHeight")), std::nullopt);
    QCOMPARE(SettingsStore::toDouble(QStringLiteral("9.75")), std::optional<double>(9.75));
    QCOMPARE(SettingsStore::toDouble(QStringLiteral("devět")), std::nullopt);
}

// ---------------------------------------------------------------------------
// Persistence

void TestSettingsStore::roundTrip_data()
{
    // Each row puts one awkward section, key or value among plain entries, and all must come back
    // exactly. The file format therefore has to escape line breaks, brackets, equals signs,
    // comment marks, blanks, and characters that plain UTF-8 cannot carry.
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString data = QStringLiteral("Data");
    const QString k = QStringLiteral("Doctype");
    // Every value row uses Data/Doctype.
    const auto value = [&](const char* name, const QString& v) { QTest::newRow(name) << data << k << v; };
    value("CR LF", QStringLiteral("<!DOCTYPE html>\r\n<html>"));
    value("LF", QStringLiteral("a\nb\n"));
    value("CR", QStringLiteral("a\rb\r"));
    value("breaks only", QStringLiteral("\r\n\n\r"));
    value("equals", QStringLiteral("a=b==c="));
    value("starts with equals", QStringLiteral("=x"));
    value("brackets", QStringLiteral("[Data]"));
    value("closing bracket", QStringLiteral("]"));
    // Written unescaped, this would start an FTP section and set ftp_password.
    value("section on next line", QStringLiteral("x\n[FTP]\nftp_password=y"));
    value("hash", QStringLiteral("#komentář"));
    value("semicolon", QStringLiteral(";x"));
    value("quotes", QStringLiteral("\"uvozovky\" a 'apostrofy'"));
    value("enclosing quotes", QStringLiteral("\"x\""));
    value("backslashes", QStringLiteral("C:\\Dokumenty\\stránka.htm"));
    value("trailing backslash", QStringLiteral("C:\\"));
    // Text that only looks like escapes must be read back as the same characters, not decoded.
    value("escape look-alikes", QStringLiteral("\\n \\r \\t \\x41 \\u0041 \\\\"));
    value("leading and trailing blanks", QStringLiteral("  x  "));
    value("blanks only", QStringLiteral("   "));
    value("TAB", QStringLiteral("\tx\t"));
    value("Czech", QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"));
    // A null QString compares equal to an empty one, so this row checks only that an empty value
    // reads back as empty.
    value("empty", QString());
    value("control characters", QString(QChar(1)) + QChar(0x1f) + QChar(0x7f) + QChar(0x85));
    value("NUL", QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
    value("line and paragraph separators", QString(QChar(0x2028)) + QChar(0x2029));
    value("byte order mark", QString(QChar(0xfeff)) + QStringLiteral("x"));
    value("emoji", QString::fromUtf8("\xF0\x9F\x98\x80"));
    // Lone surrogates are not valid in UTF-8, so plain UTF-8 text cannot hold them, yet they must
    // come back unchanged.
    value("lone high surrogate", QStringLiteral("a") + QChar(0xd800) + QStringLiteral("b"));
    value("lone low surrogate", QString(QChar(0xdc00)));
    value("noncharacter", QString(QChar(0xffff)));
    // A value of 100000 characters.
    value("long", QString(100000, QLatin1Char('x')));

    // Key rows use the Data section with the value "v".
    const auto key = [&](const char* name, const QString& kk) {
        QTest::newRow(name) << data << kk << QStringLiteral("v");
    };
    key("key with equals", QStringLiteral("a=b"));
    key("key starts with bracket", QStringLiteral("[FTP]"));
    key("key closing bracket", QStringLiteral("x]"));
    key("key hash", QStringLiteral("#k"));
    key("key semicolon", QStringLiteral(";k"));
    key("key blanks", QStringLiteral(" k "));
    key("key backslash", QStringLiteral("a\\"));
    key("key line break", QStringLiteral("a\r\nb"));
    key("key TAB", QStringLiteral("\t"));
    key("key Czech", QStringLiteral("Klíč.Šířka"));
    key("key quotes", QStringLiteral("\"k\""));
    key("key byte order mark", QString(QChar(0xfeff)) + QStringLiteral("k"));

    // Section rows use key "k" with the value "v".
    const auto section = [&](const char* name, const QString& s) {
        QTest::newRow(name) << s << QStringLiteral("k") << QStringLiteral("v");
    };
    section("recent files", settings::RecentFiles);
    section("section brackets", QStringLiteral("[a]"));
    section("section closing bracket", QStringLiteral("]"));
    section("section equals", QStringLiteral("a=b"));
    section("section hash", QStringLiteral("#s"));
    section("section blanks", QStringLiteral(" s "));
    section("section backslash", QStringLiteral("s\\"));
    section("section line break", QStringLiteral("s\nt"));
    section("section Czech", QStringLiteral("Poslední soubory"));
    // A section name made only of U+FEFF, the character a byte order mark decodes to;
    // handEditedFile shows a file's leading byte order mark being dropped.
    section("section byte order mark", QString(QChar(0xfeff)));
}

void TestSettingsStore::roundTrip()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QString path = freshPath();
    {
        SettingsStore store(path);
        // Neighbours before and after, and a second section, show that the awkward entry neither
        // swallows nor splits the entries around it.
        QVERIFY(store.Write(section, QStringLiteral("před"), QStringLiteral("1")));
        QVERIFY(store.Write(section, key, value));
        QVERIFY(store.Write(section, QStringLiteral("po"), QStringLiteral("2")));
        QVERIFY(store.Write(QStringLiteral("Další"), QStringLiteral("k"), QStringLiteral("3")));
        // Before any reload, the store returns the value from memory.
        QCOMPARE(store.Read(section, key, QStringLiteral("default")), value);
    }
    const SettingsStore store(path);
    // The written file loads with no problem and no damaged copy, so its escaping is read as
    // sound.
    QVERIFY2(store.problem().isEmpty(), qPrintable(store.problem()));
    QVERIFY(store.damagedCopy().isEmpty());
    QCOMPARE(store.Read(section, key, QStringLiteral("default")), value);
    const Entries expected{entry(QStringLiteral("před"), QStringLiteral("1")), entry(key, value),
                           entry(QStringLiteral("po"), QStringLiteral("2"))};
    // Exactly three entries in written order, so nothing was split off or merged.
    QCOMPARE(store.ReadAll(section), expected);
    QCOMPARE(store.ReadAll(QStringLiteral("Další")), Entries{entry(QStringLiteral("k"), QStringLiteral("3"))});
}

void TestSettingsStore::manySectionsKeepOrder()
{
    const QString path = freshPath();
    Entries recent;
    {
        SettingsStore store(path);
        // Writes to two sections alternate 200 times, so the file must keep each section's entries
        // together and in their own order.
        for (int i = 0; i < 200; ++i) {
            const QString file = QStringLiteral("C:\\Weby\\stránka %1.htm").arg(i);
            QVERIFY(store.Write(settings::RecentFiles, QString::number(i), file));
            // Colour keys count down from c199 while values go from 0 to -199, so written order
            // differs from name order.
            QVERIFY(store.Write(settings::Colors, QStringLiteral("c%1").arg(199 - i), QString::number(-i)));
            recent.append(entry(QString::number(i), file));
        }
    }
    const SettingsStore store(path);
    QCOMPARE(store.ReadAll(settings::RecentFiles), recent);
    const Entries colors = store.ReadAll(settings::Colors);
    QCOMPARE(colors.size(), 200);
    // The first entry is the first one written, c199 with 0, not c0.
    QCOMPARE(colors.first(), entry(QStringLiteral("c199"), QStringLiteral("0")));
    QCOMPARE(colors.last(), entry(QStringLiteral("c0"), QStringLiteral("-199")));
    // Reads with an upper-case C. Key Ci was written at step 199 - i with value i - 199, so C0
    // reads -199 and C199 reads 0.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(store.Read(settings::Colors, QStringLiteral("C%1").arg(i), QString()), QString::number(i - 199));
}

void TestSettingsStore::handEditedFile_data()
{
    // Files a person might write by hand; each must load without a problem and give the listed
    // ftp_server.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expectedFtpServer");
    // Lines starting with # or ;, and lines holding only blanks or a tab, are ignored.
    QTest::newRow("CR LF breaks, comments, blank lines")
        << QByteArray("# comment\r\n; another\r\n\r\n   \r\n\t\r\n[FTP]\r\nftp_server=ftp.example.cz\r\n")
        << QStringLiteral("ftp.example.cz");
    QTest::newRow("CR breaks") << QByteArray("[FTP]\rftp_server=a\r") << QStringLiteral("a");
    QTest::newRow("no final break") << QByteArray("[FTP]\nftp_server=b") << QStringLiteral("b");
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[FTP]\nftp_server=c\n") << QStringLiteral("c");
    // A second [ftp] header, after another section and in another case, adds to the same FTP
    // section.
    QTest::newRow("section repeated in another case")
        << QByteArray("[FTP]\nftp_username=u\n[Data]\nShowHTML=0\n[ftp]\nftp_server=d\n") << QStringLiteral("d");
    // The second spelling of the key is ignored and the first value counts.
    QTest::newRow("key repeated: the first counts")
        << QByteArray("[FTP]\nftp_server=e\nFTP_SERVER=f\n") << QStringLiteral("e");
}

void TestSettingsStore::handEditedFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedFtpServer);
    const QString path = freshPath();
    // freshPath() does not create the folder.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeBytes(path, bytes));

    SettingsStore store(path);
    QVERIFY2(store.problem().isEmpty(), qPrintable(store.problem()));
    QVERIFY(store.damagedCopy().isEmpty());
    QCOMPARE(store.Read(settings::Ftp, QStringLiteral("ftp_server")), expectedFtpServer);
    // Loading a sound file leaves its bytes untouched.
    QCOMPARE(readBytes(path), bytes);

    // What one reads is what the next write keeps, and reads stay the same.
    QVERIFY(store.Write(settings::Ftp, QStringLiteral("ftp_password"), QStringLiteral("heslo")));
    const SettingsStore reloaded(path);
    for (const QString& section : {settings::Ftp, settings::Data})
        QCOMPARE(reloaded.ReadAll(section), store.ReadAll(section));
    QCOMPARE(reloaded.Read(settings::Ftp, QStringLiteral("ftp_server")), expectedFtpServer);
}

// ---------------------------------------------------------------------------
// The file on disk

void TestSettingsStore::fileIsPrivateAndFolderCreated()
{
    // Three folder levels that do not exist yet.
    const QString path = m_dir.filePath(QStringLiteral("nested/config/velvane/velvane.conf"));
    SettingsStore store(path);
    QVERIFY(store.Write(settings::Ftp, QStringLiteral("ftp_password"), QStringLiteral("tajné")));
    QVERIFY(QFileInfo(path).isFile());
    // The file can be read only by its owner, and the folder holding it is private as well.
    QCOMPARE(modeOf(path), 0600u);
    QCOMPARE(modeOf(QFileInfo(path).absolutePath()), 0700u);
    // A later write replaces the file and must keep it private.
    QVERIFY(store.Write(settings::Ftp, QStringLiteral("ftp_password"), QStringLiteral("jiné")));
    QCOMPARE(modeOf(path), 0600u);
}

void TestSettingsStore::existingFileBecomesPrivate()
{
    const QString path = freshPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QVERIFY(writeBytes(path, "[Data]\nShowHTML=0\n"));
    // A file set to 0644 by hand is tightened to 0600 by the next write.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    SettingsStore store(path);
    QVERIFY(store.isWritable());
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    QCOMPARE(modeOf(path), 0600u);
}

void TestSettingsStore::writeReplacesFileAtomically()
{
    // The new contents go to a new file that replaces the old one in one step,
    // so an interrupted write never leaves half a file behind.
    const QString path = freshPath();
    SettingsStore store(path);
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("0")));
    const QString dir = QFileInfo(path).absolutePath();
    // The file's inode before the second write.
    const ino_t before = inodeOf(path);
    QVERIFY(before != 0);
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("-1")));
    // A new inode shows the file was replaced by another one, not rewritten in place.
    QVERIFY(inodeOf(path) != before);
    // No temporary file is left in the folder.
    QCOMPARE(entryNames(dir), QStringList{QStringLiteral("velvane.conf")});
    QCOMPARE(SettingsStore(path).Read(settings::Data, QStringLiteral("ShowHTML")), QStringLiteral("-1"));
}

void TestSettingsStore::failedWriteChangesNothing()
{
    // A write that cannot reach the disk has no effect at all: the store keeps
    // showing what the file holds.
    const QString path = freshPath();
    SettingsStore store(path);
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("0")));
    // The removed file is replaced by a folder of the same name, so every save must fail.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path)); // the file cannot be replaced now

    // A failed Write returns false, and its value does not stay in memory.
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("-1")));
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    QCOMPARE(store.Read(settings::Data, QStringLiteral("ShowHTML")), QStringLiteral("0"));
    // ShowLevy, never saved, still reads its default "1", found through a lower-case key.
    QCOMPARE(store.Read(settings::Data, QStringLiteral("showlevy")), QStringLiteral("1"));
    // ReadAll shows only what was saved, not the two failed values.
    QCOMPARE(store.ReadAll(settings::Data), Entries{entry(QStringLiteral("ShowHTML"), QStringLiteral("0"))});
    // The failure is kept as the store's problem text.
    QVERIFY(!store.problem().isEmpty());
    QVERIFY(QFileInfo(path).isDir());
    // Nothing was created inside the folder or beside it.
    QVERIFY(entryNames(path).isEmpty());
    QCOMPARE(entryNames(QFileInfo(path).absolutePath()), QStringList{QStringLiteral("velvane.conf")});

    // Once the way is clear again, writing works and keeps earlier values.
    QVERIFY(QDir().rmdir(path));
    // The store still holds ShowHTML=0 in memory although the file was deleted, and saves it again
    // together with the new key.
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    const Entries expected{entry(QStringLiteral("ShowHTML"), QStringLiteral("0")),
                           entry(QStringLiteral("ShowLevy"), QStringLiteral("0"))};
    QCOMPARE(SettingsStore(path).ReadAll(settings::Data), expected);
}

// ---------------------------------------------------------------------------
// Damaged, unreadable and read-only files

void TestSettingsStore::damagedLinesAreDropped_data()
{
    // Each row holds a damaged file, the entries expected to survive it, and the 1-based number of
    // the first bad line.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<int>("firstBadLine"); // 0: not checked

    const QStringList both{QStringLiteral("Data/ShowHTML=0"), QStringLiteral("Data/ShowLevy=0")};
    const QStringList levy{QStringLiteral("Data/ShowLevy=0")};
    const QStringList ftp{QStringLiteral("FTP/ftp_server=f")};
    // Only the line that is not key=value is dropped; the keys around it stay.
    QTest::newRow("garbage line") << QByteArray("[Data]\nShowHTML=0\nthis is not a setting\nShowLevy=0\n") << both << 3;
    // A key before the first header has no section and is dropped.
    QTest::newRow("key before any section") << QByteArray("ShowHTML=0\n[Data]\nShowLevy=0\n") << levy << 1;
    // A line holding bytes that are not valid UTF-8 is dropped whole, and the lines around it
    // stay.
    QTest::newRow("invalid UTF-8")
        << QByteArray("[Data]\nShowHTML=0\nDoctype=\xC3\x28\xFF\nShowLevy=0\n") << both << 3;
    QTest::newRow("truncated UTF-8 before a break")
        << QByteArray("[Data]\nShowHTML=0\nDoctype=\xC5\nShowLevy=0\n") << both << 3;
    // The bad line is the last one, with no final line break.
    QTest::newRow("truncated UTF-8 at the end")
        << QByteArray("[Data]\nShowHTML=0\nShowLevy=0\nDoctype=\xC5") << both << 4;
    QTest::newRow("NUL bytes") << QByteArray("[Data]\nShowHTML=0\n") + QByteArray(3, '\0') + "Doctype=x\nShowLevy=0\n"
                               << both << 3;
    // A header with no closing bracket is bad, and the key under it belongs to no section, so only
    // the FTP entry survives.
    QTest::newRow("unclosed section: its keys belong nowhere")
        << QByteArray("[Data\nDoctype=x\n[FTP]\nftp_server=f\n") << ftp << 1;
    // The unclosed FTP header and its key are dropped. The later [data] header adds to Data, so
    // both Data keys survive.
    QTest::newRow("damaged header between sound ones")
        << QByteArray("[Data]\nShowHTML=0\n[FTP\nftp_server=x\n[data]\nShowLevy=0\n") << both << 3;
    // A line with nothing before the equals sign is bad.
    QTest::newRow("empty key") << QByteArray("[Data]\nShowHTML=0\n=0\nShowLevy=0\n") << both << 3;
    // A backslash at the end of a value starts an escape with nothing after it.
    QTest::newRow("dangling escape") << QByteArray("[Data]\nShowHTML=0\nDoctype=x\\\nShowLevy=0\n") << both << 3;
    // A \x escape followed by a single hex digit is bad.
    QTest::newRow("short hexadecimal escape")
        << QByteArray("[Data]\nShowHTML=0\nDoctype=\\x4\nShowLevy=0\n") << both << 3;
    // CR LF lines are numbered the same way as LF lines.
    QTest::newRow("CR LF breaks")
        << QByteArray("[Data]\r\nShowHTML=0\r\nnot a setting\r\nShowLevy=0\r\n") << both << 3;

    // 4096 bytes from a fixed-seed linear congruential generator, the same on every run; each byte
    // takes bits from the upper part of the 32-bit state.
    QByteArray noise(4096, '\0');
    quint32 seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 23);
    }
    // The newline before [FTP] ends whatever the noise holds, so the FTP section after it survives
    // whole.
    QTest::newRow("binary noise") << noise + QByteArray("\n[FTP]\nftp_server=f\n") << ftp << 0;

    // Larger than the pieces the file is read in.
    QByteArray many("[Data]\n");
    QStringList manyKept;
    for (int i = 0; i < 10000; ++i) {
        if (i == 5000)
            many += "k5000 has no value\n";
        many += "k" + QByteArray::number(i) + "=" + QByteArray::number(i * 7) + "\n";
        manyKept << QStringLiteral("Data/k%1=%2").arg(i).arg(i * 7);
    }
    QTest::newRow("one bad line among many") << many << manyKept << 5002;
}

void TestSettingsStore::damagedLinesAreDropped()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, kept);
    QFETCH(int, firstBadLine);
    const QString path = freshPath();
    const QString dir = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeBytes(path, bytes));

    // Loading a damaged file keeps a copy, reports it, and saves the file again with what
    // survived.
    SettingsStore store(path);
    QCOMPARE(contentsOf(store), kept);
    // The copy sits next to the file with ".damaged" added to its name. It holds the original
    // bytes and is private.
    QCOMPARE(store.damagedCopy(), path + QStringLiteral(".damaged"));
    QCOMPARE(readBytes(store.damagedCopy()), bytes);
    QCOMPARE(modeOf(store.damagedCopy()), 0600u);
    // The problem says the file was damaged and where the copy is.
    QVERIFY(store.problem().contains(QStringLiteral("poškozen")));
    QVERIFY(store.problem().contains(store.damagedCopy()));
    if (firstBadLine > 0)
        QVERIFY2(store.problem().contains(QStringLiteral("řádek %1").arg(firstBadLine)), qPrintable(store.problem()));
    // Damage does not stop writes.
    QVERIFY(store.isWritable());

    // The file now holds what was kept, privately: the next run has nothing
    // to report and keeps no second copy.
    QCOMPARE(modeOf(path), 0600u);
    {
        // A second load finds a sound file, with no problem and no new copy.
        const SettingsStore reloaded(path);
        QVERIFY2(reloaded.problem().isEmpty(), qPrintable(reloaded.problem()));
        QVERIFY(reloaded.damagedCopy().isEmpty());
        QCOMPARE(contentsOf(reloaded), kept);
    }
    // Exactly the file and one copy.
    QCOMPARE(entryNames(dir), (QStringList{QStringLiteral("velvane.conf"), QStringLiteral("velvane.conf.damaged")}));

    // The store goes on; the kept copy stays as it was.
    QVERIFY(store.Write(settings::Data, QStringLiteral("MainWidth"), QStringLiteral("9000")));
    // Later writes change only the file, never the copy.
    QCOMPARE(readBytes(store.damagedCopy()), bytes);
    QStringList now = contentsOf(SettingsStore(path));
    // The kept entries plus the new MainWidth, and nothing else.
    QVERIFY(now.removeOne(QStringLiteral("Data/MainWidth=9000")));
    QCOMPARE(now, kept);
}

void TestSettingsStore::secondDamagedFileDoesNotReplaceFirst()
{
    const QString path = freshPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // Each SettingsStore here lives only for its statement; loading alone is enough to make the
    // copy.
    QVERIFY(writeBytes(path, "first damage\n"));
    const QString firstCopy = SettingsStore(path).damagedCopy();
    QVERIFY(writeBytes(path, "second damage\n"));
    const QString secondCopy = SettingsStore(path).damagedCopy();
    QVERIFY(!secondCopy.isEmpty());
    // The second damage gets a copy under another name, so the first copy is not overwritten.
    QVERIFY(secondCopy != firstCopy);
    QCOMPARE(readBytes(firstCopy), QByteArray("first damage\n"));
    QCOMPARE(readBytes(secondCopy), QByteArray("second damage\n"));
}

void TestSettingsStore::damagedFileThatCannotBeWrittenAgain()
{
    // The copy aside is written, the cleaned file is not: the one message
    // says both, and a later failure is not told again.
    const QString path = freshPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    const QByteArray bytes("[Data]\nShowHTML=0\ngarbage\n");
    QVERIFY(writeBytes(path, bytes));
    int creates = 0;
    // The first Create, for the copy, succeeds. Every later Create fails with ENOSPC, so neither
    // the cleaned file nor any later write can be saved.
    velvane::setWriteFaultHook([&creates](velvane::WriteStep step, qint64) {
        return step == velvane::WriteStep::Create && ++creates > 1 ? ENOSPC : 0;
    });
    // Clears the hook even when a check fails and the case ends early.
    auto unhook = qScopeGuard([] { velvane::setWriteFaultHook({}); });

    SettingsStore store(path);
    QStringList told;
    // The handler is set after loading, so the load's message is read from problem(); later
    // failures must not reach the handler.
    store.setProblemHandler([&told](const QString& problem) { told << problem; });
    QCOMPARE(contentsOf(store), QStringList{QStringLiteral("Data/ShowHTML=0")});
    QCOMPARE(readBytes(store.damagedCopy()), bytes);
    // Saving the cleaned file failed, so the file still holds the damaged bytes.
    QCOMPARE(readBytes(path), bytes);
    QVERIFY(store.problem().contains(store.damagedCopy()));
    // The message names both the copy and the reason the cleaned file could not be saved.
    QVERIFY2(store.problem().contains(velvane::systemReason(ENOSPC)), qPrintable(store.problem()));
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    // The failed Write above did not tell the problem again.
    QVERIFY(told.isEmpty());

    // The guard is dismissed because the hook is cleared on the next line.
    unhook.dismiss();
    velvane::setWriteFaultHook({});
    // With the hook gone, the next write saves the kept entry together with the new one.
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    const QStringList both{QStringLiteral("Data/ShowHTML=0"), QStringLiteral("Data/ShowLevy=0")};
    QCOMPARE(contentsOf(SettingsStore(path)), both);
}

void TestSettingsStore::emptyFileIsEmptyStore()
{
    const QString path = freshPath();
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // A file of zero bytes does not count as damage.
    QVERIFY(writeBytes(path, QByteArray()));
    SettingsStore store(path);
    QVERIFY(store.problem().isEmpty());
    QVERIFY(store.damagedCopy().isEmpty());
    QVERIFY(store.isWritable());
    // Defaults still apply.
    QCOMPARE(store.Read(settings::Data, QStringLiteral("MainWidth")), QStringLiteral("8970"));
    QVERIFY(QFileInfo(path).isFile());
    // Loading did not rewrite the empty file.
    QCOMPARE(QFileInfo(path).size(), 0);
    QVERIFY(store.Write(settings::Data, QStringLiteral("MainWidth"), QStringLiteral("9000")));
    QCOMPARE(SettingsStore(path).Read(settings::Data, QStringLiteral("MainWidth")), QStringLiteral("9000"));
}

void TestSettingsStore::unreadableFile_data()
{
    // The rows put a folder or a named pipe where the file should be.
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("named pipe") << QStringLiteral("fifo");
}

void TestSettingsStore::unreadableFile()
{
    QFETCH(QString, kind);
    const QString path = freshPath();
    const QString dir = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(dir));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    const unsigned mode = modeOf(path);

    SettingsStore store(path); // must not block on the pipe
    // Something other than a regular file at the path makes the store unwritable, without a
    // damaged copy.
    QVERIFY(!store.isWritable());
    QVERIFY(store.damagedCopy().isEmpty());
    QVERIFY(store.problem().contains(QStringLiteral("nelze číst")));
    QVERIFY(store.problem().contains(path));
    // Reads fall back to defaults and empty sections.
    QCOMPARE(store.Read(settings::Data, QStringLiteral("ShowHTML")), QStringLiteral("1"));
    QVERIFY(store.ReadAll(settings::RecentFiles).isEmpty());
    // Writes fail and leave memory unchanged.
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("0")));
    QCOMPARE(store.Read(settings::Data, QStringLiteral("ShowHTML")), QStringLiteral("1"));
    {
        // The batch ends without trying to save either.
        SettingsStore::Batch batch(store);
        QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    }
    // The folder or pipe keeps its mode, and nothing is added beside it.
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(entryNames(dir), QStringList{QStringLiteral("velvane.conf")});
    if (kind == QLatin1String("folder"))
        QVERIFY(entryNames(path).isEmpty());
}

void TestSettingsStore::readOnlyFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expectedShowHTML");
    QTest::newRow("good file") << QByteArray("[Data]\nShowHTML=0\n") << QStringLiteral("0");
    QTest::newRow("damaged file: the readable entries count")
        << QByteArray("[Data]\ngarbage\nShowHTML=0\n") << QStringLiteral("0");
}

void TestSettingsStore::readOnlyFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expectedShowHTML);
    const QString path = freshPath();
    const QString dir = QFileInfo(path).absolutePath();
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(writeBytes(path, bytes));
    // A file set to 0444.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    const ino_t inode = inodeOf(path);

    SettingsStore store(path);
    // A read-only file makes the store unwritable; a damaged one gets neither a copy nor a
    // rewrite.
    QVERIFY(!store.isWritable());
    QVERIFY(store.damagedCopy().isEmpty());
    QVERIFY(store.problem().contains(QStringLiteral("jen pro čtení")));
    // Readable entries still count, even in the damaged row.
    QCOMPARE(store.Read(settings::Data, QStringLiteral("ShowHTML")), expectedShowHTML);
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("-1")));
    // A new key is refused too and does not appear in memory.
    QVERIFY(!store.Write(settings::Data, QStringLiteral("Nový"), QStringLiteral("x")));
    QCOMPARE(store.Read(settings::Data, QStringLiteral("ShowHTML")), expectedShowHTML);
    QCOMPARE(store.Read(settings::Data, QStringLiteral("Nový")), QString());

    QCOMPARE(readBytes(path), bytes);
    QCOMPARE(modeOf(path), 0444u);
    // Same bytes, mode and inode, so the file was not touched.
    QCOMPARE(inodeOf(path), inode);
    QCOMPARE(entryNames(dir), QStringList{QStringLiteral("velvane.conf")});
}

void TestSettingsStore::readOnlyFolder_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<QString>("below");    // the store's own folder, not made yet
    QTest::addColumn<QStringList>("kept");
    const QStringList html{QStringLiteral("Data/ShowHTML=0")};
    QTest::newRow("sound file") << QByteArray("[Data]\nShowHTML=0\n") << QString() << html;
    QTest::newRow("damaged file") << QByteArray("[Data]\nShowHTML=0\ngarbage\n") << QString() << html;
    // A null QByteArray means no file is written; "below" adds a folder level the store would have
    // to create.
    QTest::newRow("no file yet") << QByteArray() << QString() << QStringList();
    QTest::newRow("no folder yet") << QByteArray() << QStringLiteral("velvane") << QStringList();
}

void TestSettingsStore::readOnlyFolder()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, below);
    QFETCH(QStringList, kept);
    // Uses the shared counter, so each row's top folder is new.
    const QString top = m_dir.filePath(QStringLiteral("ro%1").arg(++m_fileNo));
    QVERIFY(QDir().mkpath(top));
    const QString path = (below.isEmpty() ? top : top + QLatin1Char('/') + below) + QStringLiteral("/velvane.conf");
    if (!bytes.isNull()) {
        QVERIFY(writeBytes(path, bytes));
        // The file itself is writable, so only the folder blocks saving.
        QVERIFY(setMode(path, 0600));
    }
    // 0500 lets the folder be read but allows no entry in it to be created, renamed or removed.
    QVERIFY(setMode(top, 0500));
    // Gives write access back so the temporary folder can be removed at the end.
    auto restore = qScopeGuard([&top] { setMode(top, 0700); });
    const QStringList names = entryNames(top);

    SettingsStore store(path);
    int told = 0;
    // Counts tellings after loading; the load's own message is read from problem().
    store.setProblemHandler([&told](const QString&) { ++told; });
    QVERIFY(!store.isWritable());
    QVERIFY(store.damagedCopy().isEmpty());
    QVERIFY2(store.problem().contains(QStringLiteral("jen pro čtení")), qPrintable(store.problem()));
    // The message names the read-only folder, not only the file.
    QVERIFY(store.problem().contains(top));
    // Damage is mentioned only for the damaged row, and even then no copy is made.
    QCOMPARE(store.problem().contains(QStringLiteral("poškozen")), bytes.contains("garbage"));
    QCOMPARE(contentsOf(store), kept);

    // Said once, at the start: failing writes add nothing.
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("-1")));
    {
        SettingsStore::Batch batch(store);
        QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    }
    QCOMPARE(told, 0);
    QCOMPARE(contentsOf(store), kept);
    // Nothing was created in the read-only folder.
    QCOMPARE(entryNames(top), names);
    if (!bytes.isNull())
        QCOMPARE(readBytes(path), bytes);
}

// ---------------------------------------------------------------------------
// Failed saves

void TestSettingsStore::failedSaveToldOnce_data()
{
    // Four ways a save can break after a first save succeeded, each with a piece of text the
    // message must contain.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder made read-only") << QStringLiteral("folder") << QStringLiteral("jen pro čtení");
    QTest::newRow("file replaced by a folder") << QStringLiteral("is folder") << QStringLiteral("složka");
    // systemReason gives the Czech text the store uses for an errno.
    QTest::newRow("disk full") << QStringLiteral("full") << velvane::systemReason(ENOSPC);
    QTest::newRow("read-only disk") << QStringLiteral("read-only disk") << velvane::systemReason(EROFS);
}

void TestSettingsStore::failedSaveToldOnce()
{
    QFETCH(QString, how);
    QFETCH(QString, reason);
    const QString path = freshPath();
    const QString dir = QFileInfo(path).absolutePath();
    // Breaks saving in one of four ways: a read-only folder, a folder in place of the file, or a
    // hook that fails every step with ENOSPC or EROFS.
    const auto breakSaving = [&] {
        if (how == QLatin1String("folder"))
            return setMode(dir, 0500);
        if (how == QLatin1String("is folder"))
            return QFile::remove(path) && QDir().mkdir(path);
        const int error = how == QLatin1String("full") ? ENOSPC : EROFS;
        velvane::setWriteFaultHook([error](velvane::WriteStep, qint64) { return error; });
        return true;
    };
    // Undoes every one of them, whichever was used.
    const auto mend = [&] {
        velvane::setWriteFaultHook({});
        setMode(dir, 0700);
        if (QFileInfo(path).isDir())
            QDir().rmdir(path);
    };
    // Runs mend at the end even when a check fails early.
    auto cleanup = qScopeGuard(mend);

    SettingsStore store(path);
    QStringList told;
    store.setProblemHandler([&told](const QString& problem) { told << problem; });
    // A save that works tells nothing.
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("0")));
    QVERIFY(told.isEmpty());

    QVERIFY(breakSaving());
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("-1")));
    // The first failure is told once, with the same text as problem().
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first(), store.problem());
    QVERIFY2(told.first().contains(reason), qPrintable(told.first()));
    // A second failing Write is not told.
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    {
        SettingsStore::Batch batch(store);
        // Inside a batch, Write returns true. The save at the end of the batch fails without a
        // second telling and its change is dropped, as the contents below show.
        QVERIFY(store.Write(settings::Ftp, QStringLiteral("ftp_server"), QStringLiteral("f")));
    }
    QCOMPARE(told.size(), 1);
    QCOMPARE(contentsOf(store), QStringList{QStringLiteral("Data/ShowHTML=0")});

    // Writing works again once the way is clear, and a later failure in the
    // same run is not told a second time.
    mend();
    // Once mended, the next write saves the earlier value together with the new one.
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("0")));
    const QStringList both{QStringLiteral("Data/ShowHTML=0"), QStringLiteral("Data/ShowLevy=0")};
    QCOMPARE(contentsOf(SettingsStore(path)), both);
    // The saved file is private.
    QCOMPARE(modeOf(path), 0600u);
    QVERIFY(breakSaving());
    QVERIFY(!store.Write(settings::Data, QStringLiteral("ShowLevy"), QStringLiteral("-1")));
    // A failure after a success is still not told again: each store tells a failed save only once.
    QCOMPARE(told.size(), 1);
    QCOMPARE(contentsOf(store), both);
}

// ---------------------------------------------------------------------------
// Batches

void TestSettingsStore::batchWritesOnceAtEnd()
{
    const QString path = freshPath();
    SettingsStore store(path);
    // A first save, so there is a file whose bytes and inode can be watched.
    QVERIFY(store.Write(settings::Data, QStringLiteral("ActiveHTML"), QStringLiteral("3")));
    const QByteArray before = readBytes(path);
    const ino_t inode = inodeOf(path);
    {
        SettingsStore::Batch outer(store);
        QVERIFY(store.Write(settings::Data, QStringLiteral("ActiveHTML"), QStringLiteral("5")));
        {
            // The nested batch's end does not save; only the outer one does.
            SettingsStore::Batch inner(store);
            QVERIFY(store.Write(settings::RecentFiles, QStringLiteral("0"), QStringLiteral("C:\\a.htm")));
        }
        QVERIFY(store.Write(settings::RecentFiles, QStringLiteral("1"), QStringLiteral("C:\\b.htm")));
        // Inside the batch, reads see the new value while the file's bytes and inode stay as they
        // were.
        QCOMPARE(store.Read(settings::Data, QStringLiteral("ActiveHTML")), QStringLiteral("5"));
        QCOMPARE(readBytes(path), before);
        QCOMPARE(inodeOf(path), inode);
    }
    // The end of the outer batch replaced the file once, with every write from both batches.
    QVERIFY(inodeOf(path) != inode);
    const SettingsStore reloaded(path);
    QCOMPARE(reloaded.Read(settings::Data, QStringLiteral("ActiveHTML")), QStringLiteral("5"));
    const Entries recent{entry(QStringLiteral("0"), QStringLiteral("C:\\a.htm")),
                         entry(QStringLiteral("1"), QStringLiteral("C:\\b.htm"))};
    QCOMPARE(reloaded.ReadAll(settings::RecentFiles), recent);
}

void TestSettingsStore::batchWithoutWritesTouchesNoDisk()
{
    const QString path = freshPath();
    SettingsStore store(path);
    {
        SettingsStore::Batch batch(store);
        QCOMPARE(store.Read(settings::Data, QStringLiteral("ShowHTML")), QStringLiteral("1"));
    }
    // A batch with no writes saves nothing, so no file is created.
    QVERIFY(!QFileInfo::exists(path));
}

void TestSettingsStore::failedBatchChangesNothing()
{
    const QString path = freshPath();
    SettingsStore store(path);
    QVERIFY(store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("0")));
    // A folder takes the file's place, so the batch's save must fail.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkdir(path));
    {
        SettingsStore::Batch batch(store);
        // Writes in a batch return true; the save happens, and fails, only when the batch ends.
        QVERIFY(store.Write(settings::Data, QStringLiteral("ShowHTML"), QStringLiteral("-1")));
        QVERIFY(store.Write(settings::RecentFiles, QStringLiteral("0"), QStringLiteral("C:\\a.htm")));
    }
    // After the failed save, memory goes back to what the file held: ShowHTML is 0 again and
    // RecentFiles is empty.
    QCOMPARE(store.Read(settings::Data, QStringLiteral("ShowHTML")), QStringLiteral("0"));
    QVERIFY(store.ReadAll(settings::RecentFiles).isEmpty());
    QVERIFY(!store.problem().isEmpty());
    // Nothing was made inside the folder.
    QVERIFY(entryNames(path).isEmpty());
}

// Runs under a QCoreApplication, with no display needed.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
