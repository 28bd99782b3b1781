// Keys in the middle of a 20 MB page with the recovery journal at work
// against the same keys with the journal off, in the same window. To make
// the journal work during the measured keys, it takes its snapshot 20 ms
// after a pause and every 50 ms while keys go on (the program waits 2 s and
// 30 s); the snapshot is copied on the window's thread and written on the
// journal's own.
#include "bench_util.h"
#include "core/app/recovery_journal.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QApplication>

#include <cstdio>

namespace {

using Sci = QsciScintillaBase;

// The slowest single key of the last round, in milliseconds.
double slowest = 0;

double keysInMiddle(velvane::CodeEditor& editor, bool journal)
{
    velvane::DocumentWindow::setJournalTiming(journal ? 20 : -1, 50);
    const long lines = editor.SendScintilla(Sci::SCI_GETLINECOUNT);
    editor.SendScintilla(Sci::SCI_GOTOPOS,
                         static_cast<unsigned long>(editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, lines / 2) + 3));
    bench::msPerKey(&editor, 1);
    double total = 0;
    slowest = 0;
    for (int i = 0; i < 8; ++i) {
        const double ms = bench::msPerKey(&editor, 1);
        slowest = std::max(slowest, ms * 4); // a group of four keys holds at most one snapshot
        total += ms;
    }
    return total / 8;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Before the page opens: the timers keep the intervals they start with.
    bench::MainWindowSetup setup([](const QTemporaryDir& dir) {
        qputenv("VELVANE_RECOVERY_DIR", dir.filePath(QStringLiteral("recovery")).toLocal8Bit());
        velvane::DocumentWindow::setJournalTiming(20, 50);
    });
    velvane::MainWindow& main = setup.main();
    const QString path = setup.filePath(QStringLiteral("page.htm"));
    if (!bench::writeFile(path, bench::generatedPage(20 * 1024 * 1024).toUtf8()))
        return 1;
    main.pOpenFile(path);
    velvane::DocumentWindow* doc = main.activeDocument();
    if (!doc)
        return 1;
    velvane::CodeEditor& editor = *doc->CodeMax();

    double slowestWith = 0;
    double slowestWithout = 0;
    const std::vector<bench::Times> t = bench::interleaved(15, {
        [&] {
            const double ms = keysInMiddle(editor, true);
            slowestWith = std::max(slowestWith, slowest);
            return ms;
        },
        [&] {
            const double ms = keysInMiddle(editor, false);
            slowestWithout = std::max(slowestWithout, slowest);
            return ms;
        },
    });
    velvane::recovery::Journal::instance().flush();
    const bool journaled = !doc->journalFile().isEmpty() && QFile::exists(doc->journalFile());

    std::printf("typing in the middle of a 20 MB page (%ld lines), a key = a letter, Backspace, Left or Right,\n"
                "each with the window brought up to date; 15 interleaved rounds of 32 keys:\n",
                long(editor.LineCount()));
    bench::printTimes("with the recovery journal (snapshot every 50 ms of typing)", t[0]);
    bench::printTimes("without the recovery journal", t[1]);
    std::printf("slowest four keys: %.3f ms with the journal, %.3f ms without (a snapshot may cost no key more\n"
                "than 5 ms)\n",
                slowestWith, slowestWithout);
    std::printf("the journal holds the document: %s\n", journaled ? "yes" : "NO");
    const double ratio = t[0].median() / t[1].median();
    std::printf("journal %.3f 1.05\n", journaled ? ratio : 99.0);
    return 0;
}
