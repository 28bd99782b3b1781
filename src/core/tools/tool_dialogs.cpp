/*
 * Registers the three tool dialogs under their form names, each with a factory that builds a new
 * dialog model from the given BuildContext.
 */
#include "core/dialogs/dialog_groups.h"
#include "core/tools/css_editor.h"
#include "core/tools/filter_designer.h"
#include "core/tools/image_map_dialog.h"

namespace velvane {

void registerToolDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmCSSEditor"), [](BuildContext& ctx) { return std::make_unique<CssEditorDialog>(ctx); });
    r.add(QStringLiteral("frmImageMap"), [](BuildContext& ctx) { return std::make_unique<ImageMapDialog>(ctx); });
    r.add(QStringLiteral("frmDHTML"), [](BuildContext& ctx) { return std::make_unique<FilterDesignerDialog>(ctx); });
}

} // namespace velvane
