/*
 * Unit tests for the CodeEditor widget, driven both through its own methods and through raw
 * Scintilla messages, key and mouse clicks, signal spies and the accessibility interface. Most
 * tests build a fresh editor, load text with Czech diacritics or a surrogate-pair emoji, and check
 * that lines and columns count characters while accessibility offsets count UTF-16 units. Some
 * state is shared between editors through CodeEditorGlobals, such as macros, hotkeys and
 * languages, so init() calls CodeEditorGlobals::Initialize before every test function and data
 * row. Other tests cover file load and save with line-break detection, search wrapping, bookmarks,
 * editing commands, printing to PDF, signals and colours.
 */
#include "ui/editor/code_editor.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPrinter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using velvane::CodeEditor;
using velvane::CodeEditorGlobals;
using velvane::EditorCommand;
using velvane::SelectionRange;

// Lets SelectionRange serve as a QTest data column and be read back with QFETCH in commands().
Q_DECLARE_METATYPE(SelectionRange)

namespace velvane {
// QCOMPARE finds this overload by argument-dependent lookup, which is why it sits in namespace
// velvane, and uses it to print both ranges when a comparison fails. QTest::toString allocates the
// returned string, and QTest frees it after printing.
char* toString(const SelectionRange& r)
{
    return QTest::toString(QStringLiteral("(%1,%2)-(%3,%4)").arg(r.startLine).arg(r.startCol).arg(r.endLine).arg(r.endCol));
}
}  // namespace velvane

namespace {

// Twenty characters, all in the Basic Multilingual Plane. For example, column 7 is "ž" and column
// 20 is the end of the line.
const QString kCzech = QStringLiteral("Příliš žluťoučký kůň");
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one code point, two UTF-16 units

// Sends a raw Scintilla message, so tests can read Scintilla's own state instead of trusting the
// editor's getters.
long Sci(const CodeEditor& e, unsigned msg, unsigned long w = 0, long l = 0)
{
    return e.SendScintilla(msg, w, l);
}

// Returns an empty array when the file cannot be opened, so a failed read looks the same as an
// empty file.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Succeeds only if the file opens and every byte is written.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The first pair is the anchor and the second is where the caret ends. caseConversion and
// dropSelection pass them reversed to make a backwards selection.
void Select(CodeEditor& e, int line1, int col1, int line2, int col2)
{
    e.setSelection(line1, col1, line2, col2);
}

}  // namespace

// Each private slot is a QtTest test function, and each *_data slot fills the table of rows for
// the test of the same name.
class TestCodeEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and before each of its data rows.
    // removedHotkeysDoNothing relies on that, because each row first checks that the keys still
    // act.
    void init() { CodeEditorGlobals::Initialize(); }

    void caretAndSelectionCountCharacters_data();
    void caretAndSelectionCountCharacters();
    void caretOutsideDocument();
    void columnFollowsEditsBeforeCaret();
    void setSelTextReplacesSelection();

    void loadAndSaveKeepLineBreaks_data();
    void loadAndSaveKeepLineBreaks();
    void loadFailuresAndOddInput();

    void findWraps_data();
    void findWraps();

    void bookmarks();
    void macroRecordAndPlay();

    void caseConversion_data();
    void caseConversion();

    void deleteBlankLines_data();
    void deleteBlankLines();
    void deleteBlankLinesOnEveryLine();

    void dropSelection_data();
    void dropSelection();

    void commands_data();
    void commands();
    void commandsForWindows();

    void clipboardAndUndoAvailability();
    void removedHotkeysDoNothing_data();
    void removedHotkeysDoNothing();
    void removedHotkeysReachWindowShortcuts();

    void printsToPdf();

    void selectionChangedEventCoalesces();
    void rightClickReported();

    void elementColoursApplied_data();
    void elementColoursApplied();
    void accessibleAnswersOnDemand();
    void optionsAndLineNumbers();
    void languageNamesIgnoreCase();
};

// ---- positions ---------------------------------------------------------------

void TestCodeEditor::caretAndSelectionCountCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("next");  // the character right of (line, col)

    // Columns count characters. In "Příliš" column 1 is "ř", and in the later row column 11 lands
    // on the "o" of "žluťoučký".
    QTest::newRow("czech") << kCzech << 0 << 1 << QStringLiteral("ř");
    QTest::newRow("czech late") << kCzech << 0 << 11 << QStringLiteral("o");
    QTest::newRow("emoji") << QString("a" + kEmoji + "b") << 0 << 1 << kEmoji;
    QTest::newRow("after emoji") << QString("a" + kEmoji + "b") << 0 << 2 << QStringLiteral("b");
    QTest::newRow("second line") << QString(kEmoji + kEmoji + "\nžluť") << 1 << 3 << QStringLiteral("ť");
}

