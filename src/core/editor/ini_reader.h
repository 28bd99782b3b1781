#pragma once

#include <QString>

#include <vector>

namespace velvane {

// Values are cut to this many characters, as the program's 100 000-character
// buffer holds.
inline constexpr qsizetype kIniValueMax = 99999;

// A classic INI file read the private-profile way: section and key names
// match ignoring case, the first section and the first key of a name win, a
// value is the text after the first "=" with blanks around it removed and
// one pair of enclosing quotes (double or single) removed. Lines end at CR,
// LF or CR LF. Text is UTF-8 when it is valid UTF-8, else windows-1250; a
// UTF-16 file needs its byte-order mark.
//
// The file is read once, so that many keys of one file cost one read.
class IniFile {
public:
    // Files larger than this are not read (a failed read: every key is empty).
    static constexpr qint64 kMaxFileBytes = qint64(512) * 1024 * 1024;

    IniFile() = default;
    // Only regular files are opened: a pipe or a device named like a
    // definition never blocks the reader.
    explicit IniFile(const QString& path);

    bool isRead() const { return m_read; }
    // The value, cut to kIniValueMax characters; empty when the key is missing.
    QString value(const QString& section, const QString& key) const;

private:
    // Offsets into m_text.
    struct Section {
        qsizetype nameStart, nameLength;
        size_t firstEntry;
    };
    struct Entry {
        qsizetype keyStart, keyLength;
        qsizetype valueStart, valueLength; // trimmed, quotes removed
    };
    void parse();

    bool m_read = false;
    QString m_text;
    std::vector<Section> m_sections;
    std::vector<Entry> m_entries;
};

// The value of key in section of file; empty when the key or the file is
// missing or the file cannot be read.
QString ReadIniString(const QString& section, const QString& key, const QString& file);

} // namespace velvane
