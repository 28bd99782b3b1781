/*
 * Checks writeFileSafely, which replaces a file's contents and reports the outcome as a
 * WriteResult holding an ok flag, a WriteFailure kind and a Czech message naming the file. The
 * successful cases check what is kept: mode bits, symbolic links, empty files, and a mode asked
 * for through WriteOptions. Every refused or failed case must leave the old bytes and no extra
 * file in the folder. These cases are a read-only file without consent, a path that is not a
 * regular file, a step failed through test::FaultHook, a file-size limit, and a really full disk
 * from test::SmallDisk.
 */
#include "core/app/safe_file.h"
#include "core/app/settings_store.h"
#include "support/files.h"
#include "support/small_disk.h"
#include "support/write_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace velvane;

namespace {

// Masks with 07777 so the setuid, setgid and sticky bits count too; 0 means stat failed.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(0);
}

// Lists files, hidden ones included, sorted by name, so a temporary file left next to the target
// shows in the comparisons.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// No English system text: every reason is one of ours.
void verifyCzech(const QString& message)
{
    // Any of these fragments in a message fails the case and prints the message.
    for (const char* english : {"No such", "Permission", "No space", "Unknown", "denied", "error"})
        QVERIFY2(!message.contains(QLatin1String(english)), qPrintable(message));
}

} // namespace

class TestSafeFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsModeOwnerAndLinks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.php");
        test::writeFile(path, "old");
        // 0741 is an uncommon mix, so a write that reset the mode to the defaults would show.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0741), 0);
        QVERIFY(writeFileSafely(path, "new").ok);
        QCOMPARE(test::readFile(path), QByteArray("new"));
        QCOMPARE(modeOf(path), mode_t(0741));

        // Saving through a link writes the file it points to and keeps the link.
        const QString link = dir.filePath("link.php");
        QVERIFY(QFile::link(path, link));
        QVERIFY(writeFileSafely(link, "newer").ok);
        // The link is still a link afterwards, not a regular file put in its place.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(test::readFile(path), QByteArray("newer"));

        // A new file gets the usual bits, an empty one is still a file.
        const QString fresh = dir.filePath("fresh.htm");
        QVERIFY(writeFileSafely(fresh, QByteArray()).ok);
        QVERIFY(QFileInfo(fresh).isFile());
        QCOMPARE(QFileInfo(fresh).size(), 0);
        // The umask can only be read by setting it, so it is set and at once restored to the value
        // read.
        const mode_t mask = ::umask(022);
        ::umask(mask);
        // A created file gets 0666 less the umask bits.
        QCOMPARE(modeOf(fresh), mode_t(0666 & ~mask));

        WriteOptions privateFile;
        privateFile.mode = 0600;
        // The requested mode applies to an existing file too, replacing the bits it was created
        // with.
        QVERIFY(writeFileSafely(fresh, "x", privateFile).ok);
        QCOMPARE(modeOf(fresh), mode_t(0600));
        // Only these three names remain: no write left a temporary file behind.
        QCOMPARE(entries(dir.path()), (QStringList{"a.php", "fresh.htm", "link.php"}));
    }

    // The bits count even for the superuser: a read-only file is replaced
    // only when asked, and stays read-only.
    void readOnlyFileNeedsConsent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ro.htm");
        test::writeFile(path, "kept");
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        // Without replaceReadOnly, the 0444 file is refused with ReadOnlyFile and its contents
        // stay.
        const WriteResult refused = writeFileSafely(path, "new");
        QVERIFY(!refused.ok);
        QCOMPARE(refused.failure, WriteFailure::ReadOnlyFile);
        QVERIFY(refused.message.contains(QStringLiteral("jen pro čtení")));
        QVERIFY(refused.message.contains(path));
        QCOMPARE(test::readFile(path), QByteArray("kept"));

        WriteOptions agreed;
        agreed.replaceReadOnly = true;
        QVERIFY(writeFileSafely(path, "new", agreed).ok);
        QCOMPARE(test::readFile(path), QByteArray("new"));
        // The replacement keeps the read-only bits.
        QCOMPARE(modeOf(path), mode_t(0444));
    }

    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << "fifo" << int(WriteFailure::NotRegular) << "není to obyčejný soubor";
        QTest::newRow("folder") << "folder" << int(WriteFailure::IsFolder) << "je to složka";
        QTest::newRow("folder missing") << "missing" << int(WriteFailure::MissingFolder) << "neexistuje";
        // A regular file used as the parent folder is reported as MissingFolder, but with its own
        // reason text.
        QTest::newRow("folder is a file") << "under-file" << int(WriteFailure::MissingFolder) << "není složka";
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString target = dir.filePath("x.htm");
        if (kind == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(target));
        else if (kind == "missing")
            target = dir.filePath("no/such/x.htm");
        else {
            test::writeFile(target, "file");
            // The target's parent is now the file just written.
            target += "/b.htm";
        }
        // Taken before the write, so any file the refused write created would show.
        const QStringList before = entries(dir.path());
        const WriteResult r = writeFileSafely(target, "x");
        QVERIFY(!r.ok);
        QCOMPARE(int(r.failure), failure);
        QVERIFY2(r.message.contains(reason), qPrintable(r.message));
        // Every message opens with the same prefix before the quoted file name.
        QVERIFY(r.message.startsWith(QStringLiteral("Soubor „")));
        verifyCzech(r.message);
        QCOMPARE(entries(dir.path()), before);
        // The pipe must still be there, and still not be a regular file.
        if (kind == "fifo")
            QVERIFY(QFileInfo(target).exists() && !QFileInfo(target).isFile());
    }

    // Each step of a write can fail; the old file then stays byte for byte
    // and nothing of the new one is left beside it.
    void failedStepKeepsOldFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("reason");
        // Each row pairs a step with the errno it fails with, the expected failure kind and the
        // expected Czech reason. EIO has no kind of its own and maps to Other, while EDQUOT counts
        // as DiskFull.
        QTest::newRow("create, no permission") << int(WriteStep::Create) << EACCES << int(WriteFailure::NoPermission)
                                               << "chybí oprávnění";
        QTest::newRow("write, disk full") << int(WriteStep::Write) << ENOSPC << int(WriteFailure::DiskFull)
                                          << "na disku není dost místa";
        QTest::newRow("sync, device error") << int(WriteStep::Sync) << EIO << int(WriteFailure::Other)
                                            << "chyba zařízení";
        QTest::newRow("close, quota") << int(WriteStep::Close) << EDQUOT << int(WriteFailure::DiskFull) << "kvóta";
        QTest::newRow("rename, read-only disk") << int(WriteStep::Rename) << EROFS
                                                << int(WriteFailure::ReadOnlyDisk) << "jen pro čtení";
    }
    void failedStepKeepsOldFile()
    {
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(int, failure);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("a.htm");
        test::writeFile(path, "old content");
        // The write step fails after the first megabyte: a partial write.
        test::FaultHook hook([=](WriteStep at, qint64 written) {
            // Fails only the chosen step. For Write it fails only once some bytes have gone out,
            // with written above zero, so the partial-write path runs.
            return int(at) == step && (at != WriteStep::Write || written > 0) ? error : 0;
        });
        // 3 << 20 is 3 MiB, more than one piece, so the hook is called again with written above
        // zero.
        const WriteResult r = writeFileSafely(path, QByteArray(3 << 20, 'n'));
        QVERIFY(!r.ok);
        QCOMPARE(int(r.failure), failure);
        QVERIFY2(r.message.contains(reason), qPrintable(r.message));
        verifyCzech(r.message);
        QCOMPARE(test::readFile(path), QByteArray("old content"));
        // Nothing but the original file is left.
        QCOMPARE(entries(dir.path()), QStringList{"a.htm"});
    }

    void fileSizeLimitKeepsOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.htm");
        test::writeFile(path, "old content");
        struct rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
        // ending the process.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // A limit of 1024 bytes against a 64 KiB payload, so the write must cross it.
        small.rlim_cur = 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const WriteResult r = writeFileSafely(path, QByteArray(64 * 1024, 'n'));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // The limit and the handler are restored before any check, so a failing check does not
        // leave the process limited.
        std::signal(SIGXFSZ, previousHandler);
        QVERIFY(!r.ok);
        QVERIFY(r.message.contains(QStringLiteral("příliš velký")));
        QCOMPARE(test::readFile(path), QByteArray("old content"));
        QCOMPARE(entries(dir.path()), QStringList{"a.htm"});
    }

    // A real full disk: small files too, whose bytes the kernel takes into
    // its cache before it finds there is no room.
    void fullDiskKeepsOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("one byte") << 1;
        QTest::newRow("10 kB") << 10 * 1024;
        QTest::newRow("100 kB") << 100 * 1024;
    }
    void fullDiskKeepsOldFile()
    {
        QFETCH(int, size);
        // A 512 KiB disk; when none can be mounted, the case is skipped.
        test::SmallDisk disk(512 * 1024);
        if (!disk.isReady())
            QSKIP("no tmpfs can be mounted here; the write steps are covered by failedStepKeepsOldFile");
        const QString path = disk.filePath("page.htm");
        const QByteArray original(size, 'o');
        QVERIFY(writeFileSafely(path, original).ok);
        disk.fill();
        // One byte more than the file holds now, on a disk with no room left, must fail as
        // DiskFull.
        const WriteResult r = writeFileSafely(path, original + "x");
        QVERIFY(!r.ok);
        QCOMPARE(r.failure, WriteFailure::DiskFull);
        QVERIFY(r.message.contains(QStringLiteral("na disku není dost místa")));
        QCOMPARE(test::readFile(path), original);
        // filler is the file SmallDisk uses to take up the space; no temporary file from the write
        // remains.
        QCOMPARE(entries(disk.path()), (QStringList{"filler", "page.htm"}));
    }

    void settingsSurviveFullDisk()
    {
        test::SmallDisk disk(256 * 1024);
        if (!disk.isReady())
            QSKIP("no tmpfs can be mounted here");
        const QString path = disk.filePath("velvane.conf");
        {
            // Scoped, so this store is gone before the bytes are read back and a new store loads
            // them.
            SettingsStore store(path);
            QVERIFY(store.Write("Data", "Key", "first"));
        }
        const QByteArray before = test::readFile(path);
        QVERIFY(before.contains("first"));
        disk.fill();
        SettingsStore store(path);
        // 4096 more characters make the file larger, so it cannot fit on the filled disk.
        QVERIFY(!store.Write("Data", "Key", QString(4096, QLatin1Char('z'))));
        QVERIFY(store.problem().contains(QStringLiteral("na disku není dost místa")));
        QCOMPARE(test::readFile(path), before);
        // A failed write leaves the file's private mode as it was.
        QCOMPARE(modeOf(path), mode_t(0600));
    }
};

QTEST_GUILESS_MAIN(TestSafeFile)
#include "tst_safe_file.moc"
