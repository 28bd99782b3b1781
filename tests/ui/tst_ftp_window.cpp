/*
 * Drives the FTP client dialog end to end against a local FtpTestServer, opening it from the main
 * window's "mnuToolsFTP" action through MainWindowFixture. The helpers in the anonymous namespace
 * find the dialog's children by object name, fill the login fields, and simulate activations,
 * drops and menu actions. After each step they wait until the dialog stops reporting busy, so the
 * next check sees the finished result. Prompts the dialog shows are recorded and answered by
 * f.prompts, whose queued answers and inputs the tests set and whose asked list they clear between
 * steps. Each test slot starts its own server and fixture, so no state carries over between slots.
 */
#include "support/ftp_server.h"
#include "support/main_window_fixture.h"
#include "ui/panel/file_view.h"
#include "ui/tools/ftp_dialog.h"
#include "ui/tools/ftp_server_list.h"

#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace velvane;
using namespace velvane::test;

namespace {

// kEmpty is the exact prompt expected when a listed folder has no entries, and kQuestion is the
// exact ending of every connection error prompt checked in errorOut.
const QString kEmpty = QStringLiteral("Tato složká je prázdná !");
const QString kQuestion = QStringLiteral("Zavřít připojení k serveru ?");

// findChild returns null when no line edit has that object name, and callers dereference the
// result at once, so a renamed field crashes the test instead of failing a check.
QLineEdit* edit(QDialog* d, const char* name)
{
    return d->findChild<QLineEdit*>(QString::fromLatin1(name));
}

QTreeWidget* serverList(QDialog* d)
{
    return d->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
}

// Renders each row as column 1, a space, then column 0, in list order. A folder a becomes "A a"
// and a file z.htm becomes "Z z.htm", so one comparison checks the type column, the names and the
// order together.
QStringList listed(QDialog* d)
{
    QStringList out;
    QTreeWidget* list = serverList(d);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(1) + QLatin1Char(' ') + list->topLevelItem(i)->text(0);
    return out;
}

// Returns the first top-level row whose name column matches exactly, or nullptr. The tests rely on
// the null result to prove that an entry is absent.
QTreeWidgetItem* entry(QDialog* d, const QString& name)
{
    QTreeWidget* list = serverList(d);
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

// qobject_cast yields null if the dialog is not an FtpDialog; isBusy and isConnected are then
// called on null.
FtpDialog* dlg(QDialog* d)
{
    return qobject_cast<FtpDialog*>(d);
}

// Text1 is the read-only location field; after a connect it holds the server exactly as typed,
// followed by the current folder path.
QString location(QDialog* d)
{
    return edit(d, "Text1")->text();
}

// Types the login and presses Připojit, then waits for the answer.
void connectTo(QDialog* d, const QString& server, const QString& password = QString::fromLatin1(FtpTestServer::kPassword))
{
    edit(d, "txtServer")->setText(server);
    edit(d, "txtUser")->setText(QString::fromLatin1(FtpTestServer::kUser));
    edit(d, "txtPassword")->setText(password);
    click(d, "cmdConnect");
    // Connecting runs while the event loop spins. The check polls for up to 60 seconds until
    // isBusy clears, so the listing or the error prompt is in place before the caller checks.
    QTRY_VERIFY_WITH_TIMEOUT(!dlg(d)->isBusy(), 60000);
}

void waitIdle(QDialog* d)
{
    QTRY_VERIFY_WITH_TIMEOUT(!dlg(d)->isBusy(), 60000);
}

// Emits itemActivated on the found row, as a double click or Enter would, then waits for any
// listing it starts. A failed QVERIFY2 returns only from this helper; the calling test keeps
// running.
void open(QDialog* d, const QString& name)
{
    QTreeWidgetItem* it = entry(d, name);
    QVERIFY2(it, qPrintable(name));
    Q_EMIT serverList(d)->itemActivated(it, 0);
    waitIdle(d);
}

void up(QDialog* d)
{
    // Command1 is the tool button that moves up one folder; browsesFoldersAndLocations checks that
    // it does nothing at the top.
    d->findChild<QToolButton*>(QStringLiteral("Command1"))->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dlg(d)->isBusy(), 60000);
}

void select(QDialog* d, const QString& name)
{
    QTreeWidgetItem* it = entry(d, name);
    QVERIFY2(it, qPrintable(name));
    serverList(d)->setCurrentItem(it);
}

// The action is looked up among the dialog's children, so menu actions must be parented inside the
// dialog for these tests to find them.
void trigger(QDialog* d, const char* action)
{
    auto* a = d->findChild<QAction*>(QString::fromLatin1(action));
    QVERIFY2(a, action);
    a->trigger();
    waitIdle(d);
}

// A file dragged from the local list and dropped on the server list.
void dropOnServer(QDialog* d, const QString& text)
{
    // Only plain text is set here: the file name relative to the local folder chosen by
    // setLocalFolder. The drag enter is sent before the drop at the same point (5, 5), as in a
    // real drag.
    QMimeData mime;
    mime.setText(text);
    QWidget* viewport = serverList(d)->viewport();
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    waitIdle(d);
}

// The selected server entry dropped on the local list.
void dropOnLocal(QDialog* d)
{
    // The current row's name goes both in the text and under FtpServerList::kMimeType, with the
    // server list as source. A current row is required, so callers run select first; otherwise
    // currentItem() is null.
    QMimeData mime;
    mime.setText(serverList(d)->currentItem()->text(0));
    mime.setData(FtpServerList::kMimeType, mime.text().toUtf8());
    auto* files = d->findChild<FileView*>(QStringLiteral("ctlFileView1"));
    Q_EMIT files->dropReceived(&mime, serverList(d));
    waitIdle(d);
}

// Sets the local folder against which both drop directions resolve file names.
void setLocalFolder(QDialog* d, const QString& folder)
{
    d->findChild<FileView*>(QStringLiteral("ctlFileView1"))->SetPath(folder);
}

} // namespace

class TestFtpWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The variable is set once in initTestCase, before any dialog is opened, so every slot,
    // including loginIsKept, runs without a reachable session bus.
    void initTestCase()
    {
        // No keyring answers here, whatever the desktop running the tests has.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velvane-test-bus");
    }

    // Pins how the dialog opens: modal and parented to the main window, fixed size with minimum
    // equal to maximum, and no minimise or maximise buttons. The location field is read-only and
    // the password masked, and only Connect is enabled. Connect with an empty server must produce
    // exactly one warning.
    void opensAsWritten()
    {
        MainWindowFixture f;
        // This overload also names the dialog object the fixture must find, "frmFTP".
        f.withDialog(f.action("mnuToolsFTP"), QStringLiteral("frmFTP"), [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("FTP Klient"));
            QVERIFY(d->isModal());
            QCOMPARE(d->parentWidget(), &f.main);
            QCOMPARE(d->minimumSize(), d->maximumSize());
            QVERIFY(!(d->windowFlags() & Qt::WindowMinMaxButtonsHint));
            QVERIFY(edit(d, "Text1")->isReadOnly());
            QCOMPARE(edit(d, "txtPassword")->echoMode(), QLineEdit::Password);
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("cmdConnect"))->isEnabled());
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("cmdDisconnect"))->isEnabled());
            QVERIFY(!d->findChild<QToolButton*>(QStringLiteral("Command1"))->toolTip().isEmpty());
            QVERIFY(d->findChild<QWidget*>(QStringLiteral("ctlFolderView1")));
            click(d, "cmdConnect");
            QCOMPARE(f.prompts.messageTexts(), QStringList{QStringLiteral("Vložte název FTP serveru !")});
            QCOMPARE(f.prompts.asked.last().message.icon, Prompts::Icon::Warning);
        });
    }

    // The home folder holds folders a, a/b and c and files a/x.txt, z.htm and Index.HTML. The test
    // walks down into the folders and back up, checking the location text and the listing at each
    // step.
    void browsesFoldersAndLocations()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QDir home(server.home());
        QVERIFY(home.mkpath(QStringLiteral("a/b")) && home.mkpath(QStringLiteral("c")));
        QVERIFY(writeBytes(home.filePath(QStringLiteral("a/x.txt")), "x"));
        QVERIFY(writeBytes(home.filePath(QStringLiteral("z.htm")), "z"));
        QVERIFY(writeBytes(home.filePath(QStringLiteral("Index.HTML")), "i"));
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            const QString srv = server.address();
            connectTo(d, srv);
            // Folders, typed A, are listed before files, typed Z, which is why Index.HTML appears
            // after c.
            QCOMPARE(listed(d), (QStringList{QStringLiteral("A a"), QStringLiteral("A c"), QStringLiteral("Z Index.HTML"),
                                             QStringLiteral("Z z.htm")}));
            // The UserRole value stored on each row is pinned exactly as the dialog sets it: 1, 8
            // and 3 for these three entries.
            QCOMPARE(entry(d, QStringLiteral("a"))->data(0, Qt::UserRole).toInt(), 1);
            QCOMPARE(entry(d, QStringLiteral("Index.HTML"))->data(0, Qt::UserRole).toInt(), 8);
            QCOMPARE(entry(d, QStringLiteral("z.htm"))->data(0, Qt::UserRole).toInt(), 3);
            QCOMPARE(location(d), srv);
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("cmdConnect"))->isEnabled());
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("cmdDisconnect"))->isEnabled());

            // Activating a file neither changes the folder nor clears the list.
            open(d, QStringLiteral("z.htm")); // a file: nothing happens
            QCOMPARE(location(d), srv);
            open(d, QStringLiteral("a"));
            QCOMPARE(location(d), srv + QStringLiteral("/a"));
            QCOMPARE(listed(d), (QStringList{QStringLiteral("A b"), QStringLiteral("Z x.txt")}));
            open(d, QStringLiteral("b"));
            QCOMPARE(location(d), srv + QStringLiteral("/a/b"));
            // Opening the empty folder b clears the list and shows kEmpty exactly once; the
            // prompts recorded up to here contain nothing else.
            QVERIFY(listed(d).isEmpty());
            QCOMPARE(f.prompts.messageTexts(), QStringList{kEmpty});

            // Going up from /a/b gives "/a/" with a trailing slash. Opening b from there must
            // still give "/a/b" and not "/a//b". Two more ups then reach "/", and a third up
            // leaves "/" unchanged.
            up(d);
            waitIdle(d);
            QCOMPARE(location(d), srv + QStringLiteral("/a/"));
            QCOMPARE(listed(d), (QStringList{QStringLiteral("A b"), QStringLiteral("Z x.txt")}));
            open(d, QStringLiteral("b")); // from a location ending in "/"
            QCOMPARE(location(d), srv + QStringLiteral("/a/b"));
            up(d);
            waitIdle(d);
            up(d);
            waitIdle(d);
            QCOMPARE(location(d), srv + QStringLiteral("/"));
            QCOMPARE(listed(d).size(), 4);
            up(d); // at the top: nothing
            waitIdle(d);
            QCOMPARE(location(d), srv + QStringLiteral("/"));

            // Disconnect clears both the list and the location, and turns the two buttons back to
            // their opening states.
            click(d, "cmdDisconnect");
            waitIdle(d);
            QVERIFY(listed(d).isEmpty());
            QCOMPARE(location(d), QString());
            QVERIFY(d->findChild<QPushButton*>(QStringLiteral("cmdConnect"))->isEnabled());
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("cmdDisconnect"))->isEnabled());
        });
    }

    void emptyLoginFolder()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            connectTo(d, QStringLiteral("ftp://") + server.address());
            QCOMPARE(f.prompts.messageTexts(), QStringList{kEmpty});
            QVERIFY(listed(d).isEmpty());
            QCOMPARE(location(d), QStringLiteral("ftp://") + server.address());
            QVERIFY(dlg(d)->isConnected());
        });
    }

    // The payload from everyByte(40) is compared exactly with readBytes after the upload and again
    // after the download. Any change to the bytes in either direction fails the test.
    void uploadsAndDownloadsEveryByte()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("www")));
        QTemporaryDir local;
        const QByteArray bytes = everyByte(40);
        QVERIFY(writeBytes(local.filePath(QStringLiteral("bin.dat")), bytes));
        QVERIFY(QDir(local.path()).mkpath(QStringLiteral("down")));
        const QString down = local.filePath(QStringLiteral("down"));
        // down/bin.dat already exists with other content, so the download must replace it. The
        // entryList check, which includes hidden files, then proves that no second or leftover
        // file remains beside it.
        QVERIFY(writeBytes(down + QStringLiteral("/bin.dat"), "older"));
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            connectTo(d, server.address());
            open(d, QStringLiteral("www"));
            // Clears the prompts from connecting and opening www, so the later isEmpty checks
            // cover only the transfers.
            f.prompts.asked.clear();
            setLocalFolder(d, local.path());
            dropOnServer(d, QStringLiteral("bin.dat"));
            QCOMPARE(readBytes(server.home() + QStringLiteral("/www/bin.dat")), bytes);
            QCOMPARE(listed(d), QStringList{QStringLiteral("Z bin.dat")});
            QVERIFY(f.prompts.asked.isEmpty());

            setLocalFolder(d, down);
            select(d, QStringLiteral("bin.dat"));
            dropOnLocal(d); // overwrites without asking
            QCOMPARE(readBytes(down + QStringLiteral("/bin.dat")), bytes);
            QCOMPARE(QDir(down).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bin.dat")});
            QVERIFY(f.prompts.asked.isEmpty());

            // A name with a line break never reaches the server.
            dropOnServer(d, QStringLiteral("a\nb"));
            // A name holding LF yields exactly one message, which names "CR, LF".
            QCOMPARE(f.prompts.messageTexts().size(), 1);
            QVERIFY(f.prompts.messageTexts().first().contains(QLatin1String("CR, LF")));
        });
    }

    void cancelledDownloadLeavesNoFile()
    {
        FtpTestServer server;
        // "--throttle 65536" is passed to the test server so that the 4 MiB file, 4 194 304 bytes,
        // is still downloading when the cancel button is clicked.
        QVERIFY(server.start({QStringLiteral("--throttle"), QStringLiteral("65536")}));
        QVERIFY(writeBytes(server.home() + QStringLiteral("/big.bin"), QByteArray(4 * 1024 * 1024, 'b')));
        QTemporaryDir local;
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            connectTo(d, server.address());
            setLocalFolder(d, local.path());
            select(d, QStringLiteral("big.bin"));
            // The drop is built by hand rather than with dropOnLocal, which would call waitIdle
            // and block until the whole download had finished.
            QMimeData mime;
            mime.setText(QStringLiteral("big.bin"));
            mime.setData(FtpServerList::kMimeType, "big.bin");
            Q_EMIT d->findChild<FileView*>(QStringLiteral("ctlFileView1"))->dropReceived(&mime, serverList(d));
            auto* progress = d->findChild<QProgressBar*>(QStringLiteral("prgTransfer"));
            // Waits until the progress bar is visible with a value above zero, so the cancel lands
            // in the middle of the transfer. The label must by then show a rate containing "/s".
            QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && progress->value() > 0, 60000);
            QVERIFY(d->findChild<QLabel*>(QStringLiteral("lblTransfer"))->text().contains(QLatin1String("/s")));
            auto* cancel = d->findChild<QPushButton*>(QStringLiteral("cmdCancelTransfer"));
            // The ampersand marks the button's mnemonic, so it is removed before comparing the
            // caption.
            QCOMPARE(cancel->text().remove(QLatin1Char('&')), QStringLiteral("Zrušit"));
            cancel->click();
            waitIdle(d);
            QVERIFY(!progress->isVisible());
            // After cancelling, the progress bar is hidden and the local folder holds no file at
            // all, hidden ones included, while the connection stays open.
            QVERIFY(QDir(local.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
            QVERIFY(dlg(d)->isConnected());
        });
    }

    void createRenameDelete()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QDir home(server.home());
        QVERIFY(home.mkpath(QStringLiteral("full/inner")));
        QVERIFY(writeBytes(home.filePath(QStringLiteral("f.txt")), "f"));
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            connectTo(d, server.address());
            // inputs queues the answer to the next text prompt; asked records that prompt's text
            // and title for the checks that follow.
            f.prompts.inputs = {QStringLiteral("nová složka")};
            trigger(d, "mnuNovaSlozka");
            QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Název složky"));
            QCOMPARE(f.prompts.asked.last().message.title, QStringLiteral("Vytvořit složku"));
            QVERIFY(QFileInfo(home.filePath(QStringLiteral("nová složka"))).isDir());
            QVERIFY(listed(d).contains(QStringLiteral("A nová složka")));

            // Line breaks in a typed name are refused before anything is sent.
            f.prompts.asked.clear();
            // A CR LF would end the command on FTP's line-based control connection and start a new
            // one with the rest of the name. The test checks that one message is shown, that
            // full/inner survives and that no folder x appears.
            f.prompts.inputs = {QStringLiteral("x\r\nRMD full/inner")};
            trigger(d, "mnuNovaSlozka");
            QCOMPARE(f.prompts.messageTexts().size(), 1);
            QVERIFY(QFileInfo(home.filePath(QStringLiteral("full/inner"))).isDir());
            QVERIFY(!QFile::exists(home.filePath(QStringLiteral("x"))));

            // The rename prompt shows "Přejmenovat" as its text and the old name as its title. The
            // new name must then exist on disk and in the list.
            select(d, QStringLiteral("f.txt"));
            f.prompts.inputs = {QStringLiteral("g.txt")};
            trigger(d, "mnuPrejmenovat");
            QCOMPARE(f.prompts.asked.last().text, QStringLiteral("Přejmenovat"));
            QCOMPARE(f.prompts.asked.last().message.title, QStringLiteral("f.txt"));
            QVERIFY(QFile::exists(home.filePath(QStringLiteral("g.txt"))));
            QVERIFY(entry(d, QStringLiteral("g.txt")));

            f.prompts.asked.clear();
            select(d, QStringLiteral("g.txt"));
            // Answering No must leave g.txt in place. This delete prompt pins defaultButton to 1,
            // where errorOut's prompt pins 0.
            f.prompts.answers = {Prompts::Answer::No};
            trigger(d, "mnuOdstranit");
            QCOMPARE(f.prompts.messageTexts(), QStringList{QStringLiteral("Opravdu chcete odstranit soubor g.txt ?")});
            QCOMPARE(f.prompts.asked.last().message.icon, Prompts::Icon::Question);
            QCOMPARE(f.prompts.asked.last().message.buttons, Prompts::Buttons::YesNo);
            QCOMPARE(f.prompts.asked.last().message.defaultButton, 1);
            QVERIFY(QFile::exists(home.filePath(QStringLiteral("g.txt"))));
            select(d, QStringLiteral("g.txt"));
            f.prompts.answers = {Prompts::Answer::Yes};
            trigger(d, "mnuOdstranit");
            QVERIFY(!QFile::exists(home.filePath(QStringLiteral("g.txt"))));
            QVERIFY(!entry(d, QStringLiteral("g.txt")));

            f.prompts.asked.clear();
            // full still contains inner. Even after Yes, the folder stays on disk and in the list,
            // and the question is the only prompt recorded.
            select(d, QStringLiteral("full"));
            f.prompts.answers = {Prompts::Answer::Yes};
            trigger(d, "mnuOdstranit");
            QCOMPARE(f.prompts.messageTexts(), QStringList{QStringLiteral("Opravdu chcete odstranit složku full ?")});
            QVERIFY(QFileInfo(home.filePath(QStringLiteral("full/inner"))).isDir());
            QVERIFY(entry(d, QStringLiteral("full")));

            // Refresh lists only the two folders, because f.txt was renamed to g.txt and then
            // deleted.
            trigger(d, "mnuObnovit");
            QCOMPARE(listed(d), (QStringList{QStringLiteral("A full"), QStringLiteral("A nová složka")}));
        });
    }

    // Each row pairs a failure cause, a wrong password or a closed port, with the answer to the
    // error prompt. "first" is the exact start expected of the prompt text.
    void errorOut_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<Prompts::Answer>("answer");
        QTest::addColumn<QString>("first");
        // The error numbers 67 and 7 are compared as literal text at the start of the prompt.
        QTest::newRow("wrong password, yes") << "password" << Prompts::Answer::Yes << "InternetConnect Err: 67\r\n";
        QTest::newRow("wrong password, no") << "password" << Prompts::Answer::No << "InternetConnect Err: 67\r\n";
        QTest::newRow("refused, yes") << "refused" << Prompts::Answer::Yes << "InternetConnect Err: 7\r\n";
    }
    void errorOut()
    {
        QFETCH(QString, what);
        QFETCH(Prompts::Answer, answer);
        QFETCH(QString, first);
        FtpTestServer server;
        QVERIFY(server.start());
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            f.prompts.answers = {answer};
            if (what == QLatin1String("password"))
                connectTo(d, server.address(), QStringLiteral("wrong"));
            else
                connectTo(d, QStringLiteral("127.0.0.1:%1").arg(FtpTestServer::closedPort()));
            QCOMPARE(f.prompts.asked.size(), 1);
            const Prompts::Message m = f.prompts.asked.first().message;
            QVERIFY2(m.text.startsWith(first), qPrintable(m.text));
            QVERIFY(m.text.endsWith(kQuestion));
            if (what == QLatin1String("password"))
                QVERIFY2(m.text.contains(QLatin1String("\r\n530 ")), qPrintable(m.text));
            QCOMPARE(m.icon, Prompts::Icon::Question);
            QCOMPARE(m.buttons, Prompts::Buttons::YesNo);
            QCOMPARE(m.defaultButton, 0);
            // Answering Yes leaves the server field and Connect disabled; No re-enables both.
            // Disconnect stays disabled either way because no connection was made.
            const bool yes = answer == Prompts::Answer::Yes;
            QCOMPARE(edit(d, "txtServer")->isEnabled(), !yes);
            QCOMPARE(d->findChild<QPushButton*>(QStringLiteral("cmdConnect"))->isEnabled(), !yes);
            QVERIFY(!d->findChild<QPushButton*>(QStringLiteral("cmdDisconnect"))->isEnabled());
            QVERIFY(!dlg(d)->isConnected());
        });
    }

    void hostileNamesNeverBecomePaths()
    {
        FtpTestServer server;
        // "--hostile" makes the test server list names such as "../evil", "a/b" and "back\slash",
        // while ".." itself must not appear in the list.
        QVERIFY(server.start({QStringLiteral("--hostile")}));
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("inside"));
        QVERIFY(QDir().mkpath(folder));
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            connectTo(d, server.address());
            QVERIFY(entry(d, QStringLiteral("../evil")));
            QVERIFY(entry(d, QStringLiteral("a/b")));
            QVERIFY(!entry(d, QStringLiteral("..")));
            setLocalFolder(d, folder);
            // Each of these names must yield exactly one message containing "nebyl stažen", and
            // none of them may create anything inside or outside the local folder.
            for (const QString& name : {QStringLiteral("../evil"), QStringLiteral("a/b"), QStringLiteral("back\\slash")}) {
                f.prompts.asked.clear();
                select(d, name);
                dropOnLocal(d);
                QCOMPARE(f.prompts.messageTexts().size(), 1);
                QVERIFY2(f.prompts.messageTexts().first().contains(QStringLiteral("nebyl stažen")),
                         qPrintable(f.prompts.messageTexts().first()));
            }
            f.prompts.asked.clear();
            select(d, QStringLiteral("short.txt"));
            dropOnLocal(d);
            QCOMPARE(f.prompts.messageTexts().size(), 1);
            // short.txt yields exactly one message containing "nebyl uložen", while ok.txt
            // downloads without any prompt.
            QVERIFY(f.prompts.messageTexts().first().contains(QStringLiteral("nebyl uložen")));
            f.prompts.asked.clear();
            select(d, QStringLiteral("ok.txt"));
            dropOnLocal(d);
            QVERIFY(f.prompts.asked.isEmpty());
        });
        // Checked after the dialog has closed: the temporary root holds only "inside", and
        // "inside" holds only ok.txt.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("inside")});
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("ok.txt")});
        // The server's error output must not contain the string "REQUESTED".
        QVERIFY(!server.errors().contains("REQUESTED"));
    }

    void loginIsKept()
    {
        MainWindowFixture f;
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            // The test waits until the status label shows text before it types the login.
            QTRY_VERIFY_WITH_TIMEOUT(!d->findChild<QLabel*>(QStringLiteral("lblStatus"))->text().isEmpty(), 60000);
            edit(d, "txtServer")->setText(QStringLiteral("ftp.example.cz"));
            edit(d, "txtUser")->setText(QStringLiteral("jan"));
            edit(d, "txtPassword")->setText(QStringLiteral(" tajné heslo "));
            // Closing with reject still stores the server and user under the "FTP" settings group;
            // the password is not checked in the settings.
            d->reject();
        });
        QCOMPARE(f.settings.Read(QStringLiteral("FTP"), QStringLiteral("ftp_server"), QString()), QStringLiteral("ftp.example.cz"));
        QCOMPARE(f.settings.Read(QStringLiteral("FTP"), QStringLiteral("ftp_username"), QString()), QStringLiteral("jan"));
        f.withDialog(f.action("mnuToolsFTP"), [&](QDialog* d) {
            QCOMPARE(edit(d, "txtServer")->text(), QStringLiteral("ftp.example.cz"));
            QCOMPARE(edit(d, "txtUser")->text(), QStringLiteral("jan"));
            // In the reopened dialog the password fills in only later, so it is polled with a
            // timeout. Its leading and trailing spaces must come back intact, and the status
            // mentions "klíčenka".
            QTRY_COMPARE_WITH_TIMEOUT(edit(d, "txtPassword")->text(), QStringLiteral(" tajné heslo "), 60000);
            QVERIFY(d->findChild<QLabel*>(QStringLiteral("lblStatus"))->text().contains(QStringLiteral("klíčenka")));
        });
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TestFtpWindow)
#include "tst_ftp_window.moc"
