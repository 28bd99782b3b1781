/*
 * Builds the Tools menu, owned by the bar and placed before `before`. Three entries open tag
 * dialogs by the names registerToolDialogWindows registers for them. The last entry, after a
 * separator, shows the FTP client.
 */
#include "ui/tools/tools_menu.h"

#include "core/commands/request.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/dialogs/tag_dialog.h"
#include "ui/tools/ftp_window.h"

#include <QMenu>
#include <QMenuBar>

namespace velvane {

QMenu* buildToolsMenu(MainWindow& main, QMenuBar* bar, QAction* before)
{
    auto* tools = new QMenu(QStringLiteral("Nás&troje"), bar);
    tools->setObjectName(QStringLiteral("mnuTools"));
    bar->insertMenu(before, tools);
    // Each action gets its object name and a theme icon. Connecting with main as the context ties
    // the connection's lifetime to main.
    auto add = [&](const char* name, const QString& caption, const QString& icon, auto slot) {
        QAction* a = tools->addAction(lazyThemeIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        QObject::connect(a, &QAction::triggered, &main, slot);
    };
    auto dialog = [&main](const QString& name) {
        // The name is captured by value, because the temporary QString passed in is gone by the
        // time the action fires.
        return [&main, name] { TagDialog::open(main, request::Dialog{name, {}}); };
    };
    add("mnuToolsCSS", QStringLiteral("Editor kaskádových stylů"), QStringLiteral("text-css"),
        dialog(QStringLiteral("frmCSSEditor")));
    add("mnuToolsClickMap", QStringLiteral("Klikací mapa"), QStringLiteral("insert-image"),
        dialog(QStringLiteral("frmImageMap")));
    add("mnuToolsDHTML", QStringLiteral("DHTML filtry"), QStringLiteral("color-management"),
        dialog(QStringLiteral("frmDHTML")));
    tools->addSeparator();
    add("mnuToolsFTP", QStringLiteral("FTP klient"), QStringLiteral("folder-remote"), [&main] { showFtpClient(main); });
    return tools;
}

} // namespace velvane
