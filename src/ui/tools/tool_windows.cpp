/*
 * Registers the three tool windows with `add`, under the same names the Tools menu opens them by.
 */
#include "ui/tools/tool_windows.h"

namespace velvane {

void registerToolDialogWindows(const RegisterWindow& add)
{
    add(QStringLiteral("frmCSSEditor"), cssEditorWindow());
    add(QStringLiteral("frmImageMap"), imageMapWindow());
    add(QStringLiteral("frmDHTML"), filterDesignerWindow());
}

} // namespace velvane
