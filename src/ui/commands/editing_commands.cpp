/*
 * Builds the edit menus, the main toolbar and the design toolbar from catalogue lists. Their
 * actions are routed to the active document's code editor or design view according to its view
 * mode. menuItemRun turns each menu item into a closure. Main toolbar buttons trigger the menu
 * action whose object name they target. Design toolbar buttons are dispatched by name in
 * designToolbarClicked. A CommandStateBinder owned here keeps the action states current, and the
 * find bar is made on first use and placed by the main window.
 */
#include "ui/commands/editing_commands.h"

#include "core/commands/editing_catalogue.h"
#include "core/commands/html_catalogue.h"
#include "core/editor/blank_lines.h"
#include "ui/app/document_window.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/commands/command_state_binder.h"
#include "ui/commands/design_view.h"
#include "ui/commands/find_bar.h"
#include "ui/dialogs/tag_dialog.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/insertion_primitives.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>

namespace velvane {

namespace {

// A theme icon, or one of our own under :/icons/design/ for ":name".
QIcon iconFor(const QString& icon)
{
    // Example: ":bold" becomes ":/icons/design/bold.svg"; an empty name gives no icon.
    if (icon.isEmpty())
        return {};
    if (icon.startsWith(QLatin1Char(':')))
        return lazyIcon(QStringLiteral(":/icons/design/") + icon.mid(1) + QStringLiteral(".svg"));
    return lazyThemeIcon(icon);
}

// The clipboard and undo items call the editor's own procedures, which
// leave a repeat count set by a key for the next key.
void runEditorCommand(CodeEditor& c, int command)
{
    // The five clipboard and undo commands go to the editor's named methods; every other number
    // goes to ExecuteCmd.
    switch (static_cast<EditorCommand>(command)) {
    case EditorCommand::Undo: c.Undo(); break;
    case EditorCommand::Redo: c.Redo(); break;
    case EditorCommand::Cut: c.Cut(); break;
    case EditorCommand::Copy: c.Copy(); break;
    case EditorCommand::Paste: c.Paste(); break;
    default: c.ExecuteCmd(command); break;
    }
}

// Only DesignButton entries match, so separators and the language box are never found; null when
// no button has the name.
const EditingItem* designButtonFor(const QString& key)
{
    for (const EditingItem& b : designToolbarButtons())
        if (b.kind == EditingItemKind::DesignButton && b.name == key)
            return &b;
    return nullptr;
}

} // namespace

EditingCommands::EditingCommands(MainWindow& main)
    : QObject(&main), m_main(main), m_states(new CommandStateBinder(main, this))
{
}

// With no active document nothing happens. In code view the code callback gets the editor, and
// state is refreshed only when refreshClipboard is set. In design mode the design command runs
// only when it is nonzero and a design view exists, and any other mode does nothing. An undo sent
// to the design view is also noted to the binder.
void EditingCommands::codeOrDesign(const std::function<void(CodeEditor*)>& code, int designCommand,
                                   bool refreshClipboard)
{
    DocumentWindow* doc = m_main.activeDocument();
    if (!doc)
        return;
    if (doc->viewMode() == DocumentWindow::CodeView) {
        code(doc->CodeMax());
        if (refreshClipboard)
            refresh(CommandEvent::CodeEditorChanged);
    } else if (doc->viewMode() == DocumentWindow::DesignMode && designCommand && doc->DHTMLEdit()) {
        doc->DHTMLEdit()->ExecCommand(designCommand);
        if (designCommand == commandNumber(DesignCommand::Undo))
            m_states->noteDesign(doc->DHTMLEdit(), &DesignActivity::undone);
    }
}

void EditingCommands::replaceSelectionWith(const std::function<QString(const QString&)>& change)
{
    // The selected text goes through change and the result is inserted with pInsertSnippet, with
    // empty texts before and after it.
    pInsertSnippet(m_main, change(GetSelectedText(m_main)), QString(), QString(), false, false);
}

void EditingCommands::buildMenus(QMenuBar* bar)
{
    // The items form one flat list: Submenu opens a nested menu and SubmenuEnd always returns to
    // the top menu, so nesting goes one level deep.
    for (const EditingMenu& m : editingMenus()) {
        QMenu* menu = bar->addMenu(m.caption);
        menu->setObjectName(m.name);
        if (m.name == QLatin1String("mnuEdit"))
            m_editMenu = menu;
        QMenu* into = menu;
        for (const EditingItem& i : m.items) {
            switch (i.kind) {
            case EditingItemKind::Separator:
                into->addSeparator();
                break;
            case EditingItemKind::Submenu:
                into = into->addMenu(iconFor(i.icon), i.caption);
                into->setObjectName(i.name);
                break;
            case EditingItemKind::SubmenuEnd:
                into = menu;
                break;
            default: {
                QAction* a = into->addAction(iconFor(i.icon), i.caption);
                a->setObjectName(i.name);
                if (!i.shortcut.isEmpty())
                    a->setShortcut(QKeySequence(i.shortcut, QKeySequence::PortableText));
                // Each action's handler is built once, here, from the item's values.
                connect(a, &QAction::triggered, this, menuItemRun(i));
            }
            }
        }
    }
}

std::function<void()> EditingCommands::menuItemRun(const EditingItem& i)
{
    // Values are copied into the closures, so they keep no reference to the catalogue item.
    const int code = i.editorCommand;
    switch (i.kind) {
    case EditingItemKind::Command: {
        const int design = i.designCommand;
        const bool clipboard = i.refreshClipboard;
        return [this, code, design, clipboard] {
            codeOrDesign([code](CodeEditor* c) { runEditorCommand(*c, code); }, design, clipboard);
        };
    }
    case EditingItemKind::CaseChange:
        // The code view converts with the editor's own command, the design
        // view by replacing the selected text.
        return [this, code] {
            // Every case other than code view, including no active document, replaces the
            // selection; the command number chooses upper or lower case.
            DocumentWindow* doc = m_main.activeDocument();
            if (doc && doc->viewMode() == DocumentWindow::CodeView)
                doc->CodeMax()->ExecuteCmd(code);
            else if (code == commandNumber(EditorCommand::UpperCase))
                replaceSelectionWith([](const QString& s) { return s.toUpper(); });
            else
                replaceSelectionWith([](const QString& s) { return s.toLower(); });
        };
    case EditingItemKind::Quote:
        // Example: a selection abc is replaced by "abc" with the quotes.
        return [this] { replaceSelectionWith([](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }); };
    default:
        break;
    }
    if (i.name == QLatin1String("mnuEditDeleteLines"))
        return [this] { openRemoveLines(); };
    if (i.name == QLatin1String("mnuEditGotoLine"))
        return [this] { openGotoLine(); };
    if (i.name == QLatin1String("mnuFindReplace"))
        return [this] { codeOrDesign([this](CodeEditor*) { showFindBar(true); }, 0, false); };
    if (i.name == QLatin1String("mnuFindSearch")) {
        return [this] {
            DocumentWindow* doc = m_main.activeDocument();
            if (!doc)
                return;
            // In design mode this emits the view's findRequested, through ExecCommand.
            if (doc->viewMode() == DocumentWindow::DesignMode && doc->DHTMLEdit())
                doc->DHTMLEdit()->ExecCommand(commandNumber(DesignCommand::Find));
            else if (doc->viewMode() == DocumentWindow::CodeView)
                showFindBar(false);
        };
    }
    // Items with no kind or name handled above get a handler that does nothing.
    return [] {};
}

void EditingCommands::buildMainToolbar(QToolBar* toolbar)
{
    m_mainToolbar = toolbar;
    for (const EditingItem& b : mainToolbarButtons()) {
        if (b.kind == EditingItemKind::Separator) {
            toolbar->addSeparator();
            continue;
        }
        QAction* a = toolbar->addAction(iconFor(b.icon), b.caption);
        a->setObjectName(b.name);
        a->setToolTip(b.caption);
        const QString target = b.target;
        // The target action is looked up by object name under the main window at each click, so it
        // must exist only by then; if it is missing the click does nothing.
        connect(a, &QAction::triggered, this, [this, target] {
            if (QAction* m = m_main.findChild<QAction*>(target))
                m->trigger();
        });
    }
}

void EditingCommands::buildDesignToolbar(QToolBar* toolbar)
{
    m_designToolbar = toolbar;
    for (const EditingItem& b : designToolbarButtons()) {
        if (b.kind == EditingItemKind::Separator) {
            toolbar->addSeparator();
        } else if (b.kind == EditingItemKind::LanguageBox) {
            // The box is created empty here; refresh selects the active editor's language in it.
            m_languageBox = new QComboBox(toolbar);
            m_languageBox->setObjectName(b.name);
            m_languageBox->setToolTip(b.caption);
            m_languageBox->setMinimumContentsLength(12);
            toolbar->addWidget(m_languageBox);
        } else {
            QAction* a = toolbar->addAction(iconFor(b.icon), b.caption);
            a->setObjectName(b.name);
            a->setToolTip(b.caption);
            // Only toggle items are checkable, so only they can show a pressed state.
            a->setCheckable(b.toggle);
            const QString key = b.name;
            connect(a, &QAction::triggered, this, [this, key] { designToolbarClicked(key); });
        }
    }
}

// Checks run in a fixed order: an editor command first, then a design command that is not a
// toggle, then the named toggles, then toggle design commands, then snapping. Every path,
// including an unknown key or no document, ends in refresh.
void EditingCommands::designToolbarClicked(const QString& key)
{
    DocumentWindow* doc = m_main.activeDocument();
    if (!doc) {
        refresh(CommandEvent::DesignClicked);
        return;
    }
    CodeEditor* code = doc->CodeMax();
    DesignView* design = doc->DHTMLEdit();
    QAction* button = m_designToolbar->findChild<QAction*>(key);
    // Sets the button to the setting's actual value after the toggle, so it follows the view
    // rather than Qt's own toggle.
    auto press = [button](bool on) {
        if (button)
            button->setChecked(on);
    };
    const EditingItem* item = designButtonFor(key);
    if (!item) {
        refresh(CommandEvent::DesignClicked);
        return;
    }
    if (item->editorCommand) {
        code->ExecuteCmd(item->editorCommand);
    } else if (item->designCommand && !item->toggle) {
        if (design)
            design->ExecCommand(item->designCommand);
    } else if (key == QLatin1String("border")) {
        if (design) {
            design->SetShowBorders(!design->ShowBorders());
            press(design->ShowBorders());
        }
    } else if (key == QLatin1String("detail")) {
        // The same button toggles whitespace display in code view and the details aid in design
        // mode.
        if (doc->viewMode() == DocumentWindow::CodeView) {
            code->SetDisplayWhitespace(!code->DisplayWhitespace());
            press(code->DisplayWhitespace());
        } else if (doc->viewMode() == DocumentWindow::DesignMode && design) {
            design->SetShowDetails(!design->ShowDetails());
            press(design->ShowDetails());
        }
    } else if (key == QLatin1String("syntax")) {
        code->SetColorSyntax(!code->ColorSyntax());
        press(code->ColorSyntax());
    } else if (key == QLatin1String("radek")) {
        openGotoLine();
    } else if (item->designCommand) {
        // Absolute and Lock: the button shows the state the command leaves,
        // once the page says.
        if (design) {
            const int command = item->designCommand;
            QPointer<DesignView> view(design);
            QPointer<QAction> pressed(button);
            // The callback only unchecks: when the page reports the command as available but not
            // on, the button is released; both pointers guard against the view or button being
            // gone.
            design->ExecCommand(command, [view, pressed, command](bool) {
                if (view && pressed && view->QueryStatus(command) == DesignStatusAvailable)
                    pressed->setChecked(false);
            });
        }
    } else if (key == QLatin1String("prichytit")) {
        if (design) {
            design->SetSnapToGrid(!design->SnapToGrid());
            press(design->SnapToGrid());
        }
    }
    refresh(CommandEvent::DesignClicked);
}

QWidget* EditingCommands::findBar() const
{
    return m_findBar;
}

void EditingCommands::showFindBar(bool replace)
{
    if (!m_findBar) {
        // The getter is asked each time, so the bar always works on the active document's editor,
        // or none.
        m_findBar = new FindBar([this]() -> CodeEditor* {
            DocumentWindow* doc = m_main.activeDocument();
            return doc ? doc->CodeMax() : nullptr;
        });
        connect(m_findBar, &FindBar::message, this, [this](const QString& text) { m_main.setPanelText(2, text); });
        m_main.placeFindBar(m_findBar);
    }
    m_findBar->open(replace);
}

bool EditingCommands::findNext(bool backwards)
{
    // Without a find bar these give false, nothing and 0.
    return m_findBar && m_findBar->findNext(backwards);
}

void EditingCommands::replaceOne()
{
    if (m_findBar)
        m_findBar->replaceOne();
}

int EditingCommands::replaceAll()
{
    return m_findBar ? m_findBar->replaceAll() : 0;
}

void EditingCommands::deleteEmptyLines(CodeEditor* editor)
{
    // The whole buffer is read through the editor's character pointer and passed to
    // removeBlankLines.
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* p = static_cast<const char*>(editor->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const QByteArray result = removeBlankLines(QByteArrayView(p, length));
    // Equal length means removeBlankLines dropped nothing, so the text and undo history are left
    // alone.
    if (result.size() == length)
        return; // nothing was blank
    // The whole text is replaced as one undo step, and the caret then goes to the start.
    editor->beginUndoAction();
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0L, length);
    editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(result.size()), result.constData());
    editor->endUndoAction();
    editor->SetCaretPos(0, 0);
}

