#include "ui/editor/code_editor.h"

#include "core/app/safe_file.h"
#include "core/commands/command_ids.h"
#include "core/editor/lexer.h"
#include "ui/editor/editor_accessibility.h"
#include "ui/editor/editor_bookmarks.h"
#include "ui/editor/editor_macros.h"
#include "ui/editor/syntax_lexer.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace velvane {

namespace {

// The look before any settings are applied; -1 where the system's colours serve.
constexpr std::array<int, CodeEditor::ElementCount> kDefaultColours{
    -1,       -1,  // window, left margin
    11372404, 0,   // bookmark, its background
    0,        -1,  // text
    0,        -1,  // number
    16711680, -1,  // keyword
    199,      -1,  // operator
    0,        -1,  // scope keyword
    8421376,  -1,  // comment
    8421507,  -1,  // string
    0,        -1,  // text between tags
    255,      -1,  // entity
    8388608,  -1,  // tag name
    199,      -1,  // attribute name
    0,        -1,  // line number
    16777215, -1,  // divider lines, horizontal and vertical
    16249328,      // highlighted line
};

constexpr int kBookmarkMarginWidth = 16;
static_assert(CodeEditor::BookmarkMarker == EditorBookmarks::Marker && CodeEditor::BookmarkMargin == EditorBookmarks::Margin);

// A style that looks like plain text (style 0), for long lines (see
// CodeEditor::SegmentLongLine).
constexpr int kPlainTwinStyle = kTextKindCount;
// Scintilla keeps the measures of pieces shorter than 30 bytes.
constexpr int kLongLinePiece = 24;
// Measured pieces kept while a long line is open; Scintilla's default is
// 1024. A minified page holds tens of thousands of distinct words; with a
// cache that cannot hold them all, every edit measures them again with Qt's
// text layout, three times slower (some 20 MB while the mode is on).
constexpr int kLongLinePieceCache = 1 << 18;
constexpr int kDefaultPieceCache = 1024;

int CombinedKey(const QKeyEvent* e)
{
    return e->keyCombination().toCombined() & ~int(Qt::KeypadModifier);
}

bool IsBlankText(const QByteArray& line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

// ---- CodeEditor --------------------------------------------------------------

CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent)
{
    // Before any text: lines and columns count characters only in UTF-8 mode.
    setUtf8(true);
    setEolMode(EolUnix);
    QuietenEditor(*this);
    // Layouts are kept for every line on screen, not only the caret's: the
    // caret's blink must not lay a long line out again.
    sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);

    m_fontName = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    m_colours = kDefaultColours;
    m_styles.fill(FontStyleNormal);

    setMarginType(LineNumberMargin, NumberMargin);
    setMarginMarkerMask(LineNumberMargin, 0);
    setMarginWidth(2, 0);
    m_bookmarks = new EditorBookmarks(*this);
    m_macros = new EditorMacros(*this);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int, int, int, int, int, int, int) {
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
                    if (position < m_columnMark.position)
                        m_columnMark = {};
                    NoteTextChange();
                }
            });
    connect(this, &QsciScintilla::selectionChanged, this, &CodeEditor::ScheduleSelectionCheck);
    // QScintilla's own handler counts the caret's column from the line's
    // start on every caret move, megabytes on a long line; it serves only
    // cursorPositionChanged and brace matching, neither of which we use.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        RefreshLineNumbers();
        // Mostly sent while painting, after the key that moved the caret
        // has been checked.
        if (m_textVersion != m_lastTextVersion || sci(SCI_GETCURRENTPOS) != m_lastPos
            || sci(SCI_GETANCHOR) != m_lastAnchor)
            ScheduleSelectionCheck();
    });
    connect(&CodeEditorGlobals::Instance(), &CodeEditorGlobals::hotkeysChanged, this, &CodeEditor::ApplyHotkeys);
    connect(&CodeEditorGlobals::Instance(), &CodeEditorGlobals::languagesChanged, this, &CodeEditor::RefreshSyntax);

    CodeEditorGlobals::Instance().EnsureHotkeys(this); // our commands are still QScintilla's
    ApplyHotkeys();
    ApplyLook();
    ApplyMargins();
}

CodeEditor::~CodeEditor() = default;

long CodeEditor::sci(unsigned int msg, unsigned long wParam, long lParam) const
{
    return SendScintilla(msg, wParam, lParam);
}

int CodeEditor::PositionAt(int line, int col) const
{
    const long start = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    const long chars = sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), end);
    if (col >= chars)
        return int(end);
    return int(sci(SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), col));
}

// Columns are counted from the last one worked out on the same line when that
// is nearer than the line's start: on a line of megabytes the caret's column
// would otherwise cost a count of the whole line at every key.
void CodeEditor::PositionToLineCol(int position, int* line, int* col) const
{
    const long l = sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
    *line = int(l);
    const ColumnMark& mark = m_columnMark;
    if (mark.position >= 0 && mark.line == l && std::abs(position - mark.position) < position - start) {
        if (position >= mark.position)
            *col = mark.column + int(sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(mark.position), position));
        else
            *col = mark.column - int(sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(position), mark.position));
    } else {
        *col = int(sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), position));
    }
    m_columnMark = {position, l, *col};
}

// ---- buffer ------------------------------------------------------------------

