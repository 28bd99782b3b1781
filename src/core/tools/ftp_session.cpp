/*
 * Runs FTP requests on one libcurl easy handle and reports each one through a single finished
 * signal carrying an FtpReply. execute picks the operation, and prepare resets the handle for
 * every request. The list, upload, download and command paths each add their own options and then
 * call perform. The FtpCallbacks functions are handed the session or a Sink as their user pointer.
 * Through the session's per-request fields they split the server's response lines, throttle
 * progress reports, enforce the listing size limit and honour the cancel flag set from another
 * thread.
 */
#include "core/tools/ftp_session.h"

#include "core/tools/curl_library.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>


#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velvane {

namespace {

const CurlLibrary* curl()
{
    return CurlLibrary::get();
}

// A new handle; null when libcurl cannot be loaded (the request then fails).
CURL* curlInit()
{
    // CurlLibrary::get returns null when libcurl could not be loaded, so the handle is null and
    // every later request fails with CURLE_FAILED_INIT.
    const CurlLibrary* lib = CurlLibrary::get();
    return lib ? lib->easy_init() : nullptr;
}

// Why there is no handle to work with.
QString noHandle()
{
    // CurlLibrary::get fills why when loading failed; if it succeeds, the library is there and
    // only easy_init returned null.
    QString why;
    if (!CurlLibrary::get(&why))
        return QStringLiteral("Knihovnu libcurl nelze načíst: %1").arg(why);
    return QStringLiteral("Knihovna libcurl nemohla začít přenos.");
}

CURL* handle(void* p)
{
    return static_cast<CURL*>(p);
}

// Czech words for the failures a user can act on.
QString explain(int code)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("Certifikát serveru se nepodařilo ověřit: server není ten, za který se vydává, nebo jeho certifikát není důvěryhodný.");
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Nelze načíst systémové certifikáty, proti kterým se certifikát serveru ověřuje.");
    case CURLE_USE_SSL_FAILED:
        return QStringLiteral("Server nepodporuje šifrované spojení (TLS), které adresa ftpes:// vyžaduje.");
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Šifrované spojení (TLS) se serverem se nepodařilo navázat.");
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Server tohoto jména nebyl nalezen.");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Server spojení odmítl nebo není dostupný.");
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("Server neodpověděl včas.");
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Server odmítl jméno nebo heslo.");
    case CURLE_URL_MALFORMAT:
        return QStringLiteral("Neplatná adresa serveru.");
    // Codes not listed get an empty text, so reply.detail stays empty and only the numeric code
    // and the server line describe the failure.
    default:
        return QString();
    }
}

// A server's line fit to show: no control characters, not endless.
QString displayLine(const QByteArray& raw)
{
    // Cuts at 400 bytes before decoding; tabs and other control characters become spaces and the
    // ends are trimmed, so "550 No\tsuch\r" shows as "550 No such".
    QString text = ftp::decodeName(raw.left(400));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text.trimmed();
}

} // namespace

