/*
 * Wraps QsciScintilla for the code editor. Buffer reads and writes work on UTF-8 bytes, and
 * positions are converted to character columns through a cached column mark. Numbered commands are
 * dispatched through runCommand, and a repeat count runs them inside one undo action. The font,
 * colours, styles and line numbering live in m_look, and showLook applies them unless
 * BeginLookChange has deferred it. The syntax lexer is attached only while colouring is on. Text
 * and caret notifications are coalesced: edits bump m_textVersion, scheduleSelectionCheck either
 * queues checkSelection or saves it for the end of the current input event, and checkSelection
 * emits selectionChangedEvent only when the caret, anchor or text version has changed.
 */
#include "ui/editor/code_editor.h"

#include "core/app/safe_file.h"
#include "core/commands/command_ids.h"
#include "core/editor/lexer.h"
#include "ui/editor/editor_accessibility.h"
#include "ui/editor/editor_bookmarks.h"
#include "ui/editor/editor_macros.h"
#include "ui/editor/editor_text_commands.h"
#include "ui/editor/syntax_lexer.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace velvane {

namespace {

// Keeps the header's marker and margin numbers identical to the ones EditorBookmarks uses.
static_assert(CodeEditor::BookmarkMarker == EditorBookmarks::Marker && CodeEditor::BookmarkMargin == EditorBookmarks::Margin);

int CombinedKey(const QKeyEvent* e)
{
    // The keypad flag is masked out, so Ctrl with keypad 5 looks up the same binding as Ctrl with
    // the main 5.
    return e->keyCombination().toCombined() & ~int(Qt::KeypadModifier);
}

}  // namespace

// ---- CodeEditor --------------------------------------------------------------

CodeEditor::CodeEditor(QWidget* parent) : QsciScintilla(parent)
{
    // Before any text: lines and columns count characters only in UTF-8 mode.
    setUtf8(true);
    // A new document starts with LF line ends until LoadFile picks the file's own.
    setEolMode(EolUnix);
    QuietenEditor(*this);
    // Layouts are kept for every line on screen, not only the caret's: the
    // caret's blink must not lay a long line out again.
    sci(SCI_SETLAYOUTCACHE, SC_CACHE_PAGE);

    setMarginType(LineNumberMargin, NumberMargin);
    // Mask 0 keeps markers out of the line-number margin, and margin 2 is hidden.
    setMarginMarkerMask(LineNumberMargin, 0);
    setMarginWidth(2, 0);
    m_bookmarks = new EditorBookmarks(*this);
    m_macros = new EditorMacros(*this);

    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                // Only the before-change notifications are used, so the column mark is adjusted
                // while the affected text still exists and can be counted.
                if (type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) {
                    // A change after the mark leaves its column alone. An insertion passes -1,
                    // which resets the mark.
                    if (position < m_columnMark.position)
                        moveColumnMark(position, (type & SC_MOD_BEFOREDELETE) ? length : -1);
                    noteTextChange();
                }
            });
    connect(this, &QsciScintilla::selectionChanged, this, &CodeEditor::scheduleSelectionCheck);
    // QScintilla's own handler counts the caret's column from the line's
    // start on every caret move, megabytes on a long line; it serves only
    // cursorPositionChanged and brace matching, neither of which we use.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    // This replaces the disconnected handler: it refreshes the line numbers and checks the
    // selection only if the caret, anchor or text has moved since the last check.
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int) {
        updateLineNumbers();
        // Mostly sent while painting, after the key that moved the caret
        // has been checked.
        if (m_textVersion != m_lastTextVersion || sci(SCI_GETCURRENTPOS) != m_lastPos
            || sci(SCI_GETANCHOR) != m_lastAnchor)
            scheduleSelectionCheck();
    });
    // Changes to the program-wide key bindings or language definitions reach every editor through
    // these connections.
    connect(&CodeEditorGlobals::Instance(), &CodeEditorGlobals::hotkeysChanged, this, &CodeEditor::reapplyHotkeys);
    connect(&CodeEditorGlobals::Instance(), &CodeEditorGlobals::languagesChanged, this, &CodeEditor::refreshSyntax);

    CodeEditorGlobals::Instance().EnsureHotkeys(this); // our commands are still QScintilla's
    reapplyHotkeys();
    showLook();
}

