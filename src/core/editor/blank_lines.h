#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace velvane {

// The text without its blank lines (only blanks and tabs), each removed with
// its own line break; the first line always stays. This is what deleting the
// blank lines line by line from the second line on leaves, done in one pass.
QByteArray removeBlankLines(QByteArrayView text);

} // namespace velvane
