// What happens to a user's file when something goes wrong: a design view that
// does not answer or dies, a full disk, a file that could not be read, names
// that belong to somebody else.
#include "core/app/safe_file.h"
#include "support/fake_design_engine.h"
#include "support/view_switch.h"
#include "support/files.h"
#include "support/write_fault.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using namespace velvane;
using test::readFile;
using test::writeFile;

namespace {

using Fixture = test::FakeDesignFixture;

int failWrites(WriteStep step, qint64)
{
    return step == WriteStep::Write ? ENOSPC : 0;
}

const QByteArray kPage1250("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"
                           "</head>\r\n<body><p>\x8e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd</p></body></html>\r\n");

// Render processes of this test's web engine.
QList<pid_t> ownRenderers()
{
    const auto parentOf = [](pid_t pid) -> pid_t {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 1 ? pid_t(fields[1].toInt()) : 0;
    };
    QList<pid_t> found;
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : all) {
        bool number = false;
        const pid_t pid = pid_t(name.toInt(&number));
        if (!number)
            continue;
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!cmdline.open(QIODevice::ReadOnly) || !cmdline.readAll().contains("QtWebEngineProcess"))
            continue;
        // Renderers are forked from a zygote, which this process started.
        const pid_t parent = parentOf(pid);
        if (parent != ::getpid() && parentOf(parent) == ::getpid())
            found << pid;
    }
    return found;
}

} // namespace