CodeEditor::~CodeEditor() = default;

long CodeEditor::sci(unsigned int msg, unsigned long wParam, long lParam) const
{
    return SendScintilla(msg, wParam, lParam);
}

int CodeEditor::positionAt(int line, int col) const
{
    // Columns count characters, not bytes. A column past the line's end gives the line-end
    // position: on the line "abc", column 10 lands after the c.
    const long start = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    const long end = sci(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    // SCI_COUNTCHARACTERS counts multi-byte UTF-8 sequences as single characters.
    const long chars = sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), end);
    if (col >= chars)
        return int(end);
    return int(sci(SCI_POSITIONRELATIVE, static_cast<unsigned long>(start), col));
}

// Columns are counted from the last one worked out on the same line when that
// is nearer than the line's start: on a line of megabytes the caret's column
// would otherwise cost a count of the whole line at every key.
void CodeEditor::positionToLineCol(int position, int* line, int* col) const
{
    const long l = sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    const long start = sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(l));
    *line = int(l);
    const ColumnMark& mark = m_columnMark;
    // For example, with the line starting at 0, a mark at 900 in column 850 and a position of
    // 1000, the distance 100 is less than 1000. Only those 100 bytes are counted, giving column
    // 850 plus the characters found.
    if (mark.position >= 0 && mark.line == l && std::abs(position - mark.position) < position - start) {
        if (position >= mark.position)
            *col = mark.column + int(sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(mark.position), position));
        else
            *col = mark.column - int(sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(position), mark.position));
    } else {
        *col = int(sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), position));
    }
    // Every lookup moves the mark, so the next lookup on the same line counts from here.
    m_columnMark = {position, l, *col};
}

// Backspace deletes just before the caret: the mark follows a deletion within
// its own line, counted while the text is still there. Anything else before
// it drops the mark.
void CodeEditor::moveColumnMark(long position, long deleted)
{
    ColumnMark& mark = m_columnMark;
    // The mark is kept only for a deletion that ends at or before it and starts within the mark's
    // own line.
    if (deleted >= 0 && position + deleted <= mark.position
        && position >= sci(SCI_POSITIONFROMLINE, static_cast<unsigned long>(mark.line))) {
        // The deleted characters are counted while they are still in the buffer, which is why this
        // runs on the before-delete notification.
        mark.column -= int(sci(SCI_COUNTCHARACTERS, static_cast<unsigned long>(position), position + deleted));
        mark.position -= deleted;
    } else {
        // Any other change before the mark resets it to its default value.
        mark = {};
    }
}

// ---- buffer ------------------------------------------------------------------

QString CodeEditor::Text() const
{
    const long length = sci(SCI_GETLENGTH);
    // The character pointer gives one contiguous buffer; its length comes from SCI_GETLENGTH,
    // because the text may contain NULs.
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(bytes, length);
}

