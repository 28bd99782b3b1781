/*
 * A two-page wizard dialog built on TagDialog. The model's fields are split at the MetaRows field
 * onto two stacked pages, with Cancel, Back and Next buttons along the bottom. Which page shows is
 * not stored here: it is read from the model, and the second page is current while the model
 * enables Back. Back and Next press the matching model button, prepare again and refresh through
 * modelChanged. Next on the second page instead finishes through pressOk.
 * registerWizardDialogWindows makes this window the one used for "frmWizard".
 */
#include "ui/dialogs/dialog_windows.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "Průvodce vytvořením stránky": two pages and Storno / < Zpět / Další >.
// The model's cmdBack is enabled while the second page shows; Next there
// finishes through OK.
class WizardDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    // Once the widgets exist, modelChanged picks the current page and fills in the button
    // captions.
    void buildLayout() override
    {
        using namespace layout;
        setLayout(column({pages(), row({cancelButton(), Item::stretch(), backButton(), nextButton()})}));
        modelChanged();
    }

    void modelChanged() override
    {
        // modelChanged can be called before buildLayout has created the pages and buttons, so it
        // does nothing until then.
        if (!m_pages)
            return;
        const bool second = onSecondPage();
        m_pages->setCurrentIndex(second ? 1 : 0);
        m_back->setEnabled(second);
        // Both captions come from the model's field info, so they follow whatever the model holds
        // for Back and Next.
        m_back->setText(model().fieldInfo(frmWizard::Back)->caption);
        m_next->setText(model().fieldInfo(frmWizard::Next)->caption);
        QFont font = m_next->font();
        // A bold Next marks the step that finishes the dialog.
        font.setBold(second);
        m_next->setFont(font);
    }

private:
    // The fields up to the meta rows on the first page, the rest on the second.
    QWidget* pages()
    {
        m_pages = new QStackedWidget(this);
        QStringList first;
        QStringList second;
        bool onFirst = true;
        for (const DialogModel::Field& f : model().fields()) {
            // Buttons without a frame are left out of the pages, because Back and Next are built
            // separately for the bottom row.
            if (f.kind == DialogModel::Kind::Button && f.frame.isEmpty())
                continue; // cmdBack and cmdNext sit along the bottom
            (onFirst ? first : second) << f.control;
            // MetaRows itself still goes to the first page; only the fields after it go to the
            // second.
            if (f.control == frmWizard::MetaRows)
                onFirst = false;
        }
        // The first list becomes stack index 0 and the second becomes index 1, matching
        // setCurrentIndex in modelChanged.
        for (const QStringList& controls : {first, second}) {
            auto* page = new QWidget(m_pages);
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            addFieldRows(pageLayout, controls);
            // The stretch keeps each page's rows at the top instead of spreading them over the
            // page's height.
            pageLayout->addStretch(1);
            m_pages->addWidget(page);
        }
        return m_pages;
    }

    QWidget* cancelButton()
    {
        auto* cancel = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Storno"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        return cancel;
    }

    QWidget* backButton()
    {
        m_back = new QPushButton(QIcon::fromTheme(QStringLiteral("go-previous")), QString(), this);
        m_back->setObjectName(frmWizard::Back);
        connect(m_back, &QPushButton::clicked, this, [this] { step(frmWizard::Back); });
        return m_back;
    }

    QWidget* nextButton()
    {
        m_next = new QPushButton(QIcon::fromTheme(QStringLiteral("go-next")), QString(), this);
        m_next->setObjectName(frmWizard::Next);
        // As the default button, Next answers Return, so Return advances a page and on the second
        // page finishes.
        m_next->setDefault(true);
        connect(m_next, &QPushButton::clicked, this, [this] {
            if (onSecondPage())
                pressOk();
            else
                step(frmWizard::Next);
        });
        return m_next;
    }

    // Back's enabled state in the model is the only record of which page is current.
    bool onSecondPage() { return model().isEnabled(frmWizard::Back); }
    void step(const QString& button)
    {
        // The model changes first, prepare runs next, and modelChanged then shows the page and
        // captions that result.
        model().press(button);
        prepare();
        modelChanged();
    }

    QStackedWidget* m_pages = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace

void registerWizardDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmWizard"), windowOf<WizardDialogWindow>());
}

} // namespace velvane
