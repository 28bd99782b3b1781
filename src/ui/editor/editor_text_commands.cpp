/*
 * Text commands for a QsciScintilla driven by Scintilla messages: changing case of the selection,
 * indenting or unindenting the selected lines, deleting runs of blank lines, collapsing the
 * selection and finding text. Scintilla positions are byte offsets, so changeCase measures text in
 * UTF-8 bytes. findAndSelect searches a QString copy and converts between UTF-16 units and byte
 * positions in both directions. indentLines groups its edits into one undo step.
 */
#include "ui/editor/editor_text_commands.h"

#include "ui/editor/qscintilla.h"

#include <QString>

#include <algorithm>

namespace velvane {

namespace {

using Sci = QsciScintillaBase;

bool isBlankText(const QByteArray& line)
{
    // An empty line counts as blank, since all_of is true for an empty range.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

void showPosition(QsciScintilla& editor, long position)
{
    // Unfolds and scrolls the position's line into view under the visible policy, then scrolls the
    // caret into view.
    const long line = sciSend(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(position));
    sciSend(editor, Sci::SCI_ENSUREVISIBLEENFORCEPOLICY, static_cast<unsigned long>(line));
    sciSend(editor, Sci::SCI_SCROLLCARET);
}

} // namespace

void changeCase(QsciScintilla& editor, bool upper)
{
    const long anchor = sciSend(editor, Sci::SCI_GETANCHOR);
    const long caret = sciSend(editor, Sci::SCI_GETCURRENTPOS);
    // With no selection, nothing changes.
    if (anchor == caret)
        return;
    const QString text = editor.selectedText();
    const QString changed = upper ? text.toUpper() : text.toLower();
    // Text that the conversion leaves unchanged is not replaced, so no undo entry is made.
    if (changed == text)
        return;
    editor.replaceSelectedText(changed);
    // Keep the converted text selected, the caret at the same end as before.
    const long start = std::min(anchor, caret);
    // The end is measured in UTF-8 bytes of the converted text, because conversion can change the
    // byte length.
    const long end = start + changed.toUtf8().size();
    if (anchor < caret)
        sciSend(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
    else
        sciSend(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(end), start);
}

void indentLines(QsciScintilla& editor, bool indentMore)
{
    const long selStart = sciSend(editor, Sci::SCI_GETSELECTIONSTART);
    const long selEnd = sciSend(editor, Sci::SCI_GETSELECTIONEND);
    const int first = int(sciSend(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(selStart)));
    int last = int(sciSend(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(selEnd)));
    // A selection ending at a line's start does not take that line in.
    if (last > first && sciSend(editor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last)) == selEnd)
        --last;
    // All lines change as one undo step.
    editor.beginUndoAction();
    for (int line = first; line <= last; ++line) {
        if (indentMore)
            editor.indent(line);
        else
            editor.unindent(line);
    }
    editor.endUndoAction();
}

// One call deletes the caret line when it is blank (empty or only spaces and
// tabs) together with the blank lines that follow it. Running it at the start
// of every line thus removes every blank line. A run reaching the end of the
// document keeps the line break ending the last non-blank line.
void deleteBlankLines(QsciScintilla& editor)
{
    // fromRawData wraps Scintilla's buffer without copying. These views are only read before the
    // deletion below changes the document.
    auto lineText = [&editor](int line) {
        const long start = sciSend(editor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = sciSend(editor, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        const auto* p = static_cast<const char*>(editor.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
        return QByteArray::fromRawData(p + start, end - start);
    };
    const int first =
        int(sciSend(editor, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(sciSend(editor, Sci::SCI_GETCURRENTPOS))));
    const int lastLine = int(sciSend(editor, Sci::SCI_GETLINECOUNT)) - 1;
    if (!isBlankText(lineText(first)))
        return;
    int last = first;
    while (last < lastLine && isBlankText(lineText(last + 1)))
        ++last;
    const long from = sciSend(editor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(first));
    const long to = last < lastLine ? sciSend(editor, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last + 1))
                                    : sciSend(editor, Sci::SCI_GETLENGTH);
    // Nothing is deleted when the run is only an empty last line.
    if (to > from)
        sciSend(editor, Sci::SCI_DELETERANGE, static_cast<unsigned long>(from), to - from);
    // The caret lands where the run began, which is now the start of the following line.
    sciSend(editor, Sci::SCI_GOTOPOS, static_cast<unsigned long>(from));
}

void dropSelection(QsciScintilla& editor)
{
    // The selection collapses to its later end, whichever side the caret was on.
    const long end = std::max(sciSend(editor, Sci::SCI_GETANCHOR), sciSend(editor, Sci::SCI_GETCURRENTPOS));
    sciSend(editor, Sci::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(end));
}

// Searched in the QString: Scintilla folds only ASCII letters, so "KŮŇ"
// would not match "kůň". Offsets are UTF-16 units here, bytes in Scintilla.
bool findAndSelect(QsciScintilla& editor, const QString& what, bool matchCase, bool wholeWord, bool forward)
{
    const auto* bytes = static_cast<const char*>(editor.SendScintillaPtrResult(Sci::SCI_GETCHARACTERPOINTER));
    const QString text = QString::fromUtf8(bytes, sciSend(editor, Sci::SCI_GETLENGTH));
    const qsizetype length = what.size();
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto isWordChar = [&](qsizetype i) {
        if (i < 0 || i >= text.size())
            return false;
        const QChar c = text.at(i);
        return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
    };
    // Positions outside the text count as non-word, so matches at the document's edges qualify as
    // whole words.
    auto acceptable = [&](qsizetype at) { return !wholeWord || (!isWordChar(at - 1) && !isWordChar(at + length)); };
    auto searchForward = [&](qsizetype from) {
        qsizetype at = text.indexOf(what, from, cs);
        while (at >= 0 && !acceptable(at))
            at = text.indexOf(what, at + 1, cs);
        return at;
    };
    // Finds a match starting before `before`.
    auto searchBackward = [&](qsizetype before) {
        if (before <= 0)
            return qsizetype(-1);
        qsizetype at = text.lastIndexOf(what, before - 1, cs);
        while (at >= 0 && !acceptable(at))
            at = at > 0 ? text.lastIndexOf(what, at - 1, cs) : -1;
        return at;
    };
    // Counts UTF-16 units from the document start up to a byte position.
    auto toUnits = [&](long bytePos) { return qsizetype(sciSend(editor, Sci::SCI_COUNTCODEUNITS, 0, bytePos)); };

    qsizetype found = -1;
    if (forward) {
        // Starting at the selection end steps past the current match. If nothing follows, the
        // search wraps to the document start.
        found = searchForward(toUnits(sciSend(editor, Sci::SCI_GETSELECTIONEND)));
        if (found < 0)
            found = searchForward(0);
    } else {
        found = searchBackward(toUnits(sciSend(editor, Sci::SCI_GETSELECTIONSTART)));
        if (found < 0)
            found = searchBackward(text.size());
    }
    if (found < 0)
        return false;
    // Converts back: found units from 0 give the start byte, and length units from there give the
    // end byte.
    const long start = sciSend(editor, Sci::SCI_POSITIONRELATIVECODEUNITS, 0, long(found));
    const long end = sciSend(editor, Sci::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(start), long(length));
    sciSend(editor, Sci::SCI_SETSEL, static_cast<unsigned long>(start), end);
    // Makes vertical caret moves keep the new caret's column.
    sciSend(editor, Sci::SCI_CHOOSECARETX);
    showPosition(editor, end);
    return true;
}

} // namespace velvane
