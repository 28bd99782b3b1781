#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace velvane {

// One entry of the New-document dialog's list.
struct NewDocumentEntry {
    QString caption;
    int icon = 0;     // 1 to 7 the fixed kinds, 8 a template
    QString text;     // the new document's initial text
    QString kind;     // passed on to pNewDocument
};

// The seven fixed entries, then one per template file of templatesDir in
// alphabetical order (names ending in ".ico" skipped). A template whose text
// equals an earlier entry's text, or that cannot be read, ends the list.
// readText returns false when a file cannot be read.
QList<NewDocumentEntry> newDocumentEntries(
    const QString& doctype, const QString& templatesDir,
    const std::function<bool(const QString& path, QString* text)>& readText);

} // namespace velvane
