// State every code editor shares: shortcut bindings, registered languages and
// recorded macros.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "core/commands/command_ids.h"

#include <array>
#include <optional>

class QsciScintilla;

namespace velvane {

// Commands whose default shortcuts are taken away at start-up, so that the
// main window's menu shortcuts reach the menus.
inline constexpr std::array<int, 8> RemovedHotkeyCommands{
    commandNumber(EditorCommand::Cut),      commandNumber(EditorCommand::Paste),
    commandNumber(EditorCommand::Copy),     commandNumber(EditorCommand::CutLine),
    commandNumber(EditorCommand::Undo),     commandNumber(EditorCommand::Redo),
    commandNumber(EditorCommand::DeleteLine), commandNumber(EditorCommand::SetRepeatCount)};

class CodeEditorGlobals : public QObject {
    Q_OBJECT
public:
    static constexpr int MacroSlotCount = 10;

    static CodeEditorGlobals& Instance();

    // Back to the start-up state: default shortcuts, no languages, no macros.
    static void Initialize();

    // Shortcuts bound to a command number; a binding is one key combination.
    static int HotkeyCount(int command);
    static QKeySequence HotkeyAt(int command, int n);
    // Removes the binding from whichever command has it; false when none had.
    static bool RemoveHotkey(const QKeySequence& binding);
    // Removes every binding the command has. Before the first editor exists
    // this is noted and done when the bindings are first needed, so that
    // start-up need not make a throw-away editor to learn the defaults.
    static void RemoveHotkeysOf(int command);
    // The command bound to a key combination, 0 for none.
    static int CommandForKey(int combinedKey);
    // A command's bindings as combined Qt key codes.
    static QList<int> Hotkeys(int command);

    // Languages are kept by name (compared ignoring case); a later one of the
    // same name replaces the earlier. A definition holding a LanguagePtr
    // (core/editor/lexer.h) colours the editors that use it; any other value
    // is kept but colours nothing.
    static void AddLanguage(const QString& name, const QVariant& definition);
    // The preparatory call before languages are registered: forgets them all.
    static void RemoveAllLanguages();
    static QStringList LanguageNames();
    // The registered spelling of a name, empty when it is not registered.
    static QString FindLanguage(const QString& name);
    static QVariant LanguageDefinition(const QString& name);

    // Macros in their QsciMacro text form; slots are 1 to MacroSlotCount.
    static QString Macro(int slot);
    // Stores into the next slot in turn (1, 2, ... 10, then 1 again) and
    // returns that slot.
    static int StoreMacro(const QString& macro);

Q_SIGNALS:
    void hotkeysChanged();
    void languagesChanged();

private:
    friend class CodeEditor;
    CodeEditorGlobals();
    // Builds the bindings from QScintilla's defaults, read from pristine (an
    // editor whose commands nobody changed yet) or a throw-away editor.
    void EnsureHotkeys(QsciScintilla* pristine = nullptr);

    bool m_hotkeysReady = false;
    std::optional<QHash<int, QList<int>>> m_defaultHotkeys;
    QList<int> m_unboundCommands; // RemoveHotkeysOf before the bindings were built
    QHash<int, QList<int>> m_hotkeys;  // command -> combined Qt keys, in order
    QList<QPair<QString, QVariant>> m_languages;
    std::array<QString, MacroSlotCount> m_macros;
    int m_nextMacroSlot = 1;
};

// For each command of RemovedHotkeyCommands remove its bindings, last first.
void RemoveDefaultHotkeys();

// Whether Scintilla runs the command when its key is pressed; the other bound
// commands are run by CodeEditor itself (Scintilla's case mapping knows only
// ASCII).
bool isRunByScintilla(int command);
// Gives the editor's QScintilla commands the current bindings of the
// commands Scintilla runs, and no keys to the others.
void applyHotkeys(QsciScintilla& editor);

}  // namespace velvane
