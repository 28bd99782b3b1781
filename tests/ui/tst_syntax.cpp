// Syntax colouring on a real editor, languages in the windows (registration,
// choice by file name, cboLang, the View items) and the editor's look: the
// stored settings and the editor's own settings dialog.

#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "core/editor/lexer.h"
#include "support/test_env.h"
#include "ui/editor/appearance_settings.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/editor_settings_dialog.h"
#include "ui/editor/language_ui.h"
#include "ui/editor/syntax_lexer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace velvane;

namespace {

using Sci = QsciScintillaBase;

// Folder of the shipped language definitions in the source tree. registerShipped copies from here,
// and some cases copy single files or scan the folder directly without registering anything.
const QString kShipped = QStringLiteral(VELVANE_SOURCE_DIR "/resources/languages");

// Returns true only if the file opened for writing and every byte went out, so a short write
// counts as failure. Used to put a plain file where the Languages folder belongs and to write a
// damaged definition.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Fills the test's Languages folder with the shipped files and registers them.
QStringList registerShipped(const test::TestEnv& env)
{
    // RegisterAllLanguages finds the copies under the test environment's data folder, so each case
    // gets its own copy. QFile::copy results are not checked here, unlike in the cases that copy
    // single files.
    const QString folder = env.data() + QStringLiteral("/Languages");
    QDir().mkpath(folder);
    for (const QString& name : QDir(kShipped).entryList(QDir::Files))
        QFile::copy(kShipped + QLatin1Char('/') + name, folder + QLatin1Char('/') + name);
    return RegisterAllLanguages();
}

// SCI_COLOURISE with an end of -1 styles up to the end of the document. Style bytes read
// afterwards then show the lexer's result for every position, not just the part styled so far.
void styleAll(CodeEditor& e)
{
    e.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
}

// The kind of text at the first byte of the first occurrence of needle.
int kindAt(const CodeEditor& e, const QByteArray& needle, int occurrence = 0)
{
    // SCI_GETCHARACTERPOINTER gives the text as one contiguous buffer. The explicit length copies
    // exactly the document's bytes into the QByteArray used for searching.
    const long length = e.SendScintilla(Sci::SCI_GETLENGTH);
    const QByteArray text(static_cast<const char*>(e.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER)), length);
    // Each pass searches from one byte after the previous hit, and the start value -1 makes the
    // first search begin at 0. Occurrence 0 is the first hit and 2000 is the 2001st. A missing
    // needle gives -1 instead of a style.
    qsizetype at = -1;
    for (int i = 0; i <= occurrence; ++i)
        at = text.indexOf(needle, at + 1);
    return at < 0 ? -1 : int(e.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(at)));
}

int k(TextKind kind)
{
    // Casts a TextKind to its style number, so it compares directly with kindAt's int. The kinds
    // are used as Scintilla style slots throughout.
    return int(kind);
}

} // namespace

class TestSyntax : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before every test function and every data row, so
    // CodeEditorGlobals::Initialize runs once per case.
    void init() { CodeEditorGlobals::Initialize(); }

    void registersFromDataFolder();
    void badLanguageFolders_data();
    void badLanguageFolders();
    void coloursWithDefinitionColours();
    void restylesFromTheEditedLine();
    void czechTextStylesEveryByte();
    void embeddedLanguagesPickedUpLater();
    void languageByFileName_data();
    void languageByFileName();
    void cboLangSortedWithDuplicates();
    void viewItemsToggle_data();
    void viewItemsToggle();
    void viewItemsWithoutEditor();
    void readSettingsFreshStore();
    void settingsRoundTripAndLastCloseWins();
    void wordInKeywordColourStopsReading();
    void settingsDialogApplies();
    void settingsDialogFromMenuAndKeyboard();
};

void TestSyntax::registersFromDataFolder()
{
    test::TestEnv env;
    // The names come from inside the files, not from the file names: the cboLang case gets xml
    // from a.lng. Their order follows the file order in the folder.
    const QStringList names = registerShipped(env);
    QCOMPARE(names, (QStringList{"CSS", "HTML", "JavaScript", "PHP", "VBScript", "xml"}));
    QCOMPARE(RegisteredLanguageNames(), names);
    // The lookups ignore case: "html" finds the registered "HTML", and "Xml" finds xml's compiled
    // definition stored as a LanguagePtr in a QVariant.
    QCOMPARE(CodeEditorGlobals::FindLanguage("html"), QStringLiteral("HTML"));
    QVERIFY(CodeEditorGlobals::LanguageDefinition("Xml").value<LanguagePtr>());
}

