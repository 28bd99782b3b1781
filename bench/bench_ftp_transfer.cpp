// Uploading and then downloading a 200 MB file over loopback: our libcurl
// transfer code (verification, temporary file and rename included) against
// the curl command line, on the same real FTP server in the same run.
// Rounds take turns so that both sides meet the same load.
#include "bench_util.h"
#include "core/tools/ftp_session.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Server and clients get the same name and password.
const QString kUser = QStringLiteral("bench");
const QString kPassword = QStringLiteral("bench");
// 200 000 000 bytes, counted in decimal megabytes.
constexpr qint64 kSize = 200LL * 1000 * 1000;

// Not compressible, so no layer can shortcut it.
bool writeRandomFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // One 1 MiB buffer is refilled with random 32-bit words each round; size / 4 words covers the
    // whole buffer.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < kSize;) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
        // The last write is shorter: 190 full blocks make 199 229 440 bytes, leaving 770 560.
        const qint64 n = std::min<qint64>(block.size(), kSize - written);
        if (f.write(block.constData(), n) != n)
            return false;
        written += n;
    }
    return true;
}

// Runs the Python FTP server script and learns its port from a "READY <port>" line on standard
// output.
struct Server {
    QProcess process;
    int port = 0;
    bool start(const QString& home)
    {
        process.start(QStringLiteral("/usr/bin/python3"),
                      {QStringLiteral(VELVANE_SOURCE_DIR "/tests/support/ftp_server.py"), QStringLiteral("--home"),
                       home, QStringLiteral("--user"), kUser, QStringLiteral("--password"), kPassword});
        // One 60 s deadline covers all the waits together.
        const QDeadlineTimer deadline(60000);
        QByteArray out;
        // Output piles up across reads, so a READY line split over two reads is still found.
        while (!deadline.hasExpired() && process.waitForReadyRead(int(deadline.remainingTime()))) {
            out += process.readAllStandardOutput();
            const qsizetype at = out.indexOf("READY ");
            // Waiting for the newline after READY makes sure the whole port number has arrived.
            if (at >= 0 && out.indexOf('\n', at) > at) {
                // at + 6 skips "READY "; for example, "READY 2121\n" yields 2121. Only a positive
                // port counts as started.
                port = out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toInt();
                return port > 0;
            }
        }
        return false;
    }
    // As a local of main, the server is killed on every return path from main, with up to 30 s to
    // exit.
    ~Server()
    {
        process.kill();
        process.waitForFinished(30000);
    }
};

// Runs one request and returns the reply caught from finished. The reply is read right after
// execute returns, so this relies on finished coming within execute; otherwise the code stays -1.
velvane::FtpReply run(velvane::FtpSession& session, velvane::FtpRequest r)
{
    velvane::FtpReply reply;
    reply.code = -1;
    QObject::connect(&session, &velvane::FtpSession::finished, &session,
                     [&](const velvane::FtpReply& got) { reply = got; }, Qt::DirectConnection);
    session.execute(r);
    // The slot captures this call's local reply, so it must go before the next call connects its
    // own.
    QObject::disconnect(&session, &velvane::FtpSession::finished, &session, nullptr);
    return reply;
}

qint64 fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home, local;
    const QString source = local.filePath(QStringLiteral("source.bin"));
    QDir().mkpath(local.filePath(QStringLiteral("ours")));
    QDir().mkpath(local.filePath(QStringLiteral("curl")));
    Server server;
    // The server is started only if the file was written.
    if (!writeRandomFile(source) || !server.start(home.path())) {
        std::printf("could not prepare the file or start the server\n");
        std::printf("ftp_transfer 999 1.1\n"); // no measure: a failure
        return 1;
    }
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.port);

    velvane::FtpSession session;
    velvane::FtpRequest connect;
    connect.op = velvane::FtpRequest::Op::Connect;
    connect.server = velvane::FtpServer::parse(address);
    connect.user = kUser;
    connect.password = kPassword;
    // One login serves every round of our side, while each curl command logs in on its own.
    if (!run(session, connect).ok()) {
        std::printf("could not log in\n");
        std::printf("ftp_transfer 999 1.1\n"); // no measure: a failure
        return 1;
    }

    bool right = true;
    auto ours = [&]() -> double {
        QElapsedTimer t;
        t.start();
        velvane::FtpRequest up;
        up.op = velvane::FtpRequest::Op::Upload;
        up.remotePath = QStringLiteral("/");
        up.name = "ours.bin";
        up.localPath = source;
        const velvane::FtpReply sent = run(session, up);
        velvane::FtpRequest down;
        down.op = velvane::FtpRequest::Op::Download;
        down.remotePath = QStringLiteral("/");
        down.name = "ours.bin";
        // The download gets a folder; the file appears in it under its remote name, which the size
        // check below reads.
        down.localPath = local.filePath(QStringLiteral("ours"));
        down.expectedSize = kSize;
        const velvane::FtpReply got = run(session, down);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        right = right && sent.ok() && got.ok() && fileSize(local.filePath(QStringLiteral("ours/ours.bin"))) == kSize;
        return ms;
    };
    const QString url = QStringLiteral("ftp://%1:%2@%3/curl.bin").arg(kUser, kPassword, address);
    auto curl = [&]() -> double {
        QElapsedTimer t;
        t.start();
        // --noproxy "*" skips any proxy set in the environment, -T uploads the file, and -sS stays
        // quiet except for errors.
        const int upCode = QProcess::execute(QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("--noproxy"),
                                                                       QStringLiteral("*"), QStringLiteral("-T"), source, url});
        const int downCode = QProcess::execute(
            QStringLiteral("curl"), {QStringLiteral("-sS"), QStringLiteral("--noproxy"), QStringLiteral("*"),
                                     QStringLiteral("-o"), local.filePath(QStringLiteral("curl/curl.bin")), url});
        const double ms = double(t.nsecsElapsed()) / 1e6;
        right = right && upCode == 0 && downCode == 0 && fileSize(local.filePath(QStringLiteral("curl/curl.bin"))) == kSize;
        return ms;
    };
    // times[0] holds ours and times[1] curl's.
    const std::vector<bench::Times> times = bench::interleaved(5, {ours, curl});
    std::printf("upload then download of 200 MB over loopback (pyftpdlib), 5 interleaved rounds:\n");
    bench::printTimes("ours (libcurl session, size check, temporary file)", times[0]);
    bench::printTimes("curl command line", times[1]);
    if (!right) {
        std::printf("a transfer failed or came out the wrong size\n");
        std::printf("ftp_transfer 999 1.1\n"); // no measure: a failure
        return 1;
    }
    const double byMin = times[0].min() / times[1].min();
    const double byMedian = times[0].median() / times[1].median();
    std::printf("ours against curl: min %.3f, median %.3f\n", byMin, byMedian);
    // The larger of the min and median ratios is printed; for example, min 1.02 and median 1.08
    // print 1.080.
    std::printf("ftp_transfer %.3f 1.1\n", std::max(byMin, byMedian));
    return 0;
}