// libcurl's C callbacks, given the session as their user pointer.
struct FtpCallbacks {
    // The header callback receives response lines in arbitrary chunks; bytes are buffered until a
    // '\n' and each full line goes to takeLine. Returning anything other than n would make libcurl
    // abort the transfer.
    static size_t header(char* data, size_t size, size_t count, void* user)
    {
        auto* s = static_cast<FtpSession*>(user);
        const size_t n = size * count;
        s->m_lineBuffer.append(data, qsizetype(n));
        qsizetype nl;
        while ((nl = s->m_lineBuffer.indexOf('\n')) >= 0) {
            takeLine(s, s->m_lineBuffer.left(nl));
            s->m_lineBuffer.remove(0, nl + 1);
        }
        if (s->m_lineBuffer.size() > 4096) // a line without end is cut, not kept growing
            s->m_lineBuffer.truncate(4096);
        return n;
    }
    static void takeLine(FtpSession* s, QByteArray line)
    {
        if (line.endsWith('\r'))
            line.chop(1);
        // While Connect asks for FEAT, every line is also kept so the feature list can be searched
        // afterwards; the 65536-byte cap bounds a server that never stops.
        if (s->m_captureLines && s->m_featLines.size() < 65536)
            s->m_featLines += line + '\n';
        // Only lines starting with a three-digit reply code count as responses; FEAT's feature
        // lines start with a space and are skipped. A 4xx or 5xx line is also kept as the error,
        // so it is reported even when later success lines follow.
        if (line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
            && std::isdigit(uchar(line[2]))) {
            s->m_lastResponse = displayLine(line);
            if (line[0] == '4' || line[0] == '5')
                s->m_lastError = s->m_lastResponse;
        }
    }
    static int xferinfo(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow)
    {
        auto* s = static_cast<FtpSession*>(user);
        // A nonzero return makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which perform turns
        // into reply.cancelled.
        if (s->m_cancel.load())
            return 1;
        // Any upload figure marks an upload. For a download, the listed size (m_expected) wins
        // over libcurl's announced total, and -1 means unknown.
        if (ultotal > 0 || ulnow > 0)
            s->reportProgress(ulnow, ultotal > 0 ? ultotal : -1, false);
        else
            s->reportProgress(dlnow, s->m_expected >= 0 ? s->m_expected : (dltotal > 0 ? dltotal : -1), false);
        return 0;
    }
    // Either buffer or file receives the bytes. count is the number moved so far, and limit is the
    // most accepted, with -1 meaning unlimited.
    struct Sink {
        QByteArray* buffer = nullptr;
        QFile* file = nullptr;
        qint64 count = 0;
        qint64 limit = -1;
    };
    static size_t write(char* data, size_t size, size_t count, void* user)
    {
        auto* sink = static_cast<Sink*>(user);
        const qint64 n = qint64(size * count);
        // Returning 0 tells libcurl the write failed (CURLE_WRITE_ERROR); with kMaxListing of 64
        // MiB, the chunk that would pass it ends the listing.
        if (sink->limit >= 0 && sink->count + n > sink->limit)
            return 0;
        if (sink->buffer)
            sink->buffer->append(data, n);
        else if (sink->file && sink->file->write(data, n) != n)
            return 0;
        sink->count += n;
        return size_t(n);
    }
    static size_t discard(char*, size_t size, size_t count, void*) { return size * count; }
    static size_t read(char* data, size_t size, size_t count, void* user)
    {
        auto* sink = static_cast<Sink*>(user);
        // A read of 0 bytes at the end of the file ends the upload; a read error aborts it.
        const qint64 n = sink->file->read(data, qint64(size * count));
        if (n < 0)
            return CURL_READFUNC_ABORT;
        sink->count += n;
        return size_t(n);
    }
};

FtpSession::FtpSession(QObject* parent) : QObject(parent)
{
    // The registrations let requests and replies travel through queued connections to and from the
    // worker thread.
    qRegisterMetaType<velvane::FtpReply>();
    qRegisterMetaType<velvane::FtpRequest>();
    m_curl = curlInit();
}

FtpSession::~FtpSession()
{
    if (m_curl)
        curl()->easy_cleanup(handle(m_curl));
}