QByteArray CodeEditor::TextUtf8() const
{
    // The two sides of Scintilla's gap, read where they are: asking for one
    // piece would move the gap, megabytes that the next key moves back.
    const long length = sci(SCI_GETLENGTH);
    // The gap position is clamped to [0, length], so both copies stay inside the buffer.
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

void CodeEditor::SetTextUtf8(const QByteArray& bytes)
{
    // SCI_SETTEXT stops at the first NUL; appending keeps binary input whole.
    const bool readOnly = isReadOnly();
    // Read-only is lifted so that clearing and appending can run, then restored after the caret is
    // placed.
    setReadOnly(false);
    sci(SCI_CLEARALL);
    SendScintilla(SCI_APPENDTEXT, static_cast<uintptr_t>(bytes.size()), bytes.constData());
    // The loaded text becomes the base state, so undo cannot remove it.
    sci(SCI_EMPTYUNDOBUFFER);
    // Long lines are cut into pieces before the caret's move lays them out.
    checkLongLines(true);
    sci(SCI_GOTOPOS, 0);
    setReadOnly(readOnly);
    scheduleSelectionCheck();
    // A load counts as a text change: textChanged is emitted at once instead of waiting for the
    // next event.
    flushTextChange();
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
    // For example, "a\r\nb" gives Windows line ends, "a\rb" gives Mac, and no line break at all,
    // or a lone CR as the very last byte, gives Unix and Mac respectively.
    if (brk == bytes.end() || *brk == '\n')
        setEolMode(EolUnix);
    else if (brk + 1 != bytes.end() && *(brk + 1) == '\n')
        setEolMode(EolWindows);
    else
        setEolMode(EolMac);

    // As QString::fromUtf8 would take it, without the trip through UTF-16.
    const QByteArrayView bom("\xEF\xBB\xBF");
    // Valid UTF-8 goes straight into the buffer with a leading BOM removed. Anything else is
    // decoded by QString::fromUtf8.
    if (QByteArrayView(bytes).isValidUtf8())
        SetTextUtf8(bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes);
    else
        SetText(QString::fromUtf8(bytes));
    // A freshly loaded document starts unmodified.
    setModified(false);
    return true;
}

bool CodeEditor::SaveFile(const QString& path, bool clearUndo)
{
    const long length = sci(SCI_GETLENGTH);
    const auto* bytes = static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    // On a failed write the modified flag and the undo history stay as they were.
    if (!writeFileSafely(path, QByteArrayView(bytes, length)).ok)
        return false;
    setModified(false);
    if (clearUndo)
        sci(SCI_EMPTYUNDOBUFFER);
    return true;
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
    // CRLF is handled first so that it does not become two breaks. "a\r\nb\rc" becomes "a\nb\nc",
    // and in a Windows document it then becomes "a\r\nb\r\nc".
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
    // Unnormalised, the range starts at the anchor even when the anchor lies after the caret.
    if (normalised && anchor > caret)
        std::swap(anchor, caret);
    SelectionRange range;
    positionToLineCol(int(anchor), &range.startLine, &range.startCol);
    positionToLineCol(int(caret), &range.endLine, &range.endCol);
    return range;
}

void CodeEditor::SetSelText(const QString& text)
{
    replaceSelectedText(text);
    scheduleSelectionCheck();
    flushTextChange();
}

bool CodeEditor::SetCaretPos(int line, int col)
{
    // Only the line and a negative column are refused. A column past the line's end puts the caret
    // at the line end.
    if (line < 0 || line >= LineCount() || col < 0)
        return false;
    sci(SCI_GOTOPOS, static_cast<unsigned long>(positionAt(line, col)));
    // Later moves up and down keep this column.
    sci(SCI_CHOOSECARETX);
    scheduleSelectionCheck();
    return true;
}

// ---- search --------------------------------------------------------------------

bool CodeEditor::findMatch(bool forward)
{
    // With no search text, FindNext and FindPrevious open the find dialog instead.
    if (m_findText.isEmpty()) {
        Q_EMIT findDialogRequested(false);
        return false;
    }
    if (!findAndSelect(*this, m_findText, m_findMatchCase, m_findWholeWord, forward))
        return false;
    scheduleSelectionCheck();
    return true;
}

// ---- commands ----------------------------------------------------------------

bool CodeEditor::ExecuteCmd(int n)
{
    // SetRepeatCount runs once and keeps the count, so the count it sets applies to the next
    // command. For example, with a count of 3, Indent runs three times as one undo action and the
    // count drops back to 1.
    const bool asksRepeat = n == commandNumber(EditorCommand::SetRepeatCount);
    const int times = asksRepeat ? 1 : std::max(1, m_repeatCount);
    if (!asksRepeat)
        m_repeatCount = 1;
    if (times > 1)
        beginUndoAction();
    bool known = runCommand(n);
    // An unknown command runs no repeats and returns false.
    for (int i = 1; known && i < times; ++i)
        runCommand(n);
    if (times > 1)
        endUndoAction();
    scheduleSelectionCheck();
    flushTextChange();
    return known;
}

bool CodeEditor::runCommand(int n)
{
    switch (static_cast<EditorCommand>(n)) {
    case EditorCommand::UpperCase:
        changeCase(*this, true);
        return true;
    case EditorCommand::Outdent:
        indentLines(*this, false);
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
        changeCase(*this, false);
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
        indentLines(*this, true);
        return true;
    case EditorCommand::ReplaceDialog:
        Q_EMIT findDialogRequested(true);
        return true;
    case EditorCommand::FindPrevious:
        findMatch(false);
        return true;
    case EditorCommand::FindNext:
        findMatch(true);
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
        deleteBlankLines(*this);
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
        dropSelection(*this);
        return true;
    default:
        // MacroPlay1 to MacroPlay10 map to macro slots 1 to 10, so MacroPlay1 plays slot 1.
        if (n >= commandNumber(EditorCommand::MacroPlay1) && n <= commandNumber(EditorCommand::MacroPlay10)) {
            m_macros->play(n - commandNumber(EditorCommand::MacroPlay1) + 1);
            return true;
        }
        return false;
    }
}

bool CodeEditor::IsRecordingMacro() const
{
    return m_macros->isRecording();
}

// ---- clipboard and undo ---------------------------------------------------------

void CodeEditor::Cut()
{
    cut();
    scheduleSelectionCheck();
    flushTextChange();
}

void CodeEditor::Paste()
{
    paste();
    scheduleSelectionCheck();
    flushTextChange();
}

void CodeEditor::Undo()
{
    undo();
    scheduleSelectionCheck();
    flushTextChange();
}

void CodeEditor::Redo()
{
    redo();
    scheduleSelectionCheck();
    flushTextChange();
}

// ---- printing ---------------------------------------------------------------------

bool CodeEditor::PrintContents(int /*hdc*/, int flags)
{
    QsciPrinter printer(QPrinter::HighResolution);
    if (!(flags & PrintNoDialog)) {
        bool accepted = false;
        // When a print-dialog callback is set, it replaces the QPrintDialog; its false result
        // cancels printing just as rejecting the dialog does.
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
    // With PrintNoDialog set, the printer is used with its default settings.
    return PrintTo(printer, flags & PrintColour);
}

bool CodeEditor::PrintTo(QsciPrinter& printer, bool colour)
{
    sci(SCI_SETPRINTCOLOURMODE, colour ? SC_PRINT_COLOURONWHITE : SC_PRINT_BLACKONWHITE);
    int from = -1;
    int to = -1;
    // Both bounds stay -1, meaning the whole document, unless a selection exists and Selection was
    // chosen as the print range; then only the lines holding the selection print.
    if (static_cast<QPrinter&>(printer).printRange() == QPrinter::Selection && hasSelectedText()) {
        from = int(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(SCI_GETSELECTIONSTART))));
        to = int(sci(SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(SCI_GETSELECTIONEND))));
    }
    return printer.printRange(this, from, to) != 0;
}

