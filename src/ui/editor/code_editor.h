// The code view's editor: a QsciScintilla that answers to the operations,
// command numbers and events the rest of the program drives it with.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>

#include "core/commands/command_ids.h"
#include "ui/editor/code_editor_globals.h"
#include "ui/editor/editor_long_lines.h"
#include "ui/editor/editor_look.h"
#include "ui/editor/qscintilla.h"

#include <functional>

class QPrinter;
class QsciPrinter;

namespace velvane {

class EditorBookmarks;
class EditorMacros;
class SyntaxLexer;

// Lines and columns are zero-based and count characters (code points).
struct SelectionRange {
    int startLine = 0;
    int startCol = 0;
    int endLine = 0;
    int endCol = 0;
    friend bool operator==(const SelectionRange&, const SelectionRange&) = default;
};

class CodeEditor : public QsciScintilla {
    Q_OBJECT
public:
    // Display elements whose colours GetElementColor/SetElementColor keep.
    enum Element {
        ElementWindow = 0,
        ElementLeftMargin,
        ElementBookmark,
        ElementBookmarkBk,
        ElementText,
        ElementTextBk,
        ElementNumber,
        ElementNumberBk,
        ElementKeyword,
        ElementKeywordBk,
        ElementOperator,
        ElementOperatorBk,
        ElementScopeKeyword,
        ElementScopeKeywordBk,
        ElementComment,
        ElementCommentBk,
        ElementString,
        ElementStringBk,
        ElementTagText,
        ElementTagTextBk,
        ElementTagEntity,
        ElementTagEntityBk,
        ElementTagElementName,
        ElementTagElementNameBk,
        ElementTagAttributeName,
        ElementTagAttributeNameBk,
        ElementLineNumber,
        ElementLineNumberBk,
        ElementHDividerLines,
        ElementVDividerLines,
        ElementHighlightedLine,
        ElementCount
    };
    // Kinds of text whose font style GetElementStyle/SetElementStyle keep.
    enum StyleElement {
        StyleText = 0,
        StyleNumber,
        StyleKeyword,
        StyleOperator,
        StyleScopeKeyword,
        StyleComment,
        StyleString,
        StyleTagText,
        StyleTagEntity,
        StyleTagElementName,
        StyleTagAttributeName,
        StyleLineNumber,
        StyleElementCount
    };
    // Font style codes are sums of these flags.
    enum FontStyleFlag { FontStyleNormal = 0, FontStyleBold = 1, FontStyleItalic = 2, FontStyleUnderline = 4 };
    // LineNumberStyle codes; any other value shows decimal numbers.
    enum LineNumberStyleCode {
        LineNumbersDecimal = 1,
        LineNumbersHexadecimal = 2,
        LineNumbersOctal = 3,
        LineNumbersBinary = 4
    };
    // PrintContents flags.
    enum PrintFlag {
        PrintNoDialog = 0x1,  // straight to the default printer
        PrintColour = 0x8     // colours as on screen, else black on white
    };

    static constexpr int BookmarkMarker = 1;
    static constexpr int LineNumberMargin = 0;
    static constexpr int BookmarkMargin = 1;

    // Chooses the printer; false cancels the print.
    using PrintDialogFunction = std::function<bool(QPrinter&)>;

    explicit CodeEditor(QWidget* parent = nullptr);
    ~CodeEditor() override;

    // Buffer
    QString Text() const;
    void SetText(const QString& text) { SetTextUtf8(text.toUtf8()); }
    // The same for text already in UTF-8 (a file's own bytes).
    void SetTextUtf8(const QByteArray& bytes);
    // The text as Scintilla holds it (UTF-8), copied in one piece.
    QByteArray TextUtf8() const;
    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path, bool clearUndo = false);
    bool Modified() const { return isModified(); }
    int LineCount() const { return int(sci(SCI_GETLINECOUNT)); }
    // Long-line mode: on while a line holds LongLineBytes or more before its
    // break (a minified page). Word wrap and the caret line's highlight are
    // off, SyntaxLexer colours such a line only that far and the rest is cut
    // into pieces Scintilla measures once, so that a key there lays out and
    // colours no more than it must.
    static constexpr int LongLineBytes = 10000;
    bool LongLines() const { return m_longLines.active(); }
    // The document's line break: the one found by LoadFile, else LF.
    QString EolString() const;
    // Any line breaks of the text turned into the document's own.
    QString WithDocumentEols(const QString& text) const;

