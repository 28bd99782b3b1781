#pragma once

#include "core/commands/command_ids.h"

#include <QList>
#include <QString>

#include <optional>

namespace velvane {

// Which commands of the main window are enabled and which toggles pressed,
// as a function of the active window, its view and what its components
// report. Names: a menu or menu item by objectName ("mnuEditCut"), a toolbar
// button as "Toolbar:key", "MainToolbar:key" or "ToolbarHTML(4):col", other
// controls by objectName ("cboLang").
struct CommandState {
    QString name;
    enum What { Enabled, Pressed } what = Enabled;
    bool on = false;
    friend bool operator==(const CommandState&, const CommandState&) = default;
};
using CommandStates = QList<CommandState>;

// What the main window saw a design view do since it loaded its document.
// The page itself is not asked: asking waits on it.
struct DesignActivity {
    bool changed = false; // the page reported an edit
    bool undone = false;  // "Zpět" ran on it
    bool clicked = false; // the user clicked into it (there may be a selection)
    friend bool operator==(const DesignActivity&, const DesignActivity&) = default;
};

// What the components of the active document report.
struct ComponentStatus {
    bool canCut = false, canCopy = false, canPaste = false, canUndo = false, canRedo = false;
    bool displayWhitespace = false;  // code editor
    bool colorSyntax = false;        // code editor
    bool showBorders = false;        // design component
    bool showDetails = false;        // design component
    // The design view's QueryStatus for the positioning commands
    // (DesignStatusAvailable, DesignStatusOn or 0). Read them through status().
    int absolute = 0; // DesignCommand::Absolute
    int locked = 0;   // DesignCommand::Lock
    int toFront = 0;  // DesignCommand::ToFront
    int toBack = 0;   // DesignCommand::ToBack
    int forward = 0;  // DesignCommand::Forward
    int backward = 0; // DesignCommand::Backward
    // The design view's activity when it is the active view; unknown, the
    // design view enables every clipboard and undo command.
    std::optional<DesignActivity> design;

    // The reported status of a positioning command; 0 (not available) for
    // any other command.
    int status(DesignCommand command) const
    {
        switch (command) {
        case DesignCommand::Absolute: return absolute;
        case DesignCommand::Lock: return locked;
        case DesignCommand::ToFront: return toFront;
        case DesignCommand::ToBack: return toBack;
        case DesignCommand::Forward: return forward;
        case DesignCommand::Backward: return backward;
        default: return 0;
        }
    }
    friend bool operator==(const ComponentStatus&, const ComponentStatus&) = default;
};

// Everything on or off (pZablokovatVsechnyTlacitka).
CommandStates allCommands(bool enabled);
// Clipboard and undo (pZkontrolujTlacitka): everything on, or as the code editor says.
CommandStates clipboardCommands(bool enableAll, const ComponentStatus& s);
// Clipboard and undo in the design view, from its activity: nothing to undo,
// redo or cut before its first edit or click. Paste follows the clipboard.
CommandStates designClipboardCommands(const ComponentStatus& s);
// HTML toolbar buttons by view (pZkontrolujTlacitka2).
CommandStates htmlToolbarCommands(int view);
// The design toolbar by view (pZkontrolujTlacitka3); nothing in the preview.
CommandStates designToolbarCommands(int view, const ComponentStatus& s);
// Positioning buttons from the design component (pZkontrolujTlacitka4); design view only.
CommandStates positioningCommands(int view, const ComponentStatus& s);
// Items that only work on the code editor, off in the design view.
CommandStates codeOnlyMenuItems(bool enabled);
// Pressed states of border, detail and syntax when another window becomes active.
CommandStates toggleMirrors(const ComponentStatus& s);

enum class CommandEvent {
    DocumentActivated,
    PictureActivated,
    DocumentClosed,
    SwitchedToCode,
    SwitchedToDesign,
    SwitchedToPreview,
    CodeEditorChanged,   // undo, redo, clipboard commands, a selection change
    DesignClicked,       // a design toolbar button or a click in the design view
    DesignChanged,       // the design view was edited, clicked or undone
};

// The states an event sets, in the order they are set (later entries win).
CommandStates commandStatesFor(CommandEvent event, int view, const ComponentStatus& s);

} // namespace velvane
