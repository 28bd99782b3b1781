#include "core/dialogs/body_dialog.h"
#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/dialogs/design_document_access.h"
#include "ui/dialogs/dialog_windows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace velvane {

namespace {

// "Tělo dokumentu". In the design view the window hands the model the page
// it shows, so that the dialog opens with the body's current attributes.
class BodyDialogWindow : public TagDialog {
public:
    BodyDialogWindow(MainWindow& main, std::unique_ptr<DialogModel> model) : TagDialog(main, std::move(model))
    {
        m_body = dynamic_cast<BodyDialog*>(&this->model());
        DocumentWindow* doc = main.activeDocument();
        if (m_body && !m_body->hasDesignDocument() && doc && doc->viewMode() == DocumentWindow::DesignMode && doc->DHTMLEdit()) {
            m_page = std::make_unique<DesignViewDocument>(doc->DHTMLEdit());
            m_body->setDesignDocument(m_page.get());
            m_body->load();
        }
    }
    ~BodyDialogWindow() override
    {
        if (m_body && m_page)
            m_body->setDesignDocument(nullptr);
    }

protected:
    void buildLayout() override
    {
        auto* layout = new QVBoxLayout(this);
        QFormLayout* form = nullptr;
        QGroupBox* background = group(QStringLiteral("Pozadí:"), &form);
        addRow(form, QStringLiteral("Text1"));
        addRow(form, QStringLiteral("tColor(0)"));
        form->addRow(fieldWidget(QStringLiteral("Check1")));
        layout->addWidget(background);

        QGroupBox* colours = group(QStringLiteral("Barva:"), &form);
        for (int i = 1; i <= 4; ++i)
            addRow(form, QStringLiteral("tColor(%1)").arg(i));
        layout->addWidget(colours);

        QGroupBox* margins = group(QStringLiteral("Okraje:"), &form);
        addRow(form, QStringLiteral("Text2"));
        addRow(form, QStringLiteral("Text3"));
        layout->addWidget(margins);

        layout->addWidget(fieldWidget(QStringLiteral("chkCSS")));
        layout->addLayout(okCancelRow());
    }

private:
    BodyDialog* m_body = nullptr;
    std::unique_ptr<DesignViewDocument> m_page;
};

} // namespace

void registerBodyDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmBody"), [](MainWindow& main, std::unique_ptr<DialogModel> model) -> TagDialog* {
        return new BodyDialogWindow(main, std::move(model));
    });
}

} // namespace velvane