    // Selection and caret
    SelectionRange GetSel(bool normalised) const;
    QString SelText() const { return selectedText(); }
    void SetSelText(const QString& text);
    // False (caret unmoved) for a line outside the document or a negative
    // column; a column past the line's end means the end.
    bool SetCaretPos(int line, int col);

    // Search used by EditorCommand::FindPrevious and FindNext.
    QString FindText() const { return m_findText; }
    void SetFindText(const QString& text) { m_findText = text; }
    bool FindMatchCase() const { return m_findMatchCase; }
    void SetFindMatchCase(bool on) { m_findMatchCase = on; }
    bool FindWholeWord() const { return m_findWholeWord; }
    void SetFindWholeWord(bool on) { m_findWholeWord = on; }
    // Select the next or previous match of FindText, wrapping round the
    // document; false when there is none.
    bool FindNext() { return findMatch(true); }
    bool FindPrevious() { return findMatch(false); }

    // Runs command n; false when the number is not known.
    bool ExecuteCmd(int n);
    bool ExecuteCmd(EditorCommand command) { return ExecuteCmd(commandNumber(command)); }
    // Times the next ExecuteCmd runs its command (EditorCommand::SetRepeatCount asks for it).
    void SetRepeatCount(int count) { m_repeatCount = count; }
    int RepeatCount() const { return m_repeatCount; }

    bool IsRecordingMacro() const;

    EditorBookmarks* bookmarks() const { return m_bookmarks; }
    EditorMacros* macros() const { return m_macros; }

    // Clipboard and undo
    void Cut();
    void Copy() { copy(); }
    void Paste();
    void Undo();
    void Redo();
    bool CanCut() const { return hasSelectedText() && !isReadOnly(); }
    bool CanCopy() const { return hasSelectedText(); }
    bool CanPaste() const { return sci(SCI_CANPASTE) != 0; }
    bool CanUndo() const { return isUndoAvailable(); }
    bool CanRedo() const { return isRedoAvailable(); }

    // Printing. The device-context argument is not used.
    bool PrintContents(int hdc = 0, int flags = 0);
    bool PrintTo(QsciPrinter& printer, bool colour = true);
    void SetPrintDialog(PrintDialogFunction chooser) { m_printDialog = std::move(chooser); }

    // Language, by registered name ("" for none). While ColorSyntax is on,
    // the text is coloured by the language's definition, and by those of the
    // languages embedded in it; a language registered later is picked up.
    QString Language() const { return m_language; }
    void SetLanguage(const QString& name);
    bool IsLanguage(const QString& name) const { return m_language.compare(name, Qt::CaseInsensitive) == 0; }
    // The lexer colouring the text, null while nothing is coloured.
    SyntaxLexer* Syntax() const;

    // Options
    bool ColorSyntax() const { return m_colorSyntax; }
    void SetColorSyntax(bool on);
    bool DisplayLeftMargin() const { return m_look.displayLeftMargin; }
    void SetDisplayLeftMargin(bool on) { m_look.displayLeftMargin = on; showMargins(); }
    bool LineNumbering() const { return m_look.lineNumbering; }
    void SetLineNumbering(bool on) { m_look.lineNumbering = on; showMargins(); }
    bool DisplayWhitespace() const { return m_displayWhitespace; }
    void SetDisplayWhitespace(bool on);
    bool SelBounds() const { return m_selBounds; }
    void SetSelBounds(bool on) { m_selBounds = on; }
    bool LineToolTips() const { return m_lineToolTips; }
    void SetLineToolTips(bool on) { m_lineToolTips = on; }
    int LineNumberStyle() const { return m_look.lineNumberStyle; }
    void SetLineNumberStyle(int style) { m_look.lineNumberStyle = style; showMargins(); }
    int LineNumberStart() const { return m_look.lineNumberStart; }
    void SetLineNumberStart(int start) { m_look.lineNumberStart = start; showMargins(); }
    // The text the line-number margin shows for a zero-based line.
    QString LineNumberText(int line) const { return m_look.lineNumberText(line); }

