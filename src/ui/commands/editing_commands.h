#pragma once

#include "core/commands/command_states.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace velvane {

class CodeEditor;
class CommandStateBinder;
class DesignView;
class DocumentWindow;
class FindBar;
class MainWindow;
struct EditingItem;

// The menus "Úpravy", "Hledat", "Záložky" and "Makra", the main and design
// toolbars, the find bar, go to line and delete empty lines. Each command
// acts on the active document: the code editor in the code view, the design
// component in the design view, nothing in the preview.
class EditingCommands : public QObject {
    Q_OBJECT
public:
    explicit EditingCommands(MainWindow& main);

    void buildMenus(QMenuBar* bar);
    void buildMainToolbar(QToolBar* toolbar);
    void buildDesignToolbar(QToolBar* toolbar);
    QWidget* findBar() const;
    QMenu* editMenu() const { return m_editMenu; }
    QComboBox* languageBox() const { return m_languageBox; }

    // Shows the find bar, for replacing too when replace is true.
    void showFindBar(bool replace);
    // The find bar's actions; nothing happens before the bar was first shown.
    bool findNext(bool backwards);
    int replaceAll();
    void replaceOne();

    // Removes the blank lines of the editor's text as one undoable edit.
    static void deleteEmptyLines(CodeEditor* editor);

    void openGotoLine();
    void openRemoveLines();
    // Replaces the selection with today's date (panel 6) or the time (panel 7).
    void insertDateOrTime(int panel);

    // What the active document's components report now; the design view's
    // positioning states only when asked for, as asking waits on the page.
    ComponentStatus status(bool positioning = false);
    // Sets the states an event calls for.
    void refresh(CommandEvent event);

private:
    // What a menu item of the editing menus does.
    std::function<void()> menuItemRun(const EditingItem& item);
    void codeOrDesign(const std::function<void(CodeEditor*)>& code, int designCommand, bool refreshClipboard);
    void replaceSelectionWith(const std::function<QString(const QString&)>& change);
    void designToolbarClicked(const QString& key);

    MainWindow& m_main;
    QMenu* m_editMenu = nullptr;
    QPointer<FindBar> m_findBar;
    QToolBar* m_mainToolbar = nullptr;
    QToolBar* m_designToolbar = nullptr;
    QComboBox* m_languageBox = nullptr;
    CommandStateBinder* m_states;
};

} // namespace velvane