void TestSyntax::badLanguageFolders_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("missing folder") << "missing" << QStringList();
    QTest::newRow("a file named Languages") << "file" << QStringList();
    // The folder holds css.lng, damaged.lng and html.lng. CSS registers, the damaged file stops
    // the scan, and html.lng, which comes after it by name, never registers.
    QTest::newRow("broken file ends the scan") << "broken" << QStringList{"CSS"};
}

void TestSyntax::badLanguageFolders()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    test::TestEnv env;
    const QString folder = env.data() + QStringLiteral("/Languages");
    // Only the data folder is made. In the "missing" row the Languages folder is therefore absent,
    // and the "file" row puts a plain file at its path.
    QDir().mkpath(env.data());
    if (setup == "file") {
        QVERIFY(writeBytes(folder, "not a folder"));
    } else if (setup == "broken") {
        QDir().mkpath(folder);
        QVERIFY(QFile::copy(kShipped + "/css.lng", folder + "/css.lng"));
        // The explicit length of 21 keeps the leading zero byte; the const char* constructor alone
        // would stop there.
        QVERIFY(writeBytes(folder + "/damaged.lng", QByteArray("\x00\xFF[LANGUAGE]\nStyle=x\n", 21)));
        QVERIFY(QFile::copy(kShipped + "/html.lng", folder + "/html.lng"));
    }
    // The registration result, the global name list and the filled combo must all agree, even with
    // no editor getter passed to FillLanguageCombo.
    QCOMPARE(RegisterAllLanguages(), expected);
    QCOMPARE(CodeEditorGlobals::LanguageNames(), expected);
    QComboBox combo;
    FillLanguageCombo(combo, {});
    QCOMPARE(combo.count(), int(expected.size()));
}

void TestSyntax::coloursWithDefinitionColours()
{
    test::TestEnv env;
    registerShipped(env);
    CodeEditor e;
    e.SetText("if (a) { x = \"s\"; } // c\n");
    // Until a language is set there is no syntax. The lower-case "javascript" still matches the
    // registered JavaScript.
    QVERIFY(!e.Syntax());
    e.SetLanguage("javascript");
    QVERIFY(e.Syntax());
    styleAll(e);
    QCOMPARE(kindAt(e, "if"), k(TextKind::Keyword));
    QCOMPARE(kindAt(e, "{"), k(TextKind::ScopeKeyword));
    QCOMPARE(kindAt(e, "\"s\""), k(TextKind::String));
    QCOMPARE(kindAt(e, "// c"), k(TextKind::Comment));
    // Each TextKind is also a Scintilla style number, so this reads the foreground colour the
    // editor gave that kind.
    const auto fore = [&](TextKind kind) {
        return int(e.SendScintilla(Sci::SCI_STYLEGETFORE, static_cast<unsigned long>(kind)));
    };
    QCOMPARE(fore(TextKind::Keyword), e.GetElementColor(CodeEditor::ElementKeyword));
    QCOMPARE(fore(TextKind::Comment), e.GetElementColor(CodeEditor::ElementComment));
    // Font and colour changes reset Scintilla's styles; the kinds keep theirs.
    e.SetElementColor(CodeEditor::ElementKeyword, 0x00AA00);
    e.SetElementStyle(CodeEditor::StyleKeyword, CodeEditor::FontStyleBold | CodeEditor::FontStyleItalic);
    e.SetFontSize(14);
    // After the colour, style and font-size changes, Keyword holds 0x00AA00 in bold italic, and
    // Comment still holds its element colour.
    QCOMPARE(fore(TextKind::Keyword), 0x00AA00);
    QVERIFY(e.SendScintilla(Sci::SCI_STYLEGETBOLD, static_cast<unsigned long>(TextKind::Keyword)));
    QVERIFY(e.SendScintilla(Sci::SCI_STYLEGETITALIC, static_cast<unsigned long>(TextKind::Keyword)));
    QCOMPARE(fore(TextKind::Comment), e.GetElementColor(CodeEditor::ElementComment));
    // Colouring off: plain text.
    e.SetColorSyntax(false);
    QVERIFY(!e.Syntax());
    styleAll(e);
    // With colouring off, every byte reads as style 0.
    QCOMPARE(kindAt(e, "if"), 0);
    QCOMPARE(kindAt(e, "// c"), 0);
}

