/*
 * Shows the script library as a two-level tree, with topics on top and their scripts under them. A
 * double click or Return on a script inserts its file through the HTML commands. Only script rows
 * carry a path, which is how insertScript tells them apart from topics.
 */
#include "ui/panel/script_page.h"

#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/commands/html_commands.h"
#include "ui/editor/insertion_primitives.h"
#include "ui/panel/return_key.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velvane {

namespace {

constexpr int PathRole = Qt::UserRole; // a script's file (the node's Tag); empty for topics

} // namespace

ScriptPage::ScriptPage(MainWindow& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("trSkripty"));
    m_tree->header()->hide();
    m_tree->setUniformRowHeights(true);
    column->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &ScriptPage::insertScript);
    onReturnKey(m_tree, [this] { insertScript(m_tree->currentItem()); });
    // A topic shows an open folder while it is the selected node.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        // Only top-level nodes, the topics, change icon; script rows keep theirs.
        if (before && !before->parent())
            before->setIcon(0, lazyThemeIcon(QStringLiteral("folder")));
        if (now && !now->parent())
            now->setIcon(0, lazyThemeIcon(QStringLiteral("folder-open")));
    });
}

void ScriptPage::setTopics(const QList<ScriptTopic>& topics)
{
    // Clearing first lets a second call replace the tree rather than add to it.
    m_tree->clear();
    const QIcon folder = lazyThemeIcon(QStringLiteral("folder"));
    const QIcon script = lazyThemeIcon(QStringLiteral("text-x-script"));
    QList<QTreeWidgetItem*> items;
    for (const ScriptTopic& topic : topics) {
        auto* node = new QTreeWidgetItem(QStringList{topic.name});
        node->setIcon(0, folder);
        node->setToolTip(0, topic.path);
        for (const ScriptEntry& entry : topic.scripts) {
            auto* leaf = new QTreeWidgetItem(node, QStringList{entry.name});
            leaf->setIcon(0, script);
            leaf->setData(0, PathRole, entry.path);
        }
        items << node;
    }
    // Rows are built unattached and added to the tree in one call.
    m_tree->addTopLevelItems(items);
}

void ScriptPage::insertScript(QTreeWidgetItem* item)
{
    // A null item, as from Return with nothing current, is treated like a topic.
    const QString path = item ? item->data(0, PathRole).toString() : QString();
    if (path.isEmpty())
        return; // a topic only opens or closes
    m_main.htmlCommands()->apply(scriptInsertion(path, buildContext(m_main)));
}

} // namespace velvane
