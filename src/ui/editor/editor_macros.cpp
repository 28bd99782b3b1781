/*
 * Records editor commands with a QsciMacro that exists only between two toggleRecording calls,
 * saves each non-empty recording into the store shared by all editors, and plays stored slots
 * back.
 */
#include "ui/editor/editor_macros.h"

#include "ui/editor/code_editor.h"

namespace velvane {

EditorMacros::EditorMacros(CodeEditor& editor) : QObject(&editor), m_editor(editor) {}

void EditorMacros::toggleRecording()
{
    if (m_recorder) {
        m_recorder->endRecording();
        const QString recorded = m_recorder->save();
        delete m_recorder;
        m_recorder = nullptr;
        if (!recorded.isEmpty())
            CodeEditorGlobals::StoreMacro(recorded);
        return;
    }
    // QsciMacro records the editor it belongs to.
    m_recorder = new QsciMacro(&m_editor);
    m_recorder->startRecording();
}

void EditorMacros::play(int slot)
{
    const QString recorded = CodeEditorGlobals::Macro(slot);
    if (recorded.isEmpty())
        return;
    QsciMacro macro(recorded, &m_editor);
    // Wrapping playback in one undo action lets a single undo revert the whole macro.
    m_editor.beginUndoAction();
    macro.play();
    m_editor.endUndoAction();
}

} // namespace velvane
