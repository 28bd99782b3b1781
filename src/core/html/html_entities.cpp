/*
 * Decodes HTML character references in raw source into the text the parser would make, and maps
 * code points back to HTML 4 names. namedTable and html4Name each build a hash from the extern
 * tables once, on first use. decodeOne reads one position: a CR or CR LF becomes LF, a surrogate
 * pair stays whole, "&#" goes to numeric, and other references are matched by name. decodeText
 * walks a string and calls decodeOne only at "&" or CR, moving on by the length it returns.
 */
#include "core/html/html_entities.h"

#include <QHash>

namespace velvane::html {

namespace {

// Keys keep a trailing ";" when the table's name has one, so a name with ";" and the same name
// without it are separate keys.
const QHash<QString, const NamedReference*>& namedTable()
{
    static const QHash<QString, const NamedReference*> table = [] {
        QHash<QString, const NamedReference*> t;
        t.reserve(NamedReferenceCount);
        for (int i = 0; i < NamedReferenceCount; ++i)
            t.insert(QString::fromLatin1(NamedReferences[i].name), &NamedReferences[i]);
        return t;
    }();
    return table;
}

// Only ASCII counts, so a non-ASCII letter ends a reference name.
bool isAsciiAlnum(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Returns -1 for any other character, which ends the digit loop in numeric.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The parser's replacements for numbers that name no character of their own.
char32_t numericReplacement(char32_t n)
{
    // Covers n from 0x80 to 0x9F, indexed by n - 0x80.
    static const char16_t windows1252[32] = {
        0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    // Zero, anything past 0x10FFFF and the surrogate range all become U+FFFD; for example 0xD800
    // gives U+FFFD.
    if (n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF))
        return 0xFFFD;
    if (n >= 0x80 && n <= 0x9F)
        return windows1252[n - 0x80];
    return n;
}

// The returned length runs from "&" through the digits and an optional ";"; for example "&#65;" at
// 0 gives "A" with length 5.
Decoded numeric(QStringView raw, qsizetype at)
{
    // raw[at] is "&", raw[at + 1] is "#".
    qsizetype i = at + 2;
    const bool hex = i < raw.size() && (raw[i] == u'x' || raw[i] == u'X');
    if (hex)
        ++i;
    const qsizetype digitsStart = i;
    char32_t value = 0;
    bool overflow = false;
    for (; i < raw.size(); ++i) {
        const int d = hex ? hexValue(raw[i]) : (raw[i] >= u'0' && raw[i] <= u'9' ? raw[i].unicode() - u'0' : -1);
        if (d < 0)
            break;
        value = value * (hex ? 16 : 10) + char32_t(d);
        // Clamping at 0x110000 keeps value * 16 + 15 well inside char32_t however many digits
        // follow, and numericReplacement still turns it into U+FFFD.
        if (value > 0x10FFFF)
            overflow = true, value = 0x110000;
    }
    // "&#" or "&#x" with no digits takes only the "&"; the rest is then read as plain text.
    if (i == digitsStart)
        return {QStringLiteral("&"), 1};
    if (i < raw.size() && raw[i] == u';')
        ++i;
    const char32_t c = numericReplacement(overflow ? 0x110000 : value);
    return {QString::fromUcs4(&c, 1), i - at};
}

} // namespace

// The checks run in order: line breaks, then surrogate pairs, then a literal character. In Raw
// context only line breaks change.
Decoded decodeOne(QStringView raw, qsizetype at, TextContext context)
{
    const QChar c = raw[at];
    if (c == u'\r')
        return {QStringLiteral("\n"), at + 1 < raw.size() && raw[at + 1] == u'\n' ? 2 : 1};
    if (c.isHighSurrogate() && at + 1 < raw.size() && raw[at + 1].isLowSurrogate())
        return {raw.mid(at, 2).toString(), 2};
    // An "&" that is the last unit is literal.
    if (c != u'&' || context == TextContext::Raw || at + 1 >= raw.size())
        return {QString(c), 1};
    if (raw[at + 1] == u'#')
        return numeric(raw, at);
    // The longest name is 32 characters with its ";".
    qsizetype end = at + 1;
    // The scan is bounded, so a long run of letters costs no more than a short window of lookups.
    while (end < raw.size() && end - at <= 33 && isAsciiAlnum(raw[end]))
        ++end;
    if (end == at + 1)
        return {QStringLiteral("&"), 1};
    const auto& table = namedTable();
    // The key here includes the ";", and the length covers "&", the name and ";".
    if (end < raw.size() && raw[end] == u';') {
        if (const auto it = table.constFind(raw.mid(at + 1, end - at).toString()); it != table.cend())
            return {QString(reinterpret_cast<const QChar*>((*it)->units), (*it)->length), end + 1 - at};
    }
    // Prefixes are tried from longest to shortest, e.g. for "&abcd" lengths 4, 3, 2, then 1. Only
    // keys stored without ";" can match.
    for (qsizetype len = end - at - 1; len > 0; --len) {
        const auto it = table.constFind(raw.mid(at + 1, len).toString());
        if (it == table.cend())
            continue;
        const qsizetype after = at + 1 + len;
        // In an attribute, a prefix followed by "=" or a letter or digit stays literal, so only
        // "&" is taken.
        if (context == TextContext::Attribute && after < raw.size()
            && (raw[after] == u'=' || isAsciiAlnum(raw[after])))
            return {QStringLiteral("&"), 1};
        // The length takes "&" and the matched prefix; the characters after it are read again as
        // text.
        return {QString(reinterpret_cast<const QChar*>((*it)->units), (*it)->length), 1 + len};
    }
    return {QStringLiteral("&"), 1};
}

// Ordinary units are copied directly; only "&" and CR need decodeOne.
QString decodeText(QStringView raw, TextContext context)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const QChar c = raw[i];
        if (c != u'&' && c != u'\r') {
            out += c;
            ++i;
            continue;
        }
        const Decoded d = decodeOne(raw, i, context);
        out += d.text;
        i += d.length;
    }
    return out;
}

const char* html4Name(char32_t codePoint)
{
    // A code point listed twice keeps its later name, since QHash::insert replaces.
    static const QHash<char32_t, const char*> names = [] {
        QHash<char32_t, const char*> t;
        for (int i = 0; i < Html4NameCount; ++i)
            t.insert(Html4Names[i].codePoint, Html4Names[i].name);
        return t;
    }();
    return names.value(codePoint, nullptr);
}

} // namespace velvane::html