QString CodeEditor::Text() const
{
    const long length = sci(SCI_GETLENGTH);
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(bytes, length);
}

QByteArray CodeEditor::TextUtf8() const
{
    // The two sides of Scintilla's gap, read where they are: asking for one
    // piece would move the gap, megabytes that the next key moves back.
    const long length = sci(SCI_GETLENGTH);
    const long gap = std::clamp(sci(SCI_GETGAPPOSITION), 0L, length);
    QByteArray text(length, Qt::Uninitialized);
    if (gap > 0)
        std::memcpy(text.data(), reinterpret_cast<const char*>(sci(SCI_GETRANGEPOINTER, 0, gap)), size_t(gap));
    if (length > gap)
        std::memcpy(text.data() + gap,
                    reinterpret_cast<const char*>(sci(SCI_GETRANGEPOINTER, static_cast<unsigned long>(gap), length - gap)),
                    size_t(length - gap));
    return text;
}

void CodeEditor::SetText(const QString& text)
{
    SetTextUtf8(text.toUtf8());
}

void CodeEditor::SetTextUtf8(const QByteArray& bytes)
{
    // SCI_SETTEXT stops at the first NUL; appending keeps binary input whole.
    const bool readOnly = isReadOnly();
    setReadOnly(false);
    sci(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    sci(SCI_EMPTYUNDOBUFFER);
    sci(SCI_GOTOPOS, 0);
    setReadOnly(readOnly);
    CheckLongLines(true);
    ScheduleSelectionCheck();
    FlushTextChange();
}

bool CodeEditor::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    // The first line break found decides the document's own.
    const auto brk = std::find_if(bytes.begin(), bytes.end(), [](char c) { return c == '\r' || c == '\n'; });
    if (brk == bytes.end() || *brk == '\n')
        setEolMode(EolUnix);
    else if (brk + 1 != bytes.end() && *(brk + 1) == '\n')
        setEolMode(EolWindows);
    else
        setEolMode(EolMac);

    // As QString::fromUtf8 would take it, without the trip through UTF-16.
    const QByteArrayView bom("\xEF\xBB\xBF");
    if (QByteArrayView(bytes).isValidUtf8())
        SetTextUtf8(bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes);
    else
        SetText(QString::fromUtf8(bytes));
    setModified(false);
    return true;
}

bool CodeEditor::SaveFile(const QString& path, bool clearUndo)
{
    const long length = sci(SCI_GETLENGTH);
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    if (!writeFileSafely(path, QByteArrayView(bytes, length)).ok)
        return false;
    setModified(false);
    if (clearUndo)
        sci(SCI_EMPTYUNDOBUFFER);
    return true;
}

bool CodeEditor::Modified() const
{
    return isModified();
}

int CodeEditor::LineCount() const
{
    return int(sci(SCI_GETLINECOUNT));
}

QString CodeEditor::EolString() const
{
    switch (eolMode()) {
    case EolWindows:
        return QStringLiteral("\r\n");
    case EolMac:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\n");
    }
}

QString CodeEditor::WithDocumentEols(const QString& text) const
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString eol = EolString();
    if (eol != QLatin1String("\n"))
        unified.replace(QLatin1Char('\n'), eol);
    return unified;
}

// ---- selection and caret -------------------------------------------------------

SelectionRange CodeEditor::GetSel(bool normalised) const
{
    long anchor = sci(SCI_GETANCHOR);
    long caret = sci(SCI_GETCURRENTPOS);
    if (normalised && anchor > caret)
        std::swap(anchor, caret);
    SelectionRange range;
    PositionToLineCol(int(anchor), &range.startLine, &range.startCol);
    PositionToLineCol(int(caret), &range.endLine, &range.endCol);
    return range;
}

QString CodeEditor::SelText() const
{
    return selectedText();
}

void CodeEditor::SetSelText(const QString& text)
{
    replaceSelectedText(text);
    ScheduleSelectionCheck();
    FlushTextChange();
}

bool CodeEditor::SetCaretPos(int line, int col)
{
    if (line < 0 || line >= LineCount() || col < 0)
        return false;
    sci(SCI_GOTOPOS, static_cast<unsigned long>(PositionAt(line, col)));
    // Later moves up and down keep this column.
    sci(SCI_CHOOSECARETX);
    ScheduleSelectionCheck();
    return true;
}

