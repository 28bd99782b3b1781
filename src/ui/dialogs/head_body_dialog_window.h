#pragma once

#include "ui/dialogs/tag_dialog.h"

class QFormLayout;
class QGroupBox;

namespace velvane {

// A tag dialog laid out in captioned rows and groups, as the body and head
// dialogs are.
class FormTagDialog : public TagDialog {
    Q_OBJECT
public:
    using TagDialog::TagDialog;

protected:
    // The control as laid out: a path field with its browse icon.
    QWidget* shown(const QString& control);
    // A row of the control's caption and widget; extra follows on the row.
    void addRow(QFormLayout* form, const QString& control, QWidget* extra = nullptr);
    // A group box with a form inside.
    QGroupBox* group(const QString& title, QFormLayout** form);
};

} // namespace velvane