void TestCodeEditor::caretAndSelectionCountCharacters()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, col);
    QFETCH(QString, next);

    // A default-constructed editor needs no parent window for these position checks.
    CodeEditor e;
    e.SetText(text);
    QVERIFY(e.SetCaretPos(line, col));
    QCOMPARE(e.GetSel(true), (SelectionRange{line, col, line, col}));
    QVERIFY(e.SelText().isEmpty());

    // Shift+Right extends the selection by one character, even when that character is the emoji,
    // which is two UTF-16 units. That is why the end column is col + 1.
    QTest::keyClick(&e, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(e.SelText(), next);
    QCOMPARE(e.GetSel(false), (SelectionRange{line, col, line, col + 1}));

    // Selected leftwards, the anchor comes first unless normalised.
    QVERIFY(e.SetCaretPos(line, col + 1));
    // Shift+Left from col + 1 leaves the anchor at col + 1, so the raw range is reversed while the
    // normalised one is not.
    QTest::keyClick(&e, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(e.SelText(), next);
    QCOMPARE(e.GetSel(false), (SelectionRange{line, col + 1, line, col}));
    QCOMPARE(e.GetSel(true), (SelectionRange{line, col, line, col + 1}));
}

void TestCodeEditor::caretOutsideDocument()
{
    CodeEditor e;
    e.SetText(kCzech + "\n" + kEmoji);
    QVERIFY(e.SetCaretPos(0, 3));
    QVERIFY(!e.SetCaretPos(2, 0));
    QVERIFY(!e.SetCaretPos(-1, 0));
    QVERIFY(!e.SetCaretPos(0, -1));
    QCOMPARE(e.GetSel(true), (SelectionRange{0, 3, 0, 3}));
    // A column past the end means the line's end, never the next line.
    QVERIFY(e.SetCaretPos(0, 500));
    // 20 is kCzech's character count, so an oversized column clamps to the line end.
    QCOMPARE(e.GetSel(true), (SelectionRange{0, 20, 0, 20}));
    QVERIFY(e.SetCaretPos(1, 500));
    // The emoji line holds one character, so its end is column 1, not 2.
    QCOMPARE(e.GetSel(true), (SelectionRange{1, 1, 1, 1}));
}

// The caret's column is carried through deletions just before it (Backspace)
// instead of being counted from the line's start; it must stay right.
void TestCodeEditor::columnFollowsEditsBeforeCaret()
{
    CodeEditor e;
    e.SetText("první\n" + kCzech);
    QVERIFY(e.SetCaretPos(1, 20));
    QCOMPARE(e.GetSel(true), (SelectionRange{1, 20, 1, 20}));
    QTest::keyClick(&e, Qt::Key_Backspace); // "ň", two bytes
    QCOMPARE(e.GetSel(true), (SelectionRange{1, 19, 1, 19}));
    // Turns a line and character column into a Scintilla byte position. SCI_POSITIONRELATIVE steps
    // by whole characters, so multi-byte letters are skipped correctly.
    const auto at = [&e](int line, int col) {
        const long start = e.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        return e.SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), long(col));
    };
    const long from = at(1, 7);
    // Removes the ten characters from column 7 to 17, so the caret at 19 moves to 19 - 10 = 9.
    e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(from), at(1, 17) - from); // "žluťoučký "
    QCOMPARE(e.GetSel(true), (SelectionRange{1, 9, 1, 9}));
    e.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at(0, 5)), 1l); // joins the lines
    QCOMPARE(e.GetSel(true), (SelectionRange{0, 14, 0, 14}));
    // Scintilla takes UTF-8 bytes here. Two characters inserted before the caret move it from 14
    // to 16.
    e.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, 0ul, "ůž");
    QCOMPARE(e.GetSel(true), (SelectionRange{0, 16, 0, 16}));
}

void TestCodeEditor::setSelTextReplacesSelection()
{
    CodeEditor e;
    e.SetText(kCzech);
    Select(e, 0, 7, 0, 16);
    QCOMPARE(e.SelText(), QStringLiteral("žluťoučký"));
    // The nine characters of "žluťoučký" become two, and the caret lands after them at 7 + 2 = 9,
    // because the emoji counts as one column.
    e.SetSelText(kEmoji + "ň");
    QCOMPARE(e.Text(), QString("Příliš " + kEmoji + "ň kůň"));
    QCOMPARE(e.GetSel(true), (SelectionRange{0, 9, 0, 9}));
}

// ---- files -------------------------------------------------------------------

void TestCodeEditor::loadAndSaveKeepLineBreaks_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("eol");

    // Each row pairs file bytes with the break the editor should detect and reuse for new lines.
    QTest::newRow("crlf") << QByteArray("<p>\r\nPříliš\r\nkůň") << QStringLiteral("\r\n");
    QTest::newRow("lf") << QByteArray("<p>\nžluťoučký\n") << QStringLiteral("\n");
    QTest::newRow("cr") << QByteArray("a\rb") << QStringLiteral("\r");
    // Only the first break decides: "\n" appears before "\r\n", so LF is used.
    QTest::newRow("first break wins") << QByteArray("a\nb\r\nc") << QStringLiteral("\n");
    // A file with no break, and the empty file below, both get "\n".
    QTest::newRow("no break") << QByteArray("kůň") << QStringLiteral("\n");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("\n");
}

void TestCodeEditor::loadAndSaveKeepLineBreaks()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, eol);

    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    QVERIFY(WriteAll(path, content));

    CodeEditor e;
    // SetText marks the buffer modified, so the later check shows that LoadFile clears the flag.
    e.SetText("old text");
    QVERIFY(e.Modified());
    QVERIFY(e.LoadFile(path));
    QVERIFY(!e.Modified());
    // The text must match the UTF-8 decoding exactly, so line breaks are kept as read, not
    // converted.
    QCOMPARE(e.Text(), QString::fromUtf8(content));
    QCOMPARE(e.EolString(), eol);

    // Unchanged, the file comes back byte for byte.
    const QString copy = dir.filePath("copy.html");
    // Nothing was edited, so the copy must equal the original bytes, including mixed breaks and a
    // missing final break.
    QVERIFY(e.SaveFile(copy, false));
    QCOMPARE(ReadAll(copy), content);

    // A new break matches the file's.
    QVERIFY(e.SetCaretPos(e.LineCount() - 1, 1000));
    // Column 1000 clamps to the end of the last line, so Return appends exactly one break at the
    // end of the file.
    QTest::keyClick(&e, Qt::Key_Return);
    QVERIFY(e.Modified());
    QVERIFY(e.SaveFile(path, false));
    QVERIFY(!e.Modified());
    // The saved file is the original plus one detected break. For the "crlf" row that is "\r\n",
    // for "cr" it is "\r".
    QCOMPARE(ReadAll(path), content + eol.toLatin1());
    // WithDocumentEols rewrites every kind of break in the given string to the document's detected
    // one.
    QCOMPARE(e.WithDocumentEols("a\r\nb\nc"), QString("a" + eol + "b" + eol + "c"));
}

