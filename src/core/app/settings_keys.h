#pragma once

#include <QList>
#include <QString>

// Every key of the settings store with its default, in one place.
namespace velvane::settings {

inline const QString Data = QStringLiteral("Data");
inline const QString Colors = QStringLiteral("Colors");
inline const QString CustomButtons = QStringLiteral("CustomButtons");
inline const QString Ftp = QStringLiteral("FTP");
inline const QString RecentFiles = QStringLiteral("Posledni soubory");

struct Key {
    const char* section;
    const char* key;
    const char* defaultValue; // nullptr: the system's button face colour
};

// The whole table, in the order the program documents it.
const QList<Key>& allKeys();

// True when the key's default is the system's button face colour.
bool isButtonFaceDefault(const QString& section, const QString& key);

// The default of a key as text; empty for keys outside the table and for
// button-face colours (which only the windows can resolve).
QString defaultValue(const QString& section, const QString& key);

// Tooltip of custom button n when its title was never stored.
QString customButtonTooltipDefault(int n);

} // namespace velvane::settings