// An edit inside a multi-line comment restyles from its own line on, and
// only that far: the lines after it change once they are styled again.
void TestSyntax::restylesFromTheEditedLine()
{
    test::TestEnv env;
    registerShipped(env);
    CodeEditor e;
    e.SetLanguage("JavaScript");
    QString text = QStringLiteral("var a;\n/* start\n");
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("if (x) { y = %1; }\n").arg(i);
    text += QStringLiteral("end */ if (z) {}\n");
    e.SetText(text);
    styleAll(e);
    QCOMPARE(kindAt(e, "if"), k(TextKind::Comment));
    QCOMPARE(kindAt(e, "if", 2000), k(TextKind::Keyword));

    // Close the comment on its first line.
    const long line1 = e.SendScintilla(Sci::SCI_POSITIONFROMLINE, 1ul);
    const long insertAt = e.SendScintilla(Sci::SCI_GETLINEENDPOSITION, 1ul);
    e.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(insertAt), " */");
    // Styling resumes at the edit's line start, with the state kept there.
    QCOMPARE(e.SendScintilla(Sci::SCI_GETENDSTYLED), insertAt);
    // Style a few lines only: those are right, the rest waits.
    const long line10 = e.SendScintilla(Sci::SCI_POSITIONFROMLINE, 10ul);
    e.SendScintilla(Sci::SCI_COLOURISE, static_cast<unsigned long>(line1), line10);
    QCOMPARE(kindAt(e, "if"), k(TextKind::Keyword));
    QVERIFY(e.SendScintilla(Sci::SCI_GETENDSTYLED) < e.SendScintilla(Sci::SCI_POSITIONFROMLINE, 12ul));
    styleAll(e);
    QCOMPARE(kindAt(e, "if", 1999), k(TextKind::Keyword));
    QCOMPARE(kindAt(e, "end"), k(TextKind::Text));
    QCOMPARE(kindAt(e, "*/", 1), k(TextKind::Operator)); // "*" and "/" of JavaScript

    // Undo brings the comment back.
    e.Undo();
    styleAll(e);
    QCOMPARE(kindAt(e, "if", 1000), k(TextKind::Comment));
    QCOMPARE(kindAt(e, "if", 2000), k(TextKind::Keyword));
}

void TestSyntax::czechTextStylesEveryByte()
{
    test::TestEnv env;
    registerShipped(env);
    CodeEditor e;
    e.SetLanguage("HTML");
    const QByteArray text = "<p title=\"Žluťoučký\">Příliš &amp; kůň</p>\r\n<!-- ďábel -->";
    // The bytes go in unchanged as UTF-8. The length check below confirms that the document counts
    // bytes, so each Czech letter spans two positions.
    e.SetTextUtf8(text);
    styleAll(e);
    // Multi-byte characters take their kind on every byte.
    const QByteArray expected = QByteArray("GGTAAAAAOQQQQQQQQQQQQQQQGXXXXXXXXXXEEEEEXXXXXXGGGGXXCCCCCCCCCCCCCCCC");
    QCOMPARE(e.SendScintilla(Sci::SCI_GETLENGTH), long(text.size()));
    QByteArray letters;
    for (long i = 0; i < text.size(); ++i)
        letters += "TNKOSCQXEGA"[e.SendScintilla(Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(i))];
    QCOMPARE(letters, expected);
}