// easy_reset drops every option of the previous request (NOBODY, UPLOAD, CUSTOMREQUEST, QUOTE
// lists, write targets), so each path sets only what it needs on top of this base.
void FtpSession::prepare(const QByteArray& url)
{
    CURL* c = handle(m_curl);
    curl()->easy_reset(c); // keeps the connection
    curl()->easy_setopt(c, CURLOPT_URL, url.constData());
    // Only ftp and ftps URLs are allowed, whatever URL is built.
    curl()->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
    curl()->easy_setopt(c, CURLOPT_USERNAME, m_user.constData());
    curl()->easy_setopt(c, CURLOPT_PASSWORD, m_password.constData());
    curl()->easy_setopt(c, CURLOPT_PROXY, ""); // direct, whatever the environment says
    curl()->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl()->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl()->easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
    // A server that stops sending is given up after a minute.
    curl()->easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl()->easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 60L);
    curl()->easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L); // passive
    curl()->easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L); // binary
    if (m_server.security == FtpServer::Security::ExplicitTls)
        curl()->easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl()->easy_setopt(c, CURLOPT_BUFFERSIZE, 512L * 1024);
    curl()->easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
    curl()->easy_setopt(c, CURLOPT_HEADERFUNCTION, &FtpCallbacks::header);
    // The header and progress callbacks get the session itself, while write and read targets get a
    // Sink set per request.
    curl()->easy_setopt(c, CURLOPT_HEADERDATA, this);
    curl()->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl()->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &FtpCallbacks::xferinfo);
    curl()->easy_setopt(c, CURLOPT_XFERINFODATA, this);
    // Without a body libcurl still "writes" what it learnt (the size).
    curl()->easy_setopt(c, CURLOPT_WRITEFUNCTION, &FtpCallbacks::discard);
}

int FtpSession::perform(FtpReply& reply)
{
    m_lineBuffer.clear();
    m_lastError.clear();
    const CURLcode res = curl()->easy_perform(handle(m_curl));
    // A last response line without a trailing '\n' would otherwise never reach takeLine.
    if (!m_lineBuffer.isEmpty())
        FtpCallbacks::takeLine(this, m_lineBuffer);
    m_lineBuffer.clear();
    if (res != CURLE_OK) {
        reply.code = int(res);
        // An abort counts as a cancel only if cancel() was called; for any other callback abort,
        // cancelled stays false.
        reply.cancelled = res == CURLE_ABORTED_BY_CALLBACK && m_cancel.load();
        // The error line wins over the last line. m_lastResponse is cleared only once per request
        // in execute, so after a failed second transfer the line can come from the first.
        reply.response = m_lastError.isEmpty() ? m_lastResponse : m_lastError;
        reply.detail = explain(int(res));
    }
    return int(res);
}

void FtpSession::reportProgress(qint64 done, qint64 total, bool force)
{
    // Reports at most one every 100 ms unless forced: calls at 0, 40 and 120 ms emit at 0 and 120.
    // Speed is the bytes done divided by the seconds since m_clock was started.
    const qint64 now = m_clock.elapsed();
    if (!force && m_lastReport >= 0 && now - m_lastReport < 100)
        return;
    m_lastReport = now;
    const double seconds = double(m_clock.nsecsElapsed()) / 1e9;
    Q_EMIT progress(m_id, done, total, seconds > 0 ? double(done) / seconds : 0.0);
}

