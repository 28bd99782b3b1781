#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Writes bytes to a new file; false when it cannot.
inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Median wall time of fn over rounds runs, in milliseconds.
inline double medianMs(int rounds, const std::function<void()>& fn)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A page of about `bytes` bytes with tags, attributes, entities, comments,
// Czech text, an embedded script and a style block, lines ending in eol.
inline QString generatedPage(qsizetype bytes, const QString& eol = QStringLiteral("\n"))
{
    QString page = QStringLiteral("<!DOCTYPE html>") + eol + QStringLiteral("<html lang=\"cs\">") + eol
                   + QStringLiteral("<head><meta charset=\"utf-8\"><title>Test</title>") + eol
                   + QStringLiteral("<style>body { color: #333; } .x { margin: 0 }</style>") + eol
                   + QStringLiteral("</head>") + eol + QStringLiteral("<body>") + eol;
    const QStringList block = {
        QStringLiteral("<div class=\"box\" id=\"b%1\" style=\"padding: 4px\">"),
        QStringLiteral("  <p>Příliš žluťoučký kůň úpěl ďábelské ódy &amp; &nbsp; &#269;</p>"),
        QStringLiteral("  <!-- komentář %1 -->"),
        QStringLiteral("  <a href=\"stranka%1.htm\" title=\"Odkaz\">odkaz</a> <img src=\"obr.gif\" alt=\"\">"),
        QStringLiteral("  <script>var n = %1; if (n > 2 && n < 9) { document.write('<b>' + n + '</b>'); }</script>"),
        QStringLiteral("</div>"),
    };
    for (int n = 0; page.size() < bytes; ++n)
        for (const QString& line : block)
            page += line.contains(QLatin1String("%1")) ? line.arg(n) + eol : line + eol;
    page += QStringLiteral("</body>") + eol + QStringLiteral("</html>") + eol;
    return page;
}

} // namespace bench
