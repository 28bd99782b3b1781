#include "core/app/settings_store.h"

#include "core/app/safe_file.h"
#include "core/app/settings_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>
#include <optional>
#include <utility>

namespace velvane {

namespace {

constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kAnyWrite =
    QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
const QString kHeader = QStringLiteral("# Velvane settings");

using settings_detail::IndexSlot;

// A hash that names equal under compare(..., Qt::CaseInsensitive) share: it
// folds each UTF-16 unit exactly as that comparison does.
quint32 nameHash(QStringView name)
{
    quint32 h = 2166136261u;
    char16_t last = 0;
    for (const QChar qc : name) {
        const char16_t u = qc.unicode();
        char32_t c = u;
        if (u < 0x80) {
            if (u >= u'A' && u <= u'Z')
                c = u + 32;
        } else {
            if (QChar::isLowSurrogate(u) && QChar::isHighSurrogate(last))
                c = QChar::surrogateToUcs4(last, u);
            c = QChar::toCaseFolded(c);
        }
        last = u;
        h = (h ^ quint32(c)) * 16777619u;
    }
    // FNV leaves the low bits weak; the table uses them.
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    return h;
}

// Position of name in the list that nameAt reads, or -1.
template <typename NameAt>
qsizetype findName(const QList<IndexSlot>& index, QStringView name, quint32 hash, NameAt nameAt)
{
    if (index.isEmpty())
        return -1;
    const qsizetype mask = index.size() - 1;
    const IndexSlot* slots = index.constData();
    for (qsizetype i = hash & mask;; i = (i + 1) & mask) {
        const IndexSlot& slot = slots[i];
        if (slot.position < 0)
            return -1;
        if (slot.hash == hash && nameAt(slot.position).compare(name, Qt::CaseInsensitive) == 0)
            return slot.position;
    }
}

void placeName(QList<IndexSlot>& index, quint32 hash, qint32 position)
{
    const qsizetype mask = index.size() - 1;
    IndexSlot* slots = index.data();
    qsizetype i = hash & mask;
    while (slots[i].position >= 0)
        i = (i + 1) & mask;
    slots[i] = {hash, position};
}

// Adds a name not yet in the index; count is how many it holds afterwards.
// The table stays at most half full.
void addName(QList<IndexSlot>& index, quint32 hash, qint32 position, qsizetype count)
{
    if (count * 2 > index.size()) {
        qsizetype size = 8;
        while (size < count * 2)
            size *= 2;
        QList<IndexSlot> grown(size, IndexSlot{0, -1});
        for (const IndexSlot& slot : std::as_const(index))
            if (slot.position >= 0)
                placeName(grown, slot.hash, slot.position);
        index = std::move(grown);
    }
    placeName(index, hash, position);
}

// Index of the first '=' that no backslash escapes, or -1.
qsizetype separatorIndex(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('='))
            return i;
    }
    return -1;
}

// Exactly `digits` hexadecimal digits of text from pos, or nullopt.
std::optional<char16_t> hexAt(QStringView text, qsizetype pos, int digits)
{
    if (pos + digits > text.size())
        return std::nullopt;
    char16_t value = 0;
    for (int i = 0; i < digits; ++i) {
        const char16_t u = text[pos + i].unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= u'a' && u <= u'f')
            d = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            d = u - u'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = char16_t(value * 16 + d);
    }
    return value;
}

bool isBlank(QStringView line)
{
    for (const QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// False when the folder, or the nearest part of its path that exists, is a
// folder without write permission. The bits count even for the superuser, as
// they do for a file: a folder made read-only is meant to stay as it is.
bool folderTakesWrites(const QString& folder)
{
    QFileInfo info(folder);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return true;
        info = QFileInfo(parent);
    }
    return !info.isDir() || ((info.permissions() & kAnyWrite) && info.isWritable());
}

// "poškozený řádek 3", "2 poškozené řádky (první je řádek 3)" …
QString badLinesText(int count, int first)
{
    if (count == 1)
        return QStringLiteral("poškozený řádek %1").arg(first);
    const QString form = count <= 4 ? QStringLiteral("%1 poškozené řádky (první je řádek %2)")
                                    : QStringLiteral("%1 poškozených řádků (první je řádek %2)");
    return form.arg(count).arg(first);
}

} // namespace

SettingsStore::SettingsStore(QString path) : m_path(std::move(path))
{
    load();
}

SettingsStore::Batch::Batch(SettingsStore& s) : m_store(s)
{
    m_store.beginBatch();
}

SettingsStore::Batch::~Batch()
{
    m_store.endBatch();
}

