#pragma once

#include "core/dialogs/dialog_model.h"

namespace velvane {

// "Tělo dokumentu": the page's background, text and link colours and margins.
// In the code view it inserts a body tag or a style block; in the design view
// it opens with the body's attributes and changes the body in place.
class BodyDialog : public DialogModel {
public:
    explicit BodyDialog(BuildContext& ctx);

    QString name() const override { return QStringLiteral("frmBody"); }
    QString caption() const override { return QStringLiteral("Tělo dokumentu"); }
    // Design view: fills the fields from the body's attributes.
    void load() override;
    DialogOutcome ok() override;

    // The window supplies the design view's document once it exists; null
    // when the window goes.
    void setDesignDocument(DesignDocumentAccess* document) { m_ctx.designDocument = document; }
    bool hasDesignDocument() const { return m_ctx.designDocument != nullptr; }

private:
    DialogOutcome codeAttributes() const;
    DialogOutcome codeStyles() const;
    DialogOutcome designAttributes() const;
    DialogOutcome designStyles() const;
};

} // namespace velvane
