// Switching a 1 MB page from the code view to the design view and back,
// against loading the same file into a bare QWebEngineView.
#include "bench_util.h"
#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "ui/app/app_context.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char** argv)
{
    // Qt WebEngine needs this attribute set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    const QString path = dir.path() + QStringLiteral("/page.htm");
    const QString page = bench::generatedPage(1024 * 1024);
    if (!bench::writeFile(path, page.toUtf8()))
        return 1;
    velvane::SettingsStore settings(dir.path() + QStringLiteral("/velvane.conf"));
    velvane::ScriptedPrompts prompts;
    velvane::Clock clock;
    // The context holds a settings store inside the temporary folder, scripted prompts and a
    // clock, and is shared with the window.
    velvane::AppContext ctx{&settings, &prompts, &clock};

    velvane::DocumentWindow doc(ctx);
    // A switch ends in a callback; the benchmark waits for it.
    auto switchTo = [&doc](const char* key) {
        doc.switchView(QString::fromLatin1(key));
        // Events are processed in waits of up to 50 ms until the switch reports that it has ended;
        // there is no overall time limit.
        while (doc.isSwitching())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    };
    doc.resize(1000, 700);
    doc.show();
    QString problem;
    doc.loadFile(path, &problem);
    doc.setTag(path);
    // The first round trip is untimed, so later rounds measure only switching and not creating the
    // page.
    switchTo("design"); // the first entry creates the page
    switchTo("html");

    // Each sample is a full round trip, code to design and back.
    const double toDesign = bench::medianMs(5, [&] {
        switchTo("design");
        switchTo("html");
    });
    double back = 0;
    {
        std::vector<double> times;
        for (int i = 0; i < 5; ++i) {
            switchTo("design");
            QElapsedTimer t;
            t.start();
            switchTo("html");
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        // Of five sorted times, index 2 is the median.
        back = times[2];
    }
    // The code-to-design time is estimated as the round-trip median minus the back median; for
    // example, 180 ms minus 40 ms gives 140 ms.
    const double codeToDesign = toDesign - back;

    QWebEngineView view;
    view.resize(1000, 700);
    view.show();
    auto loadBare = [&] {
        QEventLoop loop;
        QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        // The 30 s timer ends the wait even if loadFinished never comes.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        view.load(QUrl::fromLocalFile(path));
        loop.exec();
    };
    // One untimed load comes before the five timed ones.
    loadBare();
    const double bare = bench::medianMs(5, loadBare);

    std::printf("1 MB page: code to design %.1f ms, design to code %.1f ms; bare QWebEngineView load %.1f ms\n",
                codeToDesign, back, bare);
    std::printf("design_switch %.3f 1.5\n", codeToDesign / bare);
    return 0;
}
