/*
 * Builds the text and caret position for inserting snippets into the code view, and formats paths
 * and colours for insertion. planSnippet normalises each piece's line breaks with withLineBreaks
 * and, with the caret inside, computes the new column from character counts. colorNumberToHex
 * splits a colour number into bytes and formats them through pColorToHex. pathForStyle uses
 * pAddBackslash when the style names a folder.
 */
#include "core/editor/insertion.h"

#include <QList>

namespace velvane {

QString withLineBreaks(const QString& text, const QString& eol)
{
    // Text without line breaks is returned as it is, with no copy built.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            // A CR followed by LF becomes one eol, not two.
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += eol;
        } else if (c == QLatin1Char('\n')) {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {
// Length as the editor counts it: characters, not UTF-16 units.
int characters(const QString& s)
{
    // A surrogate pair counts as one character.
    return int(s.toUcs4().size());
}
} // namespace

SnippetPlan planSnippet(const QString& start, const QString& middle, const QString& end,
                        bool caretInside, bool caretInsideIfEmpty, int line, int column,
                        const QString& selectedText, const QString& eol)
{
    // An empty selection puts the caret inside even when caretInside was not asked for.
    if (caretInsideIfEmpty && !caretInside && selectedText.isEmpty())
        caretInside = true;
    SnippetPlan plan;
    const QString s = withLineBreaks(start, eol);
    const QString e = withLineBreaks(end, eol);
    plan.caretInside = caretInside;
    if (caretInside) {
        plan.replacement = s + e;
        plan.caretLine = line;
        // Column 4, start "<b>" and selection "hi" give caret column 4 + 3 + 2 = 9.
        plan.caretColumn = column + characters(s) + characters(selectedText);
    } else {
        plan.replacement = s + withLineBreaks(middle, eol) + e;
    }
    return plan;
}

QString pAddBackslash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString pColorToHex(int red, int green, int blue)
{
    // Only the low byte is used, padded to two upper-case digits: 10 gives "0A".
    auto pair = [](int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); };
    return QLatin1Char('#') + pair(red) + pair(green) + pair(blue);
}

QString colorNumberToHex(int number)
{
    const unsigned n = unsigned(number);
    // Red is the lowest byte: 255 gives "#FF0000". The unsigned cast makes -1 give "#FFFFFF".
    return pColorToHex(int(n % 256), int((n / 256) % 256), int((n / 65536) % 256));
}

QString pathForStyle(const QString& style, const QString& chosenPath)
{
    // Without any "/" in the path, the name is the whole path.
    const QString name = chosenPath.mid(chosenPath.lastIndexOf(QLatin1Char('/')) + 1);
    if (style == QLatin1String("filename"))
        return chosenPath;
    if (style == QLatin1String("filetitle"))
        return name;
    // The style "img" and the path "/a/b.png" give "img/b.png".
    return pAddBackslash(style) + name;
}

} // namespace velvane