void TestCodeEditor::loadFailuresAndOddInput()
{
    QTemporaryDir dir;
    CodeEditor e;
    e.SetText("keep");
    // A failed load leaves the current text untouched.
    QVERIFY(!e.LoadFile(dir.filePath("missing.html")));
    QCOMPARE(e.Text(), QStringLiteral("keep"));
    // Saving into a missing folder fails and keeps the modified flag set.
    QVERIFY(!e.SaveFile(dir.filePath("no/such/folder/x.html")));
    QVERIFY(e.Modified());

    // Binary and broken UTF-8: loaded whole, nothing crashes.
    const QString path = dir.filePath("binary.bin");
    // The explicit length keeps the NUL byte and the bytes after it. The loop then adds every byte
    // value 0 to 255.
    QByteArray junk("a\0b\xff\xfe\x80\r\n", 9);
    for (int i = 0; i < 256; ++i)
        junk.append(char(i));
    QVERIFY(WriteAll(path, junk));
    QVERIFY(e.LoadFile(path));
    QVERIFY(!e.Modified());
    // The first break in the junk is "\r\n" at bytes 6 and 7, ahead of the lone "\n" and "\r"
    // bytes in the appended run.
    QCOMPARE(e.EolString(), QStringLiteral("\r\n"));
    QVERIFY(e.Text().startsWith(QString("a") + QChar(0) + "b"));
    // Invalid sequences come out exactly as QString::fromUtf8 decodes them, and the embedded NUL
    // is kept.
    QCOMPARE(e.Text(), QString::fromUtf8(junk));
    QVERIFY(e.SetCaretPos(1, 3));
    // There is no assertion here: selecting and upper-casing the binary text only has to complete.
    e.ExecuteCmd(EditorCommand::SelectAll);
    e.ExecuteCmd(EditorCommand::UpperCase);
}

// ---- search ------------------------------------------------------------------

void TestCodeEditor::findWraps_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QList<int>>("columns");  // start column of each successive match

    // Text: "kůň, KŮŇ, Kůň." with the search text "kůň", the caret at column 2.
    QTest::newRow("next, any case") << false << true << QList<int>{5, 10, 0, 5};
    // Backward from column 2 the matches go 0, then wrap to 10, then 5, then 0.
    QTest::newRow("previous, any case") << false << false << QList<int>{0, 10, 5, 0};
    // With case matched only column 0 fits, so each search in either direction wraps back to it.
    QTest::newRow("next, match case") << true << true << QList<int>{0, 0};
    QTest::newRow("previous, match case") << true << false << QList<int>{0, 0};
}

void TestCodeEditor::findWraps()
{
    QFETCH(bool, matchCase);
    QFETCH(bool, forward);
    QFETCH(QList<int>, columns);

    CodeEditor e;
    e.SetText(QStringLiteral("kůň, KŮŇ, Kůň.\nžluťoučký"));
    QVERIFY(e.SetCaretPos(0, 2));
    e.SetFindText(QStringLiteral("kůň"));
    e.SetFindMatchCase(matchCase);
    for (int col : columns) {
        // The forward flag picks which of the two command numbers runs. Each call must select
        // exactly one three-character match.
        QVERIFY(e.ExecuteCmd(forward ? 176 : 174));
        QCOMPARE(e.GetSel(true), (SelectionRange{0, col, 0, col + 3}));
        QCOMPARE(e.SelText().toLower(), QStringLiteral("kůň"));
    }

    e.SetFindText(QStringLiteral("kočka"));
    // A text that never occurs fails, and the previous selection stays where it was.
    QVERIFY(!e.FindNext());
    QCOMPARE(e.GetSel(true).startCol, columns.last());

    e.SetFindText(QStringLiteral("luť"));
    e.SetFindWholeWord(true);
    // "luť" only occurs inside "žluťoučký", so a whole-word search finds nothing.
    QVERIFY(!e.FindNext());
    e.SetFindWholeWord(false);
    QVERIFY(e.FindNext());
    QCOMPARE(e.GetSel(true), (SelectionRange{1, 1, 1, 4}));
}

// ---- bookmarks and macros ------------------------------------------------------

void TestCodeEditor::bookmarks()
{
    CodeEditor e;
    e.SetText("a\nb\nc\nd\ne");
    // The marker number becomes a one-bit mask for the marker search and query calls.
    const unsigned mask = 1u << CodeEditor::BookmarkMarker;
    auto caretLine = [&] { return e.GetSel(true).endLine; };

    e.SetCaretPos(1, 0);
    e.ExecuteCmd(EditorCommand::BookmarkToggle);
    e.SetCaretPos(3, 0);
    e.ExecuteCmd(EditorCommand::BookmarkToggle);
    QCOMPARE(e.markerFindNext(0, mask), 1);
    QCOMPARE(e.markerFindPrevious(4, mask), 3);
    QVERIFY(Sci(e, QsciScintillaBase::SCI_GETMARGINWIDTHN, CodeEditor::BookmarkMargin) > 0);

    e.SetCaretPos(4, 0);
    e.ExecuteCmd(EditorCommand::BookmarkNext);  // next wraps to the top
    QCOMPARE(caretLine(), 1);
    e.ExecuteCmd(EditorCommand::BookmarkNext);
    QCOMPARE(caretLine(), 3);
    e.ExecuteCmd(EditorCommand::BookmarkPrevious);
    QCOMPARE(caretLine(), 1);
    e.ExecuteCmd(EditorCommand::BookmarkPrevious);  // previous wraps to the bottom
    QCOMPARE(caretLine(), 3);
    e.ExecuteCmd(EditorCommand::BookmarkFirst);
    QCOMPARE(caretLine(), 1);
    e.ExecuteCmd(EditorCommand::BookmarkLast);
    QCOMPARE(caretLine(), 3);

    e.ExecuteCmd(EditorCommand::BookmarkToggle);  // off again on line 3
    QCOMPARE(e.markersAtLine(3) & mask, 0u);
    QCOMPARE(e.markerFindNext(0, mask), 1);
    e.ExecuteCmd(EditorCommand::BookmarkClearAll);
    // -1 means no line carries the mask any more.
    QCOMPARE(e.markerFindNext(0, mask), -1);
    e.SetCaretPos(2, 0);
    e.ExecuteCmd(EditorCommand::BookmarkNext);  // no bookmarks: the caret stays
    QCOMPARE(caretLine(), 2);
}

