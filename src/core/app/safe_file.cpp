/*
 * Writes a file by replacing it in one rename and describes failures in Czech. writeFileSafely
 * resolves a link, checks the target and its folder, and writes a hidden temporary file beside the
 * target. It then syncs and closes that file, renames it over the target and syncs the folder, and
 * every failing step removes the temporary file. A test hook, shared behind a mutex, can make the
 * create, write, sync, close or rename step fail with a chosen errno. Errors become a WriteFailure
 * class plus a message that names the path.
 */
#include "core/app/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvane {

namespace {

// Guarded by a mutex because the hook is read from the journal's pool thread while a test may be
// setting it.
QMutex g_hookMutex;
WriteFaultHook g_hook;

int injectedFault(WriteStep step, qint64 written)
{
    QMutexLocker lock(&g_hookMutex);
    // With no hook installed, 0 means go on.
    return g_hook ? g_hook(step, written) : 0;
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Groups errno values into the classes callers act on; any other value is Other.
WriteFailure failureOf(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return WriteFailure::DiskFull;
    case EACCES:
    case EPERM: return WriteFailure::NoPermission;
    case EROFS: return WriteFailure::ReadOnlyDisk;
    case ENOENT:
    case ENOTDIR: return WriteFailure::MissingFolder;
    default: return WriteFailure::Other;
    }
}

WriteResult failed(const QString& path, WriteFailure failure, const QString& reason)
{
    WriteResult r;
    r.failure = failure;
    // The message names the path the caller gave, not the target of a link.
    r.message = QStringLiteral("Soubor „%1“ nelze uložit: %2.").arg(shown(path), reason);
    return r;
}

WriteResult failedWith(const QString& path, int error)
{
    return failed(path, failureOf(error), systemReason(error));
}

// The umask without changing it: the journal writes from another thread.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        while (!status.atEnd()) {
            const QByteArray line = status.readLine();
            if (line.startsWith("Umask:")) {
                bool ok = false;
                // The field is octal; for example, "Umask:\t0022" gives 022.
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    // Used when /proc cannot be read or has no Umask line.
    return 022;
}

bool writeAll(int fd, QByteArrayView bytes, int* error)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        // The hook is asked before each chunk with the bytes done so far, so a test can fail in
        // the middle of a file.
        if (const int e = injectedFault(WriteStep::Write, done)) {
            *error = e;
            return false;
        }
        // At most 1 MiB per write call.
        const size_t chunk = size_t(qMin<qint64>(bytes.size() - done, 1 << 20));
        const ssize_t n = ::write(fd, bytes.data() + done, chunk);
        if (n < 0) {
            // A call interrupted by a signal is retried.
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        // A write of zero bytes is taken as a full disk, which keeps the loop from spinning
        // forever.
        if (n == 0) {
            *error = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString systemReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("na disku není dost místa");
    case EDQUOT: return QStringLiteral("byla překročena kvóta místa na disku");
    case EACCES:
    case EPERM: return QStringLiteral("chybí oprávnění");
    case EROFS: return QStringLiteral("disk je připojen jen pro čtení");
    case ENOENT: return QStringLiteral("soubor nebo složka neexistuje");
    case ENOTDIR: return QStringLiteral("část cesty není složka");
    case EISDIR: return QStringLiteral("je to složka");
    case ENAMETOOLONG: return QStringLiteral("název je příliš dlouhý");
    case EFBIG: return QStringLiteral("soubor je příliš velký");
    case EIO: return QStringLiteral("chyba zařízení při čtení nebo zápisu");
    case EMFILE:
    case ENFILE: return QStringLiteral("je otevřeno příliš mnoho souborů");
    case ENOMEM: return QStringLiteral("nedostatek paměti");
    case ELOOP: return QStringLiteral("příliš mnoho odkazů v cestě");
    case ETXTBSY:
    case EBUSY: return QStringLiteral("soubor je používán");
    // An unlisted errno is shown by its number.
    default: return QStringLiteral("systémová chyba č. %1").arg(error);
    }
}

void setWriteFaultHook(WriteFaultHook hook)
{
    QMutexLocker lock(&g_hookMutex);
    g_hook = std::move(hook);
}

int claimNewFile(const QString& path)
{
    // O_EXCL makes the open fail with EEXIST whenever the name exists, even as a link. The file
    // gets 0600 less the umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

WriteResult writeFileSafely(const QString& path, QByteArrayView bytes, const WriteOptions& options)
{
    // A link is followed: the file it names is replaced and the link stays.
    QString target = path;
    const QFileInfo given(path);
    if (given.isSymLink()) {
        const QString canonical = given.canonicalFilePath();
        // A dangling link has no canonical path, so its recorded target is used and gets created.
        target = canonical.isEmpty() ? given.symLinkTarget() : canonical;
    }
    target = QFileInfo(target).absoluteFilePath();
    const QByteArray targetName = QFile::encodeName(target);
    const QString folder = QFileInfo(target).absolutePath();

    struct stat old {};
    // stat follows links, so old describes the file itself.
    const bool exists = ::stat(targetName.constData(), &old) == 0;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return failed(path, WriteFailure::IsFolder, QStringLiteral("je to složka"));
        if (!S_ISREG(old.st_mode))
            return failed(path, WriteFailure::NotRegular, QStringLiteral("není to obyčejný soubor"));
        // The bits count even for the superuser: a file made read-only is
        // meant to stay as it is unless the user says otherwise.
        if (!(old.st_mode & 0222) && !options.replaceReadOnly)
            return failed(path, WriteFailure::ReadOnlyFile, QStringLiteral("soubor je jen pro čtení"));
    } else if (errno != ENOENT) {
        // Any other error, such as EACCES on a folder in the path, stops the write.
        return failedWith(path, errno);
    }
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || !S_ISDIR(dir.st_mode))
        return failed(path, WriteFailure::MissingFolder,
                      QStringLiteral("složka „%1“ neexistuje").arg(shown(folder)));

