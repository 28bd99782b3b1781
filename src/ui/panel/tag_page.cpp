/*
 * Shows the entries of a tag reference file in a tree and inserts a chosen entry into the
 * document. setFiles fills the combo under the m_filling guard and shows a first file that is
 * already read. A later choice in the combo reads the file from m_folder through loadTagFile.
 * showReference rebuilds the tree, and each item carries its entry's kind and description in data
 * roles that showEntry and insertEntry read back.
 */
#include "ui/panel/tag_page.h"

#include "ui/app/main_window.h"
#include "ui/commands/html_commands.h"
#include "ui/editor/insertion_primitives.h"
#include "ui/panel/return_key.h"
#include "ui/panel/tag_icons.h"

#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velvane {

namespace {

// The column-0 data roles in which entryItem stores an entry's kind and description for the click
// and double-click handlers.
constexpr int KindRole = Qt::UserRole;
constexpr int DescriptionRole = Qt::UserRole + 1;

QTreeWidgetItem* entryItem(const TagEntry& entry)
{
    auto* item = new QTreeWidgetItem(QStringList{entry.text});
    item->setData(0, KindRole, entry.kind);
    item->setData(0, DescriptionRole, entry.description);
    item->setIcon(0, tagKindIcon(entry.kind));
    return item;
}

} // namespace

TagPage::TagPage(MainWindow& main, QWidget* parent) : QWidget(parent), m_main(main)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(3);
    m_files = new QComboBox(this);
    m_files->setObjectName(QStringLiteral("cboTagy"));
    column->addWidget(m_files);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("trTagy"));
    m_tree->header()->hide();
    m_tree->setUniformRowHeights(true);
    column->addWidget(m_tree, 1);

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("pDescription"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* labels = new QVBoxLayout(box);
    m_tag = new QLabel(QStringLiteral("Název tagu"), box);
    m_tag->setObjectName(QStringLiteral("lblTag"));
    QFont bold = m_tag->font();
    bold.setBold(true);
    m_tag->setFont(bold);
    m_tag->setTextFormat(Qt::PlainText);
    m_description = new QLabel(QStringLiteral("Popisek k vybranému tagu."), box);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setMinimumHeight(m_description->fontMetrics().height() * 3);
    m_description->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_description->setTextInteractionFlags(Qt::TextSelectableByMouse);
    labels->addWidget(m_tag);
    labels->addWidget(m_description);
    column->addWidget(box);

    // While setFiles refills the combo, m_filling mutes this handler, so the first file, handed in
    // already read, is not read again; an empty name, as after clear(), reads nothing.
    connect(m_files, &QComboBox::currentTextChanged, this, [this](const QString& name) {
        if (!m_filling && !name.isEmpty())
            pNacistTagy(QDir(m_folder).filePath(name));
    });
    connect(m_tree, &QTreeWidget::itemClicked, this, &TagPage::showEntry);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, &TagPage::insertEntry);
    // Return acts as a click followed by a double click on the current item; both handlers return
    // at once when there is no current item.
    onReturnKey(m_tree, [this] {
        showEntry(m_tree->currentItem());
        insertEntry(m_tree->currentItem());
    });
}

void TagPage::setFiles(const QString& folder, const QStringList& names, const TagReference& first)
{
    m_folder = folder;
    m_filling = true;
    m_files->clear();
    m_files->addItems(names);
    // With no names, index -1 leaves the combo without a selection.
    m_files->setCurrentIndex(names.isEmpty() ? -1 : 0);
    m_filling = false;
    // An empty file list shows an empty reference, which just clears the tree.
    showReference(names.isEmpty() ? TagReference() : first);
}

void TagPage::pNacistTagy(const QString& path)
{
    showReference(loadTagFile(path));
}

void TagPage::showReference(const TagReference& reference)
{
    // clear() deletes the old items; the new ones are collected first and added in one call.
    m_tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(reference.entries.size());
    for (const TagEntry& top : reference.entries) {
        QTreeWidgetItem* item = entryItem(top);
        // Only two levels are built: children of a child entry are not shown.
        for (const TagEntry& child : top.children)
            item->addChild(entryItem(child));
        items << item;
    }
    m_tree->addTopLevelItems(items);
}

void TagPage::showEntry(QTreeWidgetItem* item)
{
    if (!item)
        return;
    m_tag->setText(item->text(0));
    m_description->setText(item->data(0, DescriptionRole).toString());
}

void TagPage::insertEntry(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The entry's text, kind and description go to tagInsertion together with the context built
    // from the main window; the main window's HTML commands apply the resulting request.
    const Request r = tagInsertion(item->text(0), item->data(0, KindRole).toInt(),
                                   item->data(0, DescriptionRole).toString(), buildContext(m_main));
    m_main.htmlCommands()->apply(r);
}

} // namespace velvane
