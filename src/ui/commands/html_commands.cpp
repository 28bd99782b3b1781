/*
 * Builds the HTML menus and toolbars from the catalogue functions and runs their clicks. Each
 * click is resolved by the core's runMenuItem or runToolbarButton into a Request, using a
 * BuildContext taken from the main window, and apply then acts on whichever alternative the
 * request holds. Toolbar actions are created up front, but each toolbar receives them only when it
 * is first shown, through the event filter. m_menus maps object names to menus so that Popup
 * requests can find them, and m_dialogs maps dialog names to their openers.
 */
#include "ui/commands/html_commands.h"

#include "core/commands/html_catalogue.h"
#include "ui/app/document_window.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/commands/design_view.h"
#include "ui/dialogs/tag_dialog.h"
#include "ui/editor/insertion_primitives.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace velvane {

HtmlCommands::HtmlCommands(MainWindow& main) : QObject(&main), m_main(main) {}

void HtmlCommands::buildMenus(QMenuBar* bar, QAction* before)
{
    // The lambda is a std::function captured by reference so that it can call itself for submenus.
    // Each submenu is filled with the entries whose parent is the submenu's object name.
    std::function<void(QMenu*, const QString&)> fill = [&](QMenu* menu, const QString& parent) {
        for (const HtmlMenuItem* item : htmlMenuEntries(parent)) {
            if (item->isSeparator()) {
                menu->addSeparator();
            } else if (item->isSubmenu()) {
                QMenu* sub = menu->addMenu(item->caption);
                sub->setObjectName(item->objectName);
                m_menus.insert(item->objectName, sub);
                fill(sub, item->objectName);
            } else {
                QAction* a = menu->addAction(item->caption);
                a->setObjectName(item->objectName);
                if (!item->shortcut.isEmpty())
                    a->setShortcut(QKeySequence(item->shortcut, QKeySequence::PortableText));
                // The name is copied so the connected lambda does not hold on to the catalogue
                // item.
                const QString name = item->objectName;
                connect(a, &QAction::triggered, this, [this, name] { runMenuItem(name); });
            }
        }
    };
    for (const HtmlMenu& m : htmlMenus()) {
        auto* menu = new QMenu(m.caption, bar);
        menu->setObjectName(m.objectName);
        m_menus.insert(m.objectName, menu);
        fill(menu, m.objectName);
        bar->insertMenu(before, menu);
    }
}

void HtmlCommands::buildToolbars(const QList<QToolBar*>& toolbars)
{
    for (const HtmlToolbar& t : htmlToolbars()) {
        // A catalogue toolbar whose index has no matching QToolBar in the list is skipped.
        if (t.index < 0 || t.index >= toolbars.size())
            continue;
        QToolBar* bar = toolbars[t.index];
        // operator[] creates the pending list for this bar; eventFilter takes it back out later.
        QList<QAction*>& buttons = m_unshownButtons[bar];
        for (const HtmlToolbarButton& b : t.buttons) {
            if (b.isSeparator()) {
                auto* separator = new QAction(bar);
                separator->setSeparator(true);
                buttons.append(separator);
                continue;
            }
            // The icon path comes from the toolbar index and button key; toolbar 3 with key "b"
            // gives ":/icons/html/t3_b.svg".
            const QIcon icon = lazyIcon(QStringLiteral(":/icons/html/t%1_%2.svg").arg(t.index).arg(b.key));
            auto* a = new QAction(icon, b.tooltip, bar);
            buttons.append(a);
            a->setObjectName(b.key);
            a->setToolTip(b.tooltip);
            const int index = t.index;
            const QString key = b.key;
            connect(a, &QAction::triggered, this, [this, bar, a, index, key] {
                // The widget the toolbar made for this action becomes the anchor, so a popped-up
                // menu opens under the clicked button.
                runToolbarButton(index, key, bar->widgetForAction(a));
            });
            if (b.action.kind == CatalogueActionKind::CustomButton)
                m_customButtons.append(a);
        }
        bar->installEventFilter(this);
    }
}

bool HtmlCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* bar = static_cast<QToolBar*>(watched);
        bar->removeEventFilter(this);
        // On the first Show the filter removes itself and the pending actions are taken out of the
        // hash, so this runs once for each bar. The event still goes on unchanged.
        bar->addActions(m_unshownButtons.take(bar));
    }
    return QObject::eventFilter(watched, event);
}

void HtmlCommands::setCustomButtonTips(const QStringList& tips)
{
    // Stops at the shorter of the two lists; a QPointer whose action has been destroyed is null
    // and is skipped.
    for (int i = 0; i < m_customButtons.size() && i < tips.size(); ++i)
        if (m_customButtons[i])
            m_customButtons[i]->setToolTip(tips[i]);
}

void HtmlCommands::registerDialog(const QString& name, DialogOpener opener)
{
    // Registering a name a second time replaces the earlier opener.
    m_dialogs.insert(name, std::move(opener));
}

void HtmlCommands::runToolbarButton(int toolbar, const QString& key, QWidget* anchor)
{
    // The context is built again on every click, so it reflects the window's state at that moment.
    BuildContext ctx = buildContext(m_main);
    apply(velvane::runToolbarButton(toolbar, key, ctx), anchor);
}

void HtmlCommands::runMenuItem(const QString& objectName)
{
    BuildContext ctx = buildContext(m_main);
    apply(velvane::runMenuItem(objectName, ctx));
}

void HtmlCommands::apply(const Request& request, QWidget* anchor)
{
    if (const auto* s = std::get_if<request::Snippet>(&request)) {
        pInsertSnippet(m_main, s->start, s->middle, s->end, s->caretInside, s->caretInsideIfEmpty);
    } else if (const auto* h = std::get_if<request::Head>(&request)) {
        pInsertIntoHead(m_main, h->text, h->fallback);
    } else if (const auto* n = std::get_if<request::NewDocument>(&request)) {
        m_main.pNewDocument(n->text, n->kind);
    } else if (const auto* d = std::get_if<request::Design>(&request)) {
        DocumentWindow* doc = m_main.activeDocument();
        // A design command runs only in the design view with a design component; anywhere else it
        // is dropped.
        if (doc && doc->viewMode() == DocumentWindow::DesignMode && doc->DHTMLEdit())
            doc->DHTMLEdit()->ExecCommand(d->command);
    } else if (const auto* p = std::get_if<request::Popup>(&request)) {
        if (QMenu* menu = m_menus.value(p->menu)) {
            // Below the button, its left edge 6 pixels right of the button's.
            const QPoint at = anchor ? anchor->mapToGlobal(QPoint(6, anchor->height())) : QCursor::pos();
            menu->popup(at);
        }
    } else if (const auto* dialog = std::get_if<request::Dialog>(&request)) {
        // A dialog with no registered opener goes to TagDialog::open.
        if (const DialogOpener opener = m_dialogs.value(dialog->name))
            opener(*dialog);
        else
            TagDialog::open(m_main, *dialog);
    } else if (const auto* r = std::get_if<request::Refusal>(&request)) {
        // A refusal is shown as a message through the main window's prompts.
        Prompts::Message m;
        m.text = r->message;
        m.title = r->title;
        m.icon = r->icon;
        m_main.context().prompts->message(m);
    }
}

} // namespace velvane
