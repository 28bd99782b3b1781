/*
 * Resolves the program's folders: configuration, temporary and cache folders each come from a
 * VELVANE_ environment variable when set, else from the standard locations, and data folders are
 * searched in a fixed order of user, installed and source-tree copies.
 */
#include "core/app/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace velvane::paths {

namespace {

QString env(const char* name)
{
    // An empty variable counts as unset in every caller here.
    return QString::fromLocal8Bit(qgetenv(name));
}

// Where the resources folder of the source tree maps each data folder.
QString resourceName(const QString& folder)
{
    const QString lower = folder.toLower();
    // Compared lower-cased, so "Tagy" also maps to "tags"; other folders just become lower case.
    if (lower == QLatin1String("tagy"))
        return QStringLiteral("tags");
    return lower;
}

bool ensurePrivateDir(const QString& path)
{
    QDir dir;
    if (!dir.mkpath(path))
        return false;
    // Owner-only read, write and search, so other users cannot list or read the folder.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                           | QFileDevice::ExeOwner);
}

} // namespace

QString configDir()
{
    const QString own = env("VELVANE_CONFIG_DIR");
    if (!own.isEmpty())
        return own;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/velvane");
}

QString settingsFile()
{
    return configDir() + QStringLiteral("/velvane.conf");
}

QStringList dataDirs(const QString& folder)
{
    QStringList dirs;
    const QString own = env("VELVANE_DATA_DIR");
    if (!own.isEmpty()) {
        dirs << own + QLatin1Char('/') + folder;
        return dirs; // tests own the whole data tree
    }
    dirs << QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                + QStringLiteral("/velvane/") + folder;
    // applicationDirPath needs an application object; without one the installed folder is left
    // out.
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QString();
    if (!appDir.isEmpty())
        dirs << QDir::cleanPath(appDir + QStringLiteral("/../share/velvane/") + folder);
#ifdef VELVANE_SOURCE_DIR
    // Only compiled in when VELVANE_SOURCE_DIR is defined, and always searched last.
    dirs << QStringLiteral(VELVANE_SOURCE_DIR "/resources/") + resourceName(folder);
#endif
    return dirs;
}

QString dataDir(const QString& folder)
{
    for (const QString& d : dataDirs(folder))
        if (QFileInfo(d).isDir())
            return d;
    return {};
}

QString dataFile(const QString& folder, const QString& name)
{
    // Searched per file, so a file missing from an existing earlier folder can still come from a
    // later one.
    for (const QString& d : dataDirs(folder)) {
        const QString f = d + QLatin1Char('/') + name;
        if (QFileInfo(f).isFile())
            return f;
    }
    return {};
}

QString tempDir()
{
    QString dir = env("VELVANE_TEMP_DIR");
    if (dir.isEmpty()) {
        const QString runtime = env("XDG_RUNTIME_DIR");
        // The runtime folder is used only when it exists as a directory.
        dir = !runtime.isEmpty() && QFileInfo(runtime).isDir()
                  ? runtime + QStringLiteral("/velvane")
                  : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                        + QStringLiteral("/velvane/Temp");
    }
    ensurePrivateDir(dir);
    return dir;
}

QString cacheDir()
{
    const QString own = env("VELVANE_CACHE_DIR");
    return !own.isEmpty() ? own
                          : QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                                + QStringLiteral("/velvane");
}

QString addSeparator(const QString& path)
{
    // An empty path becomes "/".
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

} // namespace velvane::paths
