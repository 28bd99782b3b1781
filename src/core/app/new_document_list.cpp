/*
 * Builds the New-document list from seven fixed kinds followed by the template files, reading each
 * template through the caller's readText so the file access stays with the caller.
 */
#include "core/app/new_document_list.h"

#include "core/app/startup_rules.h"

#include <QDir>

namespace velvane {

QList<NewDocumentEntry> newDocumentEntries(
    const QString& doctype, const QString& templatesDir,
    const std::function<bool(const QString& path, QString* text)>& readText)
{
    QList<NewDocumentEntry> entries = {
        {QStringLiteral("HTML"), 1, newHtmlPageText(doctype), QStringLiteral("html")},
        {QStringLiteral("Kaskádové styly"), 2, QString(), QStringLiteral("css")},
        {QStringLiteral("PHP"), 3, QStringLiteral("<?\r\n\r\n?>"), QStringLiteral("php")},
        {QStringLiteral("XML"), 4, QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1250\"?>"),
         QStringLiteral("xml")},
        {QStringLiteral("JavaScript"), 5, QString(), QStringLiteral("JavaScript")},
        {QStringLiteral("VBScript"), 6, QString(), QStringLiteral("VBScript")},
        {QStringLiteral("Textový soubor"), 7, QString(), QString()},
    };
    if (templatesDir.isEmpty())
        return entries;
    const QDir dir(templatesDir);
    // Hidden files are included and names come sorted, so the order of the templates follows their
    // file names.
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        if (name.isEmpty() || name.endsWith(QLatin1String(".ico")))
            continue;
        QString text;
        if (!readText(dir.filePath(name), &text))
            break;
        // Compared against every earlier entry, fixed ones included: a template with empty text
        // equals the CSS entry's empty text and ends the list there.
        const bool duplicate = std::any_of(entries.cbegin(), entries.cend(),
                                           [&](const NewDocumentEntry& e) { return e.text == text; });
        if (duplicate)
            break;
        // Templates get icon 8 and open as the html kind.
        entries.append({name, 8, text, QStringLiteral("html")});
    }
    return entries;
}

} // namespace velvane
