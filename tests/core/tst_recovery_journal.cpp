/*
 * Checks the recovery journal at two levels: serialize() and parse() for a single Record as bytes,
 * and the Journal singleton writing per-slot files into folder(). The byte cases round-trip an
 * awkward record and feed damaged variants that parse() must reject with a reason. The disk cases
 * each run inside a test::TestEnv. They check folder and file modes, that a flush keeps each
 * slot's newest write and that remove() cancels an earlier one. They also check which files
 * leftovers() offers and discard() deletes, judged by run lock files named run-<id>.lock whose
 * flock is either free or held.
 */
#include "core/app/recovery_journal.h"
#include "support/files.h"
#include "support/test_env.h"

#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velvane;
using namespace velvane::recovery;
using velvane::test::readFile;
using velvane::test::writeFile;

namespace {

// Fills every field with content that needs care: a line break inside the path, non-ASCII text, a
// CR LF line-break value, a UTC time with milliseconds, and text mixing CR LF, bare LF and a
// four-byte UTF-8 character.
Record sample()
{
    Record r;
    r.path = QStringLiteral("/tmp/stránka\nse zalomením.htm");
    r.caption = QStringLiteral("stránka.htm");
    r.language = QStringLiteral("HTML");
    r.encoding = "windows-1250";
    r.bom = false;
    r.lineBreak = QStringLiteral("\r\n");
    r.stamp.known = true;
    r.stamp.exists = true;
    r.stamp.size = 42;
    r.stamp.modified = 1234567890123;
    r.stamp.inode = 77;
    r.stamp.hash = QByteArray::fromHex("00ff10");
    r.changed = QDateTime(QDate(2026, 12, 13), QTime(8, 30, 15, 250), Qt::UTC);
    r.text = QStringLiteral("<p>Příliš žluťoučký kůň\r\n\r\n\n</p>😀").toUtf8();
    return r;
}

// Returns only the permission bits, or -1 when stat fails, so a missing path never matches an
// expected mode.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

class TestRecoveryJournal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordRoundTrip()
    {
        const Record r = sample();
        Record back;
        QString problem;
        // On failure, the reason parse() gave is printed.
        QVERIFY2(parse(serialize(r), &back, &problem), qPrintable(problem));
        QCOMPARE(back.path, r.path);
        QCOMPARE(back.caption, r.caption);
        QCOMPARE(back.language, r.language);
        QCOMPARE(back.encoding, r.encoding);
        QCOMPARE(back.bom, r.bom);
        QCOMPARE(back.lineBreak, r.lineBreak);
        // The stamp is compared as a whole, so every one of its fields must survive.
        QCOMPARE(back.stamp, r.stamp);
        QCOMPARE(back.changed, r.changed);
        QCOMPARE(back.text, r.text);
    }

