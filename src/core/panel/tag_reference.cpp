/*
 * Loads tag reference files into a two-level tree and turns an entry into an insertion.
 * loadTagFile reads at most kMaxTagFileBytes, decodeTagFile picks UTF-8 or windows-1250, and
 * parseTagReference builds top-level entries and their children line by line. tagEntryAt maps a
 * flat row of that tree back to its entry, and tagInsertion builds the snippet for the entry's
 * kind.
 */
#include "core/panel/tag_reference.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace velvane {

namespace {

int digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

bool isBlank(QStringView line)
{
    for (QChar c : line)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

} // namespace

TagReference parseTagReference(const QString& text)
{
    TagReference result;
    QSet<QString> keys; // top-level texts, compared as the tree's keys are: ignoring case
    int lineNumber = 0;
    qsizetype from = 0;
    // Using <= also reads a last line with no newline; text ending in a newline gives one more,
    // empty line, which is blank and skipped.
    while (from <= text.size()) {
        qsizetype to = text.indexOf(QLatin1Char('\n'), from);
        if (to < 0)
            to = text.size();
        QStringView line = QStringView(text).mid(from, to - from);
        from = to + 1;
        ++lineNumber;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (isBlank(line))
            continue;
        // Splitting at the last bar lets the head itself contain "|".
        const qsizetype bar = line.lastIndexOf(QLatin1Char('|'));
        if (bar < 0) {
            result.badLine = lineNumber;
            break;
        }
        const QStringView head = line.left(bar);
        const QStringView tail = line.mid(bar + 1);
        TagEntry entry;
        if (!line.startsWith(QLatin1Char('-'))) {
            // The last head character is the kind and the tail's first character is dropped: "b2|
            // Tučné" gives text "b", kind 2, description "Tučné". An empty head, or one not ending
            // in a digit, gives kind -1 and stops the loading.
            entry.kind = head.isEmpty() ? -1 : digit(head.back());
            entry.text = head.chopped(head.isEmpty() ? 0 : 1).toString();
            const QString key = entry.text.toCaseFolded();
            // Texts differing only in case count as repeats; an empty text never does.
            if (entry.kind < 0 || (!key.isEmpty() && keys.contains(key))) {
                result.badLine = lineNumber;
                break;
            }
            keys.insert(key);
            entry.description = tail.mid(1).toString();
            result.entries.append(entry);
        } else {
            // A child's kind is the tail's first digit plus one: "-href|2 Odkaz" gives text
            // "href", kind 3, description "Odkaz". A child before any top-level entry stops the
            // loading.
            const int d = tail.isEmpty() ? -1 : digit(tail.front());
            if (d < 0 || result.entries.isEmpty()) {
                result.badLine = lineNumber;
                break;
            }
            entry.text = head.mid(1).toString();
            entry.kind = d + 1;
            entry.description = tail.mid(1).toString();
            result.entries.last().children.append(entry);
        }
    }
    return result;
}

QString decodeTagFile(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // The byte-order mark is dropped only on this branch; when windows-1250 is unavailable the
    // bytes are read as Latin-1.
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250.decode(bytes);
    return QString::fromLatin1(bytes);
}

TagReference loadTagFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxTagFileBytes)
        return {};
    // A device or pipe reports no size: read no more than the limit.
    const QByteArray bytes = file.read(kMaxTagFileBytes + 1);
    // One byte past the limit is enough to tell that the file is too big.
    if (bytes.size() > kMaxTagFileBytes)
        return {};
    return parseTagReference(decodeTagFile(bytes));
}

QStringList tagFileNames(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

// Kind 1 inserts "<text>", or the description for a text starting with a space; kind 2 wraps the
// selection in opening and closing tags, or in a comment for "<!" texts; kinds 3 to 7 put the
// selection in quotes after "text="; kind 8 inserts the text; kind 9 wraps it as "text: …;".
Request tagInsertion(const QString& text, int kind, const QString& description, const BuildContext& ctx)
{
    if (ctx.view != 1 && ctx.view != 2)
        return request::Nothing{};
    const QString& selection = ctx.selection;
    const QString quote = QStringLiteral("\"");
    switch (kind) {
    case 1:
        if (text.startsWith(QLatin1Char('!')))
            return request::Nothing{};
        if (text.startsWith(QLatin1Char(' ')))
            return request::Snippet{description, QString(), QString(), false, false};
        return request::Snippet{QLatin1Char('<') + text + QLatin1Char('>'), QString(), QString(), false, false};
    case 2:
        if (text.startsWith(QLatin1String("<!")))
            return request::Snippet{QStringLiteral("<!--"), selection, QStringLiteral("-->"), false, true};
        return request::Snippet{QLatin1Char('<') + text + QLatin1Char('>'), selection,
                                QStringLiteral("</") + text + QLatin1Char('>'), false, true};
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: return request::Snippet{text + QLatin1Char('=') + quote, selection, quote, false, true};
    case 8: return request::Snippet{text, QString(), QString(), false, false};
    case 9: return request::Snippet{text + QStringLiteral(": "), selection, QStringLiteral(";"), false, true};
    default: return request::Nothing{};
    }
}

// Each top-level entry takes one row and its children the rows after it. With A (children a1, a2)
// then B: row 3 passes A's row, leaves 2, is not below A's two children, drops to 0 and returns B;
// row 4 returns null.
const TagEntry* tagEntryAt(const TagReference& reference, int row)
{
    if (row < 0)
        return nullptr;
    for (const TagEntry& top : reference.entries) {
        if (row == 0)
            return &top;
        --row;
        if (row < top.children.size())
            return &top.children[row];
        row -= int(top.children.size());
    }
    return nullptr;
}

} // namespace velvane
