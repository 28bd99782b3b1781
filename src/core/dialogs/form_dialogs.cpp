#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"

namespace velvane {

void registerFormDialogs(DialogRegistry& r)
{
    Q_UNUSED(r);
}

} // namespace velvane
