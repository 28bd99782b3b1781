#pragma once

#include <QString>

namespace velvane {

// A file's size for the file list: "0 KB" for an empty file, else the
// thousands of bytes plus one half, shown whole with Czech thousands
// grouping ("1 KB" for 1 byte, "2 KB" for 1 500 bytes; 1000, not 1024).
QString FormatFileSize(qint64 bytes);

} // namespace velvane