void CodeEditor::ShowPosition(int position)
{
    const long line = sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    sci(SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    sci(SCI_SCROLLCARET);
}

// ---- search --------------------------------------------------------------------

bool CodeEditor::FindNext()
{
    return Find(true);
}

bool CodeEditor::FindPrevious()
{
    return Find(false);
}

// Searched in the QString: Scintilla folds only ASCII letters, so "KŮŇ"
// would not match "kůň". Offsets are UTF-16 units here, bytes in Scintilla.
bool CodeEditor::Find(bool forward)
{
    if (m_findText.isEmpty()) {
        Q_EMIT findDialogRequested(false);
        return false;
    }
    const QString text = Text();
    const qsizetype length = m_findText.size();
    const Qt::CaseSensitivity cs = m_findMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWordChar = [&](qsizetype i) {
        if (i < 0 || i >= text.size())
            return false;
        const QChar c = text.at(i);
        return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
    };
    auto acceptable = [&](qsizetype at) { return !m_findWholeWord || (!isWordChar(at - 1) && !isWordChar(at + length)); };
    auto searchForward = [&](qsizetype from) {
        qsizetype at = text.indexOf(m_findText, from, cs);
        while (at >= 0 && !acceptable(at))
            at = text.indexOf(m_findText, at + 1, cs);
        return at;
    };
    // Finds a match starting before `before`.
    auto searchBackward = [&](qsizetype before) {
        if (before <= 0)
            return qsizetype(-1);
        qsizetype at = text.lastIndexOf(m_findText, before - 1, cs);
        while (at >= 0 && !acceptable(at))
            at = at > 0 ? text.lastIndexOf(m_findText, at - 1, cs) : -1;
        return at;
    };
    auto toUnits = [&](long bytePos) { return qsizetype(sci(SCI_COUNTCODEUNITS, 0, bytePos)); };

    qsizetype found = -1;
    if (forward) {
        found = searchForward(toUnits(sci(SCI_GETSELECTIONEND)));
        if (found < 0)
            found = searchForward(0);
    } else {
        found = searchBackward(toUnits(sci(SCI_GETSELECTIONSTART)));
        if (found < 0)
            found = searchBackward(text.size());
    }
    if (found < 0)
        return false;
    const long start = sci(SCI_POSITIONRELATIVECODEUNITS, 0, long(found));
    const long end = sci(SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(start), long(length));
    sci(SCI_SETSEL, static_cast<unsigned long>(start), end);
    sci(SCI_CHOOSECARETX);
    ShowPosition(int(end));
    ScheduleSelectionCheck();
    return true;
}

// ---- commands ----------------------------------------------------------------

bool CodeEditor::ExecuteCmd(int n)
{
    const bool asksRepeat = n == commandNumber(EditorCommand::SetRepeatCount);
    const int times = asksRepeat ? 1 : std::max(1, m_repeatCount);
    if (!asksRepeat)
        m_repeatCount = 1;
    if (times > 1)
        beginUndoAction();
    bool known = runCommand(n);
    for (int i = 1; known && i < times; ++i)
        runCommand(n);
    if (times > 1)
        endUndoAction();
    ScheduleSelectionCheck();
    FlushTextChange();
    return known;
}

bool CodeEditor::runCommand(int n)
{
    switch (static_cast<EditorCommand>(n)) {
    case EditorCommand::UpperCase:
        ChangeCase(true);
        return true;
    case EditorCommand::Outdent:
        IndentLines(false);
        return true;
    case EditorCommand::Undo:
        undo();
        return true;
    case EditorCommand::SelectAll:
        sci(SCI_SELECTALL);
        return true;
    case EditorCommand::Redo:
        redo();
        return true;
    case EditorCommand::Paste:
        paste();
        return true;
    case EditorCommand::LowerCase:
        ChangeCase(false);
        return true;
    case EditorCommand::LineUp:
        sci(SCI_LINEUP);
        return true;
    case EditorCommand::LineDown:
        sci(SCI_LINEDOWN);
        return true;
    case EditorCommand::DeleteLine:
        sci(SCI_LINEDELETE);
        return true;
    case EditorCommand::CutLine:
        sci(SCI_LINECUT);
        return true;
    case EditorCommand::Indent:
        IndentLines(true);
        return true;
    case EditorCommand::ReplaceDialog:
        Q_EMIT findDialogRequested(true);
        return true;
    case EditorCommand::FindPrevious:
        Find(false);
        return true;
    case EditorCommand::FindNext:
        Find(true);
        return true;
    case EditorCommand::FindDialog:
        Q_EMIT findDialogRequested(false);
        return true;
    case EditorCommand::SetRepeatCount:
        Q_EMIT repeatCountRequested();
        return true;
    case EditorCommand::DocumentStart:
        sci(SCI_DOCUMENTSTART);
        return true;
    case EditorCommand::DocumentEnd:
        sci(SCI_DOCUMENTEND);
        return true;
    case EditorCommand::DeleteBlankLines:
        DeleteBlankLines();
        return true;
    case EditorCommand::Delete:
        sci(SCI_CLEAR);
        return true;
    case EditorCommand::Cut:
        cut();
        return true;
    case EditorCommand::Copy:
        copy();
        return true;
    case EditorCommand::BookmarkToggle:
        m_bookmarks->toggle();
        return true;
    case EditorCommand::BookmarkPrevious:
        m_bookmarks->goToPrevious();
        return true;
    case EditorCommand::BookmarkNext:
        m_bookmarks->goToNext();
        return true;
    case EditorCommand::BookmarkClearAll:
        m_bookmarks->clear();
        return true;
    case EditorCommand::BookmarkFirst:
        m_bookmarks->goToFirst();
        return true;
    case EditorCommand::BookmarkLast:
        m_bookmarks->goToLast();
        return true;
    case EditorCommand::MacroRecord:
        m_macros->toggleRecording();
        return true;
    case EditorCommand::SettingsDialog:
        Q_EMIT settingsDialogRequested();
        return true;
    case EditorCommand::DropSelection:
        DropSelection();
        return true;
    default:
        if (n >= commandNumber(EditorCommand::MacroPlay1) && n <= commandNumber(EditorCommand::MacroPlay10)) {
            m_macros->play(n - commandNumber(EditorCommand::MacroPlay1) + 1);
            return true;
        }
        return false;
    }
}

void CodeEditor::ChangeCase(bool upper)
{
    const long anchor = sci(SCI_GETANCHOR);
    const long caret = sci(SCI_GETCURRENTPOS);
    if (anchor == caret)
        return;
    const QString text = selectedText();
    const QString changed = upper ? text.toUpper() : text.toLower();
    if (changed == text)
        return;
    replaceSelectedText(changed);
    // Keep the converted text selected, the caret at the same end as before.
    const long start = std::min(anchor, caret);
    const long end = start + changed.toUtf8().size();
    if (anchor < caret)
        sci(SCI_SETSEL, static_cast<unsigned long>(start), end);
    else
        sci(SCI_SETSEL, static_cast<unsigned long>(end), start);
}

void CodeEditor::IndentLines(bool indentMore)
{
    const long selStart = sci(SCI_GETSELECTIONSTART);
    const long selEnd = sci(SCI_GETSELECTIONEND);
    const int first = int(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(selStart)));
    int last = int(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(selEnd)));
    // A selection ending at a line's start does not take that line in.
    if (last > first && sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last)) == selEnd)
        --last;
    beginUndoAction();
    for (int line = first; line <= last; ++line) {
        if (indentMore)
            indent(line);
        else
            unindent(line);
    }
    endUndoAction();
}

