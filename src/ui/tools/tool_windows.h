#pragma once

#include "ui/dialogs/dialog_windows.h"

namespace velvane {

// The windows of the CSS editor, the image map and the filter designer.
TagDialog::WindowFactory cssEditorWindow();
TagDialog::WindowFactory imageMapWindow();
TagDialog::WindowFactory filterDesignerWindow();

} // namespace velvane
