// The code editor's look, stored program-wide: applied to each document
// window's editor when it opens, stored from it when it closes.
#pragma once

#include "core/editor/appearance.h"

namespace velvane {

class CodeEditor;
class SettingsStore;

// The system's 3-D face colour as a colour number (red in the low byte).
int ButtonFaceColour();

// An editor's current set, its language included.
EditorAppearance CaptureAppearance(const CodeEditor& editor);
// Gives an editor the set (all but the language, which is written only).
void ApplyAppearance(CodeEditor& editor, const EditorAppearance& appearance);

// Applies the stored set to the editor. A value that does not convert ends
// the reading: what came before it is applied, the rest stays as the editor
// had it. False then.
bool ReadSettings(CodeEditor& editor, const SettingsStore& store);
// Stores the editor's set; the first write that fails ends it. False then.
bool WriteSettings(const CodeEditor& editor, SettingsStore& store);

} // namespace velvane
