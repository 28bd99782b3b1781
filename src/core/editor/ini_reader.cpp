/*
 * Reads an INI file once and answers key lookups from memory. The constructor accepts only a
 * regular file within the size limit, decodes it to text in m_text and parses it. Parsing stores
 * no copies of names or values, only offsets into m_text: a Section record per header, and an
 * Entry record per key line. Each Section keeps the index of its first Entry, and the next
 * section's first entry marks where its own entries end. value compares names ignoring case and
 * copies out only the value it returns.
 */
#include "core/editor/ini_reader.h"

#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvane {

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    // A line break is not a blank here, so trimming never crosses a line.
    return u == u' ' || u == u'\t' || u == u'\v' || u == u'\f';
}

bool isLineBreak(QChar c)
{
    return c.unicode() == u'\n' || c.unicode() == u'\r';
}

// Reads a regular file whole; anything else (a pipe, a device, a folder, a
// file too large) is a failed read.
bool readRegularFile(const QString& path, QByteArray* bytes)
{
    const QByteArray native = QFile::encodeName(path);
    // encodeName gives no bytes for an empty path, which is a failed read.
    if (native.isEmpty())
        return false;
    // Non-blocking, so that opening a pipe cannot wait for a writer.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    // The checks use the already opened descriptor, so the size and the kind belong to the file
    // actually read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > IniFile::kMaxFileBytes) {
        ::close(fd);
        return false;
    }
    QFile file;
    // Once the open succeeds QFile owns the descriptor and closes it; only the failed open closes
    // it by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

QString decode(const QByteArray& bytes)
{
    auto startsWith = [&](const char* bom) { return bytes.startsWith(QByteArray(bom)); };
    // A UTF-8 byte-order mark is skipped and the rest decoded as UTF-8.
    if (startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) {
        QStringDecoder utf16(startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return utf16(QByteArrayView(bytes).sliced(2));
    }
    // The UTF-8 decode is strict enough to report errors; any error switches to windows-1250 for
    // the whole file.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1250");
    if (ansi.isValid())
        return ansi(bytes);
    // When the windows-1250 codec is not available, bytes map one-to-one to Latin-1 characters.
    return QString::fromLatin1(bytes);
}

} // namespace

IniFile::IniFile(const QString& path)
{
    QByteArray bytes;
    // A failed read leaves m_read false and both tables empty, so every lookup returns an empty
    // string.
    if (!readRegularFile(path, &bytes))
        return;
    m_text = decode(bytes);
    m_read = true;
    parse();
}

// Each section keeps its name; each key line becomes an entry of the section
// above it. Lines without "=" and keys above the first section are ignored.
void IniFile::parse()
{
    const QChar* t = m_text.constData();
    const qsizetype n = m_text.size();
    qsizetype sectionStart = -1;
    qsizetype sectionLength = 0;
    qsizetype pos = 0;
    while (pos < n) {
        qsizetype end = pos;
        while (end < n && !isLineBreak(t[end]))
            ++end;
        qsizetype a = pos;
        qsizetype b = end;
        while (a < b && isBlank(t[a]))
            ++a;
        while (b > a && isBlank(t[b - 1]))
            --b;

        qsizetype closing = -1;
        // The line is a header when, after trimming, it starts with "[" and has a "]" later on;
        // the last "]" closes the name. "[Data]" names Data, "[]" gives an empty name, a lone "["
        // is no header.
        if (a < b && t[a] == u'[') {
            for (qsizetype k = b - 1; k > a; --k) {
                if (t[k] == u']') {
                    closing = k;
                    break;
                }
            }
        }
        if (closing > 0) {
            qsizetype s = a + 1;
            qsizetype e = closing;
            while (s < e && isBlank(t[s]))
                ++s;
            while (e > s && isBlank(t[e - 1]))
                --e;
            sectionStart = s;
            sectionLength = e - s;
            // firstEntry is the number of entries so far, which is where this section's entries
            // will start.
            m_sections.push_back({sectionStart, sectionLength, m_entries.size()});
        } else if (sectionStart >= 0) {
            // The value starts after the first "=", so "a=b=c" gives key "a" and value "b=c". "=x"
            // gives an empty key.
            qsizetype eq = a;
            while (eq < b && t[eq] != u'=')
                ++eq;
            if (eq < b) {
                qsizetype ke = eq;
                while (ke > a && isBlank(t[ke - 1]))
                    --ke;
                qsizetype vs = eq + 1;
                while (vs < b && isBlank(t[vs]))
                    ++vs;
                qsizetype ve = b;
                // Quotes are removed only when both ends hold the same quote and at least two
                // characters remain: "'x'" becomes x, a lone quote stays.
                if (ve - vs >= 2 && t[vs] == t[ve - 1] && (t[vs] == u'"' || t[vs] == u'\'')) {
                    ++vs;
                    --ve;
                }
                m_entries.push_back({a, ke - a, vs, ve - vs});
            }
        }

        // A CR, an LF or a CR LF each end exactly one line.
        pos = end;
        if (pos < n && t[pos] == u'\r')
            ++pos;
        if (pos < n && t[pos] == u'\n')
            ++pos;
    }
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const QStringView text(m_text);
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section& sec = m_sections[s];
        if (text.mid(sec.nameStart, sec.nameLength).compare(section, Qt::CaseInsensitive) != 0)
            continue;
        // Only the first section of a name is searched.
        const size_t last = s + 1 < m_sections.size() ? m_sections[s + 1].firstEntry : m_entries.size();
        for (size_t i = sec.firstEntry; i < last; ++i) {
            const Entry& e = m_entries[i];
            if (text.mid(e.keyStart, e.keyLength).compare(key, Qt::CaseInsensitive) != 0)
                continue;
            // A 100000-character value is cut to 99999; when character 99998 is a high surrogate,
            // only 99998 remain.
            qsizetype length = std::min(e.valueLength, kIniValueMax);
            // A cut never leaves half of a surrogate pair.
            if (length < e.valueLength && length > 0 && text[e.valueStart + length - 1].isHighSurrogate())
                --length;
            return text.mid(e.valueStart, length).toString();
        }
        // A later section of the same name is never searched, even when it holds the key.
        return {};
    }
    return {};
}

QString ReadIniString(const QString& section, const QString& key, const QString& file)
{
    // Each call builds a new IniFile, so the file is read and parsed again every time.
    return IniFile(file).value(section, key);
}

} // namespace velvane
