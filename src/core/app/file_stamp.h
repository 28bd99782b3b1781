#pragma once

#include <QByteArray>
#include <QString>

namespace velvane {

// What a document's file was when the document last read or wrote it, to
// notice another program changing or removing it since.
struct FileStamp {
    bool known = false;  // a stamp was taken
    bool exists = false;
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds
    quint64 inode = 0;
    QByteArray hash;     // of the content; empty when the file is missing

    bool operator==(const FileStamp& other) const = default;
};

// The file as it is now. `content` is what the caller knows the file holds
// (just written or read), so that it need not be read again.
FileStamp stampFile(const QString& path, const QByteArray* content = nullptr);

enum class DiskChange { None, Changed, Removed };

// How the file differs from the stamp. Only the content counts: a file
// touched or replaced with the same bytes has not changed. `now` receives the
// file's current stamp.
DiskChange diskChange(const FileStamp& stamp, const QString& path, FileStamp* now = nullptr);

} // namespace velvane
