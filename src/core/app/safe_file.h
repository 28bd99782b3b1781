#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace velvane {

// Why a write did not happen; the caller decides from it whether to ask the
// user (a read-only file) or only to report.
enum class WriteFailure {
    None,
    IsFolder,
    NotRegular,    // a pipe, device or socket
    MissingFolder,
    ReadOnlyFile,  // the file's own write bits are off
    NoPermission,
    DiskFull,
    ReadOnlyDisk,
    Other,
};

struct WriteResult {
    bool ok = false;
    WriteFailure failure = WriteFailure::None;
    QString message; // Czech, names the path; empty when ok
};

struct WriteOptions {
    // The user agreed to replace a file whose write bits are off; its mode
    // stays as it was.
    bool replaceReadOnly = false;
    // Permission bits for the file; -1 keeps an existing file's bits and gives
    // a new file the usual ones (0666 less the umask).
    int mode = -1;
};

// Replaces the file at `path` (a link is followed to the file it names) with
// `bytes` in one step: a new file beside it is written, flushed and synced,
// then renamed over it. Every step is checked; on failure the old file is
// left exactly as it was and nothing of the new one remains. Refuses folders,
// pipes and devices, and a read-only file unless the options allow it. An
// existing file keeps its mode (and, for the superuser, its owner).
WriteResult writeFileSafely(const QString& path, QByteArrayView bytes, const WriteOptions& options = {});

// Creates `path` as a new empty private file, never taking one that exists;
// 0 when made, else the error (EEXIST when the name is taken).
int claimNewFile(const QString& path);

// A system error number as a Czech reason ("na disku není dost místa").
QString systemReason(int error);

// Tests make a step fail: the hook gets each step and the bytes written so far
// and answers an errno to fail with, 0 to go on. Empty to remove it.
enum class WriteStep { Create, Write, Sync, Close, Rename };
using WriteFaultHook = std::function<int(WriteStep step, qint64 written)>;
void setWriteFaultHook(WriteFaultHook hook);

} // namespace velvane
