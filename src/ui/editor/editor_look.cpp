/*
 * Applies an EditorLook (font, colour table, font-style flags and line-number settings) to a
 * QsciScintilla. applyLook sets the default style and copies it to every style with STYLECLEARALL.
 * It then sets style 0, the lexer's kinds of text, the plain twin used by long-line mode, the
 * line-number style and finally the margins, in an order where each step relies on the one before.
 * Colours are ints with red in the low byte, and -1 means unset, which falls back to the palette
 * or to the text's colour. Custom line numbers use a text margin that refreshLineNumbers fills for
 * the visible lines. LineNumberState records the digits and whether margin texts exist.
 */
#include "ui/editor/editor_look.h"

#include "core/editor/lexer.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/editor_long_lines.h"
#include "ui/editor/qscintilla.h"

#include <QFontDatabase>
#include <QPalette>

#include <algorithm>
#include <utility>

namespace velvane {

// These tie the look's arrays to the editor's element counts, so adding an element fails to
// compile until both sides agree.
static_assert(EditorLook::ColourCount == CodeEditor::ElementCount);
static_assert(EditorLook::StyleCount == CodeEditor::StyleElementCount);
static_assert(CodeEditor::LineNumbersDecimal == 1);

namespace {

// Entries come in foreground and background pairs per element, with the highlighted line alone at
// the end. -1 means the colour is taken from the palette or from the text.
constexpr EditorLook::Colours kDefaultColours{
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

// Bold, italic and underline of a style: its own flags, and the editor
// font's when withFont.
void applyStyleCode(QsciScintilla& editor, const EditorLook& look, int style, int code, bool withFont)
{
    const auto s = static_cast<unsigned long>(style);
    // Each flag is the OR of the font's flag (only when withFont) and the style code's bit.
    sciSend(editor, QsciScintillaBase::SCI_STYLESETBOLD, s, (withFont && look.fontBold) || (code & CodeEditor::FontStyleBold));
    sciSend(editor, QsciScintillaBase::SCI_STYLESETITALIC, s,
            (withFont && look.fontItalic) || (code & CodeEditor::FontStyleItalic));
    sciSend(editor, QsciScintillaBase::SCI_STYLESETUNDERLINE, s,
            (withFont && look.fontUnderline) || (code & CodeEditor::FontStyleUnderline));
}

// Style k is TextKind k: colour index 4 + 2k and its background, font style
// index k. An element without a colour of its own takes the text's.
void applySyntaxStyles(QsciScintilla& editor, const EditorLook& look)
{
    const QPalette pal = editor.palette();
    const auto& colours = look.colours;
    const int text =
        colours[CodeEditor::ElementText] >= 0 ? colours[CodeEditor::ElementText] : colourFromQColor(pal.color(QPalette::Text));
    // An unset background falls back to the text background, then to the window, then to the
    // palette's Base.
    const int back = colours[CodeEditor::ElementTextBk] >= 0   ? colours[CodeEditor::ElementTextBk]
                     : colours[CodeEditor::ElementWindow] >= 0 ? colours[CodeEditor::ElementWindow]
                                                               : colourFromQColor(pal.color(QPalette::Base));
    // k starts at 1 because applyLook sets style 0 itself.
    for (int k = 1; k < kTextKindCount; ++k) {
        const auto style = static_cast<unsigned long>(k);
        // For k = 3, the foreground is ElementText + 6 and the background ElementTextBk + 6.
        const int fore = colours[size_t(CodeEditor::ElementText + 2 * k)];
        const int paper = colours[size_t(CodeEditor::ElementTextBk + 2 * k)];
        sciSend(editor, QsciScintillaBase::SCI_STYLESETFORE, style, fore >= 0 ? fore : text);
        sciSend(editor, QsciScintillaBase::SCI_STYLESETBACK, style, paper >= 0 ? paper : back);
        applyStyleCode(editor, look, k, look.styles[size_t(k)], true);
    }
    const std::pair<unsigned int, unsigned int> copied[] = {
        {QsciScintillaBase::SCI_STYLEGETFORE, QsciScintillaBase::SCI_STYLESETFORE},
        {QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::SCI_STYLESETBACK},
        {QsciScintillaBase::SCI_STYLEGETBOLD, QsciScintillaBase::SCI_STYLESETBOLD},
        {QsciScintillaBase::SCI_STYLEGETITALIC, QsciScintillaBase::SCI_STYLESETITALIC},
        {QsciScintillaBase::SCI_STYLEGETUNDERLINE, QsciScintillaBase::SCI_STYLESETUNDERLINE}};
    // The twin copies style 0 as already set, so this must run after style 0 is configured in
    // applyLook.
    for (const auto& [get, set] : copied)
        sciSend(editor, set, EditorLongLines::PlainTwinStyle, sciSend(editor, get, 0));
}

} // namespace

QColor colourToQColor(int colour)
{
    if (colour < 0)
        return {};
    // For example, 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int colourFromQColor(const QColor& colour)
{
    if (!colour.isValid())
        return -1;
    // An invalid colour becomes -1, meaning unset.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

EditorLook::Colours EditorLook::defaultColours()
{
    return kDefaultColours;
}

QString EditorLook::defaultFontName()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QFont EditorLook::font() const
{
    QFont f(fontName);
    // A size of zero or less falls back to 9 points.
    f.setPointSizeF(fontSize > 0 ? fontSize : 9);
    f.setBold(fontBold);
    f.setItalic(fontItalic);
    f.setUnderline(fontUnderline);
    f.setStrikeOut(fontStrikethrough);
    return f;
}

QString EditorLook::lineNumberText(int line) const
{
    const qlonglong number = qlonglong(line) + lineNumberStart;
    switch (lineNumberStyle) {
    case CodeEditor::LineNumbersHexadecimal:
        return QString::number(number, 16).toUpper();
    case CodeEditor::LineNumbersOctal:
        return QString::number(number, 8);
    case CodeEditor::LineNumbersBinary:
        return QString::number(number, 2);
    default:
        return QString::number(number);
    }
}

int EditorLook::lineNumberDigits(int lineCount) const
{
    // Both ends are measured because a negative start can make the first text the longer one. With
    // a start of -10 and 5 lines, "-10" and "-6" give 3.
    return int(std::max(lineNumberText(0).size(), lineNumberText(std::max(0, lineCount - 1)).size()));
}

bool EditorLook::customLineNumbers() const
{
    const bool decimal = lineNumberStyle != CodeEditor::LineNumbersHexadecimal
                         && lineNumberStyle != CodeEditor::LineNumbersOctal
                         && lineNumberStyle != CodeEditor::LineNumbersBinary;
    return lineNumberStart != 1 || !decimal;
}

int EditorLook::colourOrDefault(int index) const
{
    const int c = colours[size_t(index)];
    return c < 0 ? kDefaultColours[size_t(index)] : c;
}

// The elements Scintilla has a place for are shown here; the lexer reads the
// colours and styles of the kinds of text through the editor's getters.
void applyLook(QsciScintilla& editor, const EditorLook& look, bool longLines, LineNumberState& margin)
{
    const QPalette pal = editor.palette();
    auto colourOr = [&look](int index, const QColor& fallback) {
        const int c = look.colours[size_t(index)];
        return c < 0 ? colourFromQColor(fallback) : c;
    };

    const QByteArray face = look.fontName.toUtf8();
    editor.SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, static_cast<uintptr_t>(QsciScintillaBase::STYLE_DEFAULT),
                         face.constData());
    sciSend(editor, QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, QsciScintillaBase::STYLE_DEFAULT,
         long(look.fontSize * 100 + 0.5));
    applyStyleCode(editor, look, QsciScintillaBase::STYLE_DEFAULT, 0, true);
    sciSend(editor, QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_DEFAULT,
         colourOr(CodeEditor::ElementText, pal.color(QPalette::Text)));
    sciSend(editor, QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT,
         colourOr(CodeEditor::ElementWindow, pal.color(QPalette::Base)));
    // STYLECLEARALL copies the default style to every style, so all per-style settings must come
    // after it.
    sciSend(editor, QsciScintillaBase::SCI_STYLECLEARALL);

    if (look.colours[CodeEditor::ElementTextBk] >= 0)
        sciSend(editor, QsciScintillaBase::SCI_STYLESETBACK, 0, look.colours[CodeEditor::ElementTextBk]);
    applyStyleCode(editor, look, 0, look.styles[CodeEditor::StyleText], true);
    applySyntaxStyles(editor, look);

    sciSend(editor, QsciScintillaBase::SCI_STYLESETFORE, QsciScintillaBase::STYLE_LINENUMBER,
         colourOr(CodeEditor::ElementLineNumber, pal.color(QPalette::ButtonText)));
    sciSend(editor, QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_LINENUMBER,
         colourOr(CodeEditor::ElementLineNumberBk, pal.color(QPalette::Button)));
    // Line numbers take only their own flags and ignore the font's bold, italic and underline.
    applyStyleCode(editor, look, QsciScintillaBase::STYLE_LINENUMBER, look.styles[CodeEditor::StyleLineNumber], false);

    editor.setMarginBackgroundColor(CodeEditor::BookmarkMargin,
                                    colourToQColor(colourOr(CodeEditor::ElementLeftMargin, pal.color(QPalette::Button))));

    // In long-line mode the caret-line highlight stays off whatever colour is set.
    if (look.colours[CodeEditor::ElementHighlightedLine] >= 0 && !longLines) {
        editor.setCaretLineVisible(true);
        editor.setCaretLineBackgroundColor(colourToQColor(look.colours[CodeEditor::ElementHighlightedLine]));
    } else {
        editor.setCaretLineVisible(false);
    }
    // The line-number margin's width follows the font.
    applyMargins(editor, look, margin);
}

void applyMargins(QsciScintilla& editor, const EditorLook& look, LineNumberState& margin)
{
    editor.setMarginWidth(CodeEditor::BookmarkMargin, look.displayLeftMargin ? kBookmarkMarginWidth : 0);
    if (!look.lineNumbering) {
        editor.setMarginWidth(CodeEditor::LineNumberMargin, 0);
        margin.digits = 0;
        return;
    }
    const bool custom = look.customLineNumbers();
    editor.setMarginType(CodeEditor::LineNumberMargin,
                         custom ? QsciScintilla::TextMarginRightJustified : QsciScintilla::NumberMargin);
    if (!custom && margin.textsSet) {
        // Clearing visits every line (a notification each): only when texts were set.
        sciSend(editor, QsciScintillaBase::SCI_MARGINTEXTCLEARALL);
        margin.textsSet = false;
    }
    margin.digits = look.lineNumberDigits(int(sciSend(editor, QsciScintillaBase::SCI_GETLINECOUNT)));
    // The width is measured on a string of nines one digit longer than needed. For 3 digits that
    // is "9999".
    editor.setMarginWidth(CodeEditor::LineNumberMargin, QString(margin.digits + 1, QLatin1Char('9')));
    refreshLineNumbers(editor, look, margin);
}

// Margin text is set for the lines on screen only, so long documents stay cheap.
void refreshLineNumbers(QsciScintilla& editor, const EditorLook& look, LineNumberState& margin)
{
    if (!look.lineNumbering || !look.customLineNumbers())
        return;
    // The first visible display line is converted to a document line, so wrapped or folded lines
    // are handled.
    const long firstVisible = sciSend(editor, QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                   static_cast<unsigned long>(sciSend(editor, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)));
    const long end = std::min(sciSend(editor, QsciScintillaBase::SCI_GETLINECOUNT),
                              firstVisible + sciSend(editor, QsciScintillaBase::SCI_LINESONSCREEN) + 2);
    for (long line = firstVisible; line < end; ++line) {
        const QByteArray wanted = look.lineNumberText(int(line)).toUtf8();
        // With a null buffer, MARGINGETTEXT returns only the length. The text is fetched and
        // compared only when the lengths match, and unchanged lines are skipped.
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                                                 static_cast<void*>(nullptr));
        if (length == wanted.size()) {
            QByteArray current(length, '\0');
            editor.SendScintilla(QsciScintillaBase::SCI_MARGINGETTEXT, static_cast<unsigned long>(line),
                                 static_cast<void*>(current.data()));
            if (current == wanted)
                continue;
        }
        editor.SendScintilla(QsciScintillaBase::SCI_MARGINSETTEXT, static_cast<uintptr_t>(line), wanted.constData());
        // Recording that texts exist tells applyMargins to clear them when the numbering goes back
        // to plain decimal.
        margin.textsSet = true;
        sciSend(editor, QsciScintillaBase::SCI_MARGINSETSTYLE, static_cast<unsigned long>(line),
             QsciScintillaBase::STYLE_LINENUMBER);
    }
}

} // namespace velvane
