// The find and replace bar under the documents. It searches the active code
// editor with the editor's own search, so that F3 afterwards goes on with it.
#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace velvane {

class CodeEditor;

class FindBar : public QWidget {
    Q_OBJECT
public:
    // The editor the bar works on: the active document's, null without one.
    using EditorSource = std::function<CodeEditor*()>;

    explicit FindBar(EditorSource activeEditor, QWidget* parent = nullptr);

    // Shows the bar, with the replace row when replace is true; a one-line
    // selection becomes the text to find.
    void open(bool replace);
    bool findNext(bool backwards);
    // Replaces the selection when it is the text to find, then finds the next.
    void replaceOne();
    // Replaces every match as one undoable edit; returns how many.
    int replaceAll();

Q_SIGNALS:
    // The outcome for the status bar ("" when something was found).
    void message(const QString& text);

private:
    // The editor, or null when there is none or nothing to find.
    CodeEditor* searchedEditor() const;
    Qt::CaseSensitivity caseSensitivity() const;

    EditorSource m_activeEditor;
    QLineEdit* m_findText = nullptr;
    QLineEdit* m_replaceText = nullptr;
    QCheckBox* m_matchCase = nullptr;
    QWidget* m_replaceRow = nullptr;
};

} // namespace velvane