void TestCodeEditor::macroRecordAndPlay()
{
    CodeEditor recorder;
    recorder.SetText(QString());
    // MacroRecord toggles recording: the first call starts it and the next call ends it.
    QVERIFY(recorder.ExecuteCmd(EditorCommand::MacroRecord));
    QVERIFY(recorder.IsRecordingMacro());
    QTest::keyClicks(&recorder, QStringLiteral("ab"));
    QTest::keyClick(&recorder, Qt::Key_Return);
    QVERIFY(recorder.ExecuteCmd(EditorCommand::MacroRecord));
    QVERIFY(!recorder.IsRecordingMacro());
    QCOMPARE(recorder.Text(), QStringLiteral("ab\n"));

    QVERIFY(recorder.ExecuteCmd(EditorCommand::MacroRecord));
    QTest::keyClicks(&recorder, QStringLiteral("xy"));
    // After "xy" the caret goes back between them, so Backspace removes "x" and the second macro
    // types only "y".
    QTest::keyClick(&recorder, Qt::Key_Left);
    QTest::keyClick(&recorder, Qt::Key_Backspace);
    QVERIFY(recorder.ExecuteCmd(EditorCommand::MacroRecord));

    // Macros belong to every editor: slot 1 then slot 2, in recording order.
    CodeEditor player;
    player.SetText(QString());
    // Slot 1 holds the first recording, "ab" and Return, so two playbacks give "ab\nab\n".
    QVERIFY(player.ExecuteCmd(EditorCommand::MacroPlay1));
    QVERIFY(player.ExecuteCmd(EditorCommand::MacroPlay1));
    QCOMPARE(player.Text(), QStringLiteral("ab\nab\n"));
    // macroPlayCommand maps a slot number to its play command, here slot 2.
    QVERIFY(player.ExecuteCmd(velvane::macroPlayCommand(2)));
    QCOMPARE(player.Text(), QStringLiteral("ab\nab\ny"));
    // Playing an empty slot still reports success but changes nothing.
    QVERIFY(player.ExecuteCmd(EditorCommand::MacroPlay10));  // empty slot: nothing
    QCOMPARE(player.Text(), QStringLiteral("ab\nab\ny"));
    player.Undo();  // one playback is one undo step
    QCOMPARE(player.Text(), QStringLiteral("ab\nab\n"));
}

// ---- editing commands ----------------------------------------------------------

void TestCodeEditor::caseConversion_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // commandNumber is unqualified and is found by argument-dependent lookup on EditorCommand. It
    // gives the int the data column stores.
    QTest::newRow("upper") << commandNumber(EditorCommand::UpperCase) << kCzech << QStringLiteral("PŘÍLIŠ ŽLUŤOUČKÝ KŮŇ");
    QTest::newRow("lower") << commandNumber(EditorCommand::LowerCase) << QString("ŽLUŤOUČKÝ KŮŇ " + kEmoji) << QString("žluťoučký kůň " + kEmoji);
}

void TestCodeEditor::caseConversion()
{
    QFETCH(int, command);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    CodeEditor e;
    e.SetText("x\n" + text + "\ny");
    // toUcs4 counts code points, so the emoji in the "lower" row is one column. The selection runs
    // from the line end back to column 0.
    Select(e, 1, int(text.toUcs4().size()), 1, 0);  // backwards, to see the caret end kept
    QVERIFY(e.ExecuteCmd(command));
    QCOMPARE(e.Text(), QString("x\n" + expected + "\ny"));
    QCOMPARE(e.SelText(), expected);
    const SelectionRange sel = e.GetSel(false);
    // The unnormalised range still ends at column 0, so the conversion kept the caret at the
    // start.
    QCOMPARE(sel.endCol, 0);
    QVERIFY(sel.startCol > 0);

    // The keyboard shortcut runs the same conversion.
    e.SetText(text);
    e.ExecuteCmd(EditorCommand::SelectAll);
    // Ctrl+Shift+U upper-cases and Ctrl+U lower-cases.
    QTest::keyClick(&e, Qt::Key_U, command == commandNumber(EditorCommand::UpperCase) ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
    QCOMPARE(e.Text(), expected);
}

void TestCodeEditor::deleteBlankLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("expected");

    QTest::newRow("run of empty lines") << "a\n\n\nb" << 1 << "a\nb";
    QTest::newRow("spaces and tabs") << "a\n  \t\n\nb" << 1 << "a\nb";
    QTest::newRow("only those after the caret") << "a\n\n\n\nb" << 2 << "a\n\nb";
    QTest::newRow("caret line not blank") << "a\nb\n\nc" << 1 << "a\nb\n\nc";
    QTest::newRow("run to the end keeps last break") << "a\n\n \n" << 1 << "a\n";
    // The caret sits on the empty line after the final break, and that break is kept.
    QTest::newRow("empty last line") << "a\n" << 1 << "a\n";
    QTest::newRow("crlf") << "a\r\n\r\nb\r\n" << 1 << "a\r\nb\r\n";
    QTest::newRow("czech") << "Příliš\n\nkůň" << 1 << "Příliš\nkůň";
}

void TestCodeEditor::deleteBlankLines()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, expected);

    CodeEditor e;
    e.SetText(text);
    QVERIFY(e.SetCaretPos(line, 0));
    // The command reports success even when nothing is deleted, as in the "caret line not blank"
    // row.
    QVERIFY(e.ExecuteCmd(EditorCommand::DeleteBlankLines));
    QCOMPARE(e.Text(), expected);
}

