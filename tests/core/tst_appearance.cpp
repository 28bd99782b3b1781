// The editor's look in the settings store: the fresh-store set, the order of
// reading and writing, and the first bad value or failed write ending it.

#include "core/app/settings_keys.h"
#include "core/app/settings_store.h"
#include "core/editor/appearance.h"

#include <QTemporaryDir>
#include <QTest>

using namespace velvane;

namespace {

// The button-face colour handed to every read; the left margin, line-number background and
// vertical-divider defaults take this value, so a distinctive number shows they came from it
// rather than from the fixed table.
constexpr int kButtonFace = 0x123456;

// A set unlike the defaults in every field.
EditorAppearance unusual()
{
    // Starts from a default-constructed set and overwrites each field, so a field that a read
    // leaves alone still shows the value set here.
    EditorAppearance a;
    for (int i = 0; i < kElementColourCount; ++i)
        a.colours[size_t(i)] = 1000 + i;
    for (int i = 0; i < kElementStyleCount; ++i)
        a.styles[size_t(i)] = i % 8;
    // The chained assignment turns off four options that a fresh store turns on.
    a.selBounds = a.displayLeftMargin = a.lineNumbering = a.lineToolTips = false;
    a.lineNumberStyle = 3;
    // Zero differs from the fresh default of 1.
    a.lineNumberStart = 0;
    a.fontBold = a.fontItalic = a.fontStrikethrough = a.fontUnderline = true;
    a.fontSize = 10.5;
    a.fontName = QStringLiteral("DejaVu Sans Mono");
    a.colorSyntax = false;
    // Language is written but never read back, so after any read it still holds "PHP".
    a.language = QStringLiteral("PHP");
    return a;
}

// Collects keys in the order ReadAll returns them, so writeOrder checks the order of keys as well
// as which keys are present.
QStringList keysOf(const QList<SettingsStore::Entry>& entries)
{
    QStringList keys;
    for (const auto& e : entries)
        keys << e.first;
    return keys;
}

} // namespace

class TestAppearance : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshStoreGivesDefaults();
    void defaultsMatchKeyTable();
    void writeThenReadRoundTrip();
    void writeOrder();
    void badValueEndsReading_data();
    void badValueEndsReading();
    void fontNameZeroKeepsFace();
    void failedWriteEndsWriting();
    void fontSizeText_data();
    void fontSizeText();
};

// Reading an empty file must succeed and replace every field it reads with its default, whatever
// the set held before.
void TestAppearance::freshStoreGivesDefaults()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("velvane.conf"));
    EditorAppearance a = unusual();
    QVERIFY(readAppearance(store, kButtonFace, a));
    QCOMPARE(a.colours[8], 16711680);  // keyword
    QCOMPARE(a.colours[14], 8421376);  // comment
    QCOMPARE(a.colours[22], 8388608);  // tag name
    QCOMPARE(a.colours[1], kButtonFace);  // left margin
    QCOMPARE(a.colours[27], kButtonFace); // line number background
    QCOMPARE(a.colours[29], kButtonFace); // vertical dividers
    QCOMPARE(a.colours[0], -1);
    QVERIFY(a.lineNumbering && a.displayLeftMargin && a.selBounds && a.lineToolTips && a.colorSyntax);
    QCOMPARE(a.lineNumberStart, 1);
    QCOMPARE(a.lineNumberStyle, 1);
    QCOMPARE(a.fontSize, 9.0);
    QVERIFY(!a.fontBold && !a.fontItalic && !a.fontStrikethrough && !a.fontUnderline);
    // The default Font.Name is "0", which leaves the face from unusual() in place.
    QCOMPARE(a.fontName, QStringLiteral("DejaVu Sans Mono")); // "0": the editor keeps its face
    // Every style slot defaults to 0.
    QCOMPARE(a.styles, (std::array<int, kElementStyleCount>{}));
    QCOMPARE(a.language, QStringLiteral("PHP")); // never read
}

