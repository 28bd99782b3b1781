// Syntax languages in the windows: registration at start-up, the choice by
// file name, the design toolbar's language box and the View menu's editor
// items.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QMenu;

namespace velvane {

class CodeEditor;

// Gives the editor an action works on, or null when there is none.
using ActiveEditorFunction = std::function<CodeEditor*()>;

// Forgets the registered languages, then registers every definition file of
// the Languages data folder in listing order, stopping at the first file that
// fails. Returns the names registered, in that order, duplicates included.
QStringList RegisterAllLanguages();
// The names the last RegisterAllLanguages registered.
QStringList RegisteredLanguageNames();

// Chooses the editor's language and colouring from a file's name (its ending,
// case included); other names leave both as they are.
void pSetLanguageByFileName(const QString& fileName, CodeEditor& editor);

// Makes combo the design toolbar's language box cboLang: a drop-down list of
// the registered names, sorted, one entry per registered file. Choosing an
// entry sets the language of codeViewEditor()'s editor; give null from it
// when the active document is not in its code view (the choice then does
// nothing). Calling it again refills the box.
void FillLanguageCombo(QComboBox& combo, ActiveEditorFunction codeViewEditor);

// The View menu's editor items, ticked at first. Each acts on the active
// document's editor; without one it does nothing and its tick stays.
struct EditorViewActions {
    QAction* editorSettings = nullptr; // mnuViewEditorSettings: command 224
    QAction* syntax = nullptr;         // mnuViewSyntax: ColorSyntax
    QAction* numbering = nullptr;      // mnuViewNumbering: LineNumbering
    QAction* leftMargin = nullptr;     // mnuViewLeftMargin: DisplayLeftMargin
};
EditorViewActions AddEditorViewItems(QMenu& menu, ActiveEditorFunction activeEditor);

} // namespace velvane
