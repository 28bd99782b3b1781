/*
 * Registers the window for "frmBody": a TagDialog that lays out the body model's fields in
 * background, colour and margin groups. In the design view, when the model has no design document
 * of its own, the window wraps the active design component in a DesignViewDocument, hands it to
 * the model and reloads, so the fields start from the shown page. The destructor takes that
 * document away from the model again before the wrapper it owns is destroyed.
 */
#include "core/dialogs/body_dialog.h"
#include "core/dialogs/dialog_fields.h"
#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/dialogs/design_document_access.h"
#include "ui/dialogs/dialog_windows.h"

#include <QBoxLayout>

namespace velvane {

namespace {

// "Tělo dokumentu". In the design view the window hands the model the page
// it shows, so that the dialog opens with the body's current attributes.
class BodyDialogWindow : public TagDialog {
public:
    BodyDialogWindow(MainWindow& main, std::unique_ptr<DialogModel> model) : TagDialog(main, std::move(model))
    {
        // dynamic_cast gives null when the model is not a BodyDialog, and then no page is
        // attached.
        m_body = dynamic_cast<BodyDialog*>(&this->model());
        DocumentWindow* doc = main.activeDocument();
        if (m_body && !m_body->hasDesignDocument() && doc && doc->viewMode() == DocumentWindow::DesignMode && doc->DHTMLEdit()) {
            m_page = std::make_unique<DesignViewDocument>(doc->DHTMLEdit());
            m_body->setDesignDocument(m_page.get());
            // load() runs again because the fields were read before the page was attached.
            m_body->load();
        }
    }
    ~BodyDialogWindow() override
    {
        // Only a page this window attached is removed; a design document the model already had
        // stays with it.
        if (m_body && m_page)
            m_body->setDesignDocument(nullptr);
    }

protected:
    void buildLayout() override
    {
        using namespace layout;
        setLayout(column({
            group(QStringLiteral("Pozadí:"), form({fieldRow(frmBody::BackgroundImage), fieldRow(frmBody::BackgroundColour),
                                                   fieldWidget(frmBody::FixedBackground)})),
            group(QStringLiteral("Barva:"), form({fieldRow(frmBody::TextColour), fieldRow(frmBody::LinkColour),
                                                  fieldRow(frmBody::ActiveLinkColour),
                                                  fieldRow(frmBody::VisitedLinkColour)})),
            group(QStringLiteral("Okraje:"), form({fieldRow(frmBody::LeftMargin), fieldRow(frmBody::TopMargin)})),
            fieldWidget(frmBody::AsStyles),
            okCancelRow(),
        }));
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
