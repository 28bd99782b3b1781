// Long-line mode of the code editor (see CodeEditor::LongLineBytes): finds
// long lines and cuts them into pieces Scintilla measures once.
#pragma once

class QsciScintilla;

namespace velvane {

class EditorLongLines {
public:
    // A style that looks like plain text (style 0); the first one after the
    // lexer's kinds of text.
    static constexpr int PlainTwinStyle = 11;

    explicit EditorLongLines(QsciScintilla& editor) : m_editor(editor) {}

    bool active() const { return m_active; }
    // The whole document is looked at when a text is set; after an edit only
    // the caret's line, which may have grown long. The mode stays on until
    // the next text is set. True when the mode changed: the look follows it.
    bool check(bool wholeDocument);

private:
    void segment(long line);
    bool isSegmented(long line) const;

    QsciScintilla& m_editor;
    bool m_active = false;
};

} // namespace velvane