void FtpSession::execute(const FtpRequest& r)
{
    // Cancellation is per request: a cancel() that arrives before this point is forgotten.
    m_cancel.store(false);
    m_id = r.id;
    m_lastResponse.clear();
    m_expected = -1;
    FtpReply reply;
    reply.id = r.id;
    reply.op = r.op;
    // Close and Disconnect work without a handle; after Close every other operation ends here.
    if (!m_curl && r.op != FtpRequest::Op::Close && r.op != FtpRequest::Op::Disconnect) {
        reply.code = CURLE_FAILED_INIT;
        reply.stage = FtpReply::Stage::Connect;
        reply.detail = noHandle();
        Q_EMIT finished(reply);
        return;
    }
    switch (r.op) {
    case FtpRequest::Op::Connect: {
        // A new login: a connection to another server or user is not reused.
        curl()->easy_cleanup(handle(m_curl));
        m_curl = curlInit();
        reply.stage = FtpReply::Stage::Connect;
        if (!m_curl) {
            reply.code = CURLE_FAILED_INIT;
            reply.detail = noHandle();
            break;
        }
        m_server = r.server;
        m_user = r.user.toUtf8();
        m_password = r.password.toUtf8();
        m_mlsd = false;
        reply.stage = FtpReply::Stage::Connect;
        if (!r.server.valid) {
            reply.code = CURLE_URL_MALFORMAT;
            reply.detail = explain(reply.code);
            break;
        }
        prepare(ftp::folderUrl(m_server, QString()));
        // NOBODY on the folder URL makes libcurl log in and change folder without listing.
        curl()->easy_setopt(handle(m_curl), CURLOPT_NOBODY, 1L);
        // The leading '*' tells libcurl to go on when the server rejects FEAT.
        curl_slist* quote = curl()->slist_append(nullptr, "*FEAT"); // a server without FEAT is fine too
        curl()->easy_setopt(handle(m_curl), CURLOPT_QUOTE, quote);
        m_featLines.clear();
        m_captureLines = true;
        const int res = perform(reply);
        m_captureLines = false;
        curl()->slist_free_all(quote);
        if (res != CURLE_OK)
            break;
        // Feature lines like " mlst size*;type*;" become "MLST SIZE*;TYPE*;" and switch listings
        // to MLSD. Anything else leaves LIST in use.
        for (const QByteArray& line : m_featLines.split('\n')) {
            const QByteArray feature = line.trimmed().toUpper();
            if (feature == "MLSD" || feature.startsWith("MLST"))
                m_mlsd = true;
        }
        // Connect ends with a listing of r.remotePath, so its reply carries the first folder's
        // entries.
        list(r, reply);
        break;
    }
    case FtpRequest::Op::List:
        list(r, reply);
        break;
    case FtpRequest::Op::Upload:
        upload(r, reply);
        break;
    case FtpRequest::Op::Download:
        download(r, reply);
        break;
    case FtpRequest::Op::MakeFolder:
        command(r, reply, {"MKD " + r.name});
        break;
    case FtpRequest::Op::Rename:
        command(r, reply, {"RNFR " + r.name, "RNTO " + r.newName});
        break;
    case FtpRequest::Op::DeleteFile:
        command(r, reply, {"DELE " + r.name});
        break;
    case FtpRequest::Op::DeleteFolder:
        command(r, reply, {"RMD " + r.name});
        break;
    case FtpRequest::Op::Disconnect:
        if (m_curl)
            curl()->easy_cleanup(handle(m_curl));
        // Disconnect drops the connection but keeps a fresh handle, so isOpen stays true and later
        // requests open a new connection.
        m_curl = curlInit();
        break;
    case FtpRequest::Op::Close:
        if (m_curl)
            curl()->easy_cleanup(handle(m_curl));
        m_curl = nullptr;
        break;
    }
    // The reply tells the receiver which listing form the session uses.
    reply.mlsd = m_mlsd;
    Q_EMIT finished(reply);
}

void FtpSession::list(const FtpRequest& r, FtpReply& reply)
{
    QByteArray data;
    FtpCallbacks::Sink sink;
    sink.buffer = &data;
    sink.limit = kMaxListing;
    prepare(ftp::folderUrl(m_server, r.remotePath));
    if (m_mlsd)
        curl()->easy_setopt(handle(m_curl), CURLOPT_CUSTOMREQUEST, "MLSD");
    curl()->easy_setopt(handle(m_curl), CURLOPT_WRITEFUNCTION, &FtpCallbacks::write);
    curl()->easy_setopt(handle(m_curl), CURLOPT_WRITEDATA, &sink);
    m_clock.start();
    m_lastReport = -1;
    const int res = perform(reply);
    if (res != CURLE_OK) {
        // Access denied here means the server refused to enter the folder, not the listing itself.
        reply.stage = res == CURLE_REMOTE_ACCESS_DENIED ? FtpReply::Stage::ChangeFolder : FtpReply::Stage::List;
        // The Sink's limit is the only source of a write error while listing into memory.
        if (res == CURLE_WRITE_ERROR)
            reply.detail = QStringLiteral("Výpis složky je příliš velký.");
        return;
    }
    reply.stage = FtpReply::Stage::None;
    reply.entries = ftp::parseListing(data, m_mlsd);
    if (reply.entries.isEmpty()) {
        // Lines but no entry: a format we do not know, not an empty folder.
        for (const QByteArray& line : data.split('\n')) {
            const QByteArray t = line.trimmed();
            // "total N" lines from ls -l do not count: "total 0" alone is an empty folder, while
            // "foo bar" alone marks the listing unreadable.
            if (!t.isEmpty() && !t.toLower().startsWith("total")) {
                reply.unreadable = true;
                break;
            }
        }
    }
}

