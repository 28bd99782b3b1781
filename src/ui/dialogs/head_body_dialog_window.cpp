/*
 * Helpers for dialogs laid out as captioned form rows: shown finds what to place for a control,
 * addRow pairs that with its caption, and group makes a framed form.
 */
#include "ui/dialogs/head_body_dialog_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>

namespace velvane {

QWidget* FormTagDialog::shown(const QString& control)
{
    QWidget* w = fieldWidget(control);
    // A widget whose parent is not the dialog sits inside a wrapper, so the wrapper is placed
    // instead.
    return w && w->parentWidget() != this ? w->parentWidget() : w;
}

void FormTagDialog::addRow(QFormLayout* form, const QString& control, QWidget* extra)
{
    QWidget* w = shown(control);
    QWidget* label = labelFor(control);
    if (!extra) {
        form->addRow(label, w);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addWidget(w, 1);
    row->addWidget(extra);
    form->addRow(label, row);
}

QGroupBox* FormTagDialog::group(const QString& title, QFormLayout** form)
{
    // The form is created with the box as its widget; the caller fills it through form.
    auto* box = new QGroupBox(title, this);
    *form = new QFormLayout(box);
    return box;
}

} // namespace velvane