// One call deletes the caret line when it is blank (empty or only spaces and
// tabs) together with the blank lines that follow it. Running it at the start
// of every line thus removes every blank line. A run reaching the end of the
// document keeps the line break ending the last non-blank line.
void CodeEditor::DeleteBlankLines()
{
    auto lineText = [this](int line) {
        const long start = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const auto* p = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
        return QByteArray::fromRawData(p + start, end - start);
    };
    const int first = int(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(SCI_GETCURRENTPOS))));
    const int lastLine = LineCount() - 1;
    if (!IsBlankText(lineText(first)))
        return;
    int last = first;
    while (last < lastLine && IsBlankText(lineText(last + 1)))
        ++last;
    const long from = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    const long to = last < lastLine ? sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(last + 1)) : sci(SCI_GETLENGTH);
    if (to > from)
        sci(SCI_DELETERANGE, static_cast<unsigned long>(from), to - from);
    sci(SCI_GOTOPOS, static_cast<unsigned long>(from));
}

void CodeEditor::DropSelection()
{
    const long end = std::max(sci(SCI_GETANCHOR), sci(SCI_GETCURRENTPOS));
    sci(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(end));
}

bool CodeEditor::IsRecordingMacro() const
{
    return m_macros->isRecording();
}

// ---- clipboard and undo ---------------------------------------------------------

void CodeEditor::Cut()
{
    cut();
    ScheduleSelectionCheck();
    FlushTextChange();
}

void CodeEditor::Copy()
{
    copy();
}

void CodeEditor::Paste()
{
    paste();
    ScheduleSelectionCheck();
    FlushTextChange();
}

void CodeEditor::Undo()
{
    undo();
    ScheduleSelectionCheck();
    FlushTextChange();
}

void CodeEditor::Redo()
{
    redo();
    ScheduleSelectionCheck();
    FlushTextChange();
}

bool CodeEditor::CanCut() const
{
    return hasSelectedText() && !isReadOnly();
}

bool CodeEditor::CanCopy() const
{
    return hasSelectedText();
}

bool CodeEditor::CanPaste() const
{
    return sci(SCI_CANPASTE) != 0;
}

bool CodeEditor::CanUndo() const
{
    return isUndoAvailable();
}

bool CodeEditor::CanRedo() const
{
    return isRedoAvailable();
}

// ---- printing ---------------------------------------------------------------------

bool CodeEditor::PrintContents(int /*hdc*/, int flags)
{
    QsciPrinter printer(QPrinter::HighResolution);
    if (!(flags & PrintNoDialog)) {
        bool accepted = false;
        if (m_printDialog) {
            accepted = m_printDialog(printer);
        } else {
            QPrintDialog dialog(&printer, this);
            dialog.setOption(QAbstractPrintDialog::PrintSelection, hasSelectedText());
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (!accepted)
            return false;
    }
    return PrintTo(printer, flags & PrintColour);
}

bool CodeEditor::PrintTo(QsciPrinter& printer, bool colour)
{
    sci(SCI_SETPRINTCOLOURMODE, colour ? SC_PRINT_COLOURONWHITE : SC_PRINT_BLACKONWHITE);
    int from = -1;
    int to = -1;
    if (static_cast<QPrinter&>(printer).printRange() == QPrinter::Selection && hasSelectedText()) {
        from = int(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(SCI_GETSELECTIONSTART))));
        to = int(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(SCI_GETSELECTIONEND))));
    }
    return printer.printRange(this, from, to) != 0;
}

// ---- language and options -------------------------------------------------------

void CodeEditor::SetLanguage(const QString& name)
{
    const QString registered = CodeEditorGlobals::FindLanguage(name);
    m_language = registered.isEmpty() ? name : registered;
    RefreshSyntax();
}

void CodeEditor::SetColorSyntax(bool on)
{
    m_colorSyntax = on;
    RefreshSyntax();
}

SyntaxLexer* CodeEditor::Syntax() const
{
    return lexer() == m_syntax ? m_syntax : nullptr;
}

