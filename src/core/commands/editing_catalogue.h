#pragma once

#include <QList>
#include <QString>

namespace velvane {

// The Edit, Find, Bookmarks and Macros menus and the main and design
// toolbars as data; EditingCommands builds them and binds each kind.

enum class EditingItemKind {
    Separator,
    Submenu,     // the items up to the next SubmenuEnd go into it
    SubmenuEnd,
    Command,     // the editor command in the code view, the design command in the design view
    CaseChange,  // the editor command in the code view, the selection converted elsewhere
    Quote,       // the selection in double quotes
    Special,     // bound by name: dialogs and the find bar
    MenuItem,    // a toolbar button that triggers the menu item named target
    DesignButton, // a design toolbar button, run by its key
    LanguageBox, // the design toolbar's list of languages
};

struct EditingItem {
    EditingItemKind kind = EditingItemKind::Separator;
    QString name;     // objectName of the menu item, or the button's key
    QString caption;  // the caption, or the button's tooltip
    QString icon;     // a freedesktop theme name, or ":name" for our own
    QString shortcut; // portable key sequence text, or empty
    int editorCommand = 0;
    int designCommand = 0;
    bool refreshClipboard = false; // the command changes what Paste offers
    bool toggle = false;           // a button that stays pressed
    QString target;                // MenuItem: the menu item it triggers
};

struct EditingMenu {
    QString name;    // objectName
    QString caption; // with its accelerator
    QList<EditingItem> items;
};

const QList<EditingMenu>& editingMenus();
const QList<EditingItem>& mainToolbarButtons();
const QList<EditingItem>& designToolbarButtons();

} // namespace velvane
