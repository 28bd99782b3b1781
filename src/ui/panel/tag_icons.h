#pragma once

#include <QIcon>

namespace velvane {

// The pictures of the nine kinds of tag reference entries (1 to 9), drawn
// when first shown; an empty icon for any other number.
QIcon tagKindIcon(int kind);

} // namespace velvane
