/*
 * Keeps one shared object holding the editors' shortcut bindings, registered languages and a ring
 * of MacroSlotCount macro slots. Bindings are built lazily by EnsureHotkeys from QScintilla's
 * default keys for the commands in kKeyedCommands; removals asked for before that are queued and
 * replayed once the bindings exist. applyHotkeys copies the current bindings onto one editor's
 * QScintilla commands. hotkeysChanged and languagesChanged fire after the shared state changes, so
 * listeners can re-read it.
 */
#include "ui/editor/code_editor_globals.h"

#include "ui/editor/qscintilla.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velvane {

namespace {

// Command numbers that have a key binding, and the QScintilla command whose
// keys they own.
struct KeyedCommand {
    EditorCommand command;
    QsciCommand::Command qsci;
    // False means CodeEditor runs the command itself: its default keys still enter the bindings,
    // but applyHotkeys gives Scintilla no key for it.
    bool runByScintilla;
};

// Each entry's defaults come from its QScintilla command's key and alternate key, so a command
// starts with at most two bindings.
constexpr KeyedCommand kKeyedCommands[] = {
    {EditorCommand::UpperCase, QsciCommand::SelectionUpperCase, false},
    {EditorCommand::Undo, QsciCommand::Undo, true},
    {EditorCommand::SelectAll, QsciCommand::SelectAll, true},
    {EditorCommand::Redo, QsciCommand::Redo, true},
    {EditorCommand::Paste, QsciCommand::Paste, true},
    {EditorCommand::LowerCase, QsciCommand::SelectionLowerCase, false},
    {EditorCommand::LineUp, QsciCommand::LineUp, true},
    {EditorCommand::LineDown, QsciCommand::LineDown, true},
    {EditorCommand::DeleteLine, QsciCommand::LineDelete, true},
    {EditorCommand::CutLine, QsciCommand::LineCut, true},
    {EditorCommand::DocumentStart, QsciCommand::DocumentStart, true},
    {EditorCommand::DocumentEnd, QsciCommand::DocumentEnd, true},
    {EditorCommand::Delete, QsciCommand::Delete, true},
    {EditorCommand::Cut, QsciCommand::SelectionCut, true},
    {EditorCommand::Copy, QsciCommand::SelectionCopy, true},
};

} // namespace

CodeEditorGlobals::CodeEditorGlobals() = default;

CodeEditorGlobals& CodeEditorGlobals::Instance()
{
    static CodeEditorGlobals* instance = new CodeEditorGlobals;  // lives as long as the program
    return *instance;
}

void CodeEditorGlobals::EnsureHotkeys(QsciScintilla* pristine)
{
    if (m_hotkeysReady)
        return;
    // Set before the queue is replayed below: the replayed RemoveHotkeysOf calls must act rather
    // than re-queue, and the EnsureHotkeys they reach must return at once.
    m_hotkeysReady = true;
    // The defaults are read once per program; after Initialize the next call copies this cached
    // table instead of probing an editor again.
    if (!m_defaultHotkeys) {
        // A throw-away editor, built only when no pristine one is given and destroyed when this
        // block ends.
        std::optional<QsciScintilla> probe;
        if (!pristine)
            pristine = &probe.emplace();
        QHash<int, QList<int>> defaults;
        for (const KeyedCommand& k : kKeyedCommands) {
            QList<int> keys;
            if (QsciCommand* c = pristine->standardCommands()->find(k.qsci)) {
                // A key of 0 means none, so it is skipped; a command with no keys still gets an
                // entry with an empty list.
                if (c->key())
                    keys.append(c->key());
                if (c->alternateKey())
                    keys.append(c->alternateKey());
            }
            defaults.insert(commandNumber(k.command), keys);
        }
        m_defaultHotkeys = defaults;
    }
    m_hotkeys = *m_defaultHotkeys;
    // std::exchange empties the queue before the replay, so each queued command is handled exactly
    // once.
    for (int command : std::exchange(m_unboundCommands, {}))
        RemoveHotkeysOf(command);
}

void CodeEditorGlobals::Initialize()
{
    CodeEditorGlobals& g = Instance();
    // Clearing the flag makes the next query rebuild the bindings from the cached defaults,
    // dropping every change made since.
    g.m_hotkeysReady = false;
    g.m_unboundCommands.clear();
    g.m_macros.fill(QString());
    g.m_nextMacroSlot = 1;
    Q_EMIT g.hotkeysChanged();
    RemoveAllLanguages();
}

void CodeEditorGlobals::RemoveHotkeysOf(int command)
{
    CodeEditorGlobals& g = Instance();
    if (!g.m_hotkeysReady) {
        g.m_unboundCommands.append(command);
        return;
    }
    // Runs from the last binding to the first because each removal shrinks this command's list:
    // with keys [A, B], n = 1 removes B, then n = 0 removes A. RemoveHotkey also strips that key
    // from any other command.
    for (int n = HotkeyCount(command) - 1; n >= 0; --n)
        RemoveHotkey(HotkeyAt(command, n));
}