// ---- language and options -------------------------------------------------------

void CodeEditor::SetLanguage(const QString& name)
{
    // A name matched among the registered languages is stored in its registered form; an unknown
    // name is kept as given.
    const QString registered = CodeEditorGlobals::FindLanguage(name);
    m_language = registered.isEmpty() ? name : registered;
    refreshSyntax();
}

void CodeEditor::SetColorSyntax(bool on)
{
    m_colorSyntax = on;
    refreshSyntax();
}

SyntaxLexer* CodeEditor::Syntax() const
{
    // Returns the lexer only while it is attached, so callers get null whenever colouring is off.
    return lexer() == m_syntax ? m_syntax : nullptr;
}

namespace {

LanguagePtr compiledLanguage(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QVariant definition = CodeEditorGlobals::LanguageDefinition(name);
    // A missing or empty name, or a definition that is not a compiled language, gives a null
    // pointer, which turns colouring off in refreshSyntax.
    return definition.canConvert<LanguagePtr>() ? definition.value<LanguagePtr>() : LanguagePtr();
}

} // namespace

// The lexer is attached only while something is coloured, so that plain
// editors stay as cheap as a bare QsciScintilla.
void CodeEditor::refreshSyntax()
{
    const LanguagePtr main = m_colorSyntax ? compiledLanguage(m_language) : LanguagePtr();
    if (!main) {
        // Detaching clears the lexer's languages and the document's styling, then shows the plain
        // look again.
        if (m_syntax && lexer() == m_syntax) {
            setLexer(nullptr);
            m_syntax->setLanguages({});
            sci(SCI_CLEARDOCUMENTSTYLE);
            showLook();
            if (LongLines())
                checkLongLines(true);
        }
        return;
    }
    if (!m_syntax)
        m_syntax = new SyntaxLexer(this);
    // The languages are recomputed even when the lexer is already attached, so a change signalled
    // by languagesChanged takes effect.
    m_syntax->setLanguages(lexerLanguagesFor(main, compiledLanguage));
    if (lexer() != m_syntax) {
        setLexer(m_syntax);
        // Attaching resets the styles to the lexer's defaults.
        showLook();
    }
    if (LongLines())
        checkLongLines(true);
}

