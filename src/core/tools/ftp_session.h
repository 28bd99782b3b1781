#pragma once

#include "core/tools/ftp_model.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>

namespace velvane {

// One piece of work for the session.
struct FtpRequest {
    enum class Op { Connect, List, Upload, Download, MakeFolder, Rename, DeleteFile, DeleteFolder, Disconnect, Close };
    Op op = Op::List;
    quint64 id = 0;
    FtpServer server;        // Connect
    QString user, password;  // Connect
    QString remotePath;      // absolute server folder; empty = the login folder
    QByteArray name;         // entry name as the server knows it (raw)
    QByteArray newName;      // Rename
    QString localPath;       // Upload: the file; Download: the folder
    qint64 expectedSize = -1; // Download: the listed size
};

struct FtpReply {
    enum class Stage { None, Connect, ChangeFolder, List, Transfer, Verify };
    quint64 id = 0;
    FtpRequest::Op op = FtpRequest::Op::List;
    Stage stage = Stage::None;
    int code = 0;           // libcurl's code; 0 on success
    bool cancelled = false;
    QString response;       // the server's last response line (an error one first)
    QString detail;         // why, in Czech, where we know better than the code
    QList<FtpEntry> entries; // Connect, List
    bool mlsd = false;
    bool unreadable = false; // a listing none of whose lines could be read
    qint64 bytes = -1;      // transferred
    qint64 localSize = -1, remoteSize = -1; // verification; both known and unequal = mismatch
    QString localFile;      // Download: the file written
    bool ok() const { return code == 0 && !cancelled && !mismatch(); }
    bool mismatch() const { return localSize >= 0 && remoteSize >= 0 && localSize != remoteSize; }
};

// The FTP connection on libcurl. Lives in a worker thread: requests arrive
// through execute() (queued), results leave through finished(). One easy
// handle keeps the connection between requests; Disconnect closes it, Close
// ends the session for good. cancel() may be called from any thread.
class FtpSession : public QObject {
    Q_OBJECT
public:
    explicit FtpSession(QObject* parent = nullptr);
    ~FtpSession() override;

    bool isOpen() const { return m_curl != nullptr; }
    // Stops the request under way (and none other) as soon as libcurl asks.
    void cancel() { m_cancel.store(true); }

    void execute(const FtpRequest& request);

    // Largest listing accepted: a server that sends more is not believed.
    static constexpr qint64 kMaxListing = 64 * 1024 * 1024;

Q_SIGNALS:
    // done and total in bytes (total -1 unknown), speed in bytes a second.
    void progress(quint64 id, qint64 done, qint64 total, double speed);
    void finished(const velvane::FtpReply& reply);

private:
    friend struct FtpCallbacks;
    void prepare(const QByteArray& url);
    int perform(FtpReply& reply);
    void list(const FtpRequest& r, FtpReply& reply);
    void upload(const FtpRequest& r, FtpReply& reply);
    void download(const FtpRequest& r, FtpReply& reply);
    void command(const FtpRequest& r, FtpReply& reply, const QList<QByteArray>& commands);
    qint64 remoteSize(const QByteArray& url, FtpReply& reply);
    void reportProgress(qint64 done, qint64 total, bool force);

    void* m_curl = nullptr;
    FtpServer m_server;
    QByteArray m_user, m_password;
    bool m_mlsd = false;
    std::atomic<bool> m_cancel{false};
    // Per request
    quint64 m_id = 0;
    QByteArray m_lineBuffer;
    QString m_lastResponse, m_lastError;
    QByteArray m_featLines; // the server's lines while asking for its features
    bool m_captureLines = false;
    QElapsedTimer m_clock;
    qint64 m_lastReport = -1;
    qint64 m_expected = -1;
};

} // namespace velvane

Q_DECLARE_METATYPE(velvane::FtpReply)
Q_DECLARE_METATYPE(velvane::FtpRequest)
