/*
 * Keeps, for each running process, a list file named by the prefix and the process id in the
 * temporary folder, holding the paths of copies this run made. add and remove change the in-memory
 * list under one mutex and rewrite the whole file whenever it changes. The file is opened on the
 * first write and held under an exclusive flock until the process ends, which is how removeStale
 * tells live runs from ended ones.
 */
#include "core/app/temp_copies.h"

#include "core/app/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velvane::temp_copies {

namespace {

const QString kPrefix = QStringLiteral("copies-");

struct Registry {
    QMutex mutex;
    QString path;
    int lockFd = -1;
    QStringList copies;

    // The list's lock lives as long as the process: the kernel drops it when
    // the process ends, however it ends.
    bool open()
    {
        if (lockFd >= 0)
            return true;
        path = paths::addSeparator(paths::tempDir()) + kPrefix + QString::number(::getpid());
        // O_CLOEXEC keeps launched programs from inheriting the descriptor, which would keep the
        // lock alive after this process ends.
        lockFd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lockFd < 0)
            return false;
        ::flock(lockFd, LOCK_EX | LOCK_NB);
        return true;
    }
    void store()
    {
        if (!open())
            return;
        const QByteArray text = QFile::encodeName(copies.join(QLatin1Char('\n')));
        // Rewritten in place: the lock is on this very file.
        if (::ftruncate(lockFd, 0) == 0)
            (void)!::pwrite(lockFd, text.constData(), size_t(text.size()), 0);
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool isCopyName(const QString& path)
{
    return QFileInfo(path).fileName().startsWith(QLatin1String(".$"));
}

} // namespace

void add(const QString& path)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    // A duplicate path leaves the list and the file untouched.
    if (!r.copies.contains(path)) {
        r.copies.append(path);
        r.store();
    }
}

void remove(const QString& path)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (r.copies.removeAll(path))
        r.store();
}

QStringList removeStale()
{
    QStringList removed;
    const QDir folder(paths::tempDir());
    const QString own = kPrefix + QString::number(::getpid());
    for (const QString& name : folder.entryList({kPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden)) {
        if (name == own)
            continue;
        const QString listPath = folder.filePath(name);
        const int fd = ::open(QFile::encodeName(listPath).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Locked: that run is still going.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        QFile list;
        QByteArray text;
        // QFile leaves the descriptor open on close, so the lock holds until the list is removed.
        if (list.open(fd, QIODevice::ReadOnly))
            text = list.readAll();
        list.close();
        for (const QByteArray& line : text.split('\n')) {
            const QString copy = QFile::decodeName(line);
            const QFileInfo info(copy);
            // Empty lines are skipped; a copy whose removal fails is dropped along with its list.
            if (!copy.isEmpty() && isCopyName(copy) && info.isFile() && !info.isSymLink() && QFile::remove(copy))
                removed << copy;
        }
        QFile::remove(listPath);
        ::close(fd);
    }
    return removed;
}

} // namespace velvane::temp_copies
