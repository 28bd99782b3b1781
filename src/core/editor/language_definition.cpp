/*
 * Reads language definition files written as INI-style text and picks a language from a document's
 * file name. pRegisterLanguage sends every value of section "LANGUAGE" through one read, which
 * turns blanks into line feeds, and checks the two typed keys with definitionBool and
 * definitionInt. scanLanguageFolder runs pRegisterLanguage over the listed files whose names end
 * in "lng", in listing order, and stops at the first file that fails. languageForFileName does not
 * use the files; it looks the name up in a fixed table of endings.
 */
#include "core/editor/language_definition.h"

#include "core/editor/ini_reader.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace velvane {

namespace {

const QString kSection = QStringLiteral("LANGUAGE");

// Only plain spaces become line feeds. Tabs and other white space stay as they are, and the
// lexer's item splitting treats them as separators too.
QString asList(const QString& value)
{
    QString list = value;
    list.replace(QLatin1Char(' '), QLatin1Char('\n'));
    return list;
}

} // namespace

const QStringList& languageDefinitionKeys()
{
    static const QStringList keys = {
        QStringLiteral("CaseSensitive"),      QStringLiteral("EscapeChar"),
        QStringLiteral("Keywords"),           QStringLiteral("MultiLineComments1"),
        QStringLiteral("MultiLineComments2"), QStringLiteral("Operators"),
        QStringLiteral("ScopeKeywords1"),     QStringLiteral("ScopeKeywords2"),
        QStringLiteral("SingleLineComments"), QStringLiteral("StringDelims"),
        QStringLiteral("Style"),              QStringLiteral("TagAttributeNames"),
        QStringLiteral("TagElementNames"),    QStringLiteral("TagEntities"),
        QStringLiteral("TerminatorChar"),     QStringLiteral("Name"),
    };
    return keys;
}

std::optional<bool> definitionBool(const QString& text)
{
    // The words are tested first, so "TRUE" is true. Otherwise any finite number converts, e.g.
    // "0.0" is false and "-2" is true; a non-finite result does not convert.
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    return n != 0.0;
}

std::optional<int> definitionInt(const QString& text)
{
    bool ok = false;
    const double n = text.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return std::nullopt;
    const double rounded = std::nearbyint(n); // halves to even
    // The bounds are checked after rounding, so 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.6 becomes 2147483648 and is refused.
    if (rounded < double(std::numeric_limits<int>::min()) || rounded > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(rounded);
}

std::optional<RegisteredLanguage> pRegisterLanguage(const QString& file)
{
    const IniFile ini(file);
    // Values are looked up in kSection only. Even the typed keys pass through asList before they
    // are converted.
    auto read = [&](const char* key) { return asList(ini.value(kSection, QLatin1String(key))); };

    RegisteredLanguage lang;
    lang.file = file;
    LanguageDefinition& d = lang.definition;
    // CaseSensitive is checked before anything is stored, so a bad value returns nothing at once;
    // a bad Style also returns nothing, without reading the keys after it.
    const std::optional<bool> caseSensitive = definitionBool(read("CaseSensitive"));
    if (!caseSensitive)
        return std::nullopt;
    d.CaseSensitive = *caseSensitive;
    d.EscapeChar = read("EscapeChar");
    d.Keywords = read("Keywords");
    d.MultiLineComments1 = read("MultiLineComments1");
    d.MultiLineComments2 = read("MultiLineComments2");
    d.Operators = read("Operators");
    d.ScopeKeywords1 = read("ScopeKeywords1");
    d.ScopeKeywords2 = read("ScopeKeywords2");
    d.SingleLineComments = read("SingleLineComments");
    d.StringDelims = read("StringDelims");
    const std::optional<int> style = definitionInt(read("Style"));
    if (!style)
        return std::nullopt;
    d.Style = *style;
    d.TagAttributeNames = read("TagAttributeNames");
    d.TagElementNames = read("TagElementNames");
    d.TagEntities = read("TagEntities");
    d.TerminatorChar = read("TerminatorChar");
    // Name is read directly, so it keeps its blanks: "Visual Basic" stays on one line.
    lang.name = ini.value(kSection, QStringLiteral("Name"));
    return lang;
}

bool isLanguageFileName(const QString& fileName)
{
    // Only the tail is checked and no dot is needed, so "notes.LNG" and "xlng" both match.
    return fileName.toLower().endsWith(QLatin1String("lng"));
}

QStringList languageFolderListing(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // QDir gives an empty list for a path that is not a readable folder, so the scan finds
    // nothing.
    return QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

LanguageScan scanLanguageFolder(const QString& folder)
{
    LanguageScan scan;
    // The separator is added once so that names join into full paths. An empty folder gives "/",
    // but its listing is already empty.
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString& name : languageFolderListing(folder)) {
        if (!isLanguageFileName(name))
            continue;
        std::optional<RegisteredLanguage> lang = pRegisterLanguage(prefix + name);
        if (!lang) {
            // Languages appended before the failing file stay in scan.languages; files after it
            // are not read.
            scan.failedFile = prefix + name;
            break;
        }
        scan.languages.append(std::move(*lang));
    }
    return scan;
}

std::optional<LanguageChoice> languageForFileName(const QString& fileName)
{
    static const struct {
        const char* ending;
        const char* language;
        bool colour;
    } kEndings[] = {
        {".html", "HTML", true}, {".htm", "HTML", true},     {".css", "CSS", true},  {".js", "JavaScript", true},
        {".vbs", "VBScript", true}, {".php", "PHP", true}, {".txt", "", false},
    };
    // The first matching ending in table order wins. ".txt" selects no language and turns
    // colouring off, while "PAGE.HTML" matches nothing because case counts.
    for (const auto& e : kEndings) {
        if (fileName.endsWith(QLatin1String(e.ending), Qt::CaseSensitive))
            return LanguageChoice{QString::fromLatin1(e.language), e.colour};
    }
    return std::nullopt;
}

} // namespace velvane