namespace {

LanguagePtr compiledLanguage(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QVariant definition = CodeEditorGlobals::LanguageDefinition(name);
    return definition.canConvert<LanguagePtr>() ? definition.value<LanguagePtr>() : LanguagePtr();
}

} // namespace

// The lexer is attached only while something is coloured, so that plain
// editors stay as cheap as a bare QsciScintilla.
void CodeEditor::RefreshSyntax()
{
    const LanguagePtr main = m_colorSyntax ? compiledLanguage(m_language) : LanguagePtr();
    if (!main) {
        if (m_syntax && lexer() == m_syntax) {
            setLexer(nullptr);
            m_syntax->setLanguages({});
            sci(SCI_CLEARDOCUMENTSTYLE);
            ApplyLook();
            if (m_longLines)
                CheckLongLines(true);
        }
        return;
    }
    if (!m_syntax)
        m_syntax = new SyntaxLexer(this);
    m_syntax->setLanguages(lexerLanguagesFor(main, compiledLanguage));
    if (lexer() != m_syntax) {
        setLexer(m_syntax);
        // Attaching resets the styles to the lexer's defaults.
        ApplyLook();
    }
    if (m_longLines)
        CheckLongLines(true);
}

void CodeEditor::SetDisplayLeftMargin(bool on)
{
    m_displayLeftMargin = on;
    ApplyMargins();
}

void CodeEditor::SetLineNumbering(bool on)
{
    m_lineNumbering = on;
    ApplyMargins();
}

void CodeEditor::SetDisplayWhitespace(bool on)
{
    m_displayWhitespace = on;
    setWhitespaceVisibility(on ? WsVisible : WsInvisible);
}

void CodeEditor::SetLineNumberStyle(int style)
{
    m_lineNumberStyle = style;
    ApplyMargins();
}

void CodeEditor::SetLineNumberStart(int start)
{
    m_lineNumberStart = start;
    ApplyMargins();
}

QString CodeEditor::LineNumberText(int line) const
{
    const qlonglong number = qlonglong(line) + m_lineNumberStart;
    switch (m_lineNumberStyle) {
    case LineNumbersHexadecimal:
        return QString::number(number, 16).toUpper();
    case LineNumbersOctal:
        return QString::number(number, 8);
    case LineNumbersBinary:
        return QString::number(number, 2);
    default:
        return QString::number(number);
    }
}

// Scintilla numbers lines in decimal from 1; anything else is drawn as
// margin text.
bool CodeEditor::CustomLineNumbers() const
{
    const bool decimal = m_lineNumberStyle != LineNumbersHexadecimal && m_lineNumberStyle != LineNumbersOctal &&
                         m_lineNumberStyle != LineNumbersBinary;
    return m_lineNumberStart != 1 || !decimal;
}

void CodeEditor::ApplyMargins()
{
    setMarginWidth(BookmarkMargin, m_displayLeftMargin ? kBookmarkMarginWidth : 0);
    if (!m_lineNumbering) {
        setMarginWidth(LineNumberMargin, 0);
        m_lineNumberDigits = 0;
        return;
    }
    const bool custom = CustomLineNumbers();
    setMarginType(LineNumberMargin, custom ? TextMarginRightJustified : NumberMargin);
    if (!custom && m_marginTextsSet) {
        // Clearing visits every line (a notification each): only when texts were set.
        sci(SCI_MARGINTEXTCLEARALL);
        m_marginTextsSet = false;
    }
    const int digits =
        int(std::max(LineNumberText(0).size(), LineNumberText(std::max(0, LineCount() - 1)).size()));
    m_lineNumberDigits = digits;
    setMarginWidth(LineNumberMargin, QString(digits + 1, QLatin1Char('9')));
    RefreshLineNumbers();
}

// Margin text is set for the lines on screen only, so long documents stay cheap;
// scrolling and edits come back here.
void CodeEditor::RefreshLineNumbers()
{
    if (!m_lineNumbering || !CustomLineNumbers())
        return;
    const long firstVisible = sci(SCI_DOCLINEFROMVISIBLE, static_cast<unsigned long>(sci(SCI_GETFIRSTVISIBLELINE)));
    const long end = std::min<long>(LineCount(), firstVisible + sci(SCI_LINESONSCREEN) + 2);
    for (long line = firstVisible; line < end; ++line) {
        const QByteArray wanted = LineNumberText(int(line)).toUtf8();
        const long length = SendScintilla(SCI_MARGINGETTEXT, static_cast<unsigned long>(line), static_cast<void*>(nullptr));
        if (length == wanted.size()) {
            QByteArray current(length, '\0');
            SendScintilla(SCI_MARGINGETTEXT, static_cast<unsigned long>(line), static_cast<void*>(current.data()));
            if (current == wanted)
                continue;
        }
        SendScintilla(SCI_MARGINSETTEXT, static_cast<uintptr_t>(line), wanted.constData());
        m_marginTextsSet = true;
        sci(SCI_MARGINSETSTYLE, static_cast<unsigned long>(line), STYLE_LINENUMBER);
    }
}

// ---- font and colours -----------------------------------------------------------

QFont CodeEditor::EditorFont() const
{
    QFont font(m_fontName);
    font.setPointSizeF(m_fontSize > 0 ? m_fontSize : 9);
    font.setBold(m_fontBold);
    font.setItalic(m_fontItalic);
    font.setUnderline(m_fontUnderline);
    font.setStrikeOut(m_fontStrikethrough);
    return font;
}

