/*
 * Form dialogs register no window of their own here.
 */
#include "ui/dialogs/dialog_windows.h"

namespace velvane {

void registerFormDialogWindows(const RegisterWindow& add)
{
    Q_UNUSED(add);
}

} // namespace velvane