void FtpSession::upload(const FtpRequest& r, FtpReply& reply)
{
    reply.stage = FtpReply::Stage::Transfer;
    QFile file(r.localPath);
    // The isFile check rejects folders and missing paths before anything is sent.
    if (!QFileInfo(r.localPath).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        reply.code = CURLE_READ_ERROR;
        reply.detail = QStringLiteral("Soubor %1 nelze přečíst.").arg(QDir::toNativeSeparators(r.localPath));
        return;
    }
    FtpCallbacks::Sink sink;
    sink.file = &file;
    const QByteArray url = ftp::fileUrl(m_server, r.remotePath, r.name);
    prepare(url);
    CURL* c = handle(m_curl);
    curl()->easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl()->easy_setopt(c, CURLOPT_READFUNCTION, &FtpCallbacks::read);
    curl()->easy_setopt(c, CURLOPT_READDATA, &sink);
    // The known size gives libcurl the upload total, so progress has a real percentage.
    curl()->easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    m_clock.start();
    m_lastReport = -1;
    const int res = perform(reply);
    if (res != CURLE_OK) {
        if (res == CURLE_REMOTE_ACCESS_DENIED)
            reply.stage = FtpReply::Stage::ChangeFolder;
        return;
    }
    // A forced final report so the last figure is always the full count.
    reportProgress(sink.count, sink.count, true);
    reply.bytes = sink.count;
    reply.stage = FtpReply::Stage::Verify;
    reply.localSize = file.size();
    // Checks the upload by asking the server for the file's size. If that fails, remoteSize is -1
    // and mismatch() stays false; local 1000 against remote 998 makes ok() false while code stays
    // 0.
    reply.remoteSize = remoteSize(url, reply);
    reply.stage = FtpReply::Stage::None;
}

