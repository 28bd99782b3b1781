#pragma once

#include "core/commands/request.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QMenuBar;
class QAction;
class QToolBar;
class QWidget;

namespace velvane {

class MainWindow;

// The "Vložit" and "Formát" menus and the twelve HTML toolbars, built from
// the catalogue; a click is resolved for the active view and carried out.
class HtmlCommands : public QObject {
    Q_OBJECT
public:
    using DialogOpener = std::function<void(const request::Dialog&)>;

    explicit HtmlCommands(MainWindow& main);

    // Adds the two menus to the menu bar before the action `before`.
    void buildMenus(QMenuBar* bar, QAction* before);
    // Fills ToolbarHTML(0) to ToolbarHTML(11). Each button's action is a
    // child of its toolbar at once; the toolbar takes its buttons when it is
    // first shown, so pages nobody opens cost no widgets.
    void buildToolbars(const QList<QToolBar*>& toolbars);

    // Carries out a request; anchor places popped-up menus.
    void apply(const Request& request, QWidget* anchor = nullptr);
    void runToolbarButton(int toolbar, const QString& key, QWidget* anchor = nullptr);
    void runMenuItem(const QString& objectName);

    // Dialogs are registered by the windows that provide them; a dialog that
    // is not registered does nothing.
    void registerDialog(const QString& name, DialogOpener opener);

    QMenu* menu(const QString& objectName) const { return m_menus.value(objectName); }
    // Sets the tooltips of the custom buttons b1 to b6.
    void setCustomButtonTips(const QStringList& tips);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainWindow& m_main;
    QHash<QToolBar*, QList<QAction*>> m_unshownButtons;
    QHash<QString, QMenu*> m_menus;
    QHash<QString, DialogOpener> m_dialogs;
    QList<QPointer<QAction>> m_customButtons;
};

} // namespace velvane
