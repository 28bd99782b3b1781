/*
 * Records a file's size, change time in nanoseconds, inode and SHA-1 content hash, and later
 * compares a fresh stat against that record, reading and hashing the file again only when the
 * cheap fields differ.
 */
#include "core/app/file_stamp.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace velvane {

namespace {

QByteArray hashOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

QByteArray hashOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

FileStamp statOnly(const QString& path)
{
    FileStamp s;
    // Marked known even when stat fails, so a stamp of a missing file can later report the file
    // appearing as Changed.
    s.known = true;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return s;
    s.exists = true;
    s.size = info.st_size;
    s.modified = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    s.inode = info.st_ino;
    return s;
}

} // namespace

FileStamp stampFile(const QString& path, const QByteArray* content)
{
    FileStamp s = statOnly(path);
    if (s.exists)
        s.hash = content ? hashOf(*content) : hashOfFile(path);
    return s;
}

DiskChange diskChange(const FileStamp& stamp, const QString& path, FileStamp* now)
{
    FileStamp current = statOnly(path);
    DiskChange change = DiskChange::None;
    if (!stamp.known) {
        change = DiskChange::None;
    } else if (!current.exists) {
        change = stamp.exists ? DiskChange::Removed : DiskChange::None;
    } else if (!stamp.exists) {
        change = DiskChange::Changed;
    } else if (current.size == stamp.size && current.modified == stamp.modified && current.inode == stamp.inode) {
        // Size, time and inode all unchanged: the old hash is taken over without reading the file.
        current.hash = stamp.hash;
    } else {
        // Otherwise the bytes decide, so a touched or replaced file with equal content still gives
        // None.
        current.hash = hashOfFile(path);
        change = current.hash == stamp.hash ? DiskChange::None : DiskChange::Changed;
    }
    if (now)
        *now = current;
    return change;
}

} // namespace velvane
