/*
 * Builds the filter dialog over a FilterDesignerDialog model: a tab strip, a stack of parameter
 * panels, the entry list with its buttons, and a preview frame. Several tabs may name the same
 * panel, so each panel is made once and found by name through m_panelIndex and m_forms.
 * modelChanged maps the model's 1-based tab to its panel and shows only the check box or colour
 * row of that tab. The preview view is made on the first preview press that has a page to show.
 */
#include "core/tools/filter_designer.h"
#include "ui/app/lazy_icon.h"
#include "ui/commands/design_view.h"
#include "ui/tools/tool_windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "DHTML Filtry": the tab strip over the panels of the filters' parameters,
// the entry list with its buttons, and a preview made when it is first
// asked for, so that opening the dialog never waits for the HTML engine.
class FilterDesignerWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(fieldWidget(QStringLiteral("TabStrip1")));
        m_panels = new QStackedWidget(this);
        for (const FilterTab& t : filterTabs()) {
            // A tab naming a panel that already exists reuses it; the panel name is the key of
            // both m_panelIndex and m_forms.
            if (m_panelIndex.contains(t.panel))
                continue;
            auto* panel = new QWidget(m_panels);
            panel->setObjectName(t.panel);
            auto* column = new QVBoxLayout(panel);
            auto* form = new QFormLayout;
            column->addLayout(form);
            column->addStretch(1);
            m_forms.insert(t.panel, form);
            // The panel named pNo gets a fixed label and all five Check(i) boxes, which
            // modelChanged shows at most one at a time.
            if (t.panel == QLatin1String("pNo")) {
                form->addRow(new QLabel(QStringLiteral("Tento filter nemá žádné parametry."), panel));
                for (int i = 0; i < 5; ++i)
                    form->addRow(fieldWidget(QStringLiteral("Check(%1)").arg(i)));
            }
            // addWidget returns the new stack index, kept so modelChanged can switch by panel
            // name.
            m_panelIndex.insert(t.panel, m_panels->addWidget(panel));
        }
        // A second pass, run once every panel exists, adds each tab's parameter rows to the form
        // of the panel it names.
        for (const FilterTab& t : filterTabs()) {
            QFormLayout* form = m_forms.value(t.panel);
            for (const FilterParameter& p : t.parameters) {
                addRow(form, p.control);
                if (auto* combo = qobject_cast<QComboBox*>(fieldWidget(p.control))) {
                    combo->setCompleter(nullptr); // "4" stays "4", not "45"
                    combo->setInsertPolicy(QComboBox::NoInsert);
                }
            }
        }
        layout->addWidget(m_panels);

        auto* entries = new QHBoxLayout;
        entries->addWidget(fieldWidget(QStringLiteral("List1")), 1);
        auto* buttons = new QVBoxLayout;
        const struct {
            const char* control;
            const char* icon;
        } list[] = {{"cmdAddAll", "list-add"},
                    {"cmdAdd", "list-add"},
                    {"cmdDel", "list-remove"},
                    {"cmdPreviewSelect", "document-preview"},
                    {"cmdPreview", "document-preview"}};
        for (const auto& b : list) {
            auto* button = qobject_cast<QPushButton*>(fieldWidget(QString::fromLatin1(b.control)));
            button->setIcon(lazyThemeIcon(QString::fromLatin1(b.icon)));
            button->setAutoDefault(false);
            buttons->addWidget(button);
        }
        fieldWidget(QStringLiteral("cmdAdd"))->setToolTip(QStringLiteral("Přidá jen aktuální filter"));
        buttons->addStretch(1);
        entries->addLayout(buttons);

        m_area = new QFrame(this);
        m_area->setObjectName(QStringLiteral("previewArea"));
        m_area->setFrameShape(QFrame::StyledPanel);
        // The preview frame has a fixed size; its 1-pixel-margin layout receives the view later.
        m_area->setFixedSize(200, 150);
        auto* areaLayout = new QVBoxLayout(m_area);
        areaLayout->setContentsMargins(1, 1, 1, 1);
        entries->addWidget(m_area);
        layout->addLayout(entries);
        // Both preview buttons end in showPreview, which reads the page the model holds in the
        // field DHTMLEdit1.
        for (const char* control : {"cmdPreview", "cmdPreviewSelect"})
            connect(qobject_cast<QPushButton*>(fieldWidget(QString::fromLatin1(control))), &QPushButton::clicked,
                    this, [this] { showPreview(); });

        layout->addWidget(fieldWidget(QStringLiteral("Check1")));
        layout->addLayout(okCancelRow());
        // The first panel and check boxes match the model before the window shows.
        modelChanged();
    }

    // The tab shows its panel; the flip tabs their own check box, the
    // Chroma and Mask tabs their own colour field.
    void modelChanged() override
    {
        // Returns while buildLayout has not yet made the panels.
        if (!m_panels)
            return;
        const auto* designer = static_cast<FilterDesignerDialog*>(&model());
        const int tab = designer->tab();
        // The tab is 1-based, and indexing filterTabs() needs it between 1 and the number of tabs.
        const FilterTab& t = filterTabs()[tab - 1];
        m_panels->setCurrentIndex(m_panelIndex.value(t.panel));
        for (int i = 0; i < 5; ++i)
            fieldWidget(QStringLiteral("Check(%1)").arg(i))->setVisible(tab - 2 == i);
        // Two tabs share the pColor panel: tab 7 shows only the ColorPicker1 row, tab 8 only the
        // ColorPicker5 row.
        if (t.panel == QLatin1String("pColor")) {
            QFormLayout* form = m_forms.value(t.panel);
            form->setRowVisible(fieldWidget(QStringLiteral("ColorPicker1")), tab == 7);
            form->setRowVisible(fieldWidget(QStringLiteral("ColorPicker5")), tab == 8);
        }
    }

private:
    void showPreview()
    {
        const QString page = model().field(QStringLiteral("DHTMLEdit1"));
        // An empty page makes no view and leaves an earlier preview as it was.
        if (page.isEmpty())
            return;
        if (!m_preview) {
            // Made only once, inside the frame's layout; later presses just load new HTML into it.
            m_preview = new DesignView(DesignView::Mode::Preview, m_area);
            m_preview->setObjectName(QStringLiteral("DHTMLEdit1"));
            m_area->layout()->addWidget(m_preview);
            m_preview->show();
        }
        m_preview->SetDocumentHtml(page);
    }

    QStackedWidget* m_panels = nullptr;
    QHash<QString, int> m_panelIndex;
    QHash<QString, QFormLayout*> m_forms;
    QFrame* m_area = nullptr;
    DesignView* m_preview = nullptr;
};

} // namespace

TagDialog::WindowFactory filterDesignerWindow()
{
    return windowOf<FilterDesignerWindow>();
}

} // namespace velvane
