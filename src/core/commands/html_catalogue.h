#pragma once

#include "core/commands/request.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>

namespace velvane {

// The twelve HTML toolbars and the Format and Paste menus as data. The windows
// build their toolbars and menus from these tables and hand a click to
// runToolbarButton or runMenuItem; velvane-gen and the tests read the same
// tables. Texts are the program's own, CR LF included; they take the
// document's line break only when inserted.

enum class CatalogueActionKind {
    Separator,      // holds a toolbar position or a menu gap, does nothing
    Wrap,           // start + selection + end; caret between when nothing is selected
    Replace,        // start over the selection (caretInside as the row says)
    Dialog,         // target, with presets set first
    Menu,           // the menu item target, resolved for the same view
    Design,         // design command in design view only
    CodeOrDesign,   // Wrap in code view, the design command in design view
    ColourWrap,     // Wrap with start + colour + startTail, after the colour dialog
    Popup,          // pops up the submenu target
    Submenu,        // a menu item holding others; clicking it opens it (target = itself)
    StyleSheetLink, // Open dialog with filter, then a link into the head (code view)
    Movie,          // Open dialog with filter, then the movie object over the selection
    CustomButton,   // the stored code of custom button number over the selection
    DateTime,       // today's date and the time over the selection
};

// A plug-in object of the media toolbar.
struct MovieObject {
    QString classId;
    QString codebase;
    QString pluginsPage;
    QString mimeType;
};

struct CatalogueAction {
    CatalogueActionKind kind = CatalogueActionKind::Separator;
    QString start;     // Wrap, CodeOrDesign, ColourWrap: before the selection; Replace: the text
    QString startTail; // ColourWrap: what follows the colour in the start tag
    QString end;       // after the selection
    bool caretInside = false; // Replace: caret after start, as pInsertSnippet puts it
    QString target;    // Dialog: form; Menu: item; Popup, Submenu: menu objectName
    QList<QPair<QString, QString>> presets; // Dialog: control (or flag) and value
    int design = 0;    // Design, CodeOrDesign: the ExecCommand number (a DesignCommand)
    int number = 0;    // CustomButton: 1 to 6
    QString filter;    // StyleSheetLink, Movie: the Open dialog filter
    MovieObject movie; // Movie
};

struct HtmlToolbarButton {
    QString key;       // the button's objectName; empty for a separator
    QString tooltip;   // may be empty (pravyadolni has none)
    CatalogueAction action;
    bool isSeparator() const { return action.kind == CatalogueActionKind::Separator; }
};

struct HtmlToolbar {
    int index = 0;     // ToolbarHTML(index); its tab is index + 1
    QString caption;   // the tab's caption
    QList<HtmlToolbarButton> buttons; // in toolbar order, separators included
};

// A top-level menu of the catalogue ("mnuPaste", "mnuFormat").
struct HtmlMenu {
    QString objectName;
    QString caption;
};

struct HtmlMenuItem {
    QString objectName; // empty for a separator
    QString caption;
    QString shortcut;   // QKeySequence portable text ("F5", "Ctrl+B"), or empty
    QString parent;     // the menu or submenu holding the entry
    CatalogueAction action;
    bool isSeparator() const { return action.kind == CatalogueActionKind::Separator; }
    bool isSubmenu() const { return action.kind == CatalogueActionKind::Submenu; }
};

inline constexpr int HtmlToolbarCount = 12;

// ToolbarHTML(0) to ToolbarHTML(11), in tab order.
const QList<HtmlToolbar>& htmlToolbars();
// The row for key on toolbar index; nullptr for an unknown index or key.
const HtmlToolbarButton* findToolbarButton(int toolbar, const QString& key);

// "Vložit" then "Formát".
const QList<HtmlMenu>& htmlMenus();
// Every entry of both menus and their submenus, each menu's entries in menu
// order; separators included, each with its parent.
const QList<HtmlMenuItem>& htmlMenuItems();
// The entries directly under parent (a menu or submenu objectName), in order.
QList<const HtmlMenuItem*> htmlMenuEntries(const QString& parent);
// nullptr when no item has that objectName.
const HtmlMenuItem* findMenuItem(const QString& objectName);

// What one click does in the context's view. No document (view 5, a picture
// window included) does nothing; the preview takes no insertion, though
// dialogs still open. A cancelled colour or file choice does nothing.
Request runCatalogueAction(const CatalogueAction& action, BuildContext& ctx);
// A key without a row does nothing.
Request runToolbarButton(int toolbar, const QString& key, BuildContext& ctx);
Request runMenuItem(const QString& objectName, BuildContext& ctx);

// The text of "Datum a čas": the short date, two blanks, the time with
// seconds ("7.5.2005  0:53:12" in Czech).
QString pasteDateText(const QDateTime& now, const QLocale& locale);
// The object and embed elements for a chosen movie file.
QString movieObjectText(const MovieObject& movie, const QString& path);
// The style-sheet link for the head, with its fallback head element.
request::Head styleSheetLink(const QString& path);

} // namespace velvane