// How the delete-empty-lines dialog drives the command: every line but the
// first, ignoring positions the shrinking document no longer has.
void TestCodeEditor::deleteBlankLinesOnEveryLine()
{
    CodeEditor e;
    e.SetText("x\n\nPříliš\n \t\n\n\nkůň\n\n");
    // Nine lines, with the ninth empty after the final break. The count is taken once, so later
    // passes ask for lines that no longer exist.
    const int count = e.LineCount();
    for (int i = 1; i <= count - 1; ++i) {
        e.SetCaretPos(i, 0);
        e.ExecuteCmd(EditorCommand::DeleteBlankLines);
    }
    QCOMPARE(e.Text(), QStringLiteral("x\nPříliš\nkůň\n"));
}

void TestCodeEditor::dropSelection_data()
{
    QTest::addColumn<bool>("backwards");
    QTest::newRow("forwards") << false;
    QTest::newRow("backwards") << true;
}

void TestCodeEditor::dropSelection()
{
    QFETCH(bool, backwards);
    CodeEditor e;
    e.SetText(kCzech + "\n" + kEmoji + "kůň");
    if (backwards)
        Select(e, 1, 2, 0, 3);
    else
        Select(e, 0, 3, 1, 2);
    // In both directions the selection collapses to its later end, (1,2), which is after the emoji
    // and "k", whichever end held the caret.
    QVERIFY(e.ExecuteCmd(EditorCommand::DropSelection));
    QVERIFY(e.SelText().isEmpty());
    QCOMPARE(e.GetSel(false), (SelectionRange{1, 2, 1, 2}));
}

void TestCodeEditor::commands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<SelectionRange>("caret");

    const QString three = QStringLiteral("kůň\nžluť\nab");
    // A tab goes in at the line start, so the caret moves from column 2 to 3.
    QTest::newRow("indent") << three << 1 << 2 << commandNumber(EditorCommand::Indent) << "kůň\n\tžluť\nab" << SelectionRange{1, 3, 1, 3};
    // Removing the leading tab moves the caret from column 2 to 1.
    QTest::newRow("outdent") << "\tkůň" << 0 << 2 << commandNumber(EditorCommand::Outdent) << "kůň" << SelectionRange{0, 1, 0, 1};
    QTest::newRow("line up") << three << 1 << 2 << commandNumber(EditorCommand::LineUp) << three << SelectionRange{0, 2, 0, 2};
    QTest::newRow("line down") << three << 1 << 2 << commandNumber(EditorCommand::LineDown) << three << SelectionRange{2, 2, 2, 2};
    QTest::newRow("delete line") << three << 1 << 2 << commandNumber(EditorCommand::DeleteLine) << "kůň\nab" << SelectionRange{1, 0, 1, 0};
    QTest::newRow("cut line") << three << 0 << 0 << commandNumber(EditorCommand::CutLine) << "žluť\nab" << SelectionRange{0, 0, 0, 0};
    QTest::newRow("document start") << three << 2 << 1 << commandNumber(EditorCommand::DocumentStart) << three << SelectionRange{0, 0, 0, 0};
    QTest::newRow("document end") << three << 0 << 1 << commandNumber(EditorCommand::DocumentEnd) << three << SelectionRange{2, 2, 2, 2};
    // Deletes the character right of the caret, "ů", and leaves the caret at column 1.
    QTest::newRow("delete character") << three << 0 << 1 << commandNumber(EditorCommand::Delete) << "kň\nžluť\nab" << SelectionRange{0, 1, 0, 1};
    QTest::newRow("select all") << three << 1 << 1 << commandNumber(EditorCommand::SelectAll) << three << SelectionRange{0, 0, 2, 2};
}

void TestCodeEditor::commands()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(int, col);
    QFETCH(int, command);
    QFETCH(QString, expected);
    QFETCH(SelectionRange, caret);

    CodeEditor e;
    e.SetText(text);
    QVERIFY(e.SetCaretPos(line, col));
    QVERIFY(e.ExecuteCmd(command));
    QCOMPARE(e.Text(), expected);
    QCOMPARE(e.GetSel(true), caret);
    // Undo and redo are checked only for commands that changed the text.
    if (text != expected) {
        e.ExecuteCmd(EditorCommand::Undo);
        QCOMPARE(e.Text(), text);
        e.ExecuteCmd(EditorCommand::Redo);
        QCOMPARE(e.Text(), expected);
    }
}

void TestCodeEditor::commandsForWindows()
{
    CodeEditor e;
    e.SetText("a\nb\nc\nd\ne");
    QSignalSpy find(&e, &CodeEditor::findDialogRequested);
    QSignalSpy repeat(&e, &CodeEditor::repeatCountRequested);
    QSignalSpy settings(&e, &CodeEditor::settingsDialogRequested);
    // The replace and find commands share one signal. Its bool argument is true for replace and
    // false for find, as the two recorded calls show.
    QVERIFY(e.ExecuteCmd(EditorCommand::ReplaceDialog));
    QVERIFY(e.ExecuteCmd(EditorCommand::FindDialog));
    QVERIFY(e.ExecuteCmd(EditorCommand::SettingsDialog));
    QCOMPARE(find.count(), 2);
    QCOMPARE(find.at(0).at(0).toBool(), true);
    QCOMPARE(find.at(1).at(0).toBool(), false);
    QCOMPARE(settings.count(), 1);

    QVERIFY(e.ExecuteCmd(EditorCommand::SetRepeatCount));
    QCOMPARE(repeat.count(), 1);
    e.SetRepeatCount(3);
    e.ExecuteCmd(EditorCommand::LineDown);
    QCOMPARE(e.GetSel(true).endLine, 3);
    e.ExecuteCmd(EditorCommand::LineUp);  // the count applies once
    QCOMPARE(e.GetSel(true).endLine, 2);

    // An unknown command number is reported as not handled.
    QVERIFY(!e.ExecuteCmd(999));
}

