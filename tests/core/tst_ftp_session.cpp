/*
 * Integration tests that drive FtpSession against a local FtpTestServer over real connections,
 * with libcurl's CURLcode values as the expected error codes. Worker moves a session into a thread
 * of its own, queues each request to it, and waits in a local event loop for the finished signal.
 * This makes each test run its requests one after another, in the order written. Every test starts
 * its own server, fills its home folder and connects first; it then checks both the replies and
 * the files left on disk.
 */
#include "core/tools/ftp_session.h"
#include "support/ftp_server.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <curl/curl.h>

using namespace velvane;
using velvane::test::FtpTestServer;

namespace {

using Op = FtpRequest::Op;

// The session in a thread of its own, as the window runs it.
struct Worker {
    QThread thread;
    // The session has no parent. The thread's finished signal deletes it, which is why ~Worker
    // quits and waits before the QThread member goes away.
    FtpSession* session = new FtpSession;
    // This holds the last request id handed out, so ids start at 1.
    quint64 next = 0;
    Worker()
    {
        // The session must move before the thread starts so that execute runs on the worker
        // thread.
        session->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, session, &QObject::deleteLater);
        thread.start();
    }
    ~Worker()
    {
        thread.quit();
        thread.wait();
    }
    void send(FtpRequest r)
    {
        r.id = ++next;
        // The lambda captures the request by value, so the copy lives until the worker thread runs
        // it.
        QMetaObject::invokeMethod(session, [s = session, r] { s->execute(r); }, Qt::QueuedConnection);
    }
    FtpReply call(const FtpRequest& r)
    {
        // Queued to this thread, so a quick answer cannot slip past the loop.
        FtpReply reply;
        // -1 stays in the reply when no finished signal arrives before the timeout.
        reply.code = -1; // no answer
        QEventLoop loop;
        // The loop is the connection's context object, so the connection dies with the loop and a
        // late reply cannot write into a stale local.
        QObject::connect(
            session, &FtpSession::finished, &loop,
            [&](const FtpReply& got) {
                reply = got;
                loop.quit();
            },
            Qt::QueuedConnection);
        // This two-minute guard makes a hung server fail the test instead of blocking it forever.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        send(r);
        loop.exec();
        return reply;
    }
    // By default the helper logs in with the test server's own account.
    FtpReply connect(const QString& server, const QString& user = QString::fromLatin1(FtpTestServer::kUser),
                     const QString& password = QString::fromLatin1(FtpTestServer::kPassword))
    {
        FtpRequest r;
        r.op = Op::Connect;
        r.server = FtpServer::parse(server);
        r.user = user;
        r.password = password;
        return call(r);
    }
    // Fields not passed keep their defaults, including an expected size of -1.
    FtpReply op(Op op, const QString& path, const QByteArray& name = {}, const QString& local = {},
                const QByteArray& newName = {}, qint64 expected = -1)
    {
        FtpRequest r;
        r.op = op;
        r.remotePath = path;
        r.name = name;
        r.localPath = local;
        r.newName = newName;
        r.expectedSize = expected;
        return call(r);
    }
};

// The helper drops "." and "..", marks folders with a trailing "/" and sorts the rest. Comparisons
// then depend neither on server order nor on whether those two entries are listed.
QStringList names(const QList<FtpEntry>& entries)
{
    QStringList out;
    for (const FtpEntry& e : entries)
        if (e.name != QLatin1String(".") && e.name != QLatin1String(".."))
            out << (e.folder ? e.name + QLatin1Char('/') : e.name);
    out.sort();
    return out;
}

} // namespace

