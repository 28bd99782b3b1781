#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velvane::test {

// A real FTP server on 127.0.0.1 (tests/support/ftp_server.py), started by
// the test, with one user whose home is a temporary folder; or the scripted
// hostile server. Ready once it has printed its port.
class FtpTestServer {
public:
    static constexpr const char* kUser = "tester";
    static constexpr const char* kPassword = "heslo 1";

    ~FtpTestServer() { stop(); }

    // extra: "--hostile", "--mlsd", "--throttle", "N".
    bool start(const QStringList& extra = {})
    {
        const QString script = QStringLiteral(VELVANE_TEST_DATA "/../support/ftp_server.py");
        QStringList args{script, QStringLiteral("--home"), home(), QStringLiteral("--user"),
                         QString::fromLatin1(kUser), QStringLiteral("--password"), QString::fromLatin1(kPassword)};
        args += extra;
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        // The system's Python: it has pyftpdlib, another one earlier on PATH may not.
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        if (!m_process.waitForStarted(30000))
            return false;
        const QDeadlineTimer deadline(60000);
        QByteArray out;
        while (!deadline.hasExpired()) {
            if (!m_process.waitForReadyRead(int(deadline.remainingTime())))
                break;
            out += m_process.readAllStandardOutput();
            const qsizetype at = out.indexOf("READY ");
            if (at >= 0 && out.indexOf('\n', at) > at) {
                m_port = out.mid(at + 6, out.indexOf('\n', at) - at - 6).trimmed().toInt();
                return m_port > 0;
            }
        }
        return false;
    }
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(30000);
        }
    }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString home() const { return m_home.path(); }
    // What the server wrote to its error output so far.
    QByteArray errors() { return m_process.readAllStandardError(); }

    // A port on which nothing listens (taken, then let go).
    static int closedPort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

private:
    QProcess m_process;
    QTemporaryDir m_home;
    int m_port = 0;
};

inline QByteArray everyByte(int repeat = 3)
{
    QByteArray b;
    for (int r = 0; r < repeat; ++r)
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
    return b;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

} // namespace velvane::test