void TestCodeEditor::clipboardAndUndoAvailability()
{
    CodeEditor e;
    e.SetText(kCzech);
    // Text set by SetText leaves nothing to undo, and without a selection there is nothing to cut
    // or copy.
    QVERIFY(!e.CanUndo());
    QVERIFY(!e.CanCut());
    QVERIFY(!e.CanCopy());
    Select(e, 0, 0, 0, 6);
    QVERIFY(e.CanCut());
    QVERIFY(e.CanCopy());
    // Cut is an undoable edit, and it also makes a paste possible because the clipboard now holds
    // text.
    e.Cut();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Příliš"));
    QVERIFY(e.CanPaste());
    QVERIFY(e.CanUndo());
    QVERIFY(!e.CanRedo());
    e.Undo();
    QVERIFY(e.CanRedo());
    QCOMPARE(e.Text(), kCzech);
    e.SetCaretPos(0, 20);
    e.Paste();
    QCOMPARE(e.Text(), QString(kCzech + "Příliš"));
    e.setReadOnly(true);
    // Read-only editors refuse pastes even with text on the clipboard.
    QVERIFY(!e.CanPaste());
}

// ---- shortcuts -----------------------------------------------------------------

void TestCodeEditor::removedHotkeysDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("existingEditor");

    // Each key is tried twice: once in an editor made after the removal, and once in an editor
    // that already existed before it.
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers mods;
    } keys[] = {
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},          {"Shift+Del", Qt::Key_Delete, Qt::ShiftModifier},
        {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},          {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Shift+Ins", Qt::Key_Insert, Qt::ShiftModifier},    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
        {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier}, {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
        {"Ctrl+L", Qt::Key_L, Qt::ControlModifier},          {"Ctrl+Shift+L", Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const auto& k : keys) {
        // addRow formats each row name from the key name.
        QTest::addRow("%s, new editor", k.name) << k.key << k.mods << false;
        QTest::addRow("%s, open editor", k.name) << k.key << k.mods << true;
    }
}

void TestCodeEditor::removedHotkeysDoNothing()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, existingEditor);

    // Each key works before removal, so the check below can see a change.
    auto run = [&](CodeEditor& e) {
        e.SetText("abc\ndef");
        // After the earlier SetText the caret is at the start, so "q" is inserted before "abc".
        e.SetSelText("q");
        e.SetCaretPos(1, 0);
        e.SetSelText("w");
        e.Undo();  // leaves something to undo and something to redo
        e.ExecuteCmd(EditorCommand::SelectAll);
        QApplication::clipboard()->setText(QStringLiteral("CLIP"));
        QTest::keyClick(&e, Qt::Key(key), modifiers);
        // A key counts as acting if it changes either the text or the clipboard.
        return e.Text() + "|" + QApplication::clipboard()->text();
    };
    // This is the state the lambda builds before the key press: "w" is undone and the clipboard
    // holds "CLIP".
    const QString untouched = QStringLiteral("qabc\ndef|CLIP");

    // Created before the removal, to check that editors already open also lose the bindings.
    QScopedPointer<CodeEditor> open(new CodeEditor);
    {
        // This scoped editor proves the key acts while the defaults are still present, and is
        // destroyed before they are removed.
        CodeEditor before;
        QVERIFY(run(before) != untouched);
    }

    // Cut starts with two bindings, the first being Ctrl+X, and CutLine with one.
    QCOMPARE(CodeEditorGlobals::HotkeyCount(commandNumber(EditorCommand::CutLine)), 1);
    QCOMPARE(CodeEditorGlobals::HotkeyCount(commandNumber(EditorCommand::Cut)), 2);
    QCOMPARE(CodeEditorGlobals::HotkeyAt(commandNumber(EditorCommand::Cut), 0), QKeySequence(QStringLiteral("Ctrl+X")));
    // Afterwards every command listed in RemovedHotkeyCommands has no binding left, while
    // SelectAll keeps its single one.
    velvane::RemoveDefaultHotkeys();
    for (int command : velvane::RemovedHotkeyCommands)
        QCOMPARE(CodeEditorGlobals::HotkeyCount(command), 0);
    QCOMPARE(CodeEditorGlobals::HotkeyCount(commandNumber(EditorCommand::SelectAll)), 1);  // others keep theirs

    if (existingEditor) {
        QCOMPARE(run(*open), untouched);
    } else {
        CodeEditor fresh;
        QCOMPARE(run(fresh), untouched);
    }
}

