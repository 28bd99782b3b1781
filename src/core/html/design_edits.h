#pragma once

#include "core/html/html_document.h"

#include <QString>

namespace velvane::html {

// The first element (in document order) that a simple selector matches:
// a tag name or "*", then any of "#id", ".class", ":nth-of-type(N)".
// nullptr with *error set when the selector cannot be read.
Node* selectFirst(Node& root, const QString& selector, QString* error);

// Makes one change to the page as a user would in the design view:
//   text:OLD=NEW                    the first text node holding OLD gets NEW in its place
//   attr:SELECTOR:NAME=VALUE        sets the attribute (an empty VALUE removes it)
//   insert:SELECTOR:HTML            appends HTML as the element's last children
//   remove:SELECTOR                 removes the element
// Returns an empty string when done, else what is wrong with the edit.
QString applyDesignEdit(Document& page, const QString& edit);

} // namespace velvane::html
