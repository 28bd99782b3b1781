// Keeps QScintilla's per-edit accessibility work out of typing.
//
// QScintilla's own accessible counts characters from the document's start on
// every insert, delete and caret move, whether or not anybody listens, so a
// key costs more the further down the caret is. Ours computes nothing until
// an assistive technology asks, and then answers from Scintilla's line index.
#pragma once

class QsciScintillaBase;

namespace velvane {

// The modification events an editor asks for: all but the per-edit text
// events. The mask matches on any bit, so the insert and delete events go
// only when their PERFORMED_*, undo-step and STARTACTION bits go too. The
// "before insert" and "before delete" events stay: they tell an edit is
// coming without the text's offset being worked out.
int QuietModificationMask();

// Our accessible for every QScintilla editor (installed once, after
// QScintilla's own, which a constructed editor has installed) and the mask.
void QuietenEditor(QsciScintillaBase& editor);

} // namespace velvane