void CodeEditor::SetFontName(const QString& name)
{
    if (name.isEmpty())
        return;
    m_fontName = name;
    ApplyLook();
}

void CodeEditor::SetFontSize(double points)
{
    if (points <= 0)
        return;
    m_fontSize = points;
    ApplyLook();
}

void CodeEditor::BeginLookChange()
{
    ++m_lookDeferred;
}

void CodeEditor::EndLookChange()
{
    if (m_lookDeferred > 0 && --m_lookDeferred == 0 && m_lookPending) {
        m_lookPending = false;
        ApplyLook();
    }
}

void CodeEditor::SetFontBold(bool on)
{
    m_fontBold = on;
    ApplyLook();
}

void CodeEditor::SetFontItalic(bool on)
{
    m_fontItalic = on;
    ApplyLook();
}

void CodeEditor::SetFontUnderline(bool on)
{
    m_fontUnderline = on;
    ApplyLook();
}

int CodeEditor::DefaultElementColor(int index)
{
    if (index < 0 || index >= ElementCount)
        return -1;
    return kDefaultColours[size_t(index)];
}

int CodeEditor::GetElementColor(int index) const
{
    if (index < 0 || index >= ElementCount)
        return -1;
    return m_colours[size_t(index)];
}

bool CodeEditor::SetElementColor(int index, int colour)
{
    if (index < 0 || index >= ElementCount)
        return false;
    m_colours[size_t(index)] = colour < 0 ? -1 : colour & 0xFFFFFF;
    ApplyLook();
    return true;
}

int CodeEditor::GetElementStyle(int index) const
{
    if (index < 0 || index >= StyleElementCount)
        return 0;
    return m_styles[size_t(index)];
}

bool CodeEditor::SetElementStyle(int index, int code)
{
    if (index < 0 || index >= StyleElementCount)
        return false;
    m_styles[size_t(index)] = code;
    ApplyLook();
    return true;
}

