/*
 * Gives each test its own application folders by pointing five environment variables at subfolders
 * of one temporary directory, and clears the variables when the object goes.
 */
#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

namespace velvane::test {

// Points the settings, data and temporary folders at fresh temporary folders
// for the lifetime of the object.
class TestEnv {
public:
    // m_dir is built before this body runs, so the paths exist as names; this code only exports
    // them and does not create the subfolders.
    TestEnv()
    {
        qputenv("VELVANE_CONFIG_DIR", config().toLocal8Bit());
        qputenv("VELVANE_DATA_DIR", data().toLocal8Bit());
        qputenv("VELVANE_TEMP_DIR", temp().toLocal8Bit());
        qputenv("VELVANE_RECOVERY_DIR", recovery().toLocal8Bit());
        qputenv("VELVANE_CACHE_DIR", cache().toLocal8Bit());
    }
    // Unsets rather than restores, so any value these variables had before the object was made is
    // lost as well.
    ~TestEnv()
    {
        qunsetenv("VELVANE_CONFIG_DIR");
        qunsetenv("VELVANE_DATA_DIR");
        qunsetenv("VELVANE_TEMP_DIR");
        qunsetenv("VELVANE_RECOVERY_DIR");
        qunsetenv("VELVANE_CACHE_DIR");
    }
    // Not copyable: a copy would unset the variables on its destruction while the original still
    // holds the folder.
    TestEnv(const TestEnv&) = delete;
    TestEnv& operator=(const TestEnv&) = delete;

    QString root() const { return m_dir.path(); }
    QString config() const { return m_dir.path() + QStringLiteral("/config"); }
    QString data() const { return m_dir.path() + QStringLiteral("/data"); }
    QString temp() const { return m_dir.path() + QStringLiteral("/temp"); }
    QString recovery() const { return m_dir.path() + QStringLiteral("/recovery"); }
    QString cache() const { return m_dir.path() + QStringLiteral("/cache"); }
    QString settingsFile() const { return config() + QStringLiteral("/velvane.conf"); }

private:
    QTemporaryDir m_dir;
};

} // namespace velvane::test
