#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the FTP client knows without a network: the server text, locations,
// listings, names it may use, and the URLs it hands to libcurl.
namespace velvane {

// The server field: "host", "host:port", "ftp://host[:port]",
// "ftpes://host[:port]" (explicit TLS, required) or "ftps://host[:port]"
// (implicit TLS). IPv6 addresses stand in brackets.
struct FtpServer {
    enum class Security { Plain, ExplicitTls, ImplicitTls };
    QString host;
    int port = 21;
    Security security = Security::Plain;
    bool valid = false;

    static FtpServer parse(const QString& text);
    // "ftp://host:port" or "ftps://host:port", no trailing "/".
    QByteArray urlBase() const;
};

// One entry of a listing. The raw name is kept as the server sent it, so that
// commands and URLs name the very same entry whatever its encoding.
struct FtpEntry {
    QString name;
    QByteArray raw;
    bool folder = false;
    qint64 size = -1; // unknown
    bool operator==(const FtpEntry& o) const
    {
        return name == o.name && raw == o.raw && folder == o.folder && size == o.size;
    }
};

namespace ftp {

// The parent of a location: one trailing "/" is removed first (from the
// caller's text too); then the text up to and including its last "/", or
// empty when none is left.
QString UP(QString& location);

// The server path of a location: the location without as many leading
// characters as the server text has, when it holds the server text; else the
// location itself. An empty path is "/".
QString remotePath(const QString& location, const QString& serverText);

// The server list's kind mark: "A" folder, "Z" file.
QString kindMark(bool folder);
// The icon of an entry by kind and name ending (case-sensitive): 1 folder,
// 3 page, 4 style sheet, 5 and 6 script, 7 text, 8 other file, 9 picture,
// 10 archive, 11 program.
int iconIndex(const QString& name, bool folder);

// A name from a server that may become a local file name: not empty, not
// "." or "..", and without "/", "\\", NUL, CR or LF.
bool isSafeLocalName(const QString& name);
// A name that may stand in an FTP command: without CR, LF and NUL, which
// would end the command and start another.
bool isSafeCommandName(const QString& name);
bool isSafeCommandName(const QByteArray& raw);

// Listings: MLSD facts lines, or LIST lines in the Unix "ls -l" or the
// Windows/IIS DOS form. Lines that are neither are skipped. The entries
// come in the server's order; "." and ".." are kept (the list skips them).
QList<FtpEntry> parseListing(const QByteArray& data, bool mlsd);
bool parseMlsdLine(const QByteArray& line, FtpEntry& entry);
bool parseListLine(const QByteArray& line, FtpEntry& entry);
// A server's bytes as text: UTF-8 when they are, else Latin-1.
QString decodeName(const QByteArray& raw);

// URLs for libcurl. A server path is absolute ("/", "/pub/www"); empty means
// the login folder. Every segment is percent-encoded.
QByteArray folderUrl(const FtpServer& server, const QString& path);
QByteArray fileUrl(const FtpServer& server, const QString& path, const QByteArray& rawName);

// "1,5 MB" and the like, for progress.
QString formatBytes(qint64 bytes);

} // namespace ftp
} // namespace velvane