class TestDataSafety : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A design view that gives no text back (no answer in time, or its
    // process ended) never empties the document.
    void failedHandOverKeepsText_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("no answer") << int(test::FakePage::Answer::Nothing);
        QTest::newRow("process died") << int(test::FakePage::Answer::Dies);
    }
    void failedHandOverKeepsText()
    {
        QFETCH(int, answer);
        Fixture f;
        const QString path = f.path("krkal.htm");
        writeFile(path, kPage1250);
        DocumentWindow* doc = f.main.pOpenFile(path);
        const QString original = doc->CodeMax()->Text();
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        f.edit(doc, "<p>edited</p>");
        f.page.answer = test::FakePage::Answer(answer);

        // Saving from the design view writes nothing when it gets no text.
        QCOMPARE(f.main.pSaveDocument(), 1);
        QCOMPARE(readFile(path), kPage1250);
        QVERIFY(f.prompts.asked.last().message.text.contains(QStringLiteral("nelze převzít")));

        if (answer == int(test::FakePage::Answer::Nothing))
            QVERIFY(test::switchView(doc, "html"));
        // A dead view hands the window back to the code view by itself.
        QTRY_COMPARE(doc->viewMode(), int(DocumentWindow::CodeView));
        QCOMPARE(doc->CodeMax()->Text(), original);
        QVERIFY(doc->isMarkedModified());
        QVERIFY2(f.main.panelText(2).contains(QStringLiteral("Změny z návrhového zobrazení nelze převzít")),
                 qPrintable(f.main.panelText(2)));
        QCOMPARE(readFile(doc->sJmenoTempu()), "\xEF\xBB\xBF" + original.toUtf8());

        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), kPage1250);

        // The next switch starts the page afresh.
        f.page.answer = test::FakePage::Answer::Text;
        f.page.edited.clear();
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        QVERIFY(!doc->DHTMLEdit()->hasDied());
        QCOMPARE(f.page.loaded, original);
    }

    // The copy that carries text between the views cannot be written: the
    // design view's edits reach the code view all the same.
    void fullDiskKeepsDesignEdits()
    {
        Fixture f;
        const QString path = f.path("a.htm");
        writeFile(path, "<p>old</p>\n");
        DocumentWindow* doc = f.main.pOpenFile(path);
        QVERIFY(test::switchView(doc, "design"));
        f.edit(doc, "<p>new</p>\n");
        QVERIFY(doc->isMarkedModified());
        {
            test::FaultHook full(failWrites);
            QVERIFY(test::switchView(doc, "html"));
        }
        QCOMPARE(doc->viewMode(), int(DocumentWindow::CodeView));
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("<p>new</p>\n"));
        QVERIFY(doc->isMarkedModified());
        QVERIFY(f.main.panelText(2).contains(QStringLiteral("na disku není dost místa")));

        // Going into the design view needs the copy: it stays in the code view.
        {
            test::FaultHook full(failWrites);
            QVERIFY(test::switchView(doc, "design"));
        }
        QCOMPARE(doc->viewMode(), int(DocumentWindow::CodeView));
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("<p>new</p>\n"));

        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), QByteArray("<p>new</p>\n"));
    }

    void fullDiskSaveSaysSoAndKeepsFile()
    {
        Fixture f;
        const QString path = f.path("small.htm");
        writeFile(path, "<p>short page</p>\n");
        DocumentWindow* doc = f.main.pOpenFile(path);
        doc->CodeMax()->insert("x");
        QTRY_VERIFY(doc->isMarkedModified());
        f.main.setPanelText(2, QString());
        {
            test::FaultHook full(failWrites);
            QCOMPARE(f.main.pSaveDocument(), 1);
        }
        QCOMPARE(readFile(path), QByteArray("<p>short page</p>\n"));
        QVERIFY(doc->isMarkedModified());
        QVERIFY(f.main.panelText(2) != QStringLiteral("Uloženo"));
        const Prompts::Message shown = f.prompts.asked.last().message;
        QCOMPARE(shown.icon, Prompts::Icon::Critical);
        QVERIFY2(shown.text.contains(QStringLiteral("na disku není dost místa")) && shown.text.contains(path),
                 qPrintable(shown.text));
        QCOMPARE(QDir(f.env.root()).entryList(QDir::Files | QDir::Hidden), QStringList{"small.htm"});
    }

    // A file that is there but could not be read is not what the window
    // holds: Save asks for a name and never writes over it.
    void unreadFileIsNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("too big") << "big";
        QTest::newRow("pipe") << "fifo";
        QTest::newRow("write-only") << "write-only";
    }
    void unreadFileIsNeverWrittenOver()
    {
        QFETCH(QString, kind);
        Fixture f;
        const QString path = f.path("page.htm");
        if (kind == "big") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(201LL * 1024 * 1024)); // sparse: takes no room
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            writeFile(path, "secret");
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0200), 0);
            if (::access(QFile::encodeName(path).constData(), R_OK) == 0)
                QSKIP("the superuser reads a write-only file");
        }
        const QFileInfo before(path);
        DocumentWindow* doc = f.main.pOpenFile(path);
        QCOMPARE(doc->Tag(), path);
        QVERIFY(doc->CodeMax()->Text().isEmpty());
        QVERIFY(doc->isApartFromFile());
        doc->CodeMax()->insert("typed");

        f.prompts.files = {std::nullopt};
        QCOMPARE(f.main.pSaveDocument(), 1);
        QCOMPARE(f.prompts.asked.last().kind, ScriptedPrompts::Asked::SaveFile);
        QCOMPARE(QFileInfo(path).size(), before.size());
        QCOMPARE(QFileInfo(path).isFile(), before.isFile());

        const QString other = f.path("other.htm");
        f.prompts.files = {Prompts::FileAnswer{other, 1}};
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(other), QByteArray("typed"));
        QCOMPARE(doc->Tag(), other);
        QVERIFY(!doc->isApartFromFile());
    }

    // The view-switch copy never takes a file of that name that is not ours.
    void tempCopyTakesAFreeName()
    {
        Fixture f;
        const QString path = f.path("site/page.htm");
        writeFile(path, "<p>page</p>");
        const QString users = f.path("site/.$page.htm");
        writeFile(users, "the user's own");
        DocumentWindow* doc = f.main.pOpenFile(path);
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->sJmenoTempu(), f.path("site/.$page-2.htm"));
        QVERIFY(test::switchView(doc, "html"));
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("<p>page</p>"));
        QCOMPARE(readFile(users), QByteArray("the user's own"));
        f.main.mdiTabs()->tabCloseRequested(0);
        QTRY_VERIFY(!QFileInfo::exists(f.path("site/.$page-2.htm")));
        QCOMPARE(readFile(users), QByteArray("the user's own"));
    }

    // A read-only file is replaced only when the user says so, also as root,
    // and keeps its mode.
    void readOnlyFileAsksFirst()
    {
        Fixture f;
        const QString path = f.path("ro.htm");
        writeFile(path, "old");
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), 0444), 0);
        DocumentWindow* doc = f.main.pOpenFile(path);
        doc->CodeMax()->insert("new ");
        QTRY_VERIFY(doc->isMarkedModified());

        f.prompts.answers = {Prompts::Answer::No};
        QCOMPARE(f.main.pSaveDocument(), 1);
        QCOMPARE(f.prompts.asked.size(), 1); // the question only, no error after it
        QVERIFY(f.prompts.asked[0].message.text.contains(QStringLiteral("je jen pro čtení")));
        QCOMPARE(readFile(path), QByteArray("old"));
        QVERIFY(doc->isMarkedModified());

        f.prompts.answers = {Prompts::Answer::Yes};
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), QByteArray("new old"));
        struct stat info {};
        QCOMPARE(::stat(name.constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0444));
    }
    // The real engine's render process is killed: the window goes back to
    // the code view with its text, and Save writes the file as it was.
    void killedRenderProcessLosesNothing()
    {
        test::MainWindowFixture f;
        const QString path = f.env.root() + QStringLiteral("/krkal.htm");
        writeFile(path, kPage1250);
        DocumentWindow* doc = f.main.pOpenFile(path);
        const QString original = doc->CodeMax()->Text();
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        const QList<pid_t> renderers = ownRenderers();
        QVERIFY(!renderers.isEmpty());
        for (pid_t pid : renderers)
            ::kill(pid, SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(doc->viewMode(), int(DocumentWindow::CodeView), 60000);
        QCOMPARE(doc->CodeMax()->Text(), original);
        QVERIFY(f.main.panelText(2).contains(QStringLiteral("jeho proces skončil")));
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), kPage1250);

        // A fresh page the next time.
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        QVERIFY(test::switchView(doc, "html"));
        QCOMPARE(doc->CodeMax()->Text(), original);
    }
};

QTEST_MAIN(TestDataSafety)
#include "tst_data_safety.moc"