void SettingsStore::beginBatch()
{
    if (m_batchDepth++ == 0)
        m_beforeBatch = m_contents;
}

void SettingsStore::endBatch()
{
    if (--m_batchDepth > 0)
        return;
    if (m_dirty && !save()) {
        m_contents = m_beforeBatch;
        tellSaveFailure();
    }
    m_dirty = false;
    m_beforeBatch = {};
}

void SettingsStore::tellSaveFailure()
{
    if (m_saveFailureTold || !m_onProblem)
        return;
    m_saveFailureTold = true;
    m_onProblem(m_problem);
}

QString SettingsStore::escape(const QString& text, bool isKey)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            } else if (c.isSurrogate()) {
                // Half a pair has no UTF-8 form; keep it by number.
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            } else if (isKey && (c == QLatin1Char('=') || c == QLatin1Char(']')
                                 || (i == 0 && (c == QLatin1Char('[') || c == QLatin1Char('#') || c == QLatin1Char(';'))))) {
                out += QLatin1Char('\\');
                out += c;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::optional<QString> SettingsStore::unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'x':
        case 'u': {
            const int digits = text[i] == QLatin1Char('x') ? 2 : 4;
            const std::optional<char16_t> code = hexAt(text, i + 1, digits);
            if (!code)
                return std::nullopt;
            out += QChar(*code);
            i += digits;
            break;
        }
        default: out += text[i]; break;
        }
    }
    return out;
}

// Reads the file's text piece by piece, so that a large file never sits in
// memory whole, and counts the lines it has to drop.
class SettingsStore::Parser {
public:
    Contents contents;
    int badLines = 0;
    int firstBadLine = 0; // 1-based

    // A piece ends with a line feed, or at the end of the file; so neither a
    // line nor a CR LF pair is ever cut in two.
    void feed(QByteArrayView piece)
    {
        if (m_atStart) {
            m_atStart = false;
            if (piece.startsWith("\xEF\xBB\xBF"))
                piece = piece.sliced(3);
        }
        // CR LF, LF and a lone CR all end a line (our own writing never leaves
        // a raw CR inside a line, and neither byte occurs inside a UTF-8
        // sequence).
        const qsizetype size = piece.size();
        for (qsizetype start = 0; start < size;) {
            qsizetype end = start;
            while (end < size && piece[end] != '\n' && piece[end] != '\r')
                ++end;
            ++m_lineNumber;
            const QByteArrayView line = piece.sliced(start, end - start);
            // fromUtf8 drops a byte order mark that starts its text; inside
            // the file it belongs to a name.
            const bool mark = line.startsWith("\xEF\xBB\xBF");
            readLine(mark ? QChar(0xfeff) + QString::fromUtf8(line.sliced(3)) : QString::fromUtf8(line),
                     line.isValidUtf8());
            start = end;
            if (start < size)
                start += piece[start] == '\r' && start + 1 < size && piece[start + 1] == '\n' ? 2 : 1;
        }
    }

private:
    bool m_atStart = true;
    int m_lineNumber = 0;
    qsizetype m_current = -1;

    void dropLine()
    {
        if (badLines++ == 0)
            firstBadLine = m_lineNumber;
    }