void TestAppearance::defaultsMatchKeyTable()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("velvane.conf"));
    EditorAppearance read;
    QVERIFY(readAppearance(store, kButtonFace, read));
    // The defaults built in code must equal, field by field, what reading a fresh store yields.
    QCOMPARE(defaultAppearance(kButtonFace), read);
    // Every key of both orders belongs to the program's key table.
    for (const AppearanceKey& k : appearanceColourKeys())
        QVERIFY2(!settings::defaultValue(settings::Colors, k.key).isEmpty()
                     || settings::isButtonFaceDefault(settings::Colors, k.key),
                 k.key);
    // Each style key's default in the Data section is the text "0".
    for (const AppearanceKey& k : appearanceStyleKeys())
        QCOMPARE(settings::defaultValue(settings::Data, k.key), QStringLiteral("0"));
}

void TestAppearance::writeThenReadRoundTrip()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("velvane.conf"));
    const EditorAppearance written = unusual();
    QVERIFY(writeAppearance(store, written));
    // Values are stored as text: the size as "10.5", and booleans capitalised, as in "False".
    QCOMPARE(store.Read(settings::Data, "Language", QString()), QStringLiteral("PHP"));
    QCOMPARE(store.Read(settings::Data, "Font.Size", QString()), QStringLiteral("10.5"));
    QCOMPARE(store.Read(settings::Data, "LineNumbering", QString()), QStringLiteral("False"));

    // What a new store reads from the file is what was written.
    SettingsStore again(dir.filePath("velvane.conf"));
    EditorAppearance read;
    QVERIFY(readAppearance(again, kButtonFace, read));
    // Language is never read, so it is copied over before the whole sets are compared.
    read.language = written.language;
    QCOMPARE(read, written);
}

void TestAppearance::writeOrder()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("velvane.conf"));
    QVERIFY(writeAppearance(store, unusual()));
    QStringList colours;
    // The Colors section must list its keys in exactly the order of appearanceColourKeys, from
    // cmClrComment to cmClrWindow.
    for (const AppearanceKey& k : appearanceColourKeys())
        colours << k.key;
    QCOMPARE(colours.first(), QStringLiteral("cmClrComment"));
    QCOMPARE(colours.last(), QStringLiteral("cmClrWindow"));
    QCOMPARE(keysOf(store.ReadAll(settings::Colors)), colours);

    // The Data section order: options, then font fields, then ColorSyntax, then styles, with
    // Language last.
    QStringList data = {"SelBounds",     "LineNumbering",      "LineToolTips",   "LineNumberStyle",
                        "LineNumberStart", "DisplayLeftMargin", "Font.Bold",      "Font.Italic",
                        "Font.Size",     "Font.Strikethrough", "Font.Underline", "Font.Name",
                        "ColorSyntax",   "cmStyComment",       "cmStyKeyword",   "cmStyLineNumber",
                        "cmStyNumber",   "cmStyOperator",      "cmStyScopeKeyword", "cmStyString",
                        "cmStyTagAttributeName", "cmStyTagElementName", "cmStyTagEntity", "cmStyTagText",
                        "cmStyText",     "Language"};
    QCOMPARE(keysOf(store.ReadAll(settings::Data)), data);
}

void TestAppearance::badValueEndsReading_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // coloursRead counts the colour keys, in reading order, that took their defaults before the
    // bad value stopped the read.
    QTest::addColumn<int>("coloursRead");     // colours read, in reading order
    QTest::addColumn<bool>("optionsRead");
    QTest::addColumn<bool>("fontSizeRead");
    QTest::addColumn<bool>("colorSyntaxRead");
    QTest::addColumn<int>("stylesRead");

    // cmClrKeyword is the seventh colour key, so only the six before it are read.
    QTest::newRow("word in cmClrKeyword") << "Colors" << "cmClrKeyword" << 6 << false << false << false << 0;
    QTest::newRow("word in first colour") << "Colors" << "cmClrComment" << 0 << false << false << false << 0;
    // Colour and option keys before LineNumberStart are read; SelBounds comes earlier in the Data
    // order, so optionsRead is true.
    QTest::newRow("word in LineNumberStart") << "Data" << "LineNumberStart" << 31 << true << false << false << 0;
    QTest::newRow("word in Font.Underline") << "Data" << "Font.Underline" << 31 << true << true << false << 0;
    QTest::newRow("word in ColorSyntax") << "Data" << "ColorSyntax" << 31 << true << true << false << 0;
    // cmStyString is the seventh style key (after Comment, Keyword, LineNumber, Number, Operator
    // and ScopeKeyword), so six styles take their defaults.
    QTest::newRow("word in cmStyString") << "Data" << "cmStyString" << 31 << true << true << true << 6;
}