void CodeEditor::SetDisplayWhitespace(bool on)
{
    m_displayWhitespace = on;
    setWhitespaceVisibility(on ? WsVisible : WsInvisible);
}

// ---- font and colours -----------------------------------------------------------

void CodeEditor::SetFontName(const QString& name)
{
    // An empty font name is ignored.
    if (name.isEmpty())
        return;
    m_look.fontName = name;
    showLook();
}

void CodeEditor::SetFontSize(double points)
{
    // A size of zero or below is ignored.
    if (points <= 0)
        return;
    m_look.fontSize = points;
    showLook();
}

void CodeEditor::EndLookChange()
{
    // Nested Begin/End pairs are counted, and only the outermost End redraws, and only if some
    // change was made meanwhile.
    if (m_lookDeferred > 0 && --m_lookDeferred == 0 && m_lookPending) {
        m_lookPending = false;
        showLook();
    }
}

int CodeEditor::DefaultElementColor(int index)
{
    if (index < 0 || index >= ElementCount)
        return -1;
    return EditorLook::defaultColours()[size_t(index)];
}

int CodeEditor::GetElementColor(int index) const
{
    if (index < 0 || index >= ElementCount)
        return -1;
    return m_look.colours[size_t(index)];
}

bool CodeEditor::SetElementColor(int index, int colour)
{
    if (index < 0 || index >= ElementCount)
        return false;
    // Colours are kept to 24 bits. Any negative value is stored as -1.
    m_look.colours[size_t(index)] = colour < 0 ? -1 : colour & 0xFFFFFF;
    showLook();
    return true;
}

int CodeEditor::GetElementStyle(int index) const
{
    // An out-of-range style index reads as 0 and cannot be set.
    if (index < 0 || index >= StyleElementCount)
        return 0;
    return m_look.styles[size_t(index)];
}

bool CodeEditor::SetElementStyle(int index, int code)
{
    if (index < 0 || index >= StyleElementCount)
        return false;
    m_look.styles[size_t(index)] = code;
    showLook();
    return true;
}

void CodeEditor::showLook()
{
    if (m_lookDeferred > 0) {
        // The change is remembered, so EndLookChange applies it once the last deferral ends.
        m_lookPending = true;
        return;
    }
    applyLook(*this, m_look, LongLines(), m_lineNumberState);
    // Bookmark colours fall back to their defaults when the look's entries are unset.
    m_bookmarks->setColours(ToQColor(m_look.colourOrDefault(ElementBookmark)),
                            ToQColor(m_look.colourOrDefault(ElementBookmarkBk)));
}

