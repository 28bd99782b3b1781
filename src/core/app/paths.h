#pragma once

#include <QString>
#include <QStringList>

namespace velvane::paths {

// Folder of the per-user settings file: $VELVANE_CONFIG_DIR, else
// $XDG_CONFIG_HOME/velvane.
QString configDir();
QString settingsFile();

// Candidate folders for a read-only data folder ("Languages", "Templates",
// "Tagy", "Scripts", "help"), most specific first: $VELVANE_DATA_DIR/<folder>,
// $XDG_DATA_HOME/velvane/<folder>, <prefix>/share/velvane/<folder> beside the
// executable, and the source tree's resources when run from a build tree.
QStringList dataDirs(const QString& folder);
// The first candidate that exists, or an empty string.
QString dataDir(const QString& folder);
// A file inside a data folder, found in the first candidate that holds it.
QString dataFile(const QString& folder, const QString& name);

// Private per-user folder for temporary copies (mode 0700), created on demand.
// $VELVANE_TEMP_DIR, else $XDG_RUNTIME_DIR/velvane, else the cache folder.
QString tempDir();
// Folder for what the program may rebuild at will (drawn icons):
// $VELVANE_CACHE_DIR, else $XDG_CACHE_HOME/velvane.
QString cacheDir();

// Appends the native separator unless the path already ends with it.
QString addSeparator(const QString& path);

} // namespace velvane::paths