// Everything before the bad value is read; it and everything after it keep
// what the set held.
void TestAppearance::badValueEndsReading()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, coloursRead);
    QFETCH(bool, optionsRead);
    QFETCH(bool, fontSizeRead);
    QFETCH(bool, colorSyntaxRead);
    QFETCH(int, stylesRead);

    QTemporaryDir dir;
    SettingsStore store(dir.filePath("velvane.conf"));
    // The store holds only this one word; every other key is missing, so any key read before it
    // takes its fresh default.
    QVERIFY(store.Write(section, key, QStringLiteral("blue")));
    const EditorAppearance before = unusual();
    EditorAppearance a = before;
    QVERIFY(!readAppearance(store, kButtonFace, a));

    const EditorAppearance fresh = defaultAppearance(kButtonFace);
    const auto& colourKeys = appearanceColourKeys();
    for (int i = 0; i < kElementColourCount; ++i) {
        // Maps a position in reading order to its array slot, because the keys are not read in
        // slot order.
        const size_t index = size_t(colourKeys[size_t(i)].index);
        QCOMPARE(a.colours[index], i < coloursRead ? fresh.colours[index] : before.colours[index]);
    }
    // SelBounds stands for the option group, and fontSize and colorSyntax stand for their own
    // keys; each is either the default or what unusual() put there.
    QCOMPARE(a.selBounds, optionsRead ? true : before.selBounds);
    QCOMPARE(a.fontSize, fontSizeRead ? 9.0 : before.fontSize);
    QCOMPARE(a.colorSyntax, colorSyntaxRead ? true : before.colorSyntax);
    const auto& styleKeys = appearanceStyleKeys();
    for (int i = 0; i < kElementStyleCount; ++i) {
        const size_t index = size_t(styleKeys[size_t(i)].index);
        QCOMPARE(a.styles[index], i < stylesRead ? 0 : before.styles[index]);
    }
}

// Font.Name "0" keeps the current face, and any other text replaces it.
void TestAppearance::fontNameZeroKeepsFace()
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("velvane.conf"));
    EditorAppearance a;
    a.fontName = QStringLiteral("Mono");
    QVERIFY(store.Write("Data", "Font.Name", "0"));
    QVERIFY(readAppearance(store, kButtonFace, a));
    QCOMPARE(a.fontName, QStringLiteral("Mono"));
    QVERIFY(store.Write("Data", "Font.Name", "Liberation Mono"));
    QVERIFY(readAppearance(store, kButtonFace, a));
    QCOMPARE(a.fontName, QStringLiteral("Liberation Mono"));
}

// A store that cannot write (its path is a folder) fails the first write,
// which ends the writing.
void TestAppearance::failedWriteEndsWriting()
{
    QTemporaryDir dir;
    // The store's path is the temporary folder itself, so the store cannot write to it.
    SettingsStore store(dir.path());
    QVERIFY(!store.isWritable());
    QVERIFY(!writeAppearance(store, unusual()));
    // Both sections are empty afterwards, showing that nothing was stored once the first write
    // failed.
    QVERIFY(store.ReadAll(settings::Colors).isEmpty());
    QVERIFY(store.ReadAll(settings::Data).isEmpty());
}

// Whole sizes lose their decimals (9.0 gives "9", 72.0 gives "72"), and fractional sizes keep them
// (9.75 gives "9.75").
void TestAppearance::fontSizeText_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 9.0 << "9";
    QTest::newRow("fraction") << 9.75 << "9.75";
    QTest::newRow("large") << 72.0 << "72";
}

void TestAppearance::fontSizeText()
{
    QFETCH(double, points);
    QFETCH(QString, text);
    QCOMPARE(velvane::fontSizeText(points), text);
}

// Runs the test slots without creating an application object.
QTEST_APPLESS_MAIN(TestAppearance)
#include "tst_appearance.moc"