    // A line that is not UTF-8, or holds a NUL (which our writing never
    // leaves in a line), is lost alone.
    void readLine(QStringView line, bool sound)
    {
        if (isBlank(line) || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            return;
        sound = sound && !line.contains(QChar(0));
        QList<Section>& sections = contents.sections;
        if (line.startsWith(QLatin1Char('['))) {
            // The keys after a header that cannot be read belong nowhere.
            m_current = -1;
            if (!sound || line.size() < 2 || !line.endsWith(QLatin1Char(']')))
                return dropLine();
            const auto name = unescape(line.mid(1, line.size() - 2));
            if (!name)
                return dropLine();
            // A section named twice (perhaps in another case) is one section.
            const quint32 hash = nameHash(*name);
            m_current = findName(contents.index, *name, hash,
                                 [&](qsizetype i) -> const QString& { return sections.at(i).name; });
            if (m_current < 0) {
                m_current = sections.size();
                sections.append({*name, {}, {}});
                addName(contents.index, hash, qint32(m_current), sections.size());
            }
            return;
        }
        const qsizetype eq = separatorIndex(line);
        if (!sound || eq <= 0 || m_current < 0)
            return dropLine();
        auto key = unescape(line.left(eq));
        auto value = unescape(line.mid(eq + 1));
        if (!key || !value)
            return dropLine();
        // A key named twice: the first counts, as it does for reading.
        Section& section = sections[m_current];
        const quint32 hash = nameHash(*key);
        if (findName(section.index, *key, hash,
                     [&](qsizetype i) -> const QString& { return section.entries.at(i).first; }) >= 0)
            return;
        section.entries.append({std::move(*key), std::move(*value)});
        addName(section.index, hash, qint32(section.entries.size() - 1), section.entries.size());
    }
};

void SettingsStore::load()
{
    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    const bool folderReadOnly = !folderTakesWrites(folder);
    const QString readOnlyFolder =
        QStringLiteral("Složka nastavení %1 je jen pro čtení; nastavení se nebude ukládat.").arg(folder);
    if (!info.exists()) {
        if (folderReadOnly) {
            m_writable = false;
            m_problem = readOnlyFolder;
        }
        return;
    }
    // Only a regular file is read: a folder cannot be, and a pipe or a device
    // could block or never end.
    QFile file(m_path);
    Parser parser;
    bool readable = info.isFile() && file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (readable) {
        QByteArray buffer(64 * 1024, Qt::Uninitialized);
        QByteArray carry; // the start of a line the last piece cut
        for (;;) {
            const qint64 n = file.read(buffer.data(), buffer.size());
            if (n <= 0) {
                readable = n == 0;
                break;
            }
            const QByteArrayView piece(buffer.constData(), n);
            const qsizetype cut = piece.lastIndexOf('\n');
            if (cut < 0) {
                carry += piece;
                continue;
            }
            if (carry.isEmpty()) {
                parser.feed(piece.first(cut + 1));
            } else {
                carry += piece.first(cut + 1);
                parser.feed(carry);
                carry.resize(0);
            }
            carry += piece.sliced(cut + 1);
        }
        if (readable)
            parser.feed(carry);
        file.close();
    }
    if (!readable) {
        m_writable = false;
        m_problem = QStringLiteral("Soubor nastavení %1 nelze číst; nastavení se nebude ukládat.")
                        .arg(m_path);
        return;
    }
    // Check the bits too: the superuser may write to any file, but a file the
    // user made read-only is meant to stay as it is.
    const bool readOnly = !(info.permissions() & QFileDevice::WriteOwner) || !info.isWritable();

    m_contents = std::move(parser.contents);
    if (parser.badLines == 0) {
        if (readOnly) {
            m_writable = false;
            m_problem = QStringLiteral("Soubor nastavení %1 je jen pro čtení; nastavení se nebude ukládat.")
                            .arg(m_path);
        } else if (folderReadOnly) {
            m_writable = false;
            m_problem = readOnlyFolder;
        }
        return;
    }

    // The bad lines are dropped, but never from the only copy: a file that
    // cannot be copied aside is not written at all.
    const QString bad = badLinesText(parser.badLines, parser.firstBadLine);
    const QString them = parser.badLines == 1 ? QStringLiteral("jej") : QStringLiteral("je");
    const QString damaged =
        QStringLiteral("Soubor nastavení %1 měl %2; program %3 vynechal a ostatní nastavení zachoval.")
            .arg(m_path, bad, them);
    if (readOnly || folderReadOnly) {
        m_writable = false;
        const QString why = readOnly ? QStringLiteral("Soubor je jen pro čtení")
                                     : QStringLiteral("Složka %1 je jen pro čtení").arg(folder);
        m_problem = damaged + QLatin1Char(' ') + why + QStringLiteral("; nastavení se nebude ukládat.");
        return;
    }
    if (!keepAside()) {
        m_writable = false;
        m_problem =
            damaged + QStringLiteral(" Původní soubor nelze zálohovat, proto se nastavení nebude ukládat.");
        return;
    }
    // Written again at once, so that the next run reads a sound file and has
    // nothing to report.
    const bool saved = save();
    const QString kept = QStringLiteral(" Původní soubor je uložen jako %1.").arg(m_damagedCopy);
    m_problem = saved ? damaged + kept : damaged + kept + QLatin1Char(' ') + m_problem;
    m_saveFailureTold = !saved;
}

bool SettingsStore::keepAside()
{
    QFile original(m_path);
    if (!original.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = original.readAll();
    if (original.error() != QFileDevice::NoError)
        return false;
    WriteOptions options;
    options.mode = 0600;
    for (int n = 1; n < 1000; ++n) {
        const QString candidate = n == 1 ? m_path + QStringLiteral(".damaged")
                                         : m_path + QStringLiteral(".damaged-%1").arg(n);
        const int error = claimNewFile(candidate);
        if (error == EEXIST)
            continue;
        if (error != 0)
            return false;
        if (!writeFileSafely(candidate, bytes, options).ok) {
            QFile::remove(candidate);
            return false;
        }
        m_damagedCopy = candidate;
        return true;
    }
    return false;
}

const SettingsStore::Section* SettingsStore::findSection(const QString& name) const
{
    const QList<Section>& sections = m_contents.sections;
    const qsizetype i = findName(m_contents.index, name, nameHash(name),
                                 [&](qsizetype n) -> const QString& { return sections.at(n).name; });
    return i < 0 ? nullptr : &sections.at(i);
}

QString SettingsStore::Read(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    if (const Section* s = findSection(section)) {
        const qsizetype i = findName(s->index, key, nameHash(key),
                                     [&](qsizetype n) -> const QString& { return s->entries.at(n).first; });
        if (i >= 0)
            return s->entries.at(i).second;
    }
    return defaultValue;
}

QString SettingsStore::Read(const QString& section, const QString& key) const
{
    return Read(section, key, settings::defaultValue(section, key));
}

bool SettingsStore::Write(const QString& section, const QString& key, const QString& value)
{
    if (!m_writable || key.isEmpty() || section.isEmpty())
        return false;
    QList<Section>& sections = m_contents.sections;
    const quint32 sectionHash = nameHash(section);
    const quint32 keyHash = nameHash(key);
    qsizetype si = findName(m_contents.index, section, sectionHash,
                            [&](qsizetype n) -> const QString& { return sections.at(n).name; });
    const Section* found = si < 0 ? nullptr : &sections.at(si);
    const qsizetype ki = !found ? -1 : findName(found->index, key, keyHash, [&](qsizetype n) -> const QString& {
        return found->entries.at(n).first;
    });
    if (ki >= 0 && found->entries.at(ki).second == value)
        return true;

    // Outside a batch the old contents come back should the save fail; they
    // share their data until the change below.
    std::optional<Contents> before;
    if (m_batchDepth == 0)
        before = m_contents;
    if (si < 0) {
        si = sections.size();
        sections.append({section, {}, {}});
        addName(m_contents.index, sectionHash, qint32(si), sections.size());
    }
    Section& target = sections[si];
    if (ki >= 0) {
        target.entries[ki].second = value;
    } else {
        target.entries.append({key, value});
        addName(target.index, keyHash, qint32(target.entries.size() - 1), target.entries.size());
    }

    if (m_batchDepth > 0) {
        m_dirty = true;
        return true;
    }
    if (save())
        return true;
    m_contents = std::move(*before);
    tellSaveFailure();
    return false;
}

QList<SettingsStore::Entry> SettingsStore::ReadAll(const QString& section) const
{
    if (const Section* s = findSection(section))
        return s->entries;
    return {};
}

bool SettingsStore::save()
{
    if (!m_writable)
        return false;
    const QString folder = QFileInfo(m_path).absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir()) {
        if (!QDir().mkpath(folder)) {
            m_problem = QStringLiteral("Nastavení se nepodařilo uložit: složku %1 nelze vytvořit.").arg(folder);
            return false;
        }
        QFile::setPermissions(folder, kPrivateFolder);
    } else if (!(folderInfo.permissions() & kAnyWrite)) {
        m_problem = QStringLiteral("Nastavení se nepodařilo uložit: složka %1 je jen pro čtení.").arg(folder);
        return false;
    }
    QString text = kHeader + QLatin1Char('\n');
    for (const Section& s : m_contents.sections) {
        text += QLatin1String("\n[") + escape(s.name, true) + QLatin1String("]\n");
        for (const Entry& e : s.entries)
            text += escape(e.first, true) + QLatin1Char('=') + escape(e.second, false) + QLatin1Char('\n');
    }
    const QByteArray bytes = text.toUtf8();

    // The new text replaces the old file in one step; a failure leaves the
    // old file as it was.
    WriteOptions options;
    options.mode = 0600;
    const WriteResult written = writeFileSafely(m_path, bytes, options);
    if (!written.ok) {
        m_problem = QStringLiteral("Nastavení se nepodařilo uložit. %1").arg(written.message);
        return false;
    }
    return true;
}

std::optional<double> SettingsStore::toDouble(const QString& text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n;
}

std::optional<bool> SettingsStore::toBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const std::optional<double> n = toDouble(t);
    if (!n)
        return std::nullopt;
    return *n != 0.0;
}

std::optional<int> SettingsStore::toInt(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

std::optional<bool> SettingsStore::ReadBool(const QString& section, const QString& key) const
{
    return toBool(Read(section, key));
}

std::optional<int> SettingsStore::ReadInt(const QString& section, const QString& key) const
{
    return toInt(Read(section, key));
}

} // namespace velvane