void TestSyntax::embeddedLanguagesPickedUpLater()
{
    // The shipped folder is scanned directly and nothing is registered; add compiles and registers
    // one language by its name.
    const LanguageScan scan = scanLanguageFolder(kShipped);
    auto add = [&](const char* name) {
        for (const RegisteredLanguage& l : scan.languages)
            if (l.name == QLatin1String(name))
                CodeEditorGlobals::AddLanguage(l.name, QVariant::fromValue(compileLanguage(l.name, l.definition)));
    };
    CodeEditor e;
    e.SetText("<script>var x;</script>");
    e.SetLanguage("HTML"); // not registered yet
    QVERIFY(!e.Syntax());
    add("HTML");
    // Registering HTML after SetLanguage gives the editor its syntax without calling SetLanguage
    // again.
    QVERIFY(e.Syntax());
    styleAll(e);
    // With JavaScript not yet registered, the script body stays plain text. Once JavaScript is
    // added, the same "var" colours as a keyword on the next styling pass.
    QCOMPARE(kindAt(e, "var"), k(TextKind::Text));
    add("JavaScript");
    styleAll(e);
    QCOMPARE(kindAt(e, "var"), k(TextKind::Keyword));
    CodeEditorGlobals::RemoveAllLanguages();
    // RemoveAllLanguages also takes the syntax away from an editor that already uses it.
    QVERIFY(!e.Syntax());
}

void TestSyntax::languageByFileName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("language");
    // colour is the ColorSyntax value expected afterwards. Each row starts from PHP with colouring
    // off.
    QTest::addColumn<bool>("colour");
    QTest::newRow("htm") << "/tmp/index.htm" << "HTML" << true;
    // The upper-case extension does not match: the language stays PHP and colouring stays off. A
    // known extension switches colouring on, and .txt clears the language without switching
    // colouring on.
    QTest::newRow("upper case keeps what the window had") << "INDEX.HTM" << "PHP" << false;
    QTest::newRow("txt") << "notes.txt" << "" << false;
    QTest::newRow("css") << "a.css" << "CSS" << true;
    QTest::newRow("php") << "a.php" << "PHP" << true;
}

void TestSyntax::languageByFileName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, language);
    QFETCH(bool, colour);
    test::TestEnv env;
    registerShipped(env);
    CodeEditor e;
    e.SetLanguage("PHP");
    e.SetColorSyntax(false);
    pSetLanguageByFileName(fileName, e);
    QCOMPARE(e.Language(), language);
    QCOMPARE(e.ColorSyntax(), colour);
    // A syntax exists only when colouring is on and a language is set.
    QCOMPARE(e.Syntax() != nullptr, colour && !language.isEmpty());
}

void TestSyntax::cboLangSortedWithDuplicates()
{
    test::TestEnv env;
    const QString folder = env.data() + QStringLiteral("/Languages");
    QDir().mkpath(folder);
    QVERIFY(QFile::copy(kShipped + "/html.lng", folder + "/html.lng"));
    // html.lng and html2.lng both define HTML, and a.lng carries the xml definition. The result
    // keeps both duplicates and follows file-name order: a, html, html2, z.
    QVERIFY(QFile::copy(kShipped + "/html.lng", folder + "/html2.lng"));
    QVERIFY(QFile::copy(kShipped + "/xml.lng", folder + "/a.lng"));
    QVERIFY(QFile::copy(kShipped + "/css.lng", folder + "/z.lng"));
    QCOMPARE(RegisterAllLanguages(), (QStringList{"xml", "HTML", "HTML", "CSS"}));

    CodeEditor e;
    CodeEditor* codeView = &e;
    QComboBox combo;
    FillLanguageCombo(combo, [&] { return codeView; });
    FillLanguageCombo(combo, [&] { return codeView; }); // refilling does not double anything
    QCOMPARE(combo.objectName(), QStringLiteral("cboLang"));
    QVERIFY(!combo.isEditable());
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    // The combo sorts the names and keeps the duplicate, and the second fill did not add items.
    QCOMPARE(items, (QStringList{"CSS", "HTML", "HTML", "xml"}));

    // Activating a name sets it on the editor the getter returns, and colouring is left as it was
    // (on by default).
    Q_EMIT combo.textActivated(QStringLiteral("xml"));
    QCOMPARE(e.Language(), QStringLiteral("xml"));
    QVERIFY(e.ColorSyntax()); // the choice leaves colouring alone
    // Not in the code view: nothing happens.
    codeView = nullptr;
    Q_EMIT combo.textActivated(QStringLiteral("CSS"));
    QCOMPARE(e.Language(), QStringLiteral("xml"));
}

void TestSyntax::viewItemsToggle_data()
{
    QTest::addColumn<QString>("item");
    QTest::newRow("syntax") << "mnuViewSyntax";
    QTest::newRow("numbering") << "mnuViewNumbering";
    QTest::newRow("left margin") << "mnuViewLeftMargin";
}

