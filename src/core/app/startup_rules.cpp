/*
 * Builds the text of a new HTML page from a stored document type line and a fixed template, turns
 * the command-line arguments into one file path, and formats the version label from the build's
 * version numbers.
 */
#include "core/app/startup_rules.h"

#include "velvane_version.h"

namespace velvane {

QString DefaultHtmlTemplate()
{
    // Built once, on the first call.
    static const QStringList lines = {
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("\t<title>Untitled Document</title>"),
        QStringLiteral("\t<meta name=\"GENERATOR\" content=\"Velvane 2005\">"),
        QStringLiteral("\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QString(),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return lines.join(QStringLiteral("\r\n"));
}

QString newHtmlPageText(const QString& doctype)
{
    return doctype + QStringLiteral("\r\n") + DefaultHtmlTemplate();
}

QString commandLinePath(const QStringList& arguments)
{
    // Arguments "My and Page.htm" give My Page.htm once the quotes are cut.
    QString path = arguments.join(QLatin1Char(' '));
    if (path.startsWith(QLatin1Char('"')))
        path.remove(0, 1);
    if (path.endsWith(QLatin1Char('"')))
        path.chop(1);
    return path;
}

QString versionLabel()
{
    return QStringLiteral("v%1.%2.%3")
        .arg(VELVANE_VERSION_MAJOR)
        .arg(VELVANE_VERSION_MINOR)
        .arg(VELVANE_VERSION_PATCH);
}

} // namespace velvane
