#pragma once

#include <QString>

namespace velvane {

// The text inserted for a snippet in the code view and where the caret goes.
struct SnippetPlan {
    QString replacement;  // replaces the selection
    bool caretInside = false;
    int caretLine = 0;    // with caretInside: where the caret is put
    int caretColumn = 0;
};

// Code-view insertion of start + middle + end over a selection that starts at
// (line, column) and holds selectedText. Line breaks in the pieces become eol.
// With the caret inside, middle is dropped and the caret goes to the start
// column + length(start) + length of the selection, on the same line.
SnippetPlan planSnippet(const QString& start, const QString& middle, const QString& end,
                        bool caretInside, bool caretInsideIfEmpty, int line, int column,
                        const QString& selectedText, const QString& eol);

// Turns every CR LF, CR or LF of text into eol.
QString withLineBreaks(const QString& text, const QString& eol);

// path with the native separator appended unless it ends with one.
QString pAddBackslash(const QString& path);

// "#" and two upper-case hexadecimal digits for red, green and blue.
QString pColorToHex(int red, int green, int blue);
// The same for a colour number (red in the lowest byte).
QString colorNumberToHex(int number);

// A chosen file written as the PastePathStyle setting asks: "filename" the
// full path, "filetitle" the name only, any other text a folder put before
// the name.
QString pathForStyle(const QString& style, const QString& chosenPath);

} // namespace velvane