QColor CodeEditor::ToQColor(int colour)
{
    if (colour < 0)
        return {};
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int CodeEditor::FromQColor(const QColor& colour)
{
    if (!colour.isValid())
        return -1;
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// The elements Scintilla has a place for are shown here; the lexer reads the
// colours and styles of the kinds of text through the getters.
void CodeEditor::ApplyLook()
{
    if (m_lookDeferred > 0) {
        m_lookPending = true;
        return;
    }
    const QPalette pal = palette();
    auto colourOr = [this](int index, const QColor& fallback) {
        const int c = m_colours[size_t(index)];
        return c < 0 ? FromQColor(fallback) : c;
    };
    auto applyStyleCode = [this](int style, int code, bool withFont) {
        sci(SCI_STYLESETBOLD, static_cast<unsigned long>(style), (withFont && m_fontBold) || (code & FontStyleBold));
        sci(SCI_STYLESETITALIC, static_cast<unsigned long>(style), (withFont && m_fontItalic) || (code & FontStyleItalic));
        sci(SCI_STYLESETUNDERLINE, static_cast<unsigned long>(style),
            (withFont && m_fontUnderline) || (code & FontStyleUnderline));
    };

    const QByteArray face = m_fontName.toUtf8();
    SendScintilla(SCI_STYLESETFONT, static_cast<uintptr_t>(STYLE_DEFAULT), face.constData());
    sci(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, long(m_fontSize * 100 + 0.5));
    applyStyleCode(STYLE_DEFAULT, 0, true);
    sci(SCI_STYLESETFORE, STYLE_DEFAULT, colourOr(ElementText, pal.color(QPalette::Text)));
    sci(SCI_STYLESETBACK, STYLE_DEFAULT, colourOr(ElementWindow, pal.color(QPalette::Base)));
    sci(SCI_STYLECLEARALL);

    if (m_colours[ElementTextBk] >= 0)
        sci(SCI_STYLESETBACK, 0, m_colours[ElementTextBk]);
    applyStyleCode(0, m_styles[StyleText], true);
    ApplySyntaxStyles();

    sci(SCI_STYLESETFORE, STYLE_LINENUMBER, colourOr(ElementLineNumber, pal.color(QPalette::ButtonText)));
    sci(SCI_STYLESETBACK, STYLE_LINENUMBER, colourOr(ElementLineNumberBk, pal.color(QPalette::Button)));
    applyStyleCode(STYLE_LINENUMBER, m_styles[StyleLineNumber], false);

    setMarginBackgroundColor(BookmarkMargin, ToQColor(colourOr(ElementLeftMargin, pal.color(QPalette::Button))));
    const int bookmark = m_colours[ElementBookmark] < 0 ? kDefaultColours[ElementBookmark] : m_colours[ElementBookmark];
    const int bookmarkBk = m_colours[ElementBookmarkBk] < 0 ? kDefaultColours[ElementBookmarkBk] : m_colours[ElementBookmarkBk];
    m_bookmarks->setColours(ToQColor(bookmark), ToQColor(bookmarkBk));

    if (m_colours[ElementHighlightedLine] >= 0 && !m_longLines) {
        setCaretLineVisible(true);
        setCaretLineBackgroundColor(ToQColor(m_colours[ElementHighlightedLine]));
    } else {
        setCaretLineVisible(false);
    }
    // The line-number margin's width follows the font.
    if (m_lineNumbering)
        ApplyMargins();
}

// Style k is TextKind k: colour index 4 + 2k and its background, font style
// index k. An element without a colour of its own takes the text's.
void CodeEditor::ApplySyntaxStyles()
{
    const QPalette pal = palette();
    const int text = m_colours[ElementText] >= 0 ? m_colours[ElementText] : FromQColor(pal.color(QPalette::Text));
    const int back = m_colours[ElementTextBk] >= 0   ? m_colours[ElementTextBk]
                     : m_colours[ElementWindow] >= 0 ? m_colours[ElementWindow]
                                                     : FromQColor(pal.color(QPalette::Base));
    for (int k = 1; k < kTextKindCount; ++k) {
        const auto style = static_cast<unsigned long>(k);
        const int fore = m_colours[size_t(ElementText + 2 * k)];
        const int paper = m_colours[size_t(ElementTextBk + 2 * k)];
        sci(SCI_STYLESETFORE, style, fore >= 0 ? fore : text);
        sci(SCI_STYLESETBACK, style, paper >= 0 ? paper : back);
        const int code = m_styles[size_t(k)];
        sci(SCI_STYLESETBOLD, style, m_fontBold || (code & FontStyleBold));
        sci(SCI_STYLESETITALIC, style, m_fontItalic || (code & FontStyleItalic));
        sci(SCI_STYLESETUNDERLINE, style, m_fontUnderline || (code & FontStyleUnderline));
    }
    const std::pair<unsigned int, unsigned int> copied[] = {{SCI_STYLEGETFORE, SCI_STYLESETFORE},
                                                            {SCI_STYLEGETBACK, SCI_STYLESETBACK},
                                                            {SCI_STYLEGETBOLD, SCI_STYLESETBOLD},
                                                            {SCI_STYLEGETITALIC, SCI_STYLESETITALIC},
                                                            {SCI_STYLEGETUNDERLINE, SCI_STYLESETUNDERLINE}};
    for (const auto& [get, set] : copied)
        sci(set, kPlainTwinStyle, sci(get, 0));
}

// ---- key bindings -------------------------------------------------------------------

void CodeEditor::ApplyHotkeys()
{
    applyHotkeys(*this);
}

bool CodeEditor::event(QEvent* e)
{
    // Keys we run ourselves must beat the window's shortcuts, as Scintilla's do.
    if (e->type() == QEvent::ShortcutOverride) {
        const int command = CodeEditorGlobals::CommandForKey(CombinedKey(static_cast<QKeyEvent*>(e)));
        if (command && !isRunByScintilla(command)) {
            e->accept();
            return true;
        }
    }
    return handleEvent(e, [this, e] { return QsciScintilla::event(e); });
}

// Mouse actions and drops arrive here, past event().
bool CodeEditor::viewportEvent(QEvent* e)
{
    return handleEvent(e, [this, e] { return QsciScintilla::viewportEvent(e); });
}

bool CodeEditor::handleEvent(QEvent* e, const std::function<bool()>& handle)
{
    const bool input = e->type() != QEvent::Paint;
    if (input && m_inputDepth++ == 0)
        m_inputLoopLevel = QThread::currentThread()->loopLevel();
    const bool handled = handle();
    if (input)
        --m_inputDepth;
    FlushTextChange();
    if (input && m_inputDepth == 0 && m_checkAtInputEnd) {
        m_checkAtInputEnd = false;
        CheckSelection();
    }
    return handled;
}

void CodeEditor::keyPressEvent(QKeyEvent* e)
{
    const int command = CodeEditorGlobals::CommandForKey(CombinedKey(e));
    if (command && !isRunByScintilla(command)) {
        ExecuteCmd(command);
        e->accept();
        return;
    }
    const Qt::KeyboardModifiers mods = e->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && !e->text().isEmpty()) {
        // An unbound Ctrl chord must not type its letter; passed on unhandled,
        // it can still reach the window's shortcuts.
        QKeyEvent chord(e->type(), e->key(), mods, e->nativeScanCode(), e->nativeVirtualKey(), e->nativeModifiers(),
                        QString(), e->isAutoRepeat(), e->count());
        QsciScintilla::keyPressEvent(&chord);
        e->setAccepted(chord.isAccepted());
    } else {
        QsciScintilla::keyPressEvent(e);
    }
    ScheduleSelectionCheck();
}

void CodeEditor::mousePressEvent(QMouseEvent* e)
{
    QsciScintilla::mousePressEvent(e);
    ScheduleSelectionCheck();
    Q_EMIT mouseButtonEvent(int(e->button()), viewport()->mapTo(this, e->position().toPoint()));
}

// The owner shows its own menu on mouseButtonEvent; Scintilla's would be a second one.
void CodeEditor::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
}

void CodeEditor::resizeEvent(QResizeEvent* e)
{
    QsciScintilla::resizeEvent(e);
    RefreshLineNumbers();
}

// ---- selection-changed event ------------------------------------------------------

void CodeEditor::ScheduleSelectionCheck()
{
    if (m_checkPending)
        return;
    m_checkPending = true;
    // Not from a dialog's event loop that the event opened: that may last.
    if (m_inputDepth > 0 && QThread::currentThread()->loopLevel() == m_inputLoopLevel) {
        m_checkAtInputEnd = true;
        return;
    }
    QMetaObject::invokeMethod(this, &CodeEditor::CheckSelection, Qt::QueuedConnection);
}