void TestSyntax::viewItemsToggle()
{
    QFETCH(QString, item);
    CodeEditor e;
    QMenu menu;
    const EditorViewActions actions = AddEditorViewItems(menu, [&] { return &e; });
    // The actions are found by object name, which is what the data rows list.
    auto* action = menu.findChild<QAction*>(item);
    QVERIFY(action);
    // Four actions: the three toggles and the editor-settings item.
    QCOMPARE(menu.actions().size(), 4);
    QCOMPARE(actions.syntax->text(), QStringLiteral("Barevná syntaxe"));
    QCOMPARE(actions.numbering->text(), QStringLiteral("Číslovaní řádků"));
    QCOMPARE(actions.leftMargin->text(), QStringLiteral("Levý okraj"));
    QCOMPARE(actions.editorSettings->text(), QStringLiteral("Nastavení editoru"));
    auto value = [&] {
        if (item == "mnuViewSyntax")
            return e.ColorSyntax();
        if (item == "mnuViewNumbering")
            return e.LineNumbering();
        return e.DisplayLeftMargin();
    };
    // Each toggle starts checked with the editor's value on. Every trigger flips both, so two
    // triggers bring them back.
    QVERIFY(action->isChecked());
    QVERIFY(value());
    action->trigger();
    QVERIFY(!value());
    QVERIFY(!action->isChecked());
    action->trigger();
    QVERIFY(value());
    QVERIFY(action->isChecked());

    // The editor-settings item does not open a dialog itself. It emits settingsDialogRequested on
    // the editor the getter returns.
    QSignalSpy dialog(&e, &CodeEditor::settingsDialogRequested);
    actions.editorSettings->trigger();
    QCOMPARE(dialog.count(), 1);
}

void TestSyntax::viewItemsWithoutEditor()
{
    QMenu menu;
    const EditorViewActions actions = AddEditorViewItems(menu, [] { return static_cast<CodeEditor*>(nullptr); });
    // With a null editor, both triggers do nothing visible, and the syntax tick stays checked.
    actions.syntax->trigger();
    actions.editorSettings->trigger();
    QVERIFY(actions.syntax->isChecked());
    // The ticks follow the items only, not another editor's values.
    CodeEditor off;
    off.SetColorSyntax(false);
    QMenu second;
    const EditorViewActions other = AddEditorViewItems(second, [&] { return &off; });
    // The tick starts checked although colouring is off for this editor. Triggering switches
    // colouring on, and the tick stays checked.
    QVERIFY(other.syntax->isChecked());
    other.syntax->trigger();
    QVERIFY(other.syntax->isChecked());
    QVERIFY(off.ColorSyntax());
}

void TestSyntax::readSettingsFreshStore()
{
    test::TestEnv env;
    SettingsStore store(env.settingsFile());
    CodeEditor e;
    // The editor is changed first so the defaults from ReadSettings show where they overwrite it:
    // numbering back on and size 9.
    e.SetLineNumbering(false);
    e.SetFontSize(15);
    // An empty store still reads successfully and gives the defaults checked below. Both margin
    // colours take ButtonFaceColour.
    QVERIFY(ReadSettings(e, store));
    QCOMPARE(e.GetElementColor(CodeEditor::ElementKeyword), 16711680);
    QCOMPARE(e.GetElementColor(CodeEditor::ElementComment), 8421376);
    QCOMPARE(e.GetElementColor(CodeEditor::ElementTagElementName), 8388608);
    QCOMPARE(e.GetElementColor(CodeEditor::ElementLeftMargin), ButtonFaceColour());
    QCOMPARE(e.GetElementColor(CodeEditor::ElementLineNumberBk), ButtonFaceColour());
    QVERIFY(e.LineNumbering());
    QCOMPARE(e.LineNumberStart(), 1);
    QCOMPARE(e.FontSize(), 9.0);
    QVERIFY(e.DisplayLeftMargin());
    QCOMPARE(e.FontName(), CodeEditor().FontName()); // "0" keeps the editor's face
    QVERIFY(store.ReadAll(QStringLiteral("Colors")).isEmpty()); // reading writes nothing
}