// With its bindings gone the editor no longer claims the keys, so the main
// window's menu shortcuts get them; keys the editor runs itself still win.
void TestCodeEditor::removedHotkeysReachWindowShortcuts()
{
    QMainWindow window;
    // The window takes ownership through setCentralWidget, so the editor is not deleted
    // separately.
    auto* e = new CodeEditor;
    window.setCentralWidget(e);
    int windowCuts = 0;
    int windowLowers = 0;
    auto* cut = new QAction(&window);
    cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    window.addAction(cut);
    connect(cut, &QAction::triggered, this, [&] { ++windowCuts; });
    auto* lower = new QAction(&window);
    lower->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    window.addAction(lower);
    connect(lower, &QAction::triggered, this, [&] { ++windowLowers; });
    // Window shortcuts only fire for a focused widget inside an active window, hence showing,
    // activating, processing events and focusing first.
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    e->setFocus();
    QCOMPARE(QApplication::focusWidget(), e);

    e->SetText("ABC");
    e->ExecuteCmd(EditorCommand::SelectAll);
    // While the binding exists the editor takes Ctrl+X itself: the text is cut and the window's
    // action stays silent.
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(windowCuts, 0);
    QCOMPARE(e->Text(), QString());

    // With the binding gone Ctrl+X reaches the window action, and the editor's text is left alone.
    velvane::RemoveDefaultHotkeys();
    e->SetText("ABC");
    e->ExecuteCmd(EditorCommand::SelectAll);
    QTest::keyClick(e, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(windowCuts, 1);
    QCOMPARE(e->Text(), QStringLiteral("ABC"));
    // Ctrl+U is not among the removed keys, so the editor still lower-cases and the window's
    // Ctrl+U action never fires.
    QTest::keyClick(e, Qt::Key_U, Qt::ControlModifier);
    QCOMPARE(windowLowers, 0);
    QCOMPARE(e->Text(), QStringLiteral("abc"));
}

// ---- printing ------------------------------------------------------------------

void TestCodeEditor::printsToPdf()
{
    QTemporaryDir dir;
    CodeEditor e;
    e.SetText(kCzech + "\n<p>" + kEmoji + "</p>\n");

    const QString direct = dir.filePath("direct.pdf");
    // PrintTo writes straight to a printer that is already set up, with no dialog.
    QsciPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(direct);
    QVERIFY(e.PrintTo(printer));
    QVERIFY(QFileInfo(direct).size() > 0);

    int asked = 0;
    // The dialog callback can change the printer; returning false cancels. Here it cancels and
    // counts how often it is asked.
    e.SetPrintDialog([&](QPrinter&) {
        ++asked;
        return false;
    });
    // A cancelled dialog makes PrintContents fail after exactly one call to the callback.
    QVERIFY(!e.PrintContents(0, 12));
    QCOMPARE(asked, 1);

    const QString chosen = dir.filePath("chosen.pdf");
    e.SetPrintDialog([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(chosen);
        return true;
    });
    QVERIFY(e.PrintContents(0, 12));
    // Once the callback accepts, the output goes to the file it chose, and that file begins with
    // the PDF header.
    QVERIFY(ReadAll(chosen).startsWith("%PDF"));
}

// ---- events --------------------------------------------------------------------

void TestCodeEditor::selectionChangedEventCoalesces()
{
    CodeEditor e;
    e.SetText(kCzech);
    QCoreApplication::processEvents();
    QSignalSpy spy(&e, &CodeEditor::selectionChangedEvent);

    // These three changes happen in one turn of the event loop and produce a single signal.
    e.SetCaretPos(0, 3);
    e.SetSelText("x");
    e.SetCaretPos(0, 1);
    QCOMPARE(spy.count(), 0);  // comes from the event loop
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);

    QCoreApplication::processEvents();
    e.SetCaretPos(0, 1);  // no change
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 1);

    // Each later key press changes the caret once and produces one signal per event-loop turn.
    // Typing "a" also marks the buffer modified.
    QTest::keyClick(&e, Qt::Key_Right);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 2);
    QTest::keyClick(&e, Qt::Key_A);
    QCoreApplication::processEvents();
    QCOMPARE(spy.count(), 3);
    QVERIFY(e.Modified());
}

void TestCodeEditor::rightClickReported()
{
    CodeEditor e;
    e.SetText(kCzech);
    e.resize(400, 200);
    QSignalSpy spy(&e, &CodeEditor::mouseButtonEvent);
    // The click is placed in viewport coordinates, and the reported point is expected in the
    // editor's own coordinates.
    const QPoint at(120, 5);
    QTest::mouseClick(e.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(spy.count(), 1);
    // The first argument codes the button: 2 for the right click, and 1 for the left click below.
    QCOMPARE(spy.at(0).at(0).toInt(), 2);
    QCOMPARE(spy.at(0).at(1).toPoint(), e.viewport()->mapTo(&e, at));
    QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toInt(), 1);
}

// ---- appearance ----------------------------------------------------------------

void TestCodeEditor::elementColoursApplied_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("message");
    QTest::addColumn<int>("wParam");

    // Each row names an element, the Scintilla query that reads its colour back, and that query's
    // argument, such as a style or margin number.
    QTest::newRow("window") << int(CodeEditor::ElementWindow) << uint(QsciScintillaBase::SCI_STYLEGETBACK)
                            << int(QsciScintillaBase::STYLE_DEFAULT);
    QTest::newRow("text") << int(CodeEditor::ElementText) << uint(QsciScintillaBase::SCI_STYLEGETFORE) << 0;
    QTest::newRow("line number") << int(CodeEditor::ElementLineNumber) << uint(QsciScintillaBase::SCI_STYLEGETFORE)
                                 << int(QsciScintillaBase::STYLE_LINENUMBER);
    QTest::newRow("line number back") << int(CodeEditor::ElementLineNumberBk)
                                      << uint(QsciScintillaBase::SCI_STYLEGETBACK)
                                      << int(QsciScintillaBase::STYLE_LINENUMBER);
    QTest::newRow("left margin") << int(CodeEditor::ElementLeftMargin) << uint(QsciScintillaBase::SCI_GETMARGINBACKN)
                                 << CodeEditor::BookmarkMargin;
    QTest::newRow("highlighted line") << int(CodeEditor::ElementHighlightedLine)
                                      << uint(QsciScintillaBase::SCI_GETCARETLINEBACK) << 0;
}

void TestCodeEditor::elementColoursApplied()
{
    QFETCH(int, index);
    QFETCH(uint, message);
    QFETCH(int, wParam);

    CodeEditor e;
    const int colour = 0x123456;  // red 0x56, blue 0x12
    QVERIFY(e.SetElementColor(index, colour));
    QCOMPARE(e.GetElementColor(index), colour);
    // Scintilla must hold the exact value that was set, not just the editor's stored copy.
    QCOMPARE(Sci(e, message, wParam), long(colour));
    // A font change keeps the colours.
    e.SetFontSize(12);
    QCOMPARE(Sci(e, message, wParam), long(colour));
    // -1 resets the element, and the getter then reports -1.
    QVERIFY(e.SetElementColor(index, -1));
    QCOMPARE(e.GetElementColor(index), -1);
}