class TestFtpSession : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsWithMlsd()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("pub/www")));
        QVERIFY(test::writeBytes(server.home() + QStringLiteral("/pub/a b.htm"), "12345"));
        Worker w;
        // The connect reply already carries the start folder's listing, and mlsd tells which
        // listing command was used.
        FtpReply r = w.connect(server.address());
        QVERIFY2(r.ok(), qPrintable(r.response));
        QVERIFY(r.mlsd);
        QCOMPARE(names(r.entries), QStringList{QStringLiteral("pub/")});
        r = w.op(Op::List, QStringLiteral("/pub"));
        QVERIFY(r.ok());
        QCOMPARE(names(r.entries), (QStringList{QStringLiteral("a b.htm"), QStringLiteral("www/")}));
        // The size of "a b.htm" comes from the MLSD facts: 5 bytes, as written.
        for (const FtpEntry& e : std::as_const(r.entries))
            if (e.name == QLatin1String("a b.htm"))
                QCOMPARE(e.size, qint64(5));
        r = w.op(Op::List, QStringLiteral("/pub/www"));
        QVERIFY(r.ok());
        QVERIFY(names(r.entries).isEmpty());
        // A missing folder fails at the ChangeFolder stage and carries the server's 550 reply.
        r = w.op(Op::List, QStringLiteral("/nothing"));
        QCOMPARE(r.stage, FtpReply::Stage::ChangeFolder);
        QVERIFY(r.response.startsWith(QLatin1String("550")));
    }

    void uploadAndDownloadEveryByte()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QTemporaryDir local;
        // The file content comes from test::everyByte, so a byte-for-byte check can catch any
        // change made in transit.
        const QByteArray bytes = test::everyByte(50);
        QVERIFY(test::writeBytes(local.filePath(QStringLiteral("bin.dat")), bytes));
        Worker w;
        QVERIFY(w.connect(server.address()).ok());
        QSignalSpy progress(w.session, &FtpSession::progress);
        FtpReply r = w.op(Op::Upload, QStringLiteral("/"), "bin.dat", local.filePath(QStringLiteral("bin.dat")));
        QVERIFY2(r.ok(), qPrintable(r.response + r.detail));
        QCOMPARE(r.remoteSize, qint64(bytes.size()));
        QCOMPARE(test::readBytes(server.home() + QStringLiteral("/bin.dat")), bytes);
        QVERIFY(!progress.isEmpty());
        // The second progress argument holds bytes done, and the last emission must equal the full
        // size.
        QCOMPARE(progress.last().at(1).toLongLong(), qint64(bytes.size()));

        QTemporaryDir down;
        r = w.op(Op::Download, QStringLiteral("/"), "bin.dat", down.path(), {}, bytes.size());
        QVERIFY2(r.ok(), qPrintable(r.response + r.detail));
        QCOMPARE(test::readBytes(down.filePath(QStringLiteral("bin.dat"))), bytes);
        // Exactly one file is left in the target folder, with no hidden or temporary leftovers.
        QCOMPARE(QDir(down.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bin.dat")});
        // An existing file is replaced.
        QVERIFY(test::writeBytes(server.home() + QStringLiteral("/bin.dat"), "new"));
        // The expected size 3 matches the new 3-byte content, so the download succeeds and
        // overwrites the earlier copy.
        r = w.op(Op::Download, QStringLiteral("/"), "bin.dat", down.path(), {}, 3);
        QVERIFY(r.ok());
        QCOMPARE(test::readBytes(down.filePath(QStringLiteral("bin.dat"))), QByteArray("new"));
    }

    void namesWithOddCharacters()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QTemporaryDir local;
        // The blank, '#', '%', '?', '+' and ';' all have meaning in a URL, and 'ž' needs UTF-8.
        // The upload can only land under this name if each character is escaped correctly.
        const QString name = QString::fromUtf8("ž #%?+;x.txt");
        QVERIFY(test::writeBytes(local.filePath(name), "x"));
        Worker w;
        QVERIFY(w.connect(server.address()).ok());
        // The folder name holds '%' and a non-ASCII letter and is passed as UTF-8 bytes.
        QVERIFY(w.op(Op::MakeFolder, QStringLiteral("/"), QString::fromUtf8("sl %ž").toUtf8()).ok());
        FtpReply r = w.op(Op::Upload, QString::fromUtf8("/sl %ž"), name.toUtf8(), local.filePath(name));
        QVERIFY2(r.ok(), qPrintable(r.response + r.detail));
        QVERIFY(QFile::exists(server.home() + QString::fromUtf8("/sl %ž/") + name));
    }

    void createRenameDelete()
    {
        FtpTestServer server;
        QVERIFY(server.start());
        QVERIFY(QDir(server.home()).mkpath(QStringLiteral("full/inner")));
        QVERIFY(test::writeBytes(server.home() + QStringLiteral("/f.txt"), "1"));
        Worker w;
        QVERIFY(w.connect(server.address()).ok());
        QVERIFY(w.op(Op::MakeFolder, QStringLiteral("/"), "new").ok());
        QVERIFY(QFileInfo(server.home() + QStringLiteral("/new")).isDir());
        QVERIFY(w.op(Op::Rename, QStringLiteral("/"), "f.txt", {}, "g.txt").ok());
        QVERIFY(QFile::exists(server.home() + QStringLiteral("/g.txt")));
        QVERIFY(w.op(Op::DeleteFile, QStringLiteral("/"), "g.txt").ok());
        QVERIFY(!QFile::exists(server.home() + QStringLiteral("/g.txt")));
        QVERIFY(w.op(Op::DeleteFolder, QStringLiteral("/"), "new").ok());
        QVERIFY(!QFile::exists(server.home() + QStringLiteral("/new")));
        // A folder that still holds something stays.
        const FtpReply r = w.op(Op::DeleteFolder, QStringLiteral("/"), "full");
        QVERIFY(!r.ok());
        QVERIFY(r.response.startsWith(QLatin1String("550")));
        QVERIFY(QFileInfo(server.home() + QStringLiteral("/full/inner")).isDir());
        // A line break never reaches the server.
        const FtpReply injected = w.op(Op::MakeFolder, QStringLiteral("/"), "x\r\nRMD full/inner");
        // The session reports the refusal as CURLE_QUOTE_ERROR, and full/inner, which the smuggled
        // RMD names, still exists.
        QCOMPARE(injected.code, int(CURLE_QUOTE_ERROR));
        QVERIFY(QFileInfo(server.home() + QStringLiteral("/full/inner")).isDir());
    }

    void failuresToConnect_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("code");
        // Every row must fail at the Connect stage with a non-empty detail; only the login failure
        // also checks the server's 530 reply.
        QTest::newRow("wrong password") << "password" << int(CURLE_LOGIN_DENIED);
        QTest::newRow("refused") << "refused" << int(CURLE_COULDNT_CONNECT);
        // ftpes asks for TLS on the plain connection, while ftps expects a TLS handshake at once.
        // Against this server the first gives CURLE_USE_SSL_FAILED and the second
        // CURLE_SSL_CONNECT_ERROR.
        QTest::newRow("tls required") << "ftpes" << int(CURLE_USE_SSL_FAILED);
        QTest::newRow("implicit tls") << "ftps" << int(CURLE_SSL_CONNECT_ERROR);
        // Port 99999 is out of range, so FtpServer::parse marks the server invalid and the session
        // reports CURLE_URL_MALFORMAT.
        QTest::newRow("bad address") << "address" << int(CURLE_URL_MALFORMAT);
    }
    void failuresToConnect()
    {
        QFETCH(QString, what);
        FtpTestServer server;
        QVERIFY(server.start());
        Worker w;
        FtpReply r;
        if (what == QLatin1String("password"))
            r = w.connect(server.address(), QString::fromLatin1(FtpTestServer::kUser), QStringLiteral("wrong"));
        else if (what == QLatin1String("refused"))
            r = w.connect(QStringLiteral("127.0.0.1:%1").arg(FtpTestServer::closedPort()));
        else if (what == QLatin1String("ftpes") || what == QLatin1String("ftps"))
            r = w.connect(what + QStringLiteral("://") + server.address());
        else
            r = w.connect(QStringLiteral("127.0.0.1:99999"));
        QTEST(r.code, "code");
        QCOMPARE(r.stage, FtpReply::Stage::Connect);
        QVERIFY(!r.detail.isEmpty());
        if (what == QLatin1String("password"))
            QVERIFY2(r.response.startsWith(QLatin1String("530")), qPrintable(r.response));
    }

    void cancelledDownloadLeavesNoFile()
    {
        FtpTestServer server;
        // The server is throttled so that the 4 MiB download is still running when cancel is
        // called.
        QVERIFY(server.start({QStringLiteral("--throttle"), QStringLiteral("65536")}));
        QVERIFY(test::writeBytes(server.home() + QStringLiteral("/big.bin"), QByteArray(4 * 1024 * 1024, 'x')));
        QTemporaryDir down;
        // A local file with the same name already exists and must survive the cancelled download.
        QVERIFY(test::writeBytes(down.filePath(QStringLiteral("big.bin")), "old"));
        Worker w;
        QVERIFY(w.connect(server.address()).ok());
        QSignalSpy progress(w.session, &FtpSession::progress);
        QSignalSpy finished(w.session, &FtpSession::finished);
        FtpRequest r;
        r.op = Op::Download;
        r.remotePath = QStringLiteral("/");
        r.name = "big.bin";
        r.localPath = down.path();
        // send is used instead of call so this thread stays free to watch progress and cancel.
        w.send(r);
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last().at(1).toLongLong() > 0, 60000);
        // cancel is called directly from the test thread while execute is busy on the worker
        // thread, not queued behind it.
        w.session->cancel();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 60000);
        const FtpReply reply = finished.first().at(0).value<FtpReply>();
        QVERIFY(reply.cancelled);
        QVERIFY(!reply.ok());
        // Only the old file remains, with its old content and no partial download beside it.
        QCOMPARE(QDir(down.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("big.bin")});
        QCOMPARE(test::readBytes(down.filePath(QStringLiteral("big.bin"))), QByteArray("old"));
    }

    void hostileServer_data()
    {
        QTest::addColumn<bool>("mlsd");
        QTest::newRow("LIST") << false;
        QTest::newRow("MLSD") << true;
    }
    void hostileServer()
    {
        QFETCH(bool, mlsd);
        FtpTestServer server;
        QVERIFY(server.start(mlsd ? QStringList{QStringLiteral("--hostile"), QStringLiteral("--mlsd")}
                                  : QStringList{QStringLiteral("--hostile")}));
        Worker w;
        const FtpReply listed = w.connect(server.address());
        QVERIFY2(listed.ok(), qPrintable(listed.response));
        QCOMPARE(listed.mlsd, mlsd);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("inside"));
        QVERIFY(QDir().mkpath(folder));
        int refused = 0;
        // Each listed file is requested by its raw bytes, so the names judged unsafe still reach
        // the session, which must refuse them itself.
        for (const FtpEntry& e : listed.entries) {
            if (e.folder)
                continue;
            const FtpReply r = w.op(Op::Download, QStringLiteral("/"), e.raw, folder, {}, e.size);
            if (ftp::isSafeLocalName(e.name)) {
                if (e.name == QLatin1String("short.txt")) {
                    // The listing claims 100 bytes but only 5 arrive, so the reply reports a
                    // mismatch with the listed size.
                    QVERIFY(r.mismatch()); // listed 100, sent 5
                    QCOMPARE(r.remoteSize, qint64(100));
                } else {
                    QCOMPARE(r.ok(), e.name == QLatin1String("ok.txt")); // "cr" is not there
                }
            } else {
                QVERIFY2(!r.ok(), qPrintable(e.name));
                ++refused;
            }
        }
        QCOMPARE(refused, 4); // ../evil, a/b, the backslash and the NUL names
        // Nothing was written beside or above the target folder, and inside it only ok.txt exists.
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("inside")});
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("ok.txt")});
        QVERIFY(!server.errors().contains("REQUESTED"));
    }

    void unknownListingIsNotAnEmptyFolder()
    {
        FtpTestServer server;
        QVERIFY(server.start({QStringLiteral("--hostile"), QStringLiteral("--garbage")}));
        Worker w;
        // With the --garbage listing, connect succeeds but nothing parses. unreadable is set so
        // that the empty entries are not taken for an empty folder.
        const FtpReply r = w.connect(server.address());
        QVERIFY(r.ok());
        QVERIFY(r.entries.isEmpty());
        QVERIFY(r.unreadable);
    }
};

QTEST_GUILESS_MAIN(TestFtpSession)
#include "tst_ftp_session.moc"
