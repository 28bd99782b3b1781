// Opening a settings file of 100 000 keys against one of 10 000: reading
// time should grow with the file, so the ratio stays near 10.
//
// Each opening runs in a child process of its own. The program opens the
// store once, at start, on memory it has never used; opened again and again
// in one process, the small file would come back to memory the allocator
// keeps while the large one gets fresh pages from the system, and the ratio
// would measure the allocator instead.
#include "core/app/settings_store.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kRecent = QStringLiteral("Posledni soubory");

// Half the keys in one long section, the rest in sections of ten, so that
// both finding a key and finding a section are exercised.
QByteArray settingsText(int keys)
{
    QByteArray text("# Velvane settings\n\n[Posledni soubory]\n");
    const int inRecent = keys / 2;
    for (int i = 0; i < inRecent; ++i)
        text += QByteArray::number(i) + "=/home/uživatel/weby/stránka " + QByteArray::number(i) + ".htm\n";
    for (int i = inRecent; i < keys; ++i) {
        if ((i - inRecent) % 10 == 0)
            text += "\n[Oddíl " + QByteArray::number(i / 10) + "]\n";
        text += "Klíč.Šířka" + QByteArray::number(i % 10) + "=" + QByteArray::number(i * 37) + "\n";
    }
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Milliseconds to open the store, or a negative number when it read wrong.
double openMs(const QString& path, int keys)
{
    QElapsedTimer t;
    t.start();
    const velvane::SettingsStore store(path);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    const bool right = store.problem().isEmpty() && store.ReadAll(kRecent).size() == keys / 2
                       && store.Read(kRecent, QString::number(keys / 2 - 1), QString()).endsWith(QLatin1String(".htm"));
    return right ? ms : -1;
}

// openMs in a new process, after a small file has loaded the code.
double openMsInChild(const QString& warmUp, const QString& path, int keys)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::close(fds[0]);
        double ms = openMs(warmUp, 10);
        if (ms >= 0)
            ms = openMs(path, keys);
        const bool sent = ::write(fds[1], &ms, sizeof ms) == sizeof ms;
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    double ms = -1;
    if (::read(fds[0], &ms, sizeof ms) != sizeof ms)
        ms = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return ms;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const int smallKeys = 10000;
    const int largeKeys = 100000;
    const QString warmUp = dir.filePath(QStringLiteral("velvane.conf"));
    const QString small = dir.filePath(QStringLiteral("small/velvane.conf"));
    const QString large = dir.filePath(QStringLiteral("large/velvane.conf"));
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(QStringLiteral("small")))
        || !QDir().mkpath(dir.filePath(QStringLiteral("large"))) || !writeFile(warmUp, settingsText(10))
        || !writeFile(small, settingsText(smallKeys)) || !writeFile(large, settingsText(largeKeys)))
        return 1;

    // Rounds alternate, so that a busy moment of the machine falls on both.
    const int rounds = 11;
    std::vector<double> smallTimes;
    std::vector<double> largeTimes;
    for (int r = 0; r < rounds; ++r) {
        smallTimes.push_back(openMsInChild(warmUp, small, smallKeys));
        largeTimes.push_back(openMsInChild(warmUp, large, largeKeys));
    }
    const double smallMin = *std::min_element(smallTimes.begin(), smallTimes.end());
    const double largeMin = *std::min_element(largeTimes.begin(), largeTimes.end());
    if (smallMin < 0 || largeMin < 0) {
        std::fprintf(stderr, "settings: the store read the file wrong\n");
        return 1;
    }
    const double smallMedian = median(smallTimes);
    const double largeMedian = median(largeTimes);
    std::printf("settings: %d keys min %.2f ms median %.2f ms; %d keys min %.2f ms median %.2f ms\n", smallKeys,
                smallMin, smallMedian, largeKeys, largeMin, largeMedian);
    std::printf("settings %.3f 12\n", largeMedian / smallMedian);
    return 0;
}
