#include "core/panel/file_size.h"

#include <QLocale>

namespace velvane {

QString FormatFileSize(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("0 KB");
    // bytes / 1000 + 0.5 rounded half up is the whole thousands plus one;
    // integers keep huge sizes exact.
    const qint64 kilo = bytes / 1000 + 1;
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).toString(kilo) + QStringLiteral(" KB");
}

} // namespace velvane
