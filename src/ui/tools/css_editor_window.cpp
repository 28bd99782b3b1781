/*
 * Lays out the style rule editor over a CssEditorDialog model: a rule list with add, delete and
 * rename buttons, a tab strip, and a stack of property pages built from cssProperties. showRules
 * keeps the list in step with the model, and m_syncingList mutes the list's own signals meanwhile,
 * so updates made by code do not feed back into the model. Choosing a row calls the model's
 * selectRow and then prepare, which refreshes the fields. modelChanged keeps the page stack on the
 * tab strip's value, and cssEditorWindow hands the class out as a window factory.
 */
#include "core/tools/css_editor.h"
#include "core/tools/css_properties.h"
#include "ui/app/lazy_icon.h"
#include "ui/tools/tool_windows.h"

#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "Editor kaskádových stylů": the rules on the left, the six pages of
// property fields built from the property table on the right. The rule list
// is the window's own: its items are edited in place.
class CssEditorWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        auto* body = new QHBoxLayout;
        body->addLayout(ruleColumn());
        auto* pages = new QVBoxLayout;
        pages->addWidget(fieldWidget(QStringLiteral("TabStrip1")));
        m_pages = new QStackedWidget(this);
        const QStringList names = cssPageNames();
        // Page numbers start at 1, as CssProperty::page does, so page n sits at stack index n - 1.
        for (int page = 1; page <= names.size(); ++page)
            m_pages->addWidget(pageWidget(page, names[page - 1]));
        pages->addWidget(m_pages);
        body->addLayout(pages, 1);
        layout->addLayout(body);
        layout->addLayout(okCancelRow());
        showRules();
        // Runs once the list and the pages exist, so both match the model before the window first
        // shows.
        modelChanged();
    }

    void modelChanged() override
    {
        showRules();
        // The tab strip's field holds a 1-based page number as text: "3" shows stack index 2.
        // m_pages is still null if the model reports a change before buildLayout.
        if (m_pages)
            m_pages->setCurrentIndex(model().field(QStringLiteral("TabStrip1")).toInt() - 1);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Records the row that is current before a press can move it; the itemClicked handler
        // compares the clicked row against it.
        if (m_list && watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
            m_rowBeforePress = m_list->currentRow();
        return TagDialog::eventFilter(watched, event);
    }

private:
    // The static_cast relies on the model behind this window being a CssEditorDialog.
    CssEditorDialog& css() { return static_cast<CssEditorDialog&>(model()); }

    QLayout* ruleColumn()
    {
        auto* column = new QVBoxLayout;
        m_list = new QListWidget(this);
        m_list->setObjectName(QStringLiteral("lsClass"));
        // Only the edit key opens an editor on its own; the rename button opens one through
        // editItem.
        m_list->setEditTriggers(QAbstractItemView::EditKeyPressed);
        m_list->viewport()->installEventFilter(this);
        // A click selects a rule and loads it, also when it is selected already.
        connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
            // Handles clicks and key moves that change the row; -1, sent when the list empties, is
            // ignored.
            if (!m_syncingList && row >= 0)
                chooseRule(row);
        });
        // A click on the row that was already current emits no currentRowChanged, so this handler
        // reloads the rule. When the click moves the row, m_rowBeforePress differs and only the
        // handler above runs, so each click loads the rule once.
        connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            if (!m_syncingList && m_list->row(item) == m_rowBeforePress)
                chooseRule(m_rowBeforePress);
        });
        connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
            // Only an edit of the model's selected row renames; setText calls made by showRules
            // are muted by the guard. After the rename, showRules writes the model's text back,
            // which replaces what was typed if the model stored something else.
            if (m_syncingList || m_list->row(item) != css().selectedRow())
                return;
            css().rename(item->text());
            showRules();
        });
        column->addWidget(m_list, 1);

        const struct {
            const char* control;
            const char* icon;
        } buttons[] = {{"cmdAdd", "list-add"}, {"cmdDel", "list-remove"}, {"cmdRename", "edit-rename"}};
        for (const auto& b : buttons) {
            auto* button = qobject_cast<QPushButton*>(fieldWidget(QString::fromLatin1(b.control)));
            button->setIcon(lazyThemeIcon(QString::fromLatin1(b.icon)));
            button->setAutoDefault(false);
            column->addWidget(button);
        }
        // After the model has done its part (these follow the window's own connections).
        connect(qobject_cast<QPushButton*>(fieldWidget(QStringLiteral("cmdDel"))), &QPushButton::clicked, this,
                [this] { m_list->setFocus(); });
        connect(qobject_cast<QPushButton*>(fieldWidget(QStringLiteral("cmdRename"))), &QPushButton::clicked, this,
                [this] {
                    // With no selected rule (-1) nothing happens; otherwise the list gets focus,
                    // the row and an open editor, whose result arrives in the itemChanged handler.
                    const int row = css().selectedRow();
                    if (row < 0)
                        return;
                    m_list->setFocus();
                    m_list->setCurrentRow(row);
                    m_list->editItem(m_list->item(row));
                });
        return column;
    }

    QWidget* pageWidget(int page, const QString& name)
    {
        auto* widget = new QWidget(m_pages);
        widget->setObjectName(name);
        QList<const CssProperty*> rows;
        for (const CssProperty& p : cssProperties())
            if (p.page == page)
                rows << &p;
        // Long pages in two columns.
        const int columns = rows.size() > 9 ? 2 : 1;
        // Ceiling division: 13 properties give 2 columns of 7, the second column taking rows 7 to
        // 12; 9 or fewer stay in one column.
        const int perColumn = int((rows.size() + columns - 1) / columns);
        auto* layout = new QHBoxLayout(widget);
        for (int c = 0; c < columns; ++c) {
            auto* form = new QFormLayout;
            for (const CssProperty* p : rows.mid(c * perColumn, perColumn))
                addProperty(form, *p);
            layout->addLayout(form, 1);
        }
        return widget;
    }

    void addProperty(QFormLayout* form, const CssProperty& p)
    {
        // The field and its label come from the model side by control name; both get the
        // property's tooltip.
        QWidget* field = fieldWidget(p.control);
        field->setToolTip(p.tooltip);
        if (auto* combo = qobject_cast<QComboBox*>(field)) {
            // The text stays as typed: no completion, no new items on Enter.
            combo->setCompleter(nullptr);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        QWidget* label = labelFor(p.control);
        label->setToolTip(p.tooltip);
        // A property without a browse control gets a plain form row; otherwise the field is
        // stretched beside a tool button named after p.browse.
        if (p.browse.isEmpty()) {
            form->addRow(label, field);
            return;
        }
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        auto* browse = new QToolButton(this);
        browse->setObjectName(p.browse);
        browse->setIcon(lazyThemeIcon(QStringLiteral("document-open-folder")));
        browse->setToolTip(QStringLiteral("Vybrat soubor"));
        const QString control = p.browse;
        connect(browse, &QToolButton::clicked, this, [this, control] {
            // The button presses the model's control of that name, and prepare then shows whatever
            // fields the press filled.
            model().press(control);
            prepare();
        });
        row->addWidget(browse);
        form->addRow(label, row);
    }

    void chooseRule(int row)
    {
        // The wait cursor covers only the model's selectRow; it is restored before prepare fills
        // the fields from the chosen rule and showRules reselects the row.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        model().selectRow(QStringLiteral("lsClass"), row);
        QGuiApplication::restoreOverrideCursor();
        prepare(); // the fields the rule filled
        showRules();
    }

    // The list as the model has it; items keep their place while edited.
    void showRules()
    {
        // modelChanged can call this before ruleColumn has made the list.
        if (!m_list)
            return;
        m_syncingList = true;
        const QList<CssEditorDialog::Rule>& rules = css().rules();
        // Surplus items go from the end and missing ones are appended, so existing items, and an
        // editor open on one, keep their place.
        while (m_list->count() > rules.size())
            delete m_list->takeItem(m_list->count() - 1);
        for (int i = 0; i < rules.size(); ++i) {
            QListWidgetItem* item = m_list->item(i);
            if (!item) {
                item = new QListWidgetItem(m_list);
                item->setFlags(item->flags() | Qt::ItemIsEditable);
            }
            // Text is set only when it differs, which spares unchanged rows a needless
            // itemChanged.
            if (item->text() != rules[i].text)
                item->setText(rules[i].text);
        }
        // Setting the row under the guard keeps currentRowChanged from loading the rule again.
        m_list->setCurrentRow(css().selectedRow());
        m_syncingList = false;
    }

    QListWidget* m_list = nullptr;
    QStackedWidget* m_pages = nullptr;
    bool m_syncingList = false;
    int m_rowBeforePress = -1;
};

} // namespace

TagDialog::WindowFactory cssEditorWindow()
{
    // The factory makes this window class through windowOf.
    return windowOf<CssEditorWindow>();
}

} // namespace velvane