void EditingCommands::openGotoLine()
{
    DocumentWindow* doc = m_main.activeDocument();
    if (!doc)
        return;
    // The spin field goes up to the document's last line.
    TagDialog::open(m_main, request::Dialog{QStringLiteral("frmGotoLine"),
                                            {{QStringLiteral("LineCount"), QString::number(doc->CodeMax()->LineCount())}}});
}

void EditingCommands::openRemoveLines()
{
    if (m_main.activeDocument())
        TagDialog::open(m_main, request::Dialog{QStringLiteral("frmRemoveLines"), {}});
}

void EditingCommands::insertDateOrTime(int panel)
{
    const QString both = pasteDateText(m_main.context().clock->now(), QLocale(QLocale::Czech, QLocale::CzechRepublic));
    // Panel 6 takes the text before the first double space; any other panel takes everything after
    // it.
    const QString text = panel == 6 ? both.section(QStringLiteral("  "), 0, 0) : both.section(QStringLiteral("  "), 1);
    pInsertSnippet(m_main, text, QString(), QString(), false, false);
}

ComponentStatus EditingCommands::status(bool positioning)
{
    return m_states->status(positioning);
}

void EditingCommands::refresh(CommandEvent event)
{
    m_states->refresh(event);
    DocumentWindow* doc = m_main.activeDocument();
    // The binder is refreshed first, for any event; the language box is synced only on document
    // activation. A language not in the list gives -1, which clears the box's current selection.
    if (event == CommandEvent::DocumentActivated && doc && m_languageBox) {
        // The language list shows the active editor's language.
        const int index = m_languageBox->findText(doc->CodeMax()->Language(), Qt::MatchFixedString);
        m_languageBox->setCurrentIndex(index);
    }
}

} // namespace velvane
