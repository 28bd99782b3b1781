/*
 * Stores snapshots of unsaved documents as recovery files and finds the ones left by earlier runs.
 * serialize and parse write a Record as a magic line, "key: value" header lines and a blank line,
 * followed by the raw UTF-8 text whose byte count the length field holds. Journal gives each
 * document a slot, queues writes and removals on a one-thread pool, and keeps a generation counter
 * under its mutex so that only the newest queued job of a slot touches the disk. Each run holds an
 * flock on its own lock file. leftovers skips files whose run still holds its lock, while finish
 * and discard remove files and locks.
 */
#include "core/app/recovery_journal.h"

#include "core/app/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvane::recovery {

namespace {

const QByteArray kMagic = QByteArrayLiteral("VELVANE-RECOVERY 1");
const QString kSuffix = QStringLiteral(".vvr");
const QString kLockPrefix = QStringLiteral("run-");
const QString kLockSuffix = QStringLiteral(".lock");

// Percent-encoding turns newlines into %0A, so a value can never break a header line or add a
// blank line that parse would take for the end of the header.
QByteArray encodeValue(const QString& v)
{
    return QUrl::toPercentEncoding(v);
}

QString decodeValue(const QByteArray& v)
{
    return QUrl::fromPercentEncoding(v);
}

QByteArray lineBreakName(const QString& lineBreak)
{
    if (lineBreak == QLatin1String("\r\n"))
        return "CRLF";
    if (lineBreak == QLatin1String("\r"))
        return "CR";
    // Any other value is written as LF, and lineBreakOf reads any unknown name back as "\n".
    return "LF";
}

QString lineBreakOf(const QByteArray& name)
{
    if (name == "CRLF")
        return QStringLiteral("\r\n");
    if (name == "CR")
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

// "<run>-<slot>.vvr" -> "<run>"
QString runOf(const QString& fileName)
{
    // The caller must pass a name ending in ".vvr". For example, "1234xab12-3.vvr" gives the base
    // "1234xab12-3" and the run "1234xab12". A name with no dash, or with a dash only at its
    // start, gives an empty run, which callers skip.
    const QString base = fileName.chopped(kSuffix.size());
    const qsizetype dash = base.lastIndexOf(QLatin1Char('-'));
    return dash > 0 ? base.left(dash) : QString();
}

QString lockPath(const QString& dir, const QString& run)
{
    return dir + QLatin1Char('/') + kLockPrefix + run + kLockSuffix;
}

// True while the run that made the lock file is still going: the kernel
// drops its lock when the process ends, however it ends.
bool runIsAlive(const QString& dir, const QString& run)
{
    // No O_CREAT, so a missing lock file counts as a run that is not alive. O_NOFOLLOW refuses a
    // link in place of the lock file.
    const int fd = ::open(QFile::encodeName(lockPath(dir, run)).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // A lock taken here is released by the close. Any flock failure counts as alive, which keeps
    // that run's files.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

bool makePrivateFolder(const QString& dir)
{
    if (!QDir().mkpath(dir))
        return false;
    // mkpath leaves an existing folder's mode unchanged, so chmod sets 0700 either way.
    return ::chmod(QFile::encodeName(dir).constData(), 0700) == 0;
}

} // namespace

QString folder()
{
    // An empty variable falls through to the default location.
    const QString own = qEnvironmentVariable("VELVANE_RECOVERY_DIR");
    if (!own.isEmpty())
        return QDir::cleanPath(own);
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/velvane/recovery");
}

QByteArray serialize(const Record& r)
{
    QByteArray out;
    out.reserve(r.text.size() + 512);
    auto field = [&out](const char* key, const QByteArray& value) {
        out += key;
        out += ": ";
        out += value;
        out += '\n';
    };
    out += kMagic + '\n';
    field("path", encodeValue(r.path));
    field("caption", encodeValue(r.caption));
    field("language", encodeValue(r.language));
    // An empty encoding is written as UTF-8.
    field("encoding", r.encoding.isEmpty() ? QByteArray("UTF-8") : r.encoding);
    field("bom", r.bom ? "1" : "0");
    field("linebreak", lineBreakName(r.lineBreak));
    // Five space-separated parts: exists, size, modified, inode and hex hash. An unknown stamp is
    // written as an empty value, which parse skips, so the stamp comes back unknown.
    field("stamp", r.stamp.known ? QByteArray::number(r.stamp.exists) + ' ' + QByteArray::number(r.stamp.size) + ' '
                                       + QByteArray::number(r.stamp.modified) + ' '
                                       + QByteArray::number(r.stamp.inode) + ' ' + r.stamp.hash.toHex()
                                 : QByteArray());
    // UTC with milliseconds, so that leftovers can order files by it.
    field("changed", r.changed.toUTC().toString(Qt::ISODateWithMs).toLatin1());
    // This is the byte count of the UTF-8 text, which lets parse tell a file that was cut short.
    field("length", QByteArray::number(r.text.size()));
    out += '\n';
    out += r.text;
    return out;
}

bool parse(const QByteArray& bytes, Record* record, QString* problem)
{
    auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return false;
    };
    // The first blank line ends the header, so the text itself may hold "\n\n".
    const qsizetype headerEnd = bytes.indexOf("\n\n");
    if (!bytes.startsWith(kMagic + '\n') || headerEnd < 0)
        return fail(QStringLiteral("není to soubor obnovy"));
    Record r;
    // Starting at -1 makes a file without a length field always fail the completeness check,
    // because the text size is never negative.
    qint64 length = -1;
    const QList<QByteArray> lines = bytes.left(headerEnd).split('\n');
    // Index 0 is the magic line. Unknown keys are ignored rather than failing.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(": ");
        if (colon < 0)
            return fail(QStringLiteral("poškozená hlavička"));
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 2);
        if (key == "path")
            r.path = decodeValue(value);
        else if (key == "caption")
            r.caption = decodeValue(value);
        else if (key == "language")
            r.language = decodeValue(value);
        else if (key == "encoding")
            r.encoding = value;
        else if (key == "bom")
            r.bom = value == "1";
        else if (key == "linebreak")
            r.lineBreak = lineBreakOf(value);
        else if (key == "stamp" && !value.isEmpty()) {
            const QList<QByteArray> parts = value.split(' ');
            if (parts.size() != 5)
                return fail(QStringLiteral("poškozená hlavička"));
            r.stamp.known = true;
            r.stamp.exists = parts[0] == "1";
            r.stamp.size = parts[1].toLongLong();
            r.stamp.modified = parts[2].toLongLong();
            r.stamp.inode = parts[3].toULongLong();
            r.stamp.hash = QByteArray::fromHex(parts[4]);
        } else if (key == "changed")
            r.changed = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODateWithMs);
        else if (key == "length") {
            bool ok = false;
            length = value.toLongLong(&ok);
            if (!ok)
                return fail(QStringLiteral("poškozená hlavička"));
        }
    }
    // For example, a file cut off midway holds fewer bytes than length says and is reported as
    // incomplete.
    r.text = bytes.mid(headerEnd + 2);
    if (length != r.text.size())
        return fail(QStringLiteral("soubor je neúplný"));
    if (!QByteArrayView(r.text).isValidUtf8())
        return fail(QStringLiteral("text není v UTF-8"));
    *record = std::move(r);
    return true;
}

