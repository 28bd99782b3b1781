/*
 * Builds the Open and Save As filter strings from one table of label and pattern pairs, and holds
 * small rules on file names: the preselected Save As entry for an extension, the extension and
 * caret line of a new document by kind, which paths count as pictures, and the names of temporary
 * copies. The functions share no state beyond constant tables.
 */
#include "core/app/document_rules.h"

#include <QStringList>

namespace velvane {

namespace {
struct FilterEntry {
    const char* label;
    const char* patterns;
};

// Order matters: saveFilter takes the entries at positions 1 to 7 and the last one by index, and
// saveFilterIndexFor's numbers count the Save As entries from 1.
const FilterEntry kOpenFilter[] = {
    {"Všechny podporované (*.htm;*.html;*.css;*.php*;*.js;*.vbs;*.asp;*.txt;*.gif;*.png;*.jpg;*.jpeg;*.bmp)",
     "*.htm;*.html;*.css;*.php*;*.js;*.vbs;*.asp;*.txt;*.gif;*.png;*.jpg;*.jpeg;*.bmp"},
    {"HTM soubory (*.htm;*.html)", "*.htm;*.html;"},
    {"CSS soubory (*.css)", "*.css"},
    {"PHP soubory (*.php*)", "*.php*"},
    {"JS soubory (*.js)", "*.js"},
    {"VBS soubory (*.vbs)", "*.vbs"},
    {"ASP soubory (*.asp)", "*.asp"},
    {"Textové soubory (*.txt)", "*.txt"},
    {"GIF soubory (*.gif)", "*.gif"},
    {"PNG soubory (*.png)", "*.png"},
    {"JPG soubory (*.jpg)", "*.jpg"},
    {"JPEG soubory (*.jpeg)", "*.jpeg"},
    {"BMP soubory (*.bmp)", "*.bmp"},
    {"Všechny obrázky (*.gif;*.jpg;*.jpeg;*.bmp)", "*.gif;*.jpg;*.jpeg;*.bmp"},
    {"Všechny soubory (*.*)", "*.*"},
};

// Each entry adds its label and then its patterns, all joined by "|", so two entries give four
// fields.
QString join(const FilterEntry* begin, const FilterEntry* end)
{
    QStringList parts;
    for (const FilterEntry* e = begin; e != end; ++e)
        parts << QString::fromUtf8(e->label) << QString::fromUtf8(e->patterns);
    return parts.join(QLatin1Char('|'));
}
} // namespace

QString openFilter()
{
    return join(std::begin(kOpenFilter), std::end(kOpenFilter));
}

QString saveFilter()
{
    // Entries 1 to 7 (HTM through text files) followed by the final all-files entry, eight entries
    // in all.
    return join(kOpenFilter + 1, kOpenFilter + 8) + QLatin1Char('|')
           + join(std::end(kOpenFilter) - 1, std::end(kOpenFilter));
}

int saveFilterIndexFor(const QString& extension)
{
    static const struct {
        const char* ext;
        int index;
    } table[] = {{"htm", 1}, {"html", 1}, {"css", 2}, {"php", 3}, {"js", 4}, {"vbs", 5}, {"txt", 7}};
    // Matching is exact and case-sensitive; an extension not in the table gives 0.
    for (const auto& e : table)
        if (extension == QLatin1String(e.ext))
            return e.index;
    return 0;
}

NewDocumentKind newDocumentKind(const QString& kind)
{
    static const struct {
        const char* kind;
        const char* ext;
        int line;
    } table[] = {{"html", ".htm", 8}, {"css", ".css", 0},       {"php", ".php", 1},
                 {"xml", ".xml", 0},  {"JavaScript", ".js", 0}, {"VBScript", ".vbs", 0},
                 {"", ".txt", 0}};
    for (const auto& e : table)
        if (kind == QLatin1String(e.kind))
            return {QString::fromLatin1(e.ext), e.line};
    return {};
}

QString extensionOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot + 1).toLower();
}

bool isPictureFromDialog(const QString& path)
{
    static const QStringList exts = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("gif"), QStringLiteral("ico"), QStringLiteral("png")};
    return exts.contains(extensionOf(path));
}

bool isPictureFromCaller(const QString& path)
{
    const QString ext = extensionOf(path);
    return ext != QLatin1String("png") && isPictureFromDialog(path);
}

QString fileNameOf(const QString& path)
{
    // With no "/" lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString temporaryCopyName(const QString& fileName, int n)
{
    if (n <= 1)
        return QStringLiteral(".$") + fileName;
    // The number goes before the extension, which decides how the copy is shown.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that starts with "." whole: "a.htm" with n 2 gives ".$a-2.htm", while
    // ".x" with n 2 gives ".$.x-2".
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    return QStringLiteral(".$%1-%2%3").arg(stem, QString::number(n), extension);
}

} // namespace velvane
