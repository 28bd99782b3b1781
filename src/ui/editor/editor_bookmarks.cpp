/*
 * Bookmarks for a CodeEditor, made from one Scintilla marker number and one margin. The
 * constructor makes the margin show only that marker and report clicks, and a click toggles the
 * clicked line. The navigation methods search the marker mask forward or backward from the caret's
 * line, wrapping round the document. goTo then moves the caret, and it ignores the -1 that a
 * failed search returns. The object is parented to the editor.
 */
#include "ui/editor/editor_bookmarks.h"

#include "ui/editor/code_editor.h"

#include <QColor>

namespace velvane {

namespace {

// The bit for marker number 1, i.e. 2, used both as the margin mask and as the search mask.
constexpr unsigned kMask = 1u << EditorBookmarks::Marker;

} // namespace

EditorBookmarks::EditorBookmarks(CodeEditor& editor) : QObject(&editor), m_editor(editor)
{
    m_editor.setMarginType(Margin, QsciScintilla::SymbolMarginColor);
    m_editor.setMarginMarkerMask(Margin, int(kMask));
    m_editor.setMarginSensitivity(Margin, true);
    m_editor.markerDefine(QsciScintilla::Bookmark, Marker);
    connect(&m_editor, &QsciScintilla::marginClicked, this, [this](int margin, int line, Qt::KeyboardModifiers) {
        if (margin == Margin)
            toggle(line);
    });
}

int EditorBookmarks::caretLine() const
{
    const long caret = m_editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    return int(m_editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(caret)));
}

void EditorBookmarks::toggle()
{
    toggle(caretLine());
}

void EditorBookmarks::toggle(int line)
{
    // markersAtLine returns the bit set of every marker on the line, so only this marker's bit is
    // tested.
    if (m_editor.markersAtLine(line) & kMask)
        m_editor.markerDelete(line, Marker);
    else
        m_editor.markerAdd(line, Marker);
}

void EditorBookmarks::clear()
{
    m_editor.markerDeleteAll(Marker);
}

void EditorBookmarks::goToNext()
{
    int line = m_editor.markerFindNext(caretLine() + 1, kMask);
    if (line < 0)
        line = m_editor.markerFindNext(0, kMask);
    goTo(line);
}

void EditorBookmarks::goToPrevious()
{
    const int caret = caretLine();
    int line = -1;
    if (caret > 0)
        line = m_editor.markerFindPrevious(caret - 1, kMask);
    if (line < 0)
        line = m_editor.markerFindPrevious(m_editor.LineCount() - 1, kMask);
    goTo(line);
}

void EditorBookmarks::goToFirst()
{
    goTo(m_editor.markerFindNext(0, kMask));
}

void EditorBookmarks::goToLast()
{
    goTo(m_editor.markerFindPrevious(m_editor.LineCount() - 1, kMask));
}

void EditorBookmarks::goTo(int line)
{
    if (line >= 0)
        m_editor.SetCaretPos(line, 0);
}

void EditorBookmarks::setColours(const QColor& mark, const QColor& background)
{
    m_editor.setMarkerBackgroundColor(mark, Marker);
    m_editor.setMarkerForegroundColor(background, Marker);
}

} // namespace velvane
