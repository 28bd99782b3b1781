/*
 * Tests how temp_copies removes copies left by earlier runs. Each run keeps a list file named
 * "copies-<n>" in the temp folder, one copied path per line. removeStale deletes the listed files
 * and the list itself when no process holds an flock on that list, and it returns only the paths
 * it actually deleted.
 */
#include "core/app/temp_copies.h"
#include "support/files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace velvane;
using test::readFile;
using test::writeFile;

class TestTempCopies : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Copies named by a run that has ended go; those of runs still going,
    // of this run, and anything that is not a copy stay.
    void staleCopiesGoAtTheNextStart()
    {
        test::TestEnv env;
        const QString site = env.root() + "/site/";
        for (const char* name : {".$dead.htm", ".$alive.htm", ".$mine.htm", "page.htm"})
            writeFile(site + name, "x");
        writeFile(env.temp() + "/copies-999991",
                  QFile::encodeName(site + ".$dead.htm\n" + site + "page.htm\n" + site + ".$gone.htm"));
        writeFile(env.temp() + "/copies-999992", QFile::encodeName(site + ".$alive.htm"));
        // Registers a copy for the current run, which removeStale must leave alone; the call to
        // remove at the end undoes this.
        temp_copies::add(site + ".$mine.htm");

        // A running program holds its list locked.
        const int running = ::open(QFile::encodeName(env.temp() + "/copies-999992").constData(), O_RDWR);
        QVERIFY(running >= 0);
        QCOMPARE(::flock(running, LOCK_EX | LOCK_NB), 0);

        // The dead run's list also names page.htm, which is not a copy, and .$gone.htm, which no
        // longer exists, so .$dead.htm is the only path reported.
        QCOMPARE(temp_copies::removeStale(), QStringList{site + ".$dead.htm"});
        QCOMPARE(QDir(site).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{".$alive.htm", ".$mine.htm", "page.htm"}));
        QVERIFY(!QFileInfo::exists(env.temp() + "/copies-999991"));
        QVERIFY(QFileInfo::exists(env.temp() + "/copies-999992"));
        ::close(running);

        // Once the lock is released, the second run counts as ended and its copy goes too.
        QCOMPARE(temp_copies::removeStale(), QStringList{site + ".$alive.htm"});
        temp_copies::remove(site + ".$mine.htm");
    }
};

QTEST_GUILESS_MAIN(TestTempCopies)
#include "tst_temp_copies.moc"
