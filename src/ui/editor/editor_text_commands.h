// The code editor's commands that rework the text or search it, on any
// QsciScintilla; CodeEditor runs them by command number.
#pragma once

class QString;
class QsciScintilla;

namespace velvane {

// The selection in capitals or small letters, still selected.
void changeCase(QsciScintilla& editor, bool upper);
// Every line the selection touches, one step in or out, as one undo step.
void indentLines(QsciScintilla& editor, bool indentMore);
void deleteBlankLines(QsciScintilla& editor);
// Caret at the selection's end.
void dropSelection(QsciScintilla& editor);
// Selects the next or previous match of what, wrapping round the document,
// and scrolls to it; false when there is none.
bool findAndSelect(QsciScintilla& editor, const QString& what, bool matchCase, bool wholeWord, bool forward);

} // namespace velvane