struct Journal::Private {
    // mutable so that the const fileOf can lock it.
    mutable QMutex mutex;
    QThreadPool pool;
    QString run;
    QString lockedDir; // folder of the held lock
    int lockFd = -1;
    int nextSlot = 0;
    // A job whose generation no longer matches its slot's entry here drops itself.
    QHash<int, quint64> latest; // slot -> generation of its last queued job
    quint64 generation = 0;

    // The folder and this run's lock in it, made on the first write.
    QString ensure()
    {
        // folder() is read again on each call. When it names a different folder, the old lock is
        // closed (which releases it) and a new one is made there.
        const QString dir = folder();
        if (lockFd >= 0 && lockedDir == dir)
            return dir;
        if (lockFd >= 0) {
            ::close(lockFd);
            lockFd = -1;
        }
        if (!makePrivateFolder(dir))
            return {};
        const int fd = ::open(QFile::encodeName(lockPath(dir, run)).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return {};
        ::flock(fd, LOCK_EX | LOCK_NB);
        lockFd = fd;
        lockedDir = dir;
        return dir;
    }

    QString fileOf(const QString& dir, int slot) const
    {
        return dir + QLatin1Char('/') + run + QLatin1Char('-') + QString::number(slot) + kSuffix;
    }
};

Journal& Journal::instance()
{
    // Built on the first call and shared by every caller.
    static Journal journal;
    return journal;
}

Journal::Journal() : d(new Private)
{
    // One thread runs the jobs strictly in queue order. An expiry of -1 keeps that thread from
    // being retired.
    d->pool.setMaxThreadCount(1);
    d->pool.setExpiryTimeout(-1);
    // The run name is the pid, "x" and random hex. It has no dash, which runOf relies on, and the
    // random part tells apart runs that reuse a pid.
    d->run = QString::number(::getpid()) + QLatin1Char('x')
             + QString::number(QRandomGenerator::system()->generate(), 16);
}

int Journal::newSlot()
{
    QMutexLocker lock(&d->mutex);
    // Slots start at 1.
    return ++d->nextSlot;
}

QString Journal::fileOf(int slot) const
{
    QMutexLocker lock(&d->mutex);
    return d->fileOf(folder(), slot);
}

void Journal::write(int slot, Record record)
{
    QMutexLocker lock(&d->mutex);
    // For example, write(2) queues generation 5, then a second write(2) queues 6 before job 5
    // runs. Job 5 then finds 6 in latest and returns, and only job 6 writes.
    const quint64 generation = ++d->generation;
    d->latest[slot] = generation;
    d->pool.start([this, slot, generation, record = std::move(record)] {
        QString file;
        {
            QMutexLocker inner(&d->mutex);
            if (d->latest.value(slot) != generation)
                return; // a newer snapshot or a removal follows
            const QString dir = d->ensure();
            if (dir.isEmpty())
                return;
            // The mutex is released before the disk work, so newSlot, write and remove on the
            // calling thread are not held up by it.
            file = d->fileOf(dir, slot);
        }
        WriteOptions options;
        options.mode = 0600;
        const WriteResult written = writeFileSafely(file, serialize(record), options);
        if (!written.ok)
            qWarning("recovery: %s", qPrintable(written.message));
    });
}

void Journal::remove(int slot)
{
    QMutexLocker lock(&d->mutex);
    // A slot with nothing queued has no file to remove. This also covers a slot whose removal has
    // already run.
    if (!d->latest.contains(slot))
        return; // never written
    const quint64 generation = ++d->generation;
    d->latest[slot] = generation;
    d->pool.start([this, slot, generation] {
        QString file;
        {
            QMutexLocker inner(&d->mutex);
            if (d->latest.value(slot) != generation)
                return;
            // Dropping the entry makes a second remove of the slot return early.
            d->latest.remove(slot);
            // folder() rather than ensure(), so a removal never creates the folder or the lock.
            file = d->fileOf(folder(), slot);
        }
        QFile::remove(file);
    });
}

void Journal::flush()
{
    d->pool.waitForDone();
}

void Journal::finish()
{
    // Waiting first keeps a queued job from writing a file after the cleanup below.
    flush();
    QMutexLocker lock(&d->mutex);
    d->latest.clear();
    // No lock means this run never wrote a file, so there is nothing to clean.
    if (d->lockFd < 0)
        return;
    QDir dir(d->lockedDir);
    for (const QString& name : dir.entryList({d->run + QStringLiteral("-*") + kSuffix}, QDir::Files | QDir::Hidden))
        dir.remove(name);
    // The lock file is removed while it is still held, then released by the close.
    QFile::remove(lockPath(d->lockedDir, d->run));
    ::close(d->lockFd);
    d->lockFd = -1;
}

QList<Leftover> Journal::leftovers() const
{
    QList<Leftover> found;
    const QString dirPath = folder();
    const QDir dir(dirPath);
    // Caches the answer per run, so each run's lock is tried once.
    QHash<QString, bool> alive;
    for (const QString& name : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Hidden)) {
        const QString run = runOf(name);
        // This run's own files and names without a run are skipped.
        if (run.isEmpty() || run == d->run)
            continue;
        auto known = alive.constFind(run);
        if (known == alive.constEnd())
            known = alive.insert(run, runIsAlive(dirPath, run));
        if (*known)
            continue;
        Leftover l;
        l.file = dir.filePath(name);
        QFile file(l.file);
        // The size is taken even when the file cannot be opened, so it can still be shown.
        l.size = file.size();
        if (!file.open(QIODevice::ReadOnly)) {
            // The Qt error is mapped to an errno to reuse the Czech reasons.
            l.problem = systemReason(file.error() == QFileDevice::PermissionsError ? EACCES : EIO);
        } else {
            const QByteArray bytes = file.readAll();
            l.readable = parse(bytes, &l.record, &l.problem);
        }
        found << l;
    }
    // The stable sort keeps directory order among equal change times.
    std::stable_sort(found.begin(), found.end(), [](const Leftover& a, const Leftover& b) {
        return a.record.changed < b.record.changed;
    });
    return found;
}

bool Journal::discard(const QString& file)
{
    const QFileInfo info(file);
    // A name without ".vvr" is refused, which also keeps runOf's chop within the suffix.
    if (!info.fileName().endsWith(kSuffix) || !QFile::remove(file))
        return false;
    // The last file of a run that has ended takes its lock file with it.
    const QString run = runOf(info.fileName());
    const QDir dir = info.dir();
    // The lock file goes only when none of the run's files remain and the run is not alive.
    if (!run.isEmpty() && dir.entryList({run + QStringLiteral("-*") + kSuffix}, QDir::Files | QDir::Hidden).isEmpty()
        && !runIsAlive(dir.path(), run))
        QFile::remove(lockPath(dir.path(), run));
    return true;
}

} // namespace velvane::recovery