    // Each damaged row comes from one sound serialization: trimmed by three bytes, one byte added,
    // cut where the blank line after the header begins, a header line without its colon, or a
    // two-byte sequence in the text swapped for bytes that are not valid UTF-8.
    void damagedRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = serialize(sample());
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other file") << QByteArray("<html></html>");
        QTest::newRow("cut short") << whole.left(whole.size() - 3);
        QTest::newRow("longer than said") << whole + "x";
        QTest::newRow("no header end") << whole.left(whole.indexOf("\n\n"));
        QTest::newRow("bad line") << QByteArray(whole).replace("bom: 0", "bom 0");
        QTest::newRow("not UTF-8") << QByteArray(whole).replace("\xc5\xbe", "\xff\xfe");
    }
    void damagedRecords()
    {
        QFETCH(QByteArray, bytes);
        Record r;
        QString problem;
        // Every row must fail, and must say why.
        QVERIFY(!parse(bytes, &r, &problem));
        QVERIFY(!problem.isEmpty());
    }

    // Writes go to a private folder, a newer snapshot wins, removal follows
    // the writes before it, and a clean finish leaves the folder empty.
    void writesRemovesAndFinishes()
    {
        test::TestEnv env;
        Journal& j = Journal::instance();
        // Two slots, so a write to one can be shown not to touch the other.
        const int a = j.newSlot();
        const int b = j.newSlot();
        Record r = sample();
        j.write(a, r);
        r.text = "second";
        // Two writes to slot a before a single flush; the file must hold the later text.
        j.write(a, r);
        j.write(b, r);
        j.flush();
        // The folder is private to its owner, and each slot file can be read only by its owner.
        QCOMPARE(modeOf(folder()), 0700);
        QCOMPARE(modeOf(j.fileOf(a)), 0600);
        Record back;
        QVERIFY(parse(readFile(j.fileOf(a)), &back, nullptr));
        QCOMPARE(back.text, QByteArray("second"));

        j.write(b, r);
        // A write queued just before remove() must not bring the file back when the flush runs.
        j.remove(b);
        j.flush();
        QVERIFY(!QFile::exists(j.fileOf(b)));
        QVERIFY(QFile::exists(j.fileOf(a)));
        // This run's own files are never offered to itself.
        QVERIFY(j.leftovers().isEmpty());

        // finish() also removes hidden entries such as this run's lock file, as the listing with
        // QDir::Hidden shows.
        j.finish();
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }

    // Files of a run whose lock is free are offered, oldest first, readable
    // or not; those of a running instance are not; discarding the last file
    // of an ended run removes its lock file too.
    void leftoversOfEndedRunsOnly()
    {
        // Builds two runs' files by hand. Run 111xdead has a free lock and three files, one of
        // them only a header line. Run 222xlive has a lock this process holds with flock through
        // its own descriptor, so any other flock on that file fails while it stays open.
        test::TestEnv env;
        const QString dir = folder();
        Record older = sample();
        // Sixty seconds earlier, so it sorts before the plain sample copy.
        older.changed = older.changed.addSecs(-60);
        writeFile(dir + "/111xdead-1.vvr", serialize(sample()));
        writeFile(dir + "/111xdead-2.vvr", serialize(older));
        writeFile(dir + "/111xdead-3.vvr", QByteArray("VELVANE-RECOVERY 1\ngarbage"));
        writeFile(dir + "/run-111xdead.lock", QByteArray());
        writeFile(dir + "/222xlive-1.vvr", serialize(sample()));
        writeFile(dir + "/unrelated.txt", QByteArray("keep"));
        writeFile(dir + "/run-222xlive.lock", QByteArray());
        const int live = ::open(QFile::encodeName(dir + "/run-222xlive.lock").constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(live >= 0);
        QCOMPARE(::flock(live, LOCK_EX | LOCK_NB), 0);

        const QList<Leftover> found = Journal::instance().leftovers();
        // Only the dead run's three files are offered; the live run's file and the unrelated text
        // file are not.
        QCOMPARE(found.size(), 3);
        // The unreadable one has no time and comes first.
        QVERIFY(!found[0].readable);
        QVERIFY(found[0].file.endsWith("111xdead-3.vvr"));
        QVERIFY(!found[0].problem.isEmpty());
        QVERIFY(found[1].file.endsWith("111xdead-2.vvr"));
        QVERIFY(found[2].file.endsWith("111xdead-1.vvr"));
        QVERIFY(found[2].readable);
        QCOMPARE(found[2].record.text, sample().text);
        // The size reported is the file's size on disk.
        QCOMPARE(found[2].size, QFileInfo(found[2].file).size());

        // The dead run's lock stays while any of its files remain, and goes with the last one,
        // here the unreadable file.
        QVERIFY(Journal::discard(found[1].file));
        QVERIFY(Journal::discard(found[2].file));
        QVERIFY(QFile::exists(dir + "/run-111xdead.lock")); // the unreadable one is still there
        QVERIFY(Journal::discard(found[0].file));
        QVERIFY(!QFile::exists(dir + "/run-111xdead.lock"));
        QVERIFY(QFile::exists(dir + "/222xlive-1.vvr"));
        QVERIFY(QFile::exists(dir + "/unrelated.txt"));
        // discard() refuses a file that is not named like a journal file.
        QVERIFY(!Journal::discard(dir + "/unrelated.txt"));
        ::close(live);
    }
};

QTEST_GUILESS_MAIN(TestRecoveryJournal)
#include "tst_recovery_journal.moc"
