// Keys in a 20 MB page in the code view: in the middle and at the end
// against the top of the same page (a key must cost the same anywhere), and
// against a bare QsciScintilla holding the same text with the same two fixes
// (our accessible and notification mask, see editor_accessibility.h),
// QScintilla's own HTML lexer and the same margins, so that both sides colour
// the page and number its lines.
#include "bench_util.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/editor_accessibility.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>

namespace {

using Sci = QsciScintillaBase;

enum Where { Top, Middle, End };

// Moves the caret and types there once (not timed), then times keys there.
double keysAt(QsciScintilla& editor, Where where)
{
    const long lines = editor.SendScintilla(Sci::SCI_GETLINECOUNT);
    long pos = editor.SendScintilla(Sci::SCI_GETLENGTH);
    if (where != End)
        pos = editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(where == Top ? 2 : lines / 2)) + 3;
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    // Scintilla's first edit at a new place moves its gap buffer there: once
    // per place, not per key.
    bench::msPerKey(&editor, 1);
    return bench::msPerKey(&editor);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::MainWindowSetup setup;
    velvane::MainWindow& main = setup.main();
    const QString path = setup.filePath(QStringLiteral("page.htm"));
    const QString page = bench::generatedPage(20 * 1024 * 1024);
    if (!bench::writeFile(path, page.toUtf8()))
        return 1;
    main.pOpenFile(path);
    velvane::DocumentWindow* doc = main.activeDocument();
    if (!doc)
        return 1;
    velvane::CodeEditor& ours = *doc->CodeMax();

    QsciScintilla bare;
    bare.setUtf8(true);
    velvane::QuietenEditor(bare);
    QsciLexerHTML lexer;
    bare.setLexer(&lexer);
    bare.setText(page);
    // The same margins as ours: line numbers and a narrow margin for marks.
    bare.setMarginLineNumbers(0, true);
    for (unsigned long m = 0; m < 3; ++m)
        bare.SendScintilla(Sci::SCI_SETMARGINWIDTHN, m, ours.SendScintilla(Sci::SCI_GETMARGINWIDTHN, m));
    bare.resize(ours.size());
    bare.show();
    QCoreApplication::processEvents();

    const std::vector<bench::Times> t = bench::interleaved(15, {
        [&] { return keysAt(ours, Top); },
        [&] { return keysAt(ours, Middle); },
        [&] { return keysAt(ours, End); },
        [&] { return keysAt(bare, Middle); },
        [&] { return keysAt(bare, End); },
    });
    std::printf("typing in a 20 MB page (%ld lines), a key = a letter, Backspace, Left or Right, each with the\n"
                "window brought up to date; 15 interleaved rounds of 12 keys:\n",
                long(ours.LineCount()));
    bench::printTimes("code view, main window, HTML colouring: top of the page", t[0]);
    bench::printTimes("code view, main window, HTML colouring: middle of the page", t[1]);
    bench::printTimes("code view, main window, HTML colouring: end of the page", t[2]);
    bench::printTimes("bare QsciScintilla, same fixes and margins, its HTML lexer: middle", t[3]);
    bench::printTimes("bare QsciScintilla, same fixes and margins, its HTML lexer: end", t[4]);

    const double anywhere = std::max(t[1].median(), t[2].median()) / t[0].median();
    const double againstBare = std::max(t[1].median() / t[3].median(), t[2].median() / t[4].median());
    std::printf("position: middle or end against top (medians) %.3f, target 1.5\n", anywhere);
    std::printf("editor: ours against the bare editor, middle or end (medians) %.3f, target 1.3\n", againstBare);
    std::printf("typing %.3f 1.5\n", std::max(anywhere, againstBare));
    return 0;
}
