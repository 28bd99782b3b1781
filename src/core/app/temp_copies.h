#pragma once

#include <QString>
#include <QStringList>

namespace velvane {

// Remembers the view-switch copies this run has beside documents, in a list
// in the private temporary folder that stays locked while the program runs.
// A run that ended without closing its documents leaves its list unlocked;
// the next run removes the copies named there.
namespace temp_copies {

// Records a copy this run made.
void add(const QString& path);
// Forgets a copy (the caller removed it).
void remove(const QString& path);
// Removes the copies of runs that are no longer running and their lists;
// the copies removed. Files that are not such copies are never touched.
QStringList removeStale();

} // namespace temp_copies
} // namespace velvane
