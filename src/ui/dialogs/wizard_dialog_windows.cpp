#include "ui/dialogs/dialog_windows.h"

#include <QHBoxLayout>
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
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        m_pages = new QStackedWidget(this);
        QStringList first;
        QStringList second;
        bool onFirst = true;
        for (const DialogModel::Field& f : model().fields()) {
            if (f.kind == DialogModel::Kind::Button && f.frame.isEmpty())
                continue; // cmdBack and cmdNext sit along the bottom
            (onFirst ? first : second) << f.control;
            if (f.control == QLatin1String("List1"))
                onFirst = false;
        }
        for (const QStringList& controls : {first, second}) {
            auto* page = new QWidget(m_pages);
            auto* pageLayout = new QVBoxLayout(page);
            pageLayout->setContentsMargins(0, 0, 0, 0);
            addFieldRows(pageLayout, controls);
            pageLayout->addStretch(1);
            m_pages->addWidget(page);
        }
        layout->addWidget(m_pages);

        auto* buttons = new QHBoxLayout;
        auto* cancel = new QPushButton(QIcon::fromTheme(QStringLiteral("dialog-cancel")), QStringLiteral("Storno"), this);
        cancel->setObjectName(QStringLiteral("cmdCancel"));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        m_back = new QPushButton(QIcon::fromTheme(QStringLiteral("go-previous")), QString(), this);
        m_back->setObjectName(QStringLiteral("cmdBack"));
        connect(m_back, &QPushButton::clicked, this, [this] { step(QStringLiteral("cmdBack")); });
        m_next = new QPushButton(QIcon::fromTheme(QStringLiteral("go-next")), QString(), this);
        m_next->setObjectName(QStringLiteral("cmdNext"));
        m_next->setDefault(true);
        connect(m_next, &QPushButton::clicked, this, [this] {
            if (onSecondPage())
                pressOk();
            else
                step(QStringLiteral("cmdNext"));
        });
        buttons->addWidget(cancel);
        buttons->addStretch(1);
        buttons->addWidget(m_back);
        buttons->addWidget(m_next);
        layout->addLayout(buttons);
        modelChanged();
    }

    void modelChanged() override
    {
        if (!m_pages)
            return;
        const bool second = onSecondPage();
        m_pages->setCurrentIndex(second ? 1 : 0);
        m_back->setEnabled(second);
        m_back->setText(model().fieldInfo(QStringLiteral("cmdBack"))->caption);
        m_next->setText(model().fieldInfo(QStringLiteral("cmdNext"))->caption);
        QFont font = m_next->font();
        font.setBold(second);
        m_next->setFont(font);
    }

private:
    bool onSecondPage() { return model().isEnabled(QStringLiteral("cmdBack")); }
    void step(const QString& button)
    {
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
