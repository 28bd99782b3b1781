#pragma once

#include "core/commands/command_states.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

namespace velvane {

class DesignView;
class DocumentWindow;
class MainWindow;

// Keeps the main window's menus, actions and toolbar buttons enabled and
// checked as the active document's components report; the rules are
// commandStatesFor's.
class CommandStateBinder : public QObject {
    Q_OBJECT
public:
    CommandStateBinder(MainWindow& main, QObject* parent);

    // What the active document's components report now; the design view's
    // positioning states only when asked for, as asking waits on the page.
    ComponentStatus status(bool positioning = false);
    // Sets the states an event calls for.
    void refresh(CommandEvent event);
    // Tells that the design view did something its states depend on.
    void noteDesign(DesignView* view, bool DesignActivity::*what);

private:
    void apply(const CommandStates& states);
    // What the window saw the design view do since it last loaded.
    DesignActivity& activityOf(DesignView* view);
    // The menu, action or widget a state names; found once, then remembered.
    QObject* stateTarget(const QString& name);

    MainWindow& m_main;
    QHash<QString, QPointer<QObject>> m_stateTargets;
    // What the last refresh after a key or caret move applied states for;
    // cleared whenever states are applied otherwise.
    struct EditorRefresh {
        const DocumentWindow* doc = nullptr;
        int view = 0;
        ComponentStatus status;
    };
    std::optional<EditorRefresh> m_lastEditorRefresh;
    QHash<const QObject*, DesignActivity> m_designActivity;
};

} // namespace velvane