void TestSyntax::settingsRoundTripAndLastCloseWins()
{
    test::TestEnv env;
    SettingsStore store(env.settingsFile());
    CodeEditor a;
    CodeEditor b;
    QVERIFY(ReadSettings(a, store));
    QVERIFY(ReadSettings(b, store));
    a.SetLineNumbering(false);
    a.SetElementColor(CodeEditor::ElementString, 0x0000FF);
    a.SetElementStyle(CodeEditor::StyleComment, CodeEditor::FontStyleItalic);
    // A fractional size is stored as the text "11.5", and the language goes under Data/Language.
    a.SetFontSize(11.5);
    a.SetLanguage("CSS");
    QVERIFY(WriteSettings(a, store)); // window A closes
    QCOMPARE(store.Read("Data", "Language", QString()), QStringLiteral("CSS"));
    QCOMPARE(store.Read("Data", "Font.Size", QString()), QStringLiteral("11.5"));

    CodeEditor c; // opened afterwards
    QVERIFY(ReadSettings(c, store));
    EditorAppearance fromA = CaptureAppearance(a);
    EditorAppearance inC = CaptureAppearance(c);
    // The language is copied over before the comparison, so everything else C read must equal A's
    // captured appearance.
    inC.language = fromA.language;
    QCOMPARE(inC, fromA);
    // B read the store before A wrote it and is not updated afterwards.
    QVERIFY(b.LineNumbering()); // already open: unchanged

    // B still holds the defaults, so its write replaces all of A's values, as d shows with
    // numbering on and size 9.
    QVERIFY(WriteSettings(b, store)); // window B closes last and wins
    CodeEditor d;
    QVERIFY(ReadSettings(d, store));
    QVERIFY(d.LineNumbering());
    QCOMPARE(d.FontSize(), 9.0);
    // WriteSettings writes its keys in a fixed order: Data starts with SelBounds and Colors with
    // cmClrComment.
    QCOMPARE(store.ReadAll("Data").first().first, QStringLiteral("SelBounds"));
    QCOMPARE(store.ReadAll("Colors").first().first, QStringLiteral("cmClrComment"));
}

void TestSyntax::wordInKeywordColourStopsReading()
{
    test::TestEnv env;
    SettingsStore store(env.settingsFile());
    QVERIFY(store.Write("Colors", "cmClrComment", "255"));
    // A word where a number belongs.
    QVERIFY(store.Write("Colors", "cmClrKeyword", "modrá"));
    QVERIFY(store.Write("Colors", "cmClrString", "65280"));
    QVERIFY(store.Write("Data", "LineNumbering", "False"));
    CodeEditor e;
    e.SetElementColor(CodeEditor::ElementKeyword, 0x111111);
    e.SetElementColor(CodeEditor::ElementString, 0x222222);
    e.SetFontSize(13);
    // Reading fails at the keyword colour. The comment colour read before it is applied (255). The
    // keyword and string colours, LineNumbering "False" and the font size keep the editor's own
    // values.
    QVERIFY(!ReadSettings(e, store));
    QCOMPARE(e.GetElementColor(CodeEditor::ElementComment), 255);
    QCOMPARE(e.GetElementColor(CodeEditor::ElementKeyword), 0x111111);
    QCOMPARE(e.GetElementColor(CodeEditor::ElementString), 0x222222);
    QVERIFY(e.LineNumbering());
    QCOMPARE(e.FontSize(), 13.0);
}

