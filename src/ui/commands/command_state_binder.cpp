/*
 * Turns events into enabled and checked states on the main window. refresh asks status what the
 * active document's code editor and design view report, and passes that, with the event and view
 * mode, to commandStatesFor. apply then sets each named state on a menu, action or widget that
 * stateTarget finds once and caches. Each design view has a DesignActivity record of whether it
 * has changed its display or been clicked; these notes also trigger refreshes for the active
 * design view. A refresh after an editor event is skipped when nothing it depends on differs from
 * the last one.
 */
#include "ui/commands/command_state_binder.h"

#include "core/commands/command_ids.h"
#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

namespace velvane {

CommandStateBinder::CommandStateBinder(MainWindow& main, QObject* parent) : QObject(parent), m_main(main) {}

ComponentStatus CommandStateBinder::status(bool positioning)
{
    ComponentStatus s;
    DocumentWindow* doc = m_main.activeDocument();
    // With no active document the status stays default-constructed.
    if (!doc)
        return s;
    CodeEditor* e = doc->CodeMax();
    s.canCut = e->CanCut();
    s.canCopy = e->CanCopy();
    s.canPaste = e->CanPaste();
    s.canUndo = e->CanUndo();
    s.canRedo = e->CanRedo();
    s.displayWhitespace = e->DisplayWhitespace();
    s.colorSyntax = e->ColorSyntax();
    if (DesignView* d = doc->DHTMLEdit()) {
        s.showBorders = d->ShowBorders();
        s.showDetails = d->ShowDetails();
        if (doc->viewMode() == DocumentWindow::DesignMode)
            s.design = activityOf(d);
        // Positioning states are queried only in design mode, and only when asked for.
        if (doc->viewMode() == DocumentWindow::DesignMode && positioning) {
            s.absolute = d->QueryStatus(commandNumber(DesignCommand::Absolute));
            s.locked = d->QueryStatus(commandNumber(DesignCommand::Lock));
            s.toFront = d->QueryStatus(commandNumber(DesignCommand::ToFront));
            s.toBack = d->QueryStatus(commandNumber(DesignCommand::ToBack));
            s.forward = d->QueryStatus(commandNumber(DesignCommand::Forward));
            s.backward = d->QueryStatus(commandNumber(DesignCommand::Backward));
        }
    }
    return s;
}

DesignActivity& CommandStateBinder::activityOf(DesignView* view)
{
    // The first call for a view creates its record and connects its signals; later calls find the
    // record, so nothing is connected twice.
    auto it = m_designActivity.find(view);
    if (it == m_designActivity.end()) {
        it = m_designActivity.insert(view, DesignActivity{});
        // Dropping the record on destroyed keeps a stale key from being inherited by a new view
        // created at the same address.
        connect(view, &QObject::destroyed, this, [this, view] { m_designActivity.remove(view); });
        connect(view, &DesignView::displayChanged, this, [this, view] { noteDesign(view, &DesignActivity::changed); });
        connect(view, &DesignView::clicked, this, [this, view] { noteDesign(view, &DesignActivity::clicked); });
    }
    return *it;
}

void CommandStateBinder::noteDesign(DesignView* view, bool DesignActivity::*what)
{
    // The note is recorded for any view, but states are refreshed only when the view is the active
    // document's design view in design mode.
    activityOf(view).*what = true;
    DocumentWindow* doc = m_main.activeDocument();
    if (doc && doc->viewMode() == DocumentWindow::DesignMode && doc->DHTMLEdit() == view)
        refresh(CommandEvent::DesignChanged);
}

void CommandStateBinder::refresh(CommandEvent event)
{
    DocumentWindow* doc = m_main.activeDocument();
    const int view = doc ? doc->viewMode() : 5;
    // A design view that has just loaded its document has no history yet.
    if (event == CommandEvent::SwitchedToDesign && doc && doc->DHTMLEdit())
        activityOf(doc->DHTMLEdit()) = DesignActivity{};
    // Positioning states are worth the wait only after switching to design or after a click in it.
    const bool positioning = event == CommandEvent::SwitchedToDesign || event == CommandEvent::DesignClicked;
    const ComponentStatus s = status(positioning);
    // Most keys change nothing the states depend on: they apply nothing.
    const bool editor = event == CommandEvent::CodeEditorChanged;
    // Skipped when the document, view mode and status all equal those of the last editor refresh.
    if (editor && m_lastEditorRefresh && m_lastEditorRefresh->doc == doc && m_lastEditorRefresh->view == view
        && m_lastEditorRefresh->status == s)
        return;
    apply(commandStatesFor(event, view, s));
    if (editor)
        m_lastEditorRefresh = EditorRefresh{doc, view, s};
}

QObject* CommandStateBinder::stateTarget(const QString& name)
{
    // Every event applies a hundred states; searching the window tree for
    // each was most of the cost.
    if (QObject* known = m_stateTargets.value(name))
        return known;
    QObject* target = nullptr;
    // A name such as "toolbar:action" looks for the action in that toolbar; a leading colon falls
    // through to the plain searches for a menu, then an action, then any widget.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        if (QToolBar* t = m_main.findChild<QToolBar*>(name.left(colon)))
            target = t->findChild<QAction*>(name.mid(colon + 1));
    } else if (QMenu* m = m_main.findChild<QMenu*>(name)) {
        target = m;
    } else if (QAction* a = m_main.findChild<QAction*>(name)) {
        target = a;
    } else {
        target = m_main.findChild<QWidget*>(name);
    }
    // Names that are not found are not cached and are searched for again on each apply.
    if (target)
        m_stateTargets.insert(name, target);
    return target;
}

void CommandStateBinder::apply(const CommandStates& states)
{
    // Any apply invalidates the record used to skip editor refreshes.
    m_lastEditorRefresh.reset();
    for (const CommandState& st : states) {
        QObject* target = stateTarget(st.name);
        if (auto* m = qobject_cast<QMenu*>(target)) {
            // The menu itself too: a disabled menu's items take no shortcuts.
            if (st.what == CommandState::Enabled)
                m->setEnabled(st.on);
            // The menu's own action then receives the state as well, so a checked state lands
            // there.
            target = m->menuAction();
        }
        if (auto* a = qobject_cast<QAction*>(target)) {
            if (st.what == CommandState::Enabled)
                a->setEnabled(st.on);
            else
                a->setChecked(st.on);
        } else if (auto* w = qobject_cast<QWidget*>(target)) {
            // A widget takes only the enabled state; a checked state aimed at a widget is ignored.
            if (st.what == CommandState::Enabled)
                w->setEnabled(st.on);
        }
    }
}

} // namespace velvane
