// The code editor's bookmarks: one marker, set and cleared from the menus,
// the design toolbar or a click in the bookmark margin.
#pragma once

#include <QObject>

class QColor;

namespace velvane {

class CodeEditor;

class EditorBookmarks : public QObject {
    Q_OBJECT
public:
    static constexpr int Marker = 1;
    static constexpr int Margin = 1;

    // Defines the marker and makes the margin toggle it on a click.
    explicit EditorBookmarks(CodeEditor& editor);

    // On the caret's line.
    void toggle();
    void toggle(int line);
    void clear();
    // The caret moves to the start of the bookmarked line; next and previous
    // wrap round the document. Nothing happens without bookmarks.
    void goToNext();
    void goToPrevious();
    void goToFirst();
    void goToLast();

    void setColours(const QColor& mark, const QColor& background);

private:
    int caretLine() const;
    void goTo(int line);

    CodeEditor& m_editor;
};

} // namespace velvane