void TestCodeEditor::optionsAndLineNumbers()
{
    CodeEditor e;
    // Default colours of some elements on a new editor.
    QCOMPARE(e.GetElementColor(CodeEditor::ElementKeyword), 16711680);
    QCOMPARE(e.GetElementColor(CodeEditor::ElementComment), 8421376);
    QCOMPARE(e.GetElementColor(CodeEditor::ElementTagElementName), 8388608);
    // Index 31 is rejected, as is style index 12 below. Neither call changes anything.
    QVERIFY(!e.SetElementColor(31, 0));
    QVERIFY(!e.SetElementStyle(12, 1));
    QVERIFY(e.SetElementStyle(CodeEditor::StyleKeyword, CodeEditor::FontStyleBold));
    QCOMPARE(e.GetElementStyle(CodeEditor::StyleKeyword), 1);
    QCOMPARE(e.FontSize(), 9.0);
    QVERIFY(!e.FontName().isEmpty());
    e.SetFontStrikethrough(true);
    QVERIFY(e.FontStrikethrough());

    e.SetText("a\nb\nc");
    // The line number margin has a width once there is text, and SetLineNumbering(false) takes it
    // to 0.
    QVERIFY(Sci(e, QsciScintillaBase::SCI_GETMARGINWIDTHN, CodeEditor::LineNumberMargin) > 0);
    e.SetLineNumbering(false);
    QCOMPARE(Sci(e, QsciScintillaBase::SCI_GETMARGINWIDTHN, CodeEditor::LineNumberMargin), 0L);
    e.SetDisplayLeftMargin(false);
    QCOMPARE(Sci(e, QsciScintillaBase::SCI_GETMARGINWIDTHN, CodeEditor::BookmarkMargin), 0L);
    e.SetDisplayWhitespace(true);
    QCOMPARE(Sci(e, QsciScintillaBase::SCI_GETVIEWWS), long(QsciScintilla::WsVisible));

    // Numbers starting elsewhere than 1 are drawn as margin text.
    e.SetLineNumbering(true);
    // A start other than 1 switches the margin to right-justified text that the editor fills line
    // by line.
    e.SetLineNumberStart(0);
    QCOMPARE(e.marginType(CodeEditor::LineNumberMargin), QsciScintilla::TextMarginRightJustified);
    QByteArray first(8, '\0');
    const long length = e.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, 0ul, static_cast<void*>(first.data()));
    QCOMPARE(first.left(length), QByteArray("0"));
    QCOMPARE(e.LineNumberText(2), QStringLiteral("2"));
    e.SetLineNumberStyle(CodeEditor::LineNumbersHexadecimal);
    // In hexadecimal style, 26 is written "1A".
    QCOMPARE(e.LineNumberText(26), QStringLiteral("1A"));
    e.SetLineNumberStart(1);
    e.SetLineNumberStyle(CodeEditor::LineNumbersDecimal);
    // Going back to start 1 in decimal style restores Scintilla's own number margin.
    QCOMPARE(e.marginType(CodeEditor::LineNumberMargin), QsciScintilla::NumberMargin);
}

// Offsets are QString units: the emoji counts two.
void TestCodeEditor::accessibleAnswersOnDemand()
{
    CodeEditor e;
    // In UTF-16 units, "první\n" fills offsets 0 to 5, the emoji 6 and 7, "ž" 8, the space 9, "x"
    // 10 and the final break 11, so the text is 12 units long.
    const QString text = QStringLiteral("první\n") + kEmoji + QStringLiteral("ž x\n");
    e.SetText(text);
    e.SetCaretPos(1, 2);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&e);
    QVERIFY(a && a->textInterface() && a->editableTextInterface());
    QAccessibleTextInterface* t = a->textInterface();
    const int space = int(text.indexOf(QLatin1Char(' ')));
    QCOMPARE(t->characterCount(), int(text.size()));
    // The caret at (1,2) follows the emoji and "ž", which is offset 9, the space.
    QCOMPARE(t->cursorPosition(), space);
    QCOMPARE(t->text(6, space), kEmoji + QStringLiteral("ž"));
    int start = -1;
    int end = -1;
    // The line around offset 9 is the second line and starts at offset 6. The break is included.
    QCOMPARE(t->textAtOffset(space, QAccessible::LineBoundary, &start, &end), kEmoji + QStringLiteral("ž x\n"));
    QCOMPARE(start, 6);
    QCOMPARE(t->textAtOffset(space + 1, QAccessible::WordBoundary, &start, &end), QStringLiteral("x"));
    QCOMPARE(t->textBeforeOffset(6, QAccessible::LineBoundary, &start, &end), QStringLiteral("první\n"));
    QCOMPARE(t->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), kEmoji + QStringLiteral("ž x\n"));
    // Selection 0 is set over offsets 0 to 5, which is exactly "první".
    t->setSelection(0, 0, 5);
    QCOMPARE(e.SelText(), QStringLiteral("první"));
    QCOMPARE(t->selectionCount(), 1);
    t->setCursorPosition(space + 1);
    QCOMPARE(e.GetSel(true), (SelectionRange{1, 3, 1, 3}));
    // Inserting at offset 9 puts "!" before the space and adds one unit to the count.
    a->editableTextInterface()->insertText(space, QStringLiteral("!"));
    QCOMPARE(e.Text(), QStringLiteral("první\n") + kEmoji + QStringLiteral("ž! x\n"));
    QCOMPARE(t->characterCount(), int(text.size()) + 1);
}

void TestCodeEditor::languageNamesIgnoreCase()
{
    // The name is stored as registered, and lookups compare it ignoring case.
    CodeEditorGlobals::AddLanguage(QStringLiteral("HTML"), QVariant(42));
    CodeEditor e;
    QVERIFY(e.Language().isEmpty());
    e.SetLanguage(QStringLiteral("html"));
    // SetLanguage accepts any casing but reports the registered spelling.
    QCOMPARE(e.Language(), QStringLiteral("HTML"));
    QVERIFY(e.IsLanguage(QStringLiteral("Html")));
    QCOMPARE(CodeEditorGlobals::LanguageDefinition(QStringLiteral("hTmL")).toInt(), 42);
    // The list holds only the language added in this test.
    QCOMPARE(CodeEditorGlobals::LanguageNames(), QStringList{QStringLiteral("HTML")});
    // An empty name clears the language.
    e.SetLanguage(QString());
    QVERIFY(e.Language().isEmpty());
}

// Creates the QApplication the widget tests need and runs every test slot.
QTEST_MAIN(TestCodeEditor)
#include "tst_code_editor.moc"