qint64 FtpSession::remoteSize(const QByteArray& url, FtpReply& reply)
{
    prepare(url);
    curl()->easy_setopt(handle(m_curl), CURLOPT_NOBODY, 1L);
    // A separate reply keeps a failed size query from turning the finished upload into an error;
    // only its server line is passed on.
    FtpReply ignored;
    if (perform(ignored) != CURLE_OK) {
        reply.response = ignored.response;
        return -1;
    }
    curl_off_t size = -1;
    if (curl()->easy_getinfo(handle(m_curl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK)
        return -1;
    return qint64(size);
}

void FtpSession::download(const FtpRequest& r, FtpReply& reply)
{
    reply.stage = FtpReply::Stage::Transfer;
    const QString name = ftp::decodeName(r.name);
    const QFileInfo folder(r.localPath);
    // The raw name must be fit both for the RETR command and, decoded, as a local file name
    // without path parts.
    if (!ftp::isSafeLocalName(name) || !ftp::isSafeCommandName(r.name)) {
        reply.code = CURLE_WRITE_ERROR;
        reply.detail = QStringLiteral("Název ze serveru nelze použít jako název místního souboru.");
        return;
    }
    if (!folder.isDir()) {
        reply.code = CURLE_WRITE_ERROR;
        reply.detail = QStringLiteral("Místní složka %1 neexistuje.").arg(QDir::toNativeSeparators(r.localPath));
        return;
    }
    const QString dir = folder.absoluteFilePath();
    const QString target = dir + QLatin1Char('/') + name;
    // Hidden beside the target, renamed over it only when complete, so that
    // a broken transfer never leaves a file under the final name.
    QFile part;
    // NewOnly never opens an existing file, so an existing file is never overwritten. Up to 8
    // random 16-hex-digit names are tried before the folder is declared unwritable.
    for (int attempt = 0; attempt < 8 && !part.isOpen(); ++attempt) {
        part.setFileName(dir + QStringLiteral("/.velvane-%1.part").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
        part.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
    }
    if (!part.isOpen()) {
        reply.code = CURLE_WRITE_ERROR;
        reply.detail = QStringLiteral("Do složky %1 nelze zapisovat.").arg(QDir::toNativeSeparators(dir));
        return;
    }
    FtpCallbacks::Sink sink;
    sink.file = &part;
    prepare(ftp::fileUrl(m_server, r.remotePath, r.name));
    curl()->easy_setopt(handle(m_curl), CURLOPT_WRITEFUNCTION, &FtpCallbacks::write);
    curl()->easy_setopt(handle(m_curl), CURLOPT_WRITEDATA, &sink);
    // xferinfo reads this to show the listed size as the total.
    m_expected = r.expectedSize;
    m_clock.start();
    m_lastReport = -1;
    const int res = perform(reply);
    reply.bytes = sink.count;
    if (res != CURLE_OK) {
        if (res == CURLE_REMOTE_ACCESS_DENIED)
            reply.stage = FtpReply::Stage::ChangeFolder;
        if (res == CURLE_WRITE_ERROR && reply.detail.isEmpty())
            reply.detail = QStringLiteral("Soubor nelze zapsat na disk.");
        // Any failure, cancel included, removes the partial file.
        part.remove();
        return;
    }
    reportProgress(sink.count, sink.count, true);
    curl_off_t announced = -1;
    curl()->easy_getinfo(handle(m_curl), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    reply.stage = FtpReply::Stage::Verify;
    reply.localSize = sink.count;
    // The listed size wins over the one libcurl learnt; when neither is known both stay -1 and no
    // mismatch is possible.
    reply.remoteSize = r.expectedSize >= 0 ? r.expectedSize : qint64(announced);
    // On a mismatch the file is removed but code stays 0; ok() is false through mismatch().
    if (reply.mismatch() || !part.flush()) {
        part.remove();
        return;
    }
    part.close();
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(target).constData()) != 0) {
        // errno is saved before part.remove, which may change it.
        const int err = errno;
        part.remove();
        reply.code = CURLE_WRITE_ERROR;
        reply.detail = QStringLiteral("Soubor %1 nelze uložit: %2")
                           .arg(QDir::toNativeSeparators(target), QString::fromLocal8Bit(std::strerror(err)));
        return;
    }
    reply.stage = FtpReply::Stage::None;
    reply.localFile = target;
}

void FtpSession::command(const FtpRequest& r, FtpReply& reply, const QList<QByteArray>& commands)
{
    reply.stage = FtpReply::Stage::Transfer;
    curl_slist* list = nullptr;
    // Rename sends RNFR and then RNTO in this order, and r.name is passed as the server's raw
    // bytes.
    for (const QByteArray& c : commands) {
        // Each command is one line: a line break would start another.
        if (!ftp::isSafeCommandName(c)) {
            curl()->slist_free_all(list);
            reply.code = CURLE_QUOTE_ERROR;
            reply.detail = QStringLiteral("Název nesmí obsahovat konec řádku ani znak NUL.");
            return;
        }
        list = curl()->slist_append(list, c.constData());
    }
    // Without a body libcurl only changes to the folder, then sends these.
    prepare(ftp::folderUrl(m_server, r.remotePath));
    curl()->easy_setopt(handle(m_curl), CURLOPT_NOBODY, 1L);
    // If a quoted command fails, libcurl returns CURLE_QUOTE_ERROR and the stage stays Transfer,
    // with the server's 5xx line in reply.response.
    curl()->easy_setopt(handle(m_curl), CURLOPT_POSTQUOTE, list);
    const int res = perform(reply);
    curl()->slist_free_all(list);
    // Refusal to enter the folder is told apart from a refused command.
    if (res == CURLE_REMOTE_ACCESS_DENIED)
        reply.stage = FtpReply::Stage::ChangeFolder;
    else if (res == CURLE_OK)
        reply.stage = FtpReply::Stage::None;
}

} // namespace velvane
