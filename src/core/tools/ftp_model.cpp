/*
 * Reads FTP server addresses and directory listings (MLSD facts, DOS-style and Unix-style LIST
 * lines) into FtpServer and FtpEntry values. It also builds percent-encoded server, folder and
 * file URLs and supplies helpers for paths, icons, name checks and byte counts. Each entry keeps
 * its name twice: the raw bytes as the server sent them, which fileUrl can encode back unchanged,
 * and a decoded text. The line parsers reset the entry they fill and return false for any line
 * they cannot read, so parseListing just leaves such lines out.
 */
#include "core/tools/ftp_model.h"

#include <QLocale>
#include <QStringDecoder>
#include <QUrl>

namespace velvane {

namespace {

// Only ASCII digits count, and an empty string is false.
bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

FtpServer FtpServer::parse(const QString& text)
{
    FtpServer s;
    QString rest = text.trimmed();
    // Without "://" the text is a bare host, and the security keeps the value FtpServer starts
    // with.
    const qsizetype scheme = rest.indexOf(QLatin1String("://"));
    if (scheme >= 0) {
        const QString name = rest.left(scheme).toLower();
        if (name == QLatin1String("ftp"))
            s.security = Security::Plain;
        else if (name == QLatin1String("ftpes"))
            s.security = Security::ExplicitTls;
        else if (name == QLatin1String("ftps"))
            s.security = Security::ImplicitTls;
        else
            return s;
        rest = rest.mid(scheme + 3);
    }
    // The port defaults to 990 for ftps (implicit TLS) and to 21 for plain ftp and ftpes.
    s.port = s.security == Security::ImplicitTls ? 990 : 21;
    // A path after the host names no folder here: the location does.
    while (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    if (rest.contains(QLatin1Char('/')) || rest.contains(QLatin1Char('@')))
        return s;
    QString portText;
    // A bracketed host such as "[::1]:2121" gives host "::1" and port text "2121". A missing "]",
    // or anything other than ":port" after it, is rejected.
    if (rest.startsWith(QLatin1Char('['))) {
        const qsizetype close = rest.indexOf(QLatin1Char(']'));
        if (close < 0)
            return s;
        s.host = rest.mid(1, close - 1);
        const QString after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(QLatin1Char(':')))
                return s;
            portText = after.mid(1);
            if (portText.isEmpty())
                return s;
        }
    } else {
        // An unbracketed host may hold at most one colon, so "host:21" splits there while an
        // unbracketed "::1" is rejected.
        const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
        if (colon >= 0) {
            if (rest.indexOf(QLatin1Char(':')) != colon)
                return s;
            s.host = rest.left(colon);
            portText = rest.mid(colon + 1);
            if (portText.isEmpty())
                return s;
        } else {
            s.host = rest;
        }
    }
    if (!portText.isEmpty()) {
        // The five-digit limit keeps long digit strings away from toInt. "0" and "70000" then fail
        // the range check.
        if (!allDigits(portText) || portText.size() > 5)
            return s;
        s.port = portText.toInt();
        if (s.port < 1 || s.port > 65535)
            return s;
    }
    // A host with blanks, control characters, "%", "?" or "#" is rejected, since these would
    // change the URL built from it.
    for (const QChar c : std::as_const(s.host))
        if (c.isSpace() || c < QLatin1Char(' ') || c == QLatin1Char('%') || c == QLatin1Char('?')
            || c == QLatin1Char('#'))
            return s;
    // Only this line can make the server valid; every earlier return leaves valid as it was.
    s.valid = !s.host.isEmpty();
    return s;
}

QByteArray FtpServer::urlBase() const
{
    QByteArray url = security == Security::ImplicitTls ? "ftps://" : "ftp://";
    // toAce gives the ASCII form of an international host name. When it yields nothing, the host's
    // UTF-8 bytes are used instead.
    const QByteArray h = QUrl::toAce(host);
    const QByteArray hostPart = h.isEmpty() ? host.toUtf8() : h;
    if (host.contains(QLatin1Char(':')))
        url += '[' + host.toUtf8() + ']';
    else
        url += hostPart;
    return url + ':' + QByteArray::number(port);
}

namespace ftp {

// Shortens location in place by its trailing slash and returns the parent, slash included.
// "a/b/c/" leaves location as "a/b/c" and returns "a/b/"; with no slash left it returns an empty
// string.
QString UP(QString& location)
{
    if (location.endsWith(QLatin1Char('/')))
        location.chop(1);
    const qsizetype slash = location.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : location.left(slash + 1);
}

QString remotePath(const QString& location, const QString& serverText)
{
    // When location contains serverText, as many leading characters as serverText has are dropped.
    // "ftp.host/pub" with "ftp.host" gives "/pub", and nothing left gives "/".
    QString path = location;
    if (location.contains(serverText))
        path = location.mid(serverText.size());
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString kindMark(bool folder)
{
    return folder ? QStringLiteral("A") : QStringLiteral("Z");
}

int iconIndex(const QString& name, bool folder)
{
    if (folder)
        return 1;
    const struct {
        const char* ending;
        int icon;
    } endings[] = {
        {".htm", 3}, {".html", 3}, {".css", 4}, {".js", 5},   {".vbs", 6},  {".txt", 7},
        {".png", 9}, {".gif", 9},  {".jpg", 9}, {".bmp", 9},  {".jpeg", 9}, {".rar", 10},
        {".zip", 10}, {".ace", 10}, {".exe", 11}, {".com", 11},
    };
    // The first matching ending wins, and matching is case-sensitive, so "PAGE.HTML" gets the
    // fallback 8.
    for (const auto& e : endings)
        if (name.endsWith(QLatin1String(e.ending), Qt::CaseSensitive))
            return e.icon;
    return 8;
}

bool isSafeCommandName(const QString& name)
{
    // CR and LF end an FTP command line and NUL cuts a C string, so names holding any of them are
    // rejected.
    return !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) && !name.contains(QChar(0));
}

bool isSafeCommandName(const QByteArray& raw)
{
    return !raw.contains('\r') && !raw.contains('\n') && !raw.contains('\0');
}

bool isSafeLocalName(const QString& name)
{
    // A local name must be a single path component: not empty, not "." or "..", and with no slash
    // of either kind.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && isSafeCommandName(name);
}

QString decodeName(const QByteArray& raw)
{
    // Decoding is stateless and strict: any invalid UTF-8 sets the error, and the whole name is
    // then read as Latin-1, which maps every byte, so some text always comes back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(raw);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(raw);
}

bool parseMlsdLine(const QByteArray& line, FtpEntry& entry)
{
    // "fact=value;fact=value; name": the name follows the first blank.
    const qsizetype blank = line.indexOf(' ');
    // A line with no blank, or with nothing after it, has no name.
    if (blank < 0 || blank + 1 >= line.size())
        return false;
    const QByteArray facts = line.left(blank);
    entry = FtpEntry();
    entry.raw = line.mid(blank + 1);
    bool typed = false;
    // Keys match case-insensitively. Parts without "=" or with an empty key, such as the empty
    // part after the last ";", are skipped.
    for (const QByteArray& fact : facts.split(';')) {
        const qsizetype eq = fact.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = fact.left(eq).toLower();
        const QByteArray value = fact.mid(eq + 1);
        if (key == "type") {
            const QByteArray v = value.toLower();
            typed = true;
            // cdir and pdir stand for the listed folder and its parent, so their raw names become
            // "." and "..".
            entry.folder = v == "dir" || v == "cdir" || v == "pdir";
            if (v == "cdir")
                entry.raw = ".";
            else if (v == "pdir")
                entry.raw = "..";
        } else if (key == "size" || key == "sizd") {
            bool ok = false;
            const qint64 n = value.toLongLong(&ok);
            // Only "size" stores a size; a "sizd" value is parsed but not kept.
            // "type=file;size=1234; index.html" gives a file "index.html" of 1234 bytes.
            if (ok && n >= 0 && key == "size")
                entry.size = n;
        }
    }
    // A line without a type fact is dropped, since folder and file cannot be told apart.
    if (!typed)
        return false;
    entry.name = decodeName(entry.raw);
    return true;
}

namespace {

const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

bool isMonth(const QByteArray& t)
{
    if (t.size() != 3)
        return false;
    const QByteArray l = t.toLower();
    for (const char* m : kMonths)
        if (l == m)
            return true;
    return false;
}

bool isNumber(const QByteArray& t)
{
    if (t.isEmpty())
        return false;
    for (const char c : t)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isTime(const QByteArray& t)
{
    // "12:00", "2:05", or with seconds.
    const QList<QByteArray> parts = t.split(':');
    // Two or three parts of one or two digits each: "12:00", "2:05" and "12:00:30" pass, "1200"
    // does not.
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    for (const QByteArray& p : parts)
        if (!isNumber(p) || p.size() > 2)
            return false;
    return true;
}

bool isIsoDate(const QByteArray& t)
{
    const QList<QByteArray> parts = t.split('-');
    // Only the year's length is checked: "2020-01-02" passes, "20-01-02" does not.
    return parts.size() == 3 && isNumber(parts[0]) && parts[0].size() == 4 && isNumber(parts[1]) && isNumber(parts[2]);
}

struct Token {
    QByteArray text;
    qsizetype end; // one past the last byte
};

// The first count blank-separated tokens of a line, with where each ends.
QList<Token> tokens(const QByteArray& line, int count)
{
    QList<Token> out;
    qsizetype i = 0;
    // Runs of blanks are skipped, so "a  b" gives "a" ending at 1 and "b" ending at 4.
    while (out.size() < count && i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            out.append({line.mid(start, i - start), i});
    }
    return out;
}

bool parseDosLine(const QByteArray& line, FtpEntry& entry)
{
    // "01-02-20  10:11AM       <DIR>          name" or "... 1234 name".
    const QList<Token> t = tokens(line, 3);
    if (t.size() < 3)
        return false;
    // The date needs three parts of digits only; their lengths are not checked.
    const QList<QByteArray> date = t[0].text.split('-');
    if (date.size() != 3 || !isNumber(date[0]) || !isNumber(date[1]) || !isNumber(date[2]))
        return false;
    // "10:11AM" loses its AM, so isTime sees "10:11".
    QByteArray time = t[1].text.toUpper();
    if (time.endsWith("AM") || time.endsWith("PM"))
        time.chop(2);
    if (!isTime(time))
        return false;
    entry = FtpEntry();
    // The third token is "<DIR>" for a folder, otherwise a digit-only size; anything else rejects
    // the line.
    if (t[2].text.toUpper() == "<DIR>")
        entry.folder = true;
    else if (isNumber(t[2].text))
        entry.size = t[2].text.toLongLong();
    else
        return false;
    // Blanks after the third token are skipped, so a name's own leading blanks are lost in this
    // format.
    qsizetype i = t[2].end;
    while (i < line.size() && line[i] == ' ')
        ++i;
    entry.raw = line.mid(i);
    if (entry.raw.isEmpty())
        return false;
    entry.name = decodeName(entry.raw);
    return true;
}

bool parseUnixLine(const QByteArray& line, FtpEntry& entry)
{
    // "drwxr-xr-x 2 user group 4096 Jan  1 12:00 name": the type letter,
    // then a date of three tokens (month day time-or-year) or two (ISO date
    // and time); the size stands right before the date and the name after it.
    static const QByteArray kTypes = "-dlbcpsD";
    // The line must be at least ten bytes long and start with one of the listed type letters.
    if (line.size() < 10 || !kTypes.contains(line[0]))
        return false;
    const QList<Token> t = tokens(line, 12);
    // The date is searched for rather than read at a fixed token, so lines with more or fewer
    // columns before it still parse. Starting at 2 keeps the mode token from being taken as the
    // size. In "drwxr-xr-x 2 user group 4096 Jan  1 12:00 name", "Jan" is found at 5, with "1" and
    // "12:00" after it and "4096" before it.
    for (qsizetype i = 2; i < t.size(); ++i) {
        qsizetype dateEnd = -1;
        if (isMonth(t[i].text) && i + 2 < t.size() && isNumber(t[i + 1].text) && t[i + 1].text.size() <= 2
            && (isTime(t[i + 2].text) || (isNumber(t[i + 2].text) && t[i + 2].text.size() == 4)))
            dateEnd = t[i + 2].end;
        else if (isIsoDate(t[i].text) && i + 1 < t.size() && isTime(t[i + 1].text))
            dateEnd = t[i + 1].end;
        // A date-like run not preceded by a number is skipped, and the search goes on.
        if (dateEnd < 0 || !isNumber(t[i - 1].text))
            continue;
        entry = FtpEntry();
        // Only "d" marks a folder; a link "l" counts as a file with its listed size.
        entry.folder = line[0] == 'd';
        entry.size = entry.folder ? -1 : t[i - 1].text.toLongLong();
        // One blank separates the date from the name; a name may begin with
        // more blanks of its own.
        if (dateEnd + 1 >= line.size() || line[dateEnd] != ' ')
            return false;
        entry.raw = line.mid(dateEnd + 1);
        // A link's " -> target" part is cut off, so only the link's own name remains.
        if (line[0] == 'l') {
            const qsizetype arrow = entry.raw.indexOf(" -> ");
            if (arrow > 0)
                entry.raw.truncate(arrow);
        }
        entry.name = decodeName(entry.raw);
        return !entry.raw.isEmpty();
    }
    return false;
}

} // namespace

bool parseListLine(const QByteArray& line, FtpEntry& entry)
{
    if (line.isEmpty())
        return false;
    // A leading digit marks DOS-style output, whose lines start with the date; everything else is
    // tried as Unix-style.
    if (line[0] >= '0' && line[0] <= '9')
        return parseDosLine(line, entry);
    return parseUnixLine(line, entry);
}

QList<FtpEntry> parseListing(const QByteArray& data, bool mlsd)
{
    QList<FtpEntry> entries;
    qsizetype start = 0;
    while (start < data.size()) {
        // The last line need not end in a newline, and data ending in "\n" yields no extra empty
        // line.
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArray line = data.mid(start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        FtpEntry e;
        // Lines that do not parse, such as a "total 12" header, are left out.
        if (mlsd ? parseMlsdLine(line, e) : parseListLine(line, e))
            entries.append(e);
    }
    return entries;
}

namespace {

QByteArray encodedSegments(const QString& path)
{
    QByteArray out;
    // Empty segments are skipped, so "/a b//c" gives "a%20b/c/".
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        out += QUrl::toPercentEncoding(segment) + '/';
    return out;
}

} // namespace

QByteArray folderUrl(const FtpServer& server, const QString& path)
{
    // "%2F" makes the path absolute: libcurl changes to "/" first.
    if (path.isEmpty())
        return server.urlBase() + '/';
    return server.urlBase() + "/%2F/" + encodedSegments(path);
}

QByteArray fileUrl(const FtpServer& server, const QString& path, const QByteArray& rawName)
{
    // The raw bytes are encoded rather than the decoded name, so the server gets the name exactly
    // as it listed it. toPercentEncoding also encodes any "/".
    return folderUrl(server, path) + rawName.toPercentEncoding();
}

QString formatBytes(qint64 bytes)
{
    static const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // Units step by 1000 in Czech formatting, with one decimal and a decimal comma: 999 gives "999
    // B", 1500 gives "1,5 kB" and 1234567 gives "1,2 MB".
    if (bytes < 1000)
        return QStringLiteral("%1 B").arg(bytes);
    const char* const units[] = {"kB", "MB", "GB", "TB"};
    double value = double(bytes) / 1000;
    int unit = 0;
    // Values beyond the TB unit stay in TB.
    while (value >= 1000 && unit < 3) {
        value /= 1000;
        ++unit;
    }
    return czech.toString(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

} // namespace ftp
} // namespace velvane
