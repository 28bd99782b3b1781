#include "core/app/settings_store.h"

#include "core/app/safe_file.h"
#include "core/app/settings_keys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace velvane {

namespace {

constexpr QFileDevice::Permissions kPrivateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
const QString kHeader = QStringLiteral("# Velvane settings");

QString uniqueAside(const QString& path)
{
    QString candidate = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = path + QStringLiteral(".damaged-%1").arg(n);
    return candidate;
}

// Index of the first '=' that no backslash escapes, or -1.
qsizetype separatorIndex(const QString& line)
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
std::optional<char16_t> hexAt(const QString& text, qsizetype pos, int digits)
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

// The lines of the file; CR LF, LF and a lone CR all end a line (our own
// writing never leaves a raw CR inside a line).
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

bool isBlank(const QString& line)
{
    for (const QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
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
        m_beforeBatch = m_sections;
}

void SettingsStore::endBatch()
{
    if (--m_batchDepth > 0)
        return;
    if (m_dirty && !save())
        m_sections = m_beforeBatch;
    m_dirty = false;
    m_beforeBatch.clear();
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

std::optional<QString> SettingsStore::unescape(const QString& text)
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

void SettingsStore::load()
{
    const QFileInfo info(m_path);
    if (!info.exists())
        return;
    QFile file(m_path);
    // Only a regular file is read: a folder cannot be, and a pipe or a device
    // could block or never end.
    QByteArray bytes;
    bool readable = info.isFile() && file.open(QIODevice::ReadOnly);
    if (readable) {
        bytes = file.readAll();
        readable = file.error() == QFileDevice::NoError;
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

    if (parse(bytes)) {
        if (readOnly) {
            m_writable = false;
            m_problem = QStringLiteral("Soubor nastavení %1 je jen pro čtení; nastavení se nebude ukládat.")
                            .arg(m_path);
        }
        return;
    }

    // A damaged file is kept for the user instead of being overwritten; a
    // read-only one stays where it is.
    m_writable = false;
    if (readOnly) {
        m_problem = QStringLiteral("Soubor nastavení %1 je poškozený a jen pro čtení; program použil "
                                   "výchozí nastavení a nebude je ukládat.")
                        .arg(m_path);
        return;
    }
    const QString aside = uniqueAside(m_path);
    if (!QFile::rename(m_path, aside)) {
        m_problem = QStringLiteral("Soubor nastavení %1 je poškozený a nelze jej odložit; program použil "
                                   "výchozí nastavení a nebude je ukládat.")
                        .arg(m_path);
        return;
    }
    m_writable = true;
    m_damagedCopy = aside;
    m_problem = QStringLiteral("Soubor nastavení byl poškozený; program použil výchozí nastavení "
                               "a poškozený soubor uložil jako %1.")
                    .arg(aside);
}

bool SettingsStore::parse(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    if (decoder.hasError())
        return false;

    QList<Section> sections;
    qsizetype current = -1;
    for (const QString& line : splitLines(text)) {
        if (isBlank(line) || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            if (line.size() < 2 || !line.endsWith(QLatin1Char(']')))
                return false;
            const auto name = unescape(line.mid(1, line.size() - 2));
            if (!name)
                return false;
            // A section named twice (perhaps in another case) is one section.
            current = -1;
            for (qsizetype i = 0; i < sections.size() && current < 0; ++i)
                if (sections[i].name.compare(*name, Qt::CaseInsensitive) == 0)
                    current = i;
            if (current < 0) {
                sections.append({*name, {}});
                current = sections.size() - 1;
            }
            continue;
        }
        const qsizetype eq = separatorIndex(line);
        if (eq <= 0 || current < 0)
            return false;
        const auto key = unescape(line.left(eq));
        const auto value = unescape(line.mid(eq + 1));
        if (!key || !value)
            return false;
        // A key named twice: the first counts, as it does for reading.
        QList<Entry>& entries = sections[current].entries;
        const bool known = std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& e) {
            return e.first.compare(*key, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            entries.append({*key, *value});
    }
    m_sections = sections;
    return true;
}

const SettingsStore::Section* SettingsStore::findSection(const QString& name) const
{
    for (const Section& s : m_sections)
        if (s.name.compare(name, Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

QString SettingsStore::Read(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                return e.second;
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
    if (const Section* s = findSection(section))
        for (const Entry& e : s->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0 && e.second == value)
                return true;

    const QList<Section> before = m_sections;
    Section* target = nullptr;
    for (Section& s : m_sections)
        if (!target && s.name.compare(section, Qt::CaseInsensitive) == 0)
            target = &s;
    if (!target) {
        m_sections.append({section, {}});
        target = &m_sections.last();
    }
    auto it = std::find_if(target->entries.begin(), target->entries.end(), [&](const Entry& e) {
        return e.first.compare(key, Qt::CaseInsensitive) == 0;
    });
    if (it != target->entries.end())
        it->second = value;
    else
        target->entries.append({key, value});

    if (m_batchDepth > 0) {
        m_dirty = true;
        return true;
    }
    if (save())
        return true;
    m_sections = before;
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
    const auto fail = [this] {
        m_problem = QStringLiteral("Nastavení se nepodařilo uložit do souboru %1.").arg(m_path);
        return false;
    };
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder))
            return fail();
        QFile::setPermissions(folder, kPrivateFolder);
    }
    QString text = kHeader + QLatin1Char('\n');
    for (const Section& s : m_sections) {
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
