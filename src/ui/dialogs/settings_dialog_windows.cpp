#include "ui/dialogs/dialog_windows.h"

namespace velvane {

// These dialogs use TagDialog's own layout, framed by their captions.
void registerSettingsDialogWindows(const RegisterWindow& add)
{
    Q_UNUSED(add);
}

} // namespace velvane
