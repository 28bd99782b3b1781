#pragma once

#include "core/commands/request.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace velvane {

// One entry of a tag reference file. kind is the picture number: 1 to 9
// have a picture and an insertion; other numbers load but insert nothing.
struct TagEntry {
    QString text;
    int kind = 0;
    QString description;
    QList<TagEntry> children; // top-level entries only
    friend bool operator==(const TagEntry&, const TagEntry&) = default;
};

struct TagReference {
    QList<TagEntry> entries;
    // The 1-based line that ended the loading; 0 when the whole text loaded.
    int badLine = 0;
};

// Reference files bigger than this load nothing.
inline constexpr qint64 kMaxTagFileBytes = 8LL * 1024 * 1024;

// Loads reference text: blank lines are skipped; every other line is split
// at its last "|". A top-level line ends its head with the kind digit; a
// child line ("-" first) starts its tail with a digit d (kind d + 1). The
// tail's first character is not part of the description. The first line
// breaking these rules (or repeating a top-level text) ends the loading; what
// came before stays.
TagReference parseTagReference(const QString& text);

// A reference file's bytes as text: UTF-8 when they are valid UTF-8 (a
// byte-order mark dropped), else windows-1250.
QString decodeTagFile(const QByteArray& bytes);

// pNacistTagy's reading: an unreadable, missing or too big file loads nothing.
TagReference loadTagFile(const QString& path);

// The names of the reference files in a folder, in name order (no hidden
// files, no folders); empty for a missing folder.
QStringList tagFileNames(const QString& folder);

// What a double click on an entry inserts (nothing for kinds without an
// insertion, for "!" entries, or without a code or design view).
Request tagInsertion(const QString& text, int kind, const QString& description, const BuildContext& ctx);

// The entry at row in tree order (0 = the first top-level entry, children
// counted in place); null past the entries.
const TagEntry* tagEntryAt(const TagReference& reference, int row);

} // namespace velvane
