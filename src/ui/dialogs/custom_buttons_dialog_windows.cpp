/*
 * Registers the custom-buttons settings window. Once the dialog is accepted, it rebuilds the
 * button tips from the stored settings and passes them to the main window's HTML commands, if
 * there are any.
 */
#include "core/dialogs/custom_buttons.h"
#include "ui/app/app_context.h"
#include "ui/app/main_window.h"
#include "ui/commands/html_commands.h"
#include "ui/dialogs/dialog_windows.h"

#include <QPlainTextEdit>

namespace velvane {

namespace {

// "Nastavení vlastních tlačítek": after OK the custom buttons show the
// stored titles as their tips.
class CustomButtonsDialogWindow : public TagDialog {
public:
    CustomButtonsDialogWindow(MainWindow& main, std::unique_ptr<DialogModel> model)
        : TagDialog(main, std::move(model))
    {
        connect(this, &QDialog::accepted, this, [this] {
            if (HtmlCommands* commands = mainWindow().htmlCommands())
                commands->setCustomButtonTips(customButtonTips(mainWindow().context().settings));
        });
    }

protected:
    void buildLayout() override
    {
        TagDialog::buildLayout();
        // If the Code field is missing or is not a plain text edit, the default layout stays as it
        // is.
        if (auto* code = qobject_cast<QPlainTextEdit*>(fieldWidget(frmCustomButtons::Code))) {
            code->setLineWrapMode(QPlainTextEdit::NoWrap);
            code->setMinimumSize(360, 160);
        }
    }
};

} // namespace

void registerCustomButtonsDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmCustomButtons"), windowOf<CustomButtonsDialogWindow>());
}

} // namespace velvane
