#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"

namespace velvane {

void registerImageDialogs(DialogRegistry& r)
{
    Q_UNUSED(r);
}

} // namespace velvane
