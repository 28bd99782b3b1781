#pragma once

#include <QString>
#include <QStringList>

namespace velvane {

// The ten lines of a new HTML page, joined by CR LF, without a final break.
QString DefaultHtmlTemplate();
// A new HTML page: the stored document type line, CR LF, the template.
QString newHtmlPageText(const QString& doctype);

// The file named on the command line: the arguments joined by blanks (a
// command line naming two files is one path), less one leading and one
// trailing double quote. Empty when no argument was given.
QString commandLinePath(const QStringList& arguments);

// "v1.0.9" for version 1.0.9.
QString versionLabel();

// 15 twips are one pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) { return twips / kTwipsPerPixel; }
constexpr int pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

} // namespace velvane
