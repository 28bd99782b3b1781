#pragma once

#include <QString>
#include <QStringView>

namespace velvane::html {

struct NamedReference {
    const char* name; // without "&"; ends in ";" unless the name may stand without one
    char16_t units[2];
    int length;
};
extern const NamedReference NamedReferences[];
extern const int NamedReferenceCount;

struct Html4Name {
    char32_t codePoint;
    const char* name;
};
extern const Html4Name Html4Names[];
extern const int Html4NameCount;

// Where character references are read: text decodes them, attribute values
// keep "&name" without ";" when a letter, digit or "=" follows, raw text
// (script, style) has none.
enum class TextContext { Data, Attribute, Raw };

// One character reference (or a plain character) read from `raw` at `at`:
// what it decodes to and how many units of raw it took. Line breaks are
// normalised as the parser's input stream does (CR LF and CR become LF).
struct Decoded {
    QString text;
    qsizetype length = 1;
};
Decoded decodeOne(QStringView raw, qsizetype at, TextContext context);

// The text the parser makes of raw source text in the given context.
QString decodeText(QStringView raw, TextContext context);

// The HTML 4 name of a character ("eacute" for U+00E9), or nullptr.
const char* html4Name(char32_t codePoint);

} // namespace velvane::html