// ---- key bindings -------------------------------------------------------------------

bool CodeEditor::event(QEvent* e)
{
    // Keys we run ourselves must beat the window's shortcuts, as Scintilla's do.
    if (e->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes the key arrive as a KeyPress in keyPressEvent instead of
        // firing a window shortcut.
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
    // The editor is gone once this has been handled.
    if (e->type() == QEvent::DeferredDelete)
        return handle();
    // Paint events are not counted as input.
    const bool input = e->type() != QEvent::Paint;
    // The event-loop level is recorded only on the outermost input event, which is what
    // scheduleSelectionCheck compares against.
    if (input && m_inputDepth++ == 0)
        m_inputLoopLevel = QThread::currentThread()->loopLevel();
    const bool handled = handle();
    if (input)
        --m_inputDepth;
    // Text changes made by any event are reported once that event has been handled.
    flushTextChange();
    // A check saved during input runs once the outermost input event has finished.
    if (input && m_inputDepth == 0 && m_checkAtInputEnd) {
        m_checkAtInputEnd = false;
        checkSelection();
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
    // Ctrl+Alt is left alone, so characters typed with that combination still reach Scintilla.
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
    scheduleSelectionCheck();
}

void CodeEditor::mousePressEvent(QMouseEvent* e)
{
    QsciScintilla::mousePressEvent(e);
    scheduleSelectionCheck();
    // The press arrives in viewport coordinates; it is mapped to the editor's own coordinates
    // before being signalled.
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
    // The line-number margin is updated for the new height.
    updateLineNumbers();
}

// ---- selection-changed event ------------------------------------------------------

void CodeEditor::scheduleSelectionCheck()
{
    // Only one check is outstanding at a time; later requests fold into it.
    if (m_checkPending)
        return;
    m_checkPending = true;
    // Not from a dialog's event loop that the event opened: that may last.
    if (m_inputDepth > 0 && QThread::currentThread()->loopLevel() == m_inputLoopLevel) {
        m_checkAtInputEnd = true;
        return;
    }
    QMetaObject::invokeMethod(this, &CodeEditor::checkSelection, Qt::QueuedConnection);
}

void CodeEditor::noteTextChange()
{
    // The version counter lets checkSelection notice an edit even when the caret did not move.
    ++m_textVersion;
    m_textChangePending = true;
    scheduleSelectionCheck();
}

void CodeEditor::flushTextChange()
{
    if (!m_textChangePending)
        return;
    m_textChangePending = false;
    Q_EMIT textChanged();
}

void CodeEditor::checkLongLines(bool wholeDocument)
{
    // The look is shown again only when the long-line check reports a change.
    if (m_longLines.check(wholeDocument))
        showLook();
}

void CodeEditor::checkSelection()
{
    // Pending text changes are reported before the selection is compared.
    m_checkPending = false;
    flushTextChange();
    const long pos = sci(SCI_GETCURRENTPOS);
    const long anchor = sci(SCI_GETANCHOR);
    // With nothing changed, no signal is emitted.
    if (pos == m_lastPos && anchor == m_lastAnchor && m_textVersion == m_lastTextVersion)
        return;
    const bool edited = m_textVersion != m_lastTextVersion;
    m_lastPos = pos;
    m_lastAnchor = anchor;
    m_lastTextVersion = m_textVersion;
    if (edited)
        checkLongLines(false);
    if (edited && m_look.lineNumbering) {
        // When the line count needs a different number of digits, the margins are rebuilt;
        // otherwise only the numbers are refreshed.
        if (m_look.lineNumberDigits(LineCount()) != m_lineNumberState.digits)
            showMargins();
        else
            updateLineNumbers();
    }
    Q_EMIT selectionChangedEvent();
}

}  // namespace velvane
