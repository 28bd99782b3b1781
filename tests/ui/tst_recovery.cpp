#include "core/app/recovery_journal.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/app/recovery_dialog.h"
#include "ui/editor/code_editor.h"

#include <QLabel>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <cstdio>

using namespace velvane;
using namespace velvane::test;

namespace {

// "Příliš žluťoučký kůň" in windows-1250, CR LF line breaks.
const QByteArray kPage = QByteArray("<html>\r\n<body>\r\nP\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2\r\n</body>\r\n</html>\r\n");

QStringList journalFiles(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("*.vvr")}, QDir::Files | QDir::Hidden);
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { DocumentWindow::setJournalTiming(30, 1000); }

    // The program is killed while the user types; the next start offers the
    // document and puts it back as it was: text, file, encoding, line breaks.
    void killedMidTypingIsRestored()
    {
        TestEnv outer;
        const QString recoveryDir = outer.recovery();
        const QString page = outer.root() + QStringLiteral("/stránka.htm");
        writeFile(page, kPage);

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELVANE_RECOVERY_CHILD"), recoveryDir);
        environment.insert(QStringLiteral("VELVANE_RECOVERY_PAGE"), page);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("typeUntilKilled")});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        while (!said.contains("TYPED") && child.state() == QProcess::Running) {
            child.waitForReadyRead(1000);
            said += child.readAllStandardOutput();
        }
        QVERIFY2(said.contains("TYPED"), said.constData());
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(journalFiles(recoveryDir).size(), 1);

        MainWindowFixture f;
        qputenv("VELVANE_RECOVERY_DIR", recoveryDir.toLocal8Bit());
        offerRecovery(f.main);
        auto* dialog = f.main.findChild<RecoveryDialog*>(QStringLiteral("frmRecovery"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblName0"))->text(), page);
        click(dialog, "cmdRestore0");

        DocumentWindow* doc = f.main.activeDocument();
        QVERIFY(doc);
        QCOMPARE(doc->CodeMax()->Text(),
                 QStringLiteral("Nové <html>\r\n<body>\r\nPříliš žluťoučký kůň\r\n</body>\r\n</html>\r\n"));
        QCOMPARE(doc->Tag(), page);
        QCOMPARE(doc->fileFormat().encoding, QByteArray("windows-1250"));
        QCOMPARE(doc->fileFormat().lineBreak, QStringLiteral("\r\n"));
        QVERIFY(doc->isMarkedModified());
        QVERIFY(!doc->CodeMax()->isUndoAvailable());
        // The old run's file is gone; this run keeps the document now.
        recovery::Journal::instance().flush();
        QCOMPARE(journalFiles(recoveryDir), QStringList{QFileInfo(doc->journalFile()).fileName()});

        // Saved as it was opened: same encoding and line breaks.
        QCOMPARE(f.main.pSaveDocument(), 0); // 0: saved
        QCOMPARE(readFile(page), QByteArray("Nov\xe9 ") + kPage);
        recovery::Journal::instance().flush();
        QCOMPARE(journalFiles(recoveryDir), QStringList());
    }

    // The child side of the test above: types, waits for the journal, then
    // waits to be killed.
    void typeUntilKilled()
    {
        const QString recoveryDir = qEnvironmentVariable("VELVANE_RECOVERY_CHILD");
        if (recoveryDir.isEmpty())
            QSKIP("runs as the child process of killedMidTypingIsRestored");
        MainWindowFixture f;
        qputenv("VELVANE_RECOVERY_DIR", recoveryDir.toLocal8Bit());
        DocumentWindow* doc = f.main.pOpenFile(qEnvironmentVariable("VELVANE_RECOVERY_PAGE"));
        QVERIFY(doc);
        typeText(doc->CodeMax(), QStringLiteral("Nové "));
        QTRY_VERIFY_WITH_TIMEOUT(!doc->journalFile().isEmpty(), 30000);
        recovery::Journal::instance().flush();
        recovery::Record r;
        QVERIFY(recovery::parse(readFile(doc->journalFile()), &r, nullptr));
        QCOMPARE(r.text, doc->CodeMax()->TextUtf8());
        std::fputs("TYPED\n", stdout);
        std::fflush(stdout);
        QTest::qWait(600000);
    }

    // Saving, closing without saving and undoing back to the saved text each
    // leave no recovery file; a new document is journaled too.
    void savedOrClosedLeavesNothing()
    {
        MainWindowFixture f;
        const QString dir = f.env.recovery();
        const QString page = f.env.root() + QStringLiteral("/a.htm");
        writeFile(page, "<p>a</p>\n");

        DocumentWindow* doc = f.main.pOpenFile(page);
        typeText(doc->CodeMax(), QStringLiteral("x"));
        QTRY_VERIFY(!doc->journalFile().isEmpty());
        recovery::Journal::instance().flush();
        QVERIFY(QFile::exists(doc->journalFile()));
        QCOMPARE(f.main.pSaveDocument(), 0); // 0: saved
        recovery::Journal::instance().flush();
        QCOMPARE(journalFiles(dir), QStringList());

        DocumentWindow* fresh = f.main.pNewDocument(QStringLiteral("<p></p>"), QStringLiteral("html"));
        typeText(fresh->CodeMax(), QStringLiteral("y"));
        QTRY_VERIFY(!fresh->journalFile().isEmpty());
        recovery::Journal::instance().flush();
        QCOMPARE(journalFiles(dir).size(), 1);
        f.prompts.answers = {Prompts::Answer::No}; // do not save
        f.action("mnuFileClose")->trigger();
        recovery::Journal::instance().flush();
        QCOMPARE(journalFiles(dir), QStringList());
        QVERIFY(f.prompts.answers.isEmpty());
    }

    // A recovery file that cannot be read is listed with the reason, cannot
    // be restored and stays where it is.
    void unreadableFileIsKept()
    {
        MainWindowFixture f;
        const QString file = f.env.recovery() + QStringLiteral("/123xgone-1.vvr");
        writeFile(file, "VELVANE-RECOVERY 1\npath: %2Fa.htm\nlength: 999\n\n<p>cut</p>");
        offerRecovery(f.main);
        auto* dialog = f.main.findChild<RecoveryDialog*>(QStringLiteral("frmRecovery"));
        QVERIFY(dialog);
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("lblProblem0"))->text().contains(QStringLiteral("neúplný")));
        QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("cmdRestore0")));
        click(dialog, "cmdClose");
        QVERIFY(QFile::exists(file));
    }
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
