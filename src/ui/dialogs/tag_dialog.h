#pragma once

#include "core/dialogs/dialog_model.h"
#include "ui/dialogs/dialog_layout.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class QBoxLayout;
class QFormLayout;
class QGroupBox;
class QLayout;
class QPushButton;

namespace velvane {

class MainWindow;

// The window of a tag dialog. It creates one widget per field of its model,
// named after the control, keeps widgets and model in step, and on OK hands
// the model's request to the document. Dialogs with pictures or special
// layouts override buildLayout() and use fieldWidget() for their controls.
class TagDialog : public QDialog {
    Q_OBJECT
public:
    TagDialog(MainWindow& main, std::unique_ptr<DialogModel> model, QWidget* parent = nullptr);
    ~TagDialog() override;

    DialogModel& model() { return *m_model; }
    // Builds the widgets (once) and shows the model's values.
    void prepare();
    // OK: the model's outcome is carried out unless it is refused.
    void pressOk();

    // Opens the dialog for a call from a toolbar or menu: presets, load,
    // then modal. False when no dialog of that name exists.
    static bool open(MainWindow& main, const request::Dialog& call);
    // The same, modeless, for dialogs that do not read the active document
    // (it may close meanwhile): the window is shown and deletes itself when
    // closed.
    static TagDialog* openModeless(MainWindow& main, const request::Dialog& call);

    // Windows with their own layout, by dialog name; the rest use TagDialog.
    using WindowFactory = std::function<TagDialog*(MainWindow&, std::unique_ptr<DialogModel>)>;
    static void registerWindow(const QString& name, WindowFactory factory);
    // The window for a model, its layout built and the model's values shown.
    static std::unique_ptr<TagDialog> create(MainWindow& main, std::unique_ptr<DialogModel> model);

protected:
    // Default: a form of every field in model order, OK and Cancel below.
    virtual void buildLayout();
    // The widget of a control, created on first use with its objectName.
    QWidget* fieldWidget(const QString& control);
    // A label for the control's caption, bound to its widget.
    QWidget* labelFor(const QString& control);
    QBoxLayout* okCancelRow();
    // The control as laid out: a path field in its box with the browse icon.
    QWidget* shown(const QString& control);
    // A row of the control's caption and widget; extra follows on the row.
    void addRow(QFormLayout* form, const QString& control, QWidget* extra = nullptr);
    // A row for the control in form: its caption beside it, or the control
    // alone (check boxes, options, buttons, fields without a caption).
    void addFieldRow(QFormLayout* form, const QString& control);
    // For layout::form: the control's caption beside it; note follows on the line.
    layout::FormRow fieldRow(const QString& control, QWidget* note = nullptr);
    // For layout::form: the control's caption beside a line holding it (made first).
    layout::FormRow labelled(const QString& control, QLayout* line);
    // A group box holding content, or a new form returned in form.
    QGroupBox* group(const QString& title, QLayout* content);
    QGroupBox* group(const QString& title, QFormLayout** form);
    // Rows for the controls in order, framed by their frame captions.
    void addFieldRows(QBoxLayout* layout, const QStringList& controls);
    MainWindow& mainWindow() { return m_main; }
    // Called after the model changed so that windows with pictures repaint.
    virtual void modelChanged() {}

private:
    void readWidget(const QString& control);
    void showModel();
    void apply(const DialogOutcome& outcome);

    MainWindow& m_main;
    std::shared_ptr<BuildContext> m_context; // a modeless dialog's own; before m_model, which reads it
    std::unique_ptr<DialogModel> m_model;
    QHash<QString, QPointer<QWidget>> m_widgets;
    bool m_built = false;
    bool m_syncing = false;
};

} // namespace velvane
