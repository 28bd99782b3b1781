#pragma once

#include "core/dialogs/dialog_model.h"

#include <QString>

namespace velvane {

// One line of JSON for what a dialog's OK came to: the request as
// toJson(Request) writes it, then, when there are any, "fields" (the fields
// the dialog changed itself, in order), "dom" (the design view's changes,
// each ["setAttribute",name,value], ["removeAttribute",name],
// ["style",property,value] or ["document",property,value]) and "settings"
// ([[section,key,value],...]) and "editor" ({"goToLine":n} or
// {"removeBlankLines":true}).
QString toJson(const DialogOutcome& outcome);

} // namespace velvane
