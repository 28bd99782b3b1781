#pragma once

#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/recovery_journal.h"
#include "core/app/settings_store.h"
#include "ui/app/app_context.h"
#include "ui/app/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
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

// One side's measurements, in milliseconds.
struct Times {
    std::vector<double> ms;
    double min() const { return ms.empty() ? 0 : *std::min_element(ms.begin(), ms.end()); }
    double median() const
    {
        if (ms.empty())
            return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
};

// Runs every side once a round, in turn, for rounds rounds, so that all
// sides meet the same load on the machine. Each side returns its own
// measurement of the round (its set-up left out).
inline std::vector<Times> interleaved(int rounds, const std::vector<std::function<double()>>& sides)
{
    std::vector<Times> times(sides.size());
    for (int r = 0; r < rounds; ++r)
        for (size_t s = 0; s < sides.size(); ++s)
            times[s].ms.push_back(sides[s]());
    return times;
}

inline void printTimes(const char* what, const Times& t, const char* unit = "ms")
{
    std::printf("  %-64s min %9.3f %s   median %9.3f %s\n", what, t.min(), unit, t.median(), unit);
}

// Milliseconds a key, for keys sent to w as a user's keys arrive, each
// followed by everything the event loop then has to do (painting included):
// a letter typed, Backspace, Left and Right, `times` times over. The text
// and the caret end as they were.
inline double msPerKey(QWidget* w, int times = 3)
{
    const struct {
        Qt::Key key;
        const char* text;
    } keys[] = {{Qt::Key_A, "a"}, {Qt::Key_Backspace, "\b"}, {Qt::Key_Left, ""}, {Qt::Key_Right, ""}};
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < times; ++i) {
        for (const auto& k : keys) {
            QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
            QApplication::sendEvent(w, &release);
            QCoreApplication::processEvents();
        }
    }
    return double(timer.nsecsElapsed()) / 1e6 / (times * int(std::size(keys)));
}

// Points the program's configuration, temporary, recovery and cache folders
// into dir, so that no run leaves journals or settings in the user's folders
// or meets those of earlier runs.
inline void useOwnFolders(const QTemporaryDir& dir)
{
    for (const char* name : {"config", "temp", "recovery", "cache"}) {
        const QByteArray var = "VELVANE_" + QByteArray(name).toUpper() + "_DIR";
        qputenv(var.constData(), dir.filePath(QString::fromLatin1(name)).toLocal8Bit());
    }
}

// The program's main window as a user meets it, shown at 1000 x 750, with
// folders of its own and scripted prompts.
// beforeWindow runs before the window is made, for what it must find set
// (more folders, timings).
class MainWindowSetup {
public:
    explicit MainWindowSetup(const std::function<void(const QTemporaryDir&)>& beforeWindow = {})
    {
        useOwnFolders(m_dir);
        if (beforeWindow)
            beforeWindow(m_dir);
        m_settings = std::make_unique<velvane::SettingsStore>(m_dir.filePath(QStringLiteral("velvane.conf")));
        m_ctx = velvane::AppContext{m_settings.get(), &m_prompts, &m_clock};
        m_main = std::make_unique<velvane::MainWindow>(m_ctx);
        m_main->load();
        m_main->resize(1000, 750);
        m_main->show();
    }

    // As the program ends: the journal's last writes land before the folder goes.
    ~MainWindowSetup()
    {
        m_main.reset();
        velvane::recovery::Journal::instance().finish();
    }

    // A path in the setup's own folder.
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    velvane::MainWindow& main() { return *m_main; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<velvane::SettingsStore> m_settings;
    velvane::ScriptedPrompts m_prompts;
    velvane::Clock m_clock;
    velvane::AppContext m_ctx;
    std::unique_ptr<velvane::MainWindow> m_main;
};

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