    // The temporary file sits in the same folder, so the rename stays within one filesystem. For
    // example, "/a/b.txt" gives "/a/.b.txt.velvane-XXXXXX", and mkostemp fills in the Xs.
    QByteArray tempName = QFile::encodeName(folder + QStringLiteral("/.") + QFileInfo(target).fileName()
                                            + QStringLiteral(".velvane-XXXXXX"));
    if (const int e = injectedFault(WriteStep::Create, 0))
        return failedWith(path, e);
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0)
        return failedWith(path, errno);

    int error = 0;
    const auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(tempName.constData());
        return failedWith(path, e);
    };
    // The mode comes from options first, then from the existing file, then from 0666 less the
    // umask. For example, a umask of 022 gives 0644.
    mode_t mode = 0;
    if (options.mode >= 0)
        mode = mode_t(options.mode) & 07777;
    else if (exists)
        mode = old.st_mode & 07777;
    else
        mode = 0666 & ~currentUmask();
    // Only the superuser can hand the file to another owner. If this fails, the new file keeps the
    // superuser as owner.
    if (exists && ::geteuid() == 0 && (old.st_uid != 0 || old.st_gid != 0))
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    // Needed because mkostemp creates the file as 0600.
    if (::fchmod(fd, mode) != 0)
        return abandon(errno);
    if (!writeAll(fd, bytes, &error))
        return abandon(error);
    if (const int e = injectedFault(WriteStep::Sync, bytes.size()))
        return abandon(e);
    // Syncing before the rename keeps a crash from leaving the new name on a file whose data never
    // reached the disk.
    if (::fsync(fd) != 0)
        return abandon(errno);
    if (const int e = injectedFault(WriteStep::Close, bytes.size()))
        return abandon(e);
    // close can report a write error that surfaced late, so it is checked like the other steps.
    if (::close(fd) != 0) {
        error = errno;
        ::unlink(tempName.constData());
        return failedWith(path, error);
    }
    if (const int e = injectedFault(WriteStep::Rename, bytes.size())) {
        ::unlink(tempName.constData());
        return failedWith(path, e);
    }
    // rename replaces the target in one step. If it fails, the old file is untouched and only the
    // temporary file is removed.
    if (::rename(tempName.constData(), targetName.constData()) != 0) {
        error = errno;
        ::unlink(tempName.constData());
        return failedWith(path, error);
    }
    // The rename itself reaches the disk with the folder.
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    WriteResult ok;
    ok.ok = true;
    return ok;
}

} // namespace velvane
