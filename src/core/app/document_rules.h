#pragma once

#include <QString>

namespace velvane {

// Open dialog filter, Windows style ("label|patterns|label|patterns...").
QString openFilter();
// Save As dialog filter.
QString saveFilter();
// Save As filter entry preselected for a file extension, 0 to keep the
// dialog's previous choice.
int saveFilterIndexFor(const QString& extension);

struct NewDocumentKind {
    QString extension; // ".htm"; empty for unknown kinds
    int caretLine = 0;
};
NewDocumentKind newDocumentKind(const QString& kind);

// Lower-cased text after the last ".".
QString extensionOf(const QString& path);
// Pictures open in the picture window; the Open dialog accepts png too.
bool isPictureFromDialog(const QString& path);
bool isPictureFromCaller(const QString& path);

// The file name without its folder.
QString fileNameOf(const QString& path);

// Name of the temporary copy of a document called fileName, the n-th choice
// (from 1) when the earlier ones are taken: ".$a.htm", ".$a-2.htm", ...
QString temporaryCopyName(const QString& fileName, int n);

} // namespace velvane
