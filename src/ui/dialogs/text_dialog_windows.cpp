#include "ui/dialogs/dialog_windows.h"

namespace velvane {

void registerTextDialogWindows(const RegisterWindow& add)
{
    Q_UNUSED(add);
}

} // namespace velvane