int CodeEditorGlobals::HotkeyCount(int command)
{
    CodeEditorGlobals& g = Instance();
    g.EnsureHotkeys();
    return int(g.m_hotkeys.value(command).size());
}

QKeySequence CodeEditorGlobals::HotkeyAt(int command, int n)
{
    CodeEditorGlobals& g = Instance();
    g.EnsureHotkeys();
    const QList<int> keys = g.m_hotkeys.value(command);
    if (n < 0 || n >= keys.size())
        return {};
    return QKeySequence(QKeyCombination::fromCombined(keys.at(n)));
}

bool CodeEditorGlobals::RemoveHotkey(const QKeySequence& binding)
{
    if (binding.isEmpty())
        return false;
    CodeEditorGlobals& g = Instance();
    g.EnsureHotkeys();
    // Only the first key combination of a multi-key sequence is looked up.
    const int key = binding[0].toCombined();
    bool removed = false;
    for (QList<int>& keys : g.m_hotkeys)
        removed = keys.removeAll(key) > 0 || removed;
    if (removed)
        Q_EMIT g.hotkeysChanged();
    return removed;
}

int CodeEditorGlobals::CommandForKey(int combinedKey)
{
    CodeEditorGlobals& g = Instance();
    g.EnsureHotkeys();
    for (auto it = g.m_hotkeys.cbegin(); it != g.m_hotkeys.cend(); ++it) {
        if (it.value().contains(combinedKey))
            return it.key();
    }
    return 0;
}

QList<int> CodeEditorGlobals::Hotkeys(int command)
{
    CodeEditorGlobals& g = Instance();
    g.EnsureHotkeys();
    return g.m_hotkeys.value(command);
}

void CodeEditorGlobals::AddLanguage(const QString& name, const QVariant& definition)
{
    if (name.isEmpty())
        return;
    CodeEditorGlobals& g = Instance();
    for (auto& entry : g.m_languages) {
        // The replacement keeps the entry's place in the list but takes the new name's spelling.
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            entry = {name, definition};
            Q_EMIT g.languagesChanged();
            return;
        }
    }
    g.m_languages.append({name, definition});
    Q_EMIT g.languagesChanged();
}

void CodeEditorGlobals::RemoveAllLanguages()
{
    CodeEditorGlobals& g = Instance();
    // Nothing to forget, so no signal.
    if (g.m_languages.isEmpty())
        return;
    g.m_languages.clear();
    Q_EMIT g.languagesChanged();
}

QStringList CodeEditorGlobals::LanguageNames()
{
    QStringList names;
    for (const auto& entry : Instance().m_languages)
        names.append(entry.first);
    return names;
}

QString CodeEditorGlobals::FindLanguage(const QString& name)
{
    for (const auto& entry : Instance().m_languages) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.first;
    }
    return {};
}

QVariant CodeEditorGlobals::LanguageDefinition(const QString& name)
{
    for (const auto& entry : Instance().m_languages) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

QString CodeEditorGlobals::Macro(int slot)
{
    if (slot < 1 || slot > MacroSlotCount)
        return {};
    return Instance().m_macros[size_t(slot - 1)];
}

int CodeEditorGlobals::StoreMacro(const QString& macro)
{
    CodeEditorGlobals& g = Instance();
    const int slot = g.m_nextMacroSlot;
    g.m_macros[size_t(slot - 1)] = macro;
    // Keeps the next slot within 1..MacroSlotCount: after slot 3 comes 4; after slot 10, 10 % 10 +
    // 1 gives 1.
    g.m_nextMacroSlot = slot % MacroSlotCount + 1;
    return slot;
}

void RemoveDefaultHotkeys()
{
    // Before the bindings are built, each call is only queued.
    for (int command : RemovedHotkeyCommands)
        CodeEditorGlobals::RemoveHotkeysOf(command);
}

bool isRunByScintilla(int command)
{
    // False for any command that is not in the table.
    return std::any_of(std::begin(kKeyedCommands), std::end(kKeyedCommands),
                       [command](const KeyedCommand& k) { return commandNumber(k.command) == command && k.runByScintilla; });
}

void applyHotkeys(QsciScintilla& editor)
{
    QsciCommandSet* set = editor.standardCommands();
    // Clear first: moving a key between a command's two slots must not unbind it.
    for (const KeyedCommand& k : kKeyedCommands) {
        if (QsciCommand* c = set->find(k.qsci)) {
            // Zero unbinds; this is done for every table entry, so commands CodeEditor runs itself
            // are left with no Scintilla key.
            c->setKey(0);
            c->setAlternateKey(0);
        }
    }
    for (const KeyedCommand& k : kKeyedCommands) {
        if (!k.runByScintilla)
            continue;
        if (QsciCommand* c = set->find(k.qsci)) {
            const QList<int> keys = CodeEditorGlobals::Hotkeys(commandNumber(k.command));
            // QList::value yields 0 past the end, so a command with one binding gets no alternate
            // key, and bindings beyond the second never reach Scintilla.
            c->setKey(keys.value(0));
            c->setAlternateKey(keys.value(1));
        }
    }
}

}  // namespace velvane
