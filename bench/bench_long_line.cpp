// Keys at the end of a 5 MB page written on one line (a minified page), in
// the code view, against the same keys at the end of a page of the same size
// in ordinary lines, both open side by side in the main window.
#include "bench_util.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

using Sci = QsciScintillaBase;

// Makes the document the active one and puts the caret at its end, or its
// middle (not timed), then times keys there.
double keysAt(velvane::MainWindow& main, QMdiSubWindow* sub, velvane::CodeEditor& editor, bool middle = false)
{
    main.mdiArea()->setActiveSubWindow(sub);
    if (middle)
        editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(editor.SendScintilla(Sci::SCI_GETLENGTH) / 2));
    else
        editor.SendScintilla(Sci::SCI_DOCUMENTEND);
    bench::msPerKey(&editor, 1);
    return bench::msPerKey(&editor);
}

// Processor time the program uses while the event loop runs for ms
// milliseconds with nothing to do.
double idleCpuMs(int ms)
{
    const std::clock_t start = std::clock();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::MainWindowSetup setup;
    velvane::MainWindow& main = setup.main();
    const qsizetype size = 5 * 1024 * 1024;
    const QString longPath = setup.filePath(QStringLiteral("minified.htm"));
    const QString shortPath = setup.filePath(QStringLiteral("lines.htm"));
    if (!bench::writeFile(longPath, bench::generatedPage(size, QString()).toUtf8())
        || !bench::writeFile(shortPath, bench::generatedPage(size).toUtf8()))
        return 1;

    QElapsedTimer opening;
    opening.start();
    velvane::DocumentWindow* longDoc = main.pOpenFile(longPath);
    if (!longDoc)
        return 1;
    QCoreApplication::processEvents();
    const double openLong = double(opening.nsecsElapsed()) / 1e6;
    velvane::DocumentWindow* shortDoc = main.pOpenFile(shortPath);
    if (!shortDoc)
        return 1;
    main.mdiArea()->tileSubWindows();
    QMdiSubWindow* longSub = nullptr;
    QMdiSubWindow* shortSub = nullptr;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        (sub->widget() == longDoc ? longSub : shortSub) = sub;
    velvane::CodeEditor& longEditor = *longDoc->CodeMax();
    velvane::CodeEditor& shortEditor = *shortDoc->CodeMax();
    QCoreApplication::processEvents();

    QElapsedTimer reaching;
    reaching.start();
    main.mdiArea()->setActiveSubWindow(longSub);
    longEditor.SendScintilla(Sci::SCI_DOCUMENTEND);
    QCoreApplication::processEvents();
    const double toEnd = double(reaching.nsecsElapsed()) / 1e6;

    const std::vector<bench::Times> t = bench::interleaved(9, {
        [&] { return keysAt(main, longSub, longEditor); },
        [&] { return keysAt(main, shortSub, shortEditor); },
        [&] { return keysAt(main, longSub, longEditor, true); },
    });
    main.mdiArea()->setActiveSubWindow(longSub);
    longEditor.setFocus();
    const double idle = idleCpuMs(2000);

    std::printf("keys at the end of a 5 MB page: one line of %ld bytes (long-line mode %s) against %ld lines;\n"
                "a key = a letter, Backspace, Left or Right, each with the window brought up to date;\n"
                "both pages open side by side in the main window, 9 interleaved rounds of 12 keys:\n",
                long(longEditor.SendScintilla(Sci::SCI_GETLENGTH)), longEditor.LongLines() ? "on" : "off",
                long(shortEditor.LineCount()));
    bench::printTimes("one-line page, at the end of its line", t[0]);
    bench::printTimes("page in ordinary lines, at its end", t[1]);
    bench::printTimes("(not in the ratio) one-line page, in the middle", t[2]);
    std::printf("  opening the one-line page %.0f ms, its caret to the end %.0f ms, processor time in the 2 s\n"
                "  after its keys with the caret blinking there %.0f ms\n",
                openLong, toEnd, idle);
    std::printf("long_line %.3f 2\n", t[0].median() / t[1].median());
    return 0;
}
