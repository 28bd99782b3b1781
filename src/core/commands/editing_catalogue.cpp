/*
 * Holds the fixed catalogue of editing menus and toolbar buttons. Each entry names a control and
 * gives its Czech caption, an icon, a shortcut and the command numbers it sends to the code editor
 * and to the design view, with 0 meaning no command. Small builders in the anonymous namespace
 * fill EditingItem records from literals. editingMenus, mainToolbarButtons and
 * designToolbarButtons each build their list once in a function-local static and return a
 * reference to it. The control names are the ones commandStatesFor enables and presses, so
 * renaming an entry here needs the same change there.
 */
#include "core/commands/editing_catalogue.h"

#include "core/commands/command_ids.h"

namespace velvane {

namespace {

using K = EditingItemKind;

// A default-constructed item; the lists place it between groups of entries.
EditingItem separator()
{
    return {};
}

// Names, icons and shortcuts are ASCII and read as Latin-1, while captions carry Czech letters and
// are read as UTF-8. A design value of DesignCommand(0) stores 0, meaning there is no design-view
// counterpart. The clipboard argument sets refreshClipboard, and only undo, redo, cut, copy and
// paste pass true.
EditingItem command(const char* name, const char* caption, const char* icon, EditorCommand code,
                    DesignCommand design = DesignCommand(0), const char* shortcut = "", bool clipboard = false)
{
    EditingItem i;
    i.kind = K::Command;
    i.name = QString::fromLatin1(name);
    i.caption = QString::fromUtf8(caption);
    i.icon = QString::fromLatin1(icon);
    i.shortcut = QString::fromLatin1(shortcut);
    i.editorCommand = commandNumber(code);
    i.designCommand = commandNumber(design);
    i.refreshClipboard = clipboard;
    return i;
}

// Items that send no command number, such as submenu heads and special actions. Both command
// fields keep their defaults unless a caller sets them afterwards.
EditingItem other(K kind, const char* name, const char* caption, const char* icon, const char* shortcut = "")
{
    EditingItem i;
    i.kind = kind;
    i.name = QString::fromLatin1(name);
    i.caption = QString::fromUtf8(caption);
    i.icon = QString::fromLatin1(icon);
    i.shortcut = QString::fromLatin1(shortcut);
    return i;
}

// Case changes carry only an editor command; the design view gets none.
EditingItem caseChange(const char* name, const char* caption, const char* icon, EditorCommand code)
{
    EditingItem i = other(K::CaseChange, name, caption, icon);
    i.editorCommand = commandNumber(code);
    return i;
}

// Closes the submenu opened by the nearest earlier K::Submenu item; the entries in between belong
// to it.
EditingItem submenuEnd()
{
    EditingItem i;
    i.kind = K::SubmenuEnd;
    return i;
}

// A record item, a separator, then one play item per slot from 1 to 10. Example: slot 3 gives name
// "mnuMacro3", caption "Makro 3" and command 214 + 3 - 1 = 216; slot 10 gives 223, which is
// MacroPlay10.
QList<EditingItem> macroItems()
{
    QList<EditingItem> items = {command("mnuMacroNew", "Nové makro", "media-record", EditorCommand::MacroRecord),
                                separator()};
    for (int n = 1; n <= 10; ++n) {
        // Built through other and given its name, caption and command afterwards, because these
        // are formatted from n rather than literal.
        EditingItem i = other(K::Command, "", "", "media-playback-start");
        i.name = QStringLiteral("mnuMacro%1").arg(n);
        i.caption = QStringLiteral("Makro %1").arg(n);
        i.editorCommand = macroPlayCommand(n);
        items << i;
    }
    return items;
}

// A main toolbar button that points at the menu item named in target and carries no command number
// of its own. The caption field holds the tooltip.
EditingItem menuButton(const char* key, const char* tooltip, const char* icon, const char* menuItem)
{
    EditingItem i = other(K::MenuItem, key, tooltip, icon);
    i.target = QString::fromLatin1(menuItem);
    return i;
}

// Design toolbar buttons, where toggle marks those that get a pressed state. A button can send an
// editor command, a design command, or neither when both stay at 0.
EditingItem designButton(const char* key, const char* tooltip, const char* icon, bool toggle = false,
                         EditorCommand code = EditorCommand(0), DesignCommand design = DesignCommand(0))
{
    EditingItem i = other(K::DesignButton, key, tooltip, icon);
    i.toggle = toggle;
    i.editorCommand = commandNumber(code);
    i.designCommand = commandNumber(design);
    return i;
}

} // namespace

// Built on the first call and kept, so callers get a reference to the same list each time. Each
// menu gives its objectName, a title with & before its mnemonic letter, and its items in display
// order.
const QList<EditingMenu>& editingMenus()
{
    static const QList<EditingMenu> menus = {
        {QStringLiteral("mnuEdit"), QStringLiteral("Ú&pravy"),
         {command("mnuEditUndo", "Zpět", "edit-undo", EditorCommand::Undo, DesignCommand::Undo, "Ctrl+Z", true),
          command("mnuEditRedo", "Opakovat", "edit-redo", EditorCommand::Redo, DesignCommand::Redo, "Ctrl+Y", true),
          separator(),
          command("mnuEditCut", "Vyjmout", "edit-cut", EditorCommand::Cut, DesignCommand::Cut, "Ctrl+X", true),
          command("mnuEditCopy", "Kopírovat", "edit-copy", EditorCommand::Copy, DesignCommand::Copy, "Ctrl+C", true),
          command("mnuEditPaste", "Vložit", "edit-paste", EditorCommand::Paste, DesignCommand::Paste, "Ctrl+V", true),
          separator(),
          command("mnuEditDelete", "Odstranit", "edit-delete", EditorCommand::Delete, DesignCommand::Delete, "Del"),
          command("mnuEditSelectAll", "Vybrat vše...", "edit-select-all", EditorCommand::SelectAll,
                  DesignCommand::SelectAll, "Ctrl+A"),
          other(K::Submenu, "mnuEditSelect", "Vybraný text", ""),
          caseChange("mnuEditSelectUpper", "Převést na VELKÁ písmena", "format-text-uppercase", EditorCommand::UpperCase),
          caseChange("mnuEditSelectLower", "Převést na malá písmena", "format-text-lowercase", EditorCommand::LowerCase),
          other(K::Quote, "mnuEditSelectQuote", "Do \"uvozovek\"", "format-text-blockquote"),
          submenuEnd(),
          separator(),
          command("mnuEditIndent", "Odsadit", "format-indent-more", EditorCommand::Indent),
          command("mnuEditOutdent", "Přisadit", "format-indent-less", EditorCommand::Outdent),
          other(K::Special, "mnuEditDeleteLines", "Odstranit prázdné řádky", "edit-delete-remove")}},
        {QStringLiteral("mnuFind"), QStringLiteral("&Hledat"),
         {other(K::Special, "mnuFindSearch", "Najít...", "edit-find", "Ctrl+F"),
          command("mnuFindSearchNext", "Najít další", "go-down-search", EditorCommand::FindNext, DesignCommand(0), "F3"),
          command("mnuFindSearchPrevious", "Najít předchozí", "go-up-search", EditorCommand::FindPrevious,
                  DesignCommand(0), "Ctrl+F3"),
          other(K::Special, "mnuFindReplace", "Nahradit", "edit-find-replace", "Ctrl+R"),
          separator(),
          other(K::Submenu, "mnuFindGoto", "Přejít na...", "go-jump"),
          other(K::Special, "mnuEditGotoLine", "Řádek", "go-jump"),
          command("mnuEditGotoLineNext", "Další řádek", "go-down", EditorCommand::LineDown),
          command("mnuEditGotoLinePrevious", "Předchozí řádek", "go-up", EditorCommand::LineUp),
          command("mnuEditGotoDocumentStart", "Začátek dokumentu", "go-top", EditorCommand::DocumentStart),
          command("mnuEditGotoDocumentEnd", "Konec dokumentu", "go-bottom", EditorCommand::DocumentEnd),
          submenuEnd()}},
        {QStringLiteral("mnuFlags"), QStringLiteral("&Záložky"),
         {command("mnuFlagsAdd", "Přidat / odebrat záložku", "bookmark-new", EditorCommand::BookmarkToggle),
          command("mnuFlagsDelete", "Odebrat všechny záložky", "bookmark-remove", EditorCommand::BookmarkClearAll),
          command("mnuFlagsNext", "Skoč na další záložku", "go-next", EditorCommand::BookmarkNext),
          command("mnuFlagsPrevious", "Skoč na přechozí záložku", "go-previous", EditorCommand::BookmarkPrevious),
          command("mnuFlagsFirst", "Skoč na první záložku", "go-first", EditorCommand::BookmarkFirst),
          command("mnuFlagsLast", "Skoč na poslední záložku", "go-last", EditorCommand::BookmarkLast)}},
        {QStringLiteral("mnuMacro"), QStringLiteral("&Makra"), macroItems()},
    };
    return menus;
}

// The keys become "MainToolbar:key" names in the command states. New and open appear in none of
// those lists, so no event changes their enabled state.
const QList<EditingItem>& mainToolbarButtons()
{
    static const QList<EditingItem> buttons = {
        menuButton("new", "Nový dokument", "document-new", "mnuFileNewNew"),
        menuButton("open", "Otevřít", "document-open", "mnuFileOpen"),
        menuButton("save", "Uložit", "document-save", "mnuFileSave"),
        separator(),
        menuButton("print", "Tisk", "document-print", "mnuFilePrint"),
        menuButton("preview", "Náhled v prohlížeči", "document-preview", "mnuFilePreview"),
        separator(),
        menuButton("cut", "Vyjmout", "edit-cut", "mnuEditCut"),
        menuButton("copy", "Kopírovat", "edit-copy", "mnuEditCopy"),
        menuButton("paste", "Vložit", "edit-paste", "mnuEditPaste"),
        menuButton("find", "Najít...", "edit-find", "mnuFindSearch"),
        separator(),
        menuButton("undo", "Zpět", "edit-undo", "mnuEditUndo"),
        menuButton("redo", "Opakovat", "edit-redo", "mnuEditRedo"),
    };
    return buttons;
}

// The keys match the "Toolbar:key" names that commandStatesFor switches per view. noCode is
// EditorCommand{}, which is 0; it is used for the four layer-order buttons, which send only design
// commands and are enabled from the component's QueryStatus.
const QList<EditingItem>& designToolbarButtons()
{
    const EditorCommand noCode{};
    static const QList<EditingItem> buttons = {
        designButton("outdent", "Přisadit", "format-indent-less", false, EditorCommand::Outdent),
        designButton("indent", "Odsadit", "format-indent-more", false, EditorCommand::Indent),
        separator(),
        designButton("flag", "Přidat / odebrat záložku", "bookmark-new", false, EditorCommand::BookmarkToggle),
        designButton("nextflag", "Další záložka", ":nextflag", false, EditorCommand::BookmarkNext),
        designButton("previousflag", "Předchozí záložka", ":previousflag", false, EditorCommand::BookmarkPrevious),
        designButton("deleteflag", "Odstranit záložku", ":deleteflag", false, EditorCommand::BookmarkClearAll),
        separator(),
        designButton("border", "Zobrazit ohraničení", ":border", true),
        designButton("detail", "Zobrazit netisknutelné znaky", ":detail", true),
        designButton("syntax", "Barevná syntaxe", ":syntax", true),
        other(K::LanguageBox, "cboLang", "Barevná syntaxe jazyka", ""),
        designButton("radek", "Přejít na řádek", "go-jump"),
        separator(),
        designButton("absolute", "Vytvořit objekt absolutním", ":absolute", true),
        designButton("lock", "Uzamknout objekt", "object-locked", true),
        designButton("prichytit", "Přichytit k mřížce", ":prichytit", true),
        separator(),
        designButton("dopredu", "Přesunout dopředu", "object-order-front", false, noCode, DesignCommand::ToFront),
        designButton("dozadu", "Poslat dozadu", "object-order-back", false, noCode, DesignCommand::ToBack),
        designButton("vpred", "Přednést vpřed", "object-order-raise", false, noCode, DesignCommand::Forward),
        designButton("zpet", "Poslat zpět", "object-order-lower", false, noCode, DesignCommand::Backward),
    };
    return buttons;
}

} // namespace velvane
