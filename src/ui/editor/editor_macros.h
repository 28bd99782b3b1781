// Macro recording and playback for one code editor; the recorded macros are
// shared by every editor (CodeEditorGlobals).
#pragma once

#include <QObject>

class QsciMacro;

namespace velvane {

class CodeEditor;

class EditorMacros : public QObject {
    Q_OBJECT
public:
    explicit EditorMacros(CodeEditor& editor);

    bool isRecording() const { return m_recorder != nullptr; }
    // Starts recording, or ends it; each finished non-empty recording takes
    // the next macro slot in turn (see CodeEditorGlobals::StoreMacro).
    void toggleRecording();
    // Plays slot 1 to 10 as one undoable step; an empty slot does nothing.
    void play(int slot);

private:
    CodeEditor& m_editor;
    QsciMacro* m_recorder = nullptr; // a child of the editor while recording
};

} // namespace velvane
