#include "core/dialogs/dialog_fields.h"
#include "ui/dialogs/dialog_windows.h"

#include <QPlainTextEdit>

namespace velvane {

namespace {

// "Skript": code keeps its lines, so the code field scrolls both ways.
class ScriptDialogWindow : public TagDialog {
public:
    using TagDialog::TagDialog;

protected:
    void buildLayout() override
    {
        TagDialog::buildLayout();
        if (auto* code = qobject_cast<QPlainTextEdit*>(fieldWidget(frmScript::Code)))
            code->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
};

} // namespace

void registerFrameDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmScript"), windowOf<ScriptDialogWindow>());
}

} // namespace velvane