    // Font
    QString FontName() const { return m_look.fontName; }
    void SetFontName(const QString& name);
    double FontSize() const { return m_look.fontSize; }
    void SetFontSize(double points);
    bool FontBold() const { return m_look.fontBold; }
    void SetFontBold(bool on) { m_look.fontBold = on; showLook(); }
    bool FontItalic() const { return m_look.fontItalic; }
    void SetFontItalic(bool on) { m_look.fontItalic = on; showLook(); }
    bool FontUnderline() const { return m_look.fontUnderline; }
    void SetFontUnderline(bool on) { m_look.fontUnderline = on; showLook(); }
    // Kept for the settings; Scintilla cannot strike text through.
    bool FontStrikethrough() const { return m_look.fontStrikethrough; }
    void SetFontStrikethrough(bool on) { m_look.fontStrikethrough = on; }
    QFont EditorFont() const { return m_look.font(); }

    // Between these calls colour, style and font changes are applied once, at
    // the end; calls nest.
    void BeginLookChange() { ++m_lookDeferred; }
    void EndLookChange();

    // Colours have red in the low byte; -1 means the element has none of its own.
    int GetElementColor(int index) const;
    bool SetElementColor(int index, int colour);
    int GetElementStyle(int index) const;
    bool SetElementStyle(int index, int code);
    static int DefaultElementColor(int index);

    // Colour numbers as QColor and back.
    static QColor ToQColor(int colour) { return colourToQColor(colour); }
    static int FromQColor(const QColor& colour) { return colourFromQColor(colour); }

    // QsciScintilla::cursorPositionChanged is not emitted and brace matching
    // is off; selectionChangedEvent tells of caret moves.
    // QsciScintilla::textChanged still comes after each edit (Scintilla is
    // not asked for its per-edit text events, see editor_accessibility.h):
    // at the end of the key, mouse action or call of ours that made it, else
    // on the next turn of the event loop.

Q_SIGNALS:
    // Each caret move or edit; several in one turn of the event loop come
    // out as one.
    void selectionChangedEvent();
    // A mouse button went down: 1 left, 2 right, 4 middle; pos in the
    // editor's coordinates. The editor has already handled the press.
    void mouseButtonEvent(int button, QPoint pos);
    void findDialogRequested(bool replace);
    void repeatCountRequested();
    // EditorCommand::SettingsDialog: the editor's own settings dialog (editor_settings_dialog.h).
    void settingsDialogRequested();

protected:
    bool event(QEvent* e) override;
    bool viewportEvent(QEvent* e) override;
    // Runs handle for e, then tells of the text and caret changes it made.
    bool handleEvent(QEvent* e, const std::function<bool()>& handle);
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    long sci(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const;
    int positionAt(int line, int col) const;
    void positionToLineCol(int position, int* line, int* col) const;
    // An edit at position, before the column mark; deleted < 0 for an insertion.
    void moveColumnMark(long position, long deleted);
    bool runCommand(int n);
    bool findMatch(bool forward);

    void reapplyHotkeys() { applyHotkeys(*this); }
    void showLook();
    void refreshSyntax();
    void showMargins() { applyMargins(*this, m_look, m_lineNumberState); }
    // Scrolling and edits come back here.
    void updateLineNumbers() { refreshLineNumbers(*this, m_look, m_lineNumberState); }
    void scheduleSelectionCheck();
    void checkSelection();
    void noteTextChange();
    void flushTextChange();
    void checkLongLines(bool wholeDocument);

    QString m_findText;
    bool m_findMatchCase = false;
    bool m_findWholeWord = false;
    int m_repeatCount = 1;
    EditorBookmarks* m_bookmarks = nullptr;
    EditorMacros* m_macros = nullptr;
    PrintDialogFunction m_printDialog;

    QString m_language;
    bool m_colorSyntax = true;
    bool m_displayWhitespace = false;
    bool m_selBounds = true;
    bool m_lineToolTips = true;

    EditorLook m_look;
    LineNumberState m_lineNumberState;
    int m_lookDeferred = 0;
    bool m_lookPending = false;
    SyntaxLexer* m_syntax = nullptr;

    bool m_checkPending = false;
    // A check asked for while an input event is handled runs when that event
    // ends, so the window paints the editor and what follows its caret in
    // one pass.
    int m_inputDepth = 0;
    int m_inputLoopLevel = 0;
    bool m_checkAtInputEnd = false;
    long m_lastPos = -1;
    long m_lastAnchor = -1;
    quint64 m_textVersion = 0;
    quint64 m_lastTextVersion = 0;
    bool m_textChangePending = false;
    EditorLongLines m_longLines{*this};
    // A position whose column is known; edits before it forget it.
    struct ColumnMark {
        long position = -1;
        long line = -1;
        int column = 0;
    };
    mutable ColumnMark m_columnMark;
};

}  // namespace velvane
