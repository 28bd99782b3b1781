// The code editor's look as one value, and the one place that shows it on a
// QsciScintilla: font, colours and font styles of the kinds of text, margins.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <array>

class QsciScintilla;

namespace velvane {

// Colour numbers have red in the low byte; -1 is no colour.
QColor colourToQColor(int colour);
int colourFromQColor(const QColor& colour);

// Indices are CodeEditor::Element and CodeEditor::StyleElement.
struct EditorLook {
    static constexpr int ColourCount = 31;
    static constexpr int StyleCount = 12;
    using Colours = std::array<int, ColourCount>;

    // -1 where the system's colours serve.
    static Colours defaultColours();
    static QString defaultFontName();

    QString fontName = defaultFontName();
    double fontSize = 9;
    bool fontBold = false;
    bool fontItalic = false;
    bool fontUnderline = false;
    bool fontStrikethrough = false; // kept only: Scintilla cannot strike text through
    Colours colours = defaultColours();
    std::array<int, StyleCount> styles{}; // CodeEditor::FontStyleFlag sums
    bool displayLeftMargin = true;
    bool lineNumbering = true;
    int lineNumberStyle = 1; // CodeEditor::LineNumberStyleCode
    int lineNumberStart = 1;

    QFont font() const;
    // The text the line-number margin shows for a zero-based line.
    QString lineNumberText(int line) const;
    // Digits the widest number of a document of lineCount lines takes.
    int lineNumberDigits(int lineCount) const;
    // Scintilla numbers lines in decimal from 1; anything else is margin text.
    bool customLineNumbers() const;
    // The element's colour, its default where it has none.
    int colourOrDefault(int index) const;
};

// What the editor keeps of the line-number margin between applications.
struct LineNumberState {
    int digits = 0;
    bool textsSet = false; // line number texts were put into the margin
};

// Shows the whole look. In long-line mode the caret's line is not highlighted.
void applyLook(QsciScintilla& editor, const EditorLook& look, bool longLines, LineNumberState& margin);
// Only the margins, for changes that touch nothing else.
void applyMargins(QsciScintilla& editor, const EditorLook& look, LineNumberState& margin);
// Custom line numbers of the lines on screen, after scrolling or edits.
void refreshLineNumbers(QsciScintilla& editor, const EditorLook& look, LineNumberState& margin);

} // namespace velvane