void TestSyntax::settingsDialogApplies()
{
    test::TestEnv env;
    registerShipped(env);
    CodeEditor target;
    target.SetLanguage("HTML");
    ScriptedPrompts prompts;
    // The queued colour answers the dialog's colour prompt.
    prompts.colors << QColor(10, 20, 30);

    EditorSettingsDialog dialog(target, prompts);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmEditorSettings"));
    // The preview is a separate editor with the target's language. Changes show there at once and
    // reach the target only on Apply, as the keyword colour shows before and after cmdApply.
    QVERIFY(dialog.preview()->Syntax());
    auto* elements = dialog.findChild<QListWidget*>("lstElements");
    QCOMPARE(elements->count(), int(EditorSettingsDialog::elementRows().size()));
    // Row 2 of lstElements is the keyword element.
    elements->setCurrentRow(2); // keywords
    QCOMPARE(elements->currentItem()->text(), QStringLiteral("Klíčová slova"));
    dialog.findChild<QPushButton*>("cmdForeColor")->click();
    // Exactly one prompt was asked, the colour picker for the chosen row.
    QCOMPARE(prompts.asked.size(), 1);
    dialog.findChild<QCheckBox*>("chkElementBold")->setChecked(true);
    dialog.findChild<QCheckBox*>("chkLineNumbering")->setChecked(false);
    dialog.findChild<QCheckBox*>("chkWhitespace")->setChecked(true);
    const int chosen = CodeEditor::FromQColor(QColor(10, 20, 30));
    QCOMPARE(dialog.preview()->GetElementColor(CodeEditor::ElementKeyword), chosen);
    QCOMPARE(target.GetElementColor(CodeEditor::ElementKeyword), 16711680); // not yet
    dialog.findChild<QPushButton*>("cmdApply")->click();
    QCOMPARE(target.GetElementColor(CodeEditor::ElementKeyword), chosen);
    // The style is exactly bold, with no other flags.
    QCOMPARE(target.GetElementStyle(CodeEditor::StyleKeyword), int(CodeEditor::FontStyleBold));
    QVERIFY(!target.LineNumbering());
    QVERIFY(target.DisplayWhitespace());
    QCOMPARE(target.Language(), QStringLiteral("HTML"));

    // A colour of its own can be dropped; defaults come back; cancel keeps
    // the target as it is.
    dialog.findChild<QPushButton*>("cmdForeNone")->click();
    // -1 marks an element with no colour of its own.
    QCOMPARE(dialog.appearance().colours[CodeEditor::ElementKeyword], -1);
    dialog.findChild<QPushButton*>("cmdDefaults")->click();
    // Defaults bring back the same keyword colour a fresh store gives, and switch line numbering
    // on again.
    QCOMPARE(dialog.appearance().colours[CodeEditor::ElementKeyword], 16711680);
    QVERIFY(dialog.appearance().lineNumbering);
    dialog.findChild<QPushButton*>("cmdCancel")->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Cancel rejects the dialog, and the target keeps the colour applied earlier.
    QCOMPARE(target.GetElementColor(CodeEditor::ElementKeyword), chosen);

    // Every button shows an icon.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
}

// EditorCommand::SettingsDialog from the View menu opens the dialog modally; the keyboard
// closes it: Escape cancels, Enter is OK.
void TestSyntax::settingsDialogFromMenuAndKeyboard()
{
    CodeEditor e;
    ScriptedPrompts prompts;
    // Hooks the dialog to the editor's settingsDialogRequested signal. Both the menu item and
    // ExecuteCmd then open it modally, and the call blocks until it closes.
    AttachEditorSettingsDialog(e, prompts);
    QMenu menu;
    const EditorViewActions actions = AddEditorViewItems(menu, [&] { return &e; });

    bool seen = false;
    auto answer = [&](Qt::Key key, bool changeSomething) {
        // The zero timer fires inside the modal dialog's event loop, so it must be queued before
        // the call that opens the dialog. key and changeSomething are copied because answer
        // returns before the timer fires, while seen is shared by reference.
        QTimer::singleShot(0, [&seen, key, changeSomething] {
            auto* dialog = qobject_cast<EditorSettingsDialog*>(QApplication::activeModalWidget());
            // With no modal dialog, seen stays false and the check after the call fails.
            if (!dialog)
                return;
            seen = true;
            if (changeSomething)
                dialog->findChild<QCheckBox*>("chkLeftMargin")->setChecked(false);
            // Focus goes to the list so the key reaches the dialog from a widget that does not
            // treat it as input.
            dialog->findChild<QListWidget*>("lstElements")->setFocus();
            QTest::keyClick(dialog->findChild<QListWidget*>("lstElements"), key);
        });
    };
    answer(Qt::Key_Escape, true);
    actions.editorSettings->trigger();
    QVERIFY(seen);
    // Escape cancelled, so unticking the left margin did not reach the editor. Return accepts, and
    // the margin goes off.
    QVERIFY(e.DisplayLeftMargin());

    seen = false;
    answer(Qt::Key_Return, true);
    e.ExecuteCmd(EditorCommand::SettingsDialog);
    QVERIFY(seen);
    QVERIFY(!e.DisplayLeftMargin());
}

QTEST_MAIN(TestSyntax)
#include "tst_syntax.moc"
