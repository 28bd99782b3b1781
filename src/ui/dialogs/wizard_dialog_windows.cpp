#include "ui/dialogs/dialog_windows.h"

namespace velvane {

void registerWizardDialogWindows(const RegisterWindow& add)
{
    Q_UNUSED(add);
}

} // namespace velvane
