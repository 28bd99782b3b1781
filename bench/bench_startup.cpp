// Start-up time of the program (splash off, offscreen, a new HTML page)
// against a bare QsciScintilla window showing the same text.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

namespace {

qint64 runOnce(const QString& program, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    p.start(program, {});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed\n", qPrintable(program));
        return -1;
    }
    return timer.nsecsElapsed();
}

double median(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return double(v[v.size() / 2]);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QStringLiteral(VELVANE_BINARY_DIR);
    const QString velvane = bin + QStringLiteral("/bin/velvane");
    const QString floor = bin + QStringLiteral("/bench/startup_floor");

    QTemporaryDir dir;
    QDir().mkpath(dir.path() + QStringLiteral("/config"));
    QFile conf(dir.path() + QStringLiteral("/config/velvane.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return 1;
    conf.write("[Data]\nShowSplash=0\n");
    conf.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELVANE_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("VELVANE_CONFIG_DIR"), dir.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("VELVANE_TEMP_DIR"), dir.path() + QStringLiteral("/temp"));
    // Journals left by other runs would be offered and read at start.
    env.insert(QStringLiteral("VELVANE_RECOVERY_DIR"), dir.path() + QStringLiteral("/recovery"));
    env.insert(QStringLiteral("VELVANE_CACHE_DIR"), dir.path() + QStringLiteral("/cache"));

    // The machine's load comes in bursts that only ever add time, so each
    // program's fastest start of the rounds is its own cost; the two are
    // timed back to back, in turns first, so both meet the same conditions.
    const int rounds = 31;
    std::vector<qint64> program, bare;
    // One warm-up each so that both start from a warm file cache.
    runOnce(velvane, env);
    runOnce(floor, env);
    for (int i = 0; i < rounds; ++i) {
        qint64 a = 0, b = 0;
        if (i % 2 == 0) {
            a = runOnce(velvane, env);
            b = runOnce(floor, env);
        } else {
            b = runOnce(floor, env);
            a = runOnce(velvane, env);
        }
        if (a < 0 || b < 0)
            return 1;
        program.push_back(a);
        bare.push_back(b);
    }
    const double p = double(*std::min_element(program.begin(), program.end()));
    const double f = double(*std::min_element(bare.begin(), bare.end()));
    std::printf("velvane start-up %.1f ms (median %.1f), bare QsciScintilla window %.1f ms (median %.1f), "
                "fastest of %d rounds\n",
                p / 1e6, median(program) / 1e6, f / 1e6, median(bare) / 1e6, rounds);
    std::printf("startup %.3f 1.5\n", p / f);
    return 0;
}