void CodeEditor::NoteTextChange()
{
    ++m_textVersion;
    m_textChangePending = true;
    ScheduleSelectionCheck();
}

void CodeEditor::FlushTextChange()
{
    if (!m_textChangePending)
        return;
    m_textChangePending = false;
    Q_EMIT textChanged();
}

// The whole document is looked at when a text is set; after an edit only the
// caret's line, which may have grown long. The mode stays on until the next
// text is set.
void CodeEditor::CheckLongLines(bool wholeDocument)
{
    auto isLong = [this](long line) {
        return sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line))
                   - sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line))
               >= LongLineBytes;
    };
    bool longLines = m_longLines && !wholeDocument;
    if (wholeDocument) {
        // Read in place: asking Scintilla for each of a million lines costs
        // more. Only a stretch between LFs that is long can hold a long line.
        const long length = sci(SCI_GETLENGTH);
        const auto* text = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
        std::vector<long> found;
        const char* const end = text ? text + length : text;
        for (const char* from = text; from;) {
            const char* lf = static_cast<const char*>(std::memchr(from, '\n', size_t(end - from)));
            const char* to = lf ? lf : end;
            for (const char* start = from; to - start >= LongLineBytes;) {
                const char* cr = static_cast<const char*>(std::memchr(start, '\r', size_t(to - start)));
                const char* lineEnd = cr ? cr : to;
                if (lineEnd - start >= LongLineBytes)
                    found.push_back(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(start - text)));
                if (!cr)
                    break;
                start = cr + 1;
            }
            from = lf ? lf + 1 : nullptr;
        }
        for (long line : found)
            SegmentLongLine(line);
        longLines = !found.empty();
    } else {
        const long caretLine = sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(SCI_GETCURRENTPOS)));
        if (isLong(caretLine)) {
            longLines = true;
            if (!IsSegmented(caretLine))
                SegmentLongLine(caretLine);
        }
    }
    if (longLines == m_longLines)
        return;
    m_longLines = longLines;
    sci(SCI_SETPOSITIONCACHE, longLines ? kLongLinePieceCache : kDefaultPieceCache);
    if (longLines) {
        // setWrapMode would also choose QScintilla's layout cache.
        sci(SCI_SETWRAPMODE, SC_WRAP_NONE);
        sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);
    }
    ApplyLook();
}

// Scintilla lays a line out in pieces, cut where the style changes, and
// keeps the measures of short pieces; a long plain run is measured afresh in
// pieces of about a hundred bytes, at a great cost on every change of the
// line. A long line's text is therefore cut into words and single
// characters by alternating style 0 with a twin that looks the same; the
// lexer colours the line's head over it.
void CodeEditor::SegmentLongLine(long line)
{
    const long start = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long length = sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)) - start;
    const auto* text =
        reinterpret_cast<const unsigned char*>(sci(SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), length));
    if (!text || length <= 0)
        return;
    std::vector<char> styles(size_t(length), 0);
    char style = 0;
    int piece = 0;
    bool inWord = false;
    for (long i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        const bool continuation = (c & 0xC0) == 0x80;
        const bool word = c >= 0x80 || std::isalnum(c) || c == '_';
        if (!continuation && (!word || !inWord || piece >= kLongLinePiece)) {
            style = style ? 0 : char(kPlainTwinStyle);
            piece = 0;
        }
        styles[size_t(i)] = style;
        ++piece;
        inWord = word;
    }
    const long endStyled = sci(SCI_GETENDSTYLED);
    sci(SCI_STARTSTYLING, static_cast<unsigned long>(start));
    SendScintilla(SCI_SETSTYLINGEX, static_cast<uintptr_t>(length), styles.data());
    // The lexer still colours the line's head.
    sci(SCI_STARTSTYLING, static_cast<unsigned long>(std::min(endStyled, start)));
}

bool CodeEditor::IsSegmented(long line) const
{
    const long from = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)) + LongLineBytes;
    const long to = std::min(from + 4 * kLongLinePiece, sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    for (long pos = from; pos < to; ++pos) {
        if (sci(SCI_GETSTYLEAT, static_cast<unsigned long>(pos)) != 0)
            return true;
    }
    return false;
}

void CodeEditor::CheckSelection()
{
    m_checkPending = false;
    FlushTextChange();
    const long pos = sci(SCI_GETCURRENTPOS);
    const long anchor = sci(SCI_GETANCHOR);
    if (pos == m_lastPos && anchor == m_lastAnchor && m_textVersion == m_lastTextVersion)
        return;
    const bool edited = m_textVersion != m_lastTextVersion;
    m_lastPos = pos;
    m_lastAnchor = anchor;
    m_lastTextVersion = m_textVersion;
    if (edited)
        CheckLongLines(false);
    if (edited && m_lineNumbering) {
        const int digits =
            int(std::max(LineNumberText(0).size(), LineNumberText(std::max(0, LineCount() - 1)).size()));
        if (digits != m_lineNumberDigits)
            ApplyMargins();
        else
            RefreshLineNumbers();
    }
    Q_EMIT selectionChangedEvent();
}

}  // namespace velvane
