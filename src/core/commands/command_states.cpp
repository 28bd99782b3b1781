/*
 * Builds the lists of enabled and pressed states that the main window applies to its menus,
 * toolbar buttons and other controls. Each helper returns a CommandStates list for one group of
 * controls, computed from a view number and the ComponentStatus the components reported, and
 * commandStatesFor picks helpers for an event and concatenates their lists. A name can appear more
 * than once in the result; entries are applied in order, so a later one overrides an earlier one.
 * View 1 is treated as the code editor, 2 as the design view and 3 as the preview.
 */
#include "core/commands/command_states.h"

#include <QStringList>

namespace velvane {

namespace {

// Appends one entry. With the default What, the flag sets whether the control is enabled; with
// CommandState::Pressed, it sets a toggle's pressed state. One name can therefore carry one entry
// of each kind.
void add(CommandStates& out, const QString& name, bool on, CommandState::What what = CommandState::Enabled)
{
    out.append({name, what, on});
}

// Enabled entries only, and every name gets the same flag.
void addAll(CommandStates& out, const QStringList& names, bool on)
{
    for (const QString& n : names)
        add(out, n, on);
}

// Every button key of the design toolbar, so allCommands can switch the whole toolbar at once
// before the per-view helpers narrow it down. The keys match those designToolbarButtons gives its
// buttons.
const QStringList kDesignToolbar = {
    QStringLiteral("Toolbar:outdent"),  QStringLiteral("Toolbar:indent"),    QStringLiteral("Toolbar:flag"),
    QStringLiteral("Toolbar:nextflag"), QStringLiteral("Toolbar:previousflag"), QStringLiteral("Toolbar:deleteflag"),
    QStringLiteral("Toolbar:border"),   QStringLiteral("Toolbar:detail"),    QStringLiteral("Toolbar:syntax"),
    QStringLiteral("Toolbar:radek"),    QStringLiteral("Toolbar:absolute"),  QStringLiteral("Toolbar:lock"),
    QStringLiteral("Toolbar:prichytit"), QStringLiteral("Toolbar:dopredu"),  QStringLiteral("Toolbar:dozadu"),
    QStringLiteral("Toolbar:vpred"),    QStringLiteral("Toolbar:zpet")};

} // namespace

// Sets the listed menus, main toolbar buttons, design toolbar buttons and side controls to one
// enabled flag, with no pressed states. Events start with it and let later helpers correct single
// controls.
CommandStates allCommands(bool enabled)
{
    CommandStates out;
    addAll(out,
           {QStringLiteral("mnuFileSave"), QStringLiteral("mnuFileSaveAs"), QStringLiteral("mnuFileClose"),
            QStringLiteral("mnuFileProperties"), QStringLiteral("mnuFilePreview"), QStringLiteral("mnuFilePrint"),
            QStringLiteral("mnuEdit"), QStringLiteral("mnuFind"), QStringLiteral("mnuView"), QStringLiteral("mnuFlags"),
            QStringLiteral("mnuMacro"), QStringLiteral("mnuPaste"), QStringLiteral("mnuFormat"),
            QStringLiteral("mnuTools"), QStringLiteral("mnuWindow")},
           enabled);
    addAll(out,
           {QStringLiteral("MainToolbar:save"), QStringLiteral("MainToolbar:print"),
            QStringLiteral("MainToolbar:preview"), QStringLiteral("MainToolbar:cut"), QStringLiteral("MainToolbar:copy"),
            QStringLiteral("MainToolbar:paste"), QStringLiteral("MainToolbar:find"), QStringLiteral("MainToolbar:undo"),
            QStringLiteral("MainToolbar:redo")},
           enabled);
    addAll(out, kDesignToolbar, enabled);
    addAll(out, {QStringLiteral("cboLang"), QStringLiteral("cmdPasteColor"), QStringLiteral("trTagy"),
                 QStringLiteral("trSkripty")},
           enabled);
    return out;
}

// Each toolbar button and its menu item get the same flag, so the two never disagree. With
// enableAll true, the ComponentStatus flags are ignored and everything comes out on.
CommandStates clipboardCommands(bool enableAll, const ComponentStatus& s)
{
    CommandStates out;
    const bool cut = enableAll || s.canCut;
    add(out, QStringLiteral("MainToolbar:cut"), cut);
    add(out, QStringLiteral("mnuEditCut"), cut);
    add(out, QStringLiteral("MainToolbar:copy"), enableAll || s.canCopy);
    add(out, QStringLiteral("mnuEditCopy"), enableAll || s.canCopy);
    add(out, QStringLiteral("MainToolbar:paste"), enableAll || s.canPaste);
    add(out, QStringLiteral("mnuEditPaste"), enableAll || s.canPaste);
    add(out, QStringLiteral("MainToolbar:undo"), enableAll || s.canUndo);
    add(out, QStringLiteral("mnuEditUndo"), enableAll || s.canUndo);
    add(out, QStringLiteral("MainToolbar:redo"), enableAll || s.canRedo);
    add(out, QStringLiteral("mnuEditRedo"), enableAll || s.canRedo);
    // These need a selection, as cut does.
    addAll(out, {QStringLiteral("mnuEditDelete"), QStringLiteral("mnuEditSelectLower"),
                 QStringLiteral("mnuEditSelectUpper"), QStringLiteral("mnuEditSelectQuote")},
           cut);
    return out;
}

// Without recorded activity (s.design empty), it falls back to everything on. Otherwise the editor
// flags are replaced with what the window saw: undo needs an edit, redo needs an earlier undo, cut
// and copy need an edit or a click, and paste keeps s.canPaste. Example: just after loading, the
// activity is all false, so undo, redo, cut, copy and the selection items go off and only paste
// may stay on.
CommandStates designClipboardCommands(const ComponentStatus& s)
{
    if (!s.design)
        return clipboardCommands(true, s);
    // A copy, so the caller's status keeps the code editor's own flags.
    ComponentStatus seen = s;
    seen.canUndo = s.design->changed;
    seen.canRedo = s.design->undone;
    seen.canCut = seen.canCopy = s.design->changed || s.design->clicked;
    return clipboardCommands(false, seen);
}

// Only view 2 counts as design; every other view, the preview included, gets the code layout.
CommandStates htmlToolbarCommands(int view)
{
    const bool design = view == 2;
    CommandStates out;
    // Toolbar 4 keys that edit tables; enabled only in the design view.
    for (const char* key : {"col", "sloucit", "rozdelit", "deltd", "deltr", "delcol"})
        add(out, QStringLiteral("ToolbarHTML(4):") + QLatin1String(key), design);
    // Buttons, grouped by toolbar number, that are enabled only outside the design view. Names
    // come out as, for example, "ToolbarHTML(6):frame". The key "head" appears under both toolbar
    // 0 and toolbar 4, and these are two different controls.
    const struct {
        int toolbar;
        QStringList keys;
    } codeOnly[] = {
        {0, {QStringLiteral("head"), QStringLiteral("sound"), QStringLiteral("comment")}},
        {4, {QStringLiteral("headtd"), QStringLiteral("caption"), QStringLiteral("head"), QStringLiteral("body"),
             QStringLiteral("foot")}},
        {6, {QStringLiteral("frameset"), QStringLiteral("frame"), QStringLiteral("noframes"), QStringLiteral("horni"),
             QStringLiteral("dolni"), QStringLiteral("hornialevy"), QStringLiteral("dolnialevy"),
             QStringLiteral("horniapravy"), QStringLiteral("dolniapravy"), QStringLiteral("levy"),
             QStringLiteral("pravy"), QStringLiteral("levyahorni"), QStringLiteral("levyadolni"),
             QStringLiteral("pravyahorni"), QStringLiteral("pravyadolni"), QStringLiteral("horniadolni"),
             QStringLiteral("levyapravy")}},
        {8, {QStringLiteral("css"), QStringLiteral("linkcss"), QStringLiteral("scroll")}},
        {9, {QStringLiteral("script"), QStringLiteral("noscript"), QStringLiteral("js"), QStringLiteral("vbs"),
             QStringLiteral("vykricnik")}},
        {10, {QStringLiteral("activex"), QStringLiteral("shockwave"), QStringLiteral("flash")}},
    };
    for (const auto& group : codeOnly)
        for (const QString& key : group.keys)
            add(out, QStringLiteral("ToolbarHTML(%1):%2").arg(group.toolbar).arg(key), !design);
    return out;
}

// Returns nothing for views other than 1 and 2, so in the preview the design toolbar keeps
// whatever was set before.
CommandStates designToolbarCommands(int view, const ComponentStatus& s)
{
    CommandStates out;
    if (view != 1 && view != 2)
        return out;
    const bool design = view == 2;
    addAll(out,
           {QStringLiteral("Toolbar:outdent"), QStringLiteral("Toolbar:indent"), QStringLiteral("Toolbar:flag"),
            QStringLiteral("Toolbar:nextflag"), QStringLiteral("Toolbar:previousflag"),
            QStringLiteral("Toolbar:deleteflag"), QStringLiteral("Toolbar:syntax"), QStringLiteral("Toolbar:radek")},
           !design);
    addAll(out, {QStringLiteral("Toolbar:border"), QStringLiteral("Toolbar:prichytit")}, design);
    // Positioning buttons are switched off here only in code view. In the design view they are
    // left to positioningCommands, which reads the component's status.
    if (!design)
        addAll(out,
               {QStringLiteral("Toolbar:absolute"), QStringLiteral("Toolbar:lock"), QStringLiteral("Toolbar:dopredu"),
                QStringLiteral("Toolbar:dozadu"), QStringLiteral("Toolbar:vpred"), QStringLiteral("Toolbar:zpet")},
               false);
    // The detail toggle mirrors a different setting per view: the design component's detail
    // display in design, the code editor's whitespace display in code.
    add(out, QStringLiteral("Toolbar:detail"), design ? s.showDetails : s.displayWhitespace, CommandState::Pressed);
    add(out, QStringLiteral("cboLang"), !design);
    return out;
}

// Does nothing outside the design view.
CommandStates positioningCommands(int view, const ComponentStatus& s)
{
    CommandStates out;
    if (view != 2)
        return out;
    const struct {
        const char* key;
        DesignCommand command;
    } toggles[] = {{"absolute", DesignCommand::Absolute}, {"lock", DesignCommand::Lock}};
    // Absolute and lock are toggles: enabled when the component reports 3 or 7, pressed only for
    // 7. Example: a status of 7 yields enabled and pressed, 3 yields enabled but not pressed, and
    // 0 yields neither.
    for (const auto& t : toggles) {
        const QString name = QStringLiteral("Toolbar:") + QLatin1String(t.key);
        const int status = s.status(t.command);
        add(out, name, status == DesignStatusAvailable || status == DesignStatusOn);
        add(out, name, status == DesignStatusOn, CommandState::Pressed);
    }
    const struct {
        const char* key;
        DesignCommand command;
    } order[] = {{"dopredu", DesignCommand::ToFront},
                 {"dozadu", DesignCommand::ToBack},
                 {"vpred", DesignCommand::Forward},
                 {"zpet", DesignCommand::Backward}};
    // The layer-order buttons need exactly DesignStatusAvailable; a status of 7 leaves them off.
    for (const auto& o : order)
        add(out, QStringLiteral("Toolbar:") + QLatin1String(o.key), s.status(o.command) == DesignStatusAvailable);
    return out;
}

// Edit, find, view, paste, format and tool items that commandStatesFor enables only in the code
// view; the caller passes false for the design view.
CommandStates codeOnlyMenuItems(bool enabled)
{
    CommandStates out;
    addAll(out,
           {QStringLiteral("mnuEditDeleteLines"), QStringLiteral("mnuEditIndent"), QStringLiteral("mnuEditOutdent"),
            QStringLiteral("mnuFindSearchNext"), QStringLiteral("mnuFindSearchPrevious"),
            QStringLiteral("mnuFindReplace"), QStringLiteral("mnuFindGoto"), QStringLiteral("mnuViewEditorSettings"),
            QStringLiteral("mnuViewLeftMargin"), QStringLiteral("mnuViewNumbering"), QStringLiteral("mnuViewSyntax"),
            QStringLiteral("mnuFlags"), QStringLiteral("mnuMacro"), QStringLiteral("mnuPasteComment"),
            QStringLiteral("mnuFormatPrechod"), QStringLiteral("mnuToolsCSS"), QStringLiteral("mnuToolsDHTML")},
           enabled);
    return out;
}

// Pressed states only; enabled states are left to the other helpers.
CommandStates toggleMirrors(const ComponentStatus& s)
{
    CommandStates out;
    add(out, QStringLiteral("Toolbar:border"), s.showBorders, CommandState::Pressed);
    add(out, QStringLiteral("Toolbar:detail"), s.displayWhitespace, CommandState::Pressed);
    add(out, QStringLiteral("Toolbar:syntax"), s.colorSyntax, CommandState::Pressed);
    return out;
}

// Each case appends helper lists in order. Because later entries win, allCommands goes first and
// the narrower groups after it override single controls.
CommandStates commandStatesFor(CommandEvent event, int view, const ComponentStatus& s)
{
    CommandStates out;
    // Appends a helper's whole list to the result.
    auto then = [&out](const CommandStates& more) { out.append(more); };
    // A document shown in the preview takes no edits, also when it becomes
    // active again.
    if (event == CommandEvent::DocumentActivated && view == 3)
        event = CommandEvent::SwitchedToPreview;
    switch (event) {
    case CommandEvent::DocumentActivated:
        then(allCommands(true));
        then(htmlToolbarCommands(view));
        // The design-view activity is used only when the design view is shown and activity was
        // recorded; otherwise the code editor's flags decide.
        then(view == 2 && s.design ? designClipboardCommands(s) : clipboardCommands(false, s));
        // As the view of this document has them, not the last one switched.
        then(codeOnlyMenuItems(view == 1));
        then(designToolbarCommands(view, s));
        // Added last, so its pressed states for border, detail and syntax stand over those
        // designToolbarCommands set just before.
        then(toggleMirrors(s));
        break;
    // Both events switch every listed control off.
    case CommandEvent::PictureActivated:
    case CommandEvent::DocumentClosed:
        then(allCommands(false));
        break;
    case CommandEvent::SwitchedToCode:
        then(allCommands(true));
        then(clipboardCommands(false, s));
        then(codeOnlyMenuItems(true));
        then(htmlToolbarCommands(view));
        then(designToolbarCommands(view, s));
        break;
    case CommandEvent::SwitchedToDesign:
        then(allCommands(true));
        then(codeOnlyMenuItems(false));
        then(designClipboardCommands(s));
        then(positioningCommands(view, s));
        then(htmlToolbarCommands(view));
        then(designToolbarCommands(view, s));
        break;
    // Everything goes off except the Window menu, which is switched back on right after
    // allCommands(false).
    case CommandEvent::SwitchedToPreview:
        then(allCommands(false));
        add(out, QStringLiteral("mnuWindow"), true);
        then(htmlToolbarCommands(view));
        then(designToolbarCommands(view, s));
        break;
    // From here on, each event updates only its own group and leaves all other controls as they
    // were.
    case CommandEvent::CodeEditorChanged:
        then(clipboardCommands(false, s));
        break;
    case CommandEvent::DesignClicked:
        // positioningCommands adds nothing unless view is 2.
        then(positioningCommands(view, s));
        break;
    case CommandEvent::DesignChanged:
        // Ignored outside the design view, so the code editor's clipboard states are not
        // overwritten.
        if (view == 2)
            then(designClipboardCommands(s));
        break;
    }
    return out;
}

} // namespace velvane
