// Opening a 20 MB page into the code view, against QsciScintilla taking the
// same text in one call.
#include "bench_util.h"
#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "core/app/text_file.h"
#include "ui/app/app_context.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    bench::useOwnFolders(dir);
    const QString path = dir.path() + QStringLiteral("/page.htm");
    const QString page = bench::generatedPage(20 * 1024 * 1024);
    if (!bench::writeFile(path, page.toUtf8()))
        return 1;

    velvane::SettingsStore settings(dir.path() + QStringLiteral("/velvane.conf"));
    velvane::ScriptedPrompts prompts;
    velvane::Clock clock;
    velvane::AppContext ctx{&settings, &prompts, &clock};

    // Our side covers the whole window: loading, decoding and the editor, with events processed
    // once.
    const double ours = bench::medianMs(5, [&] {
        velvane::DocumentWindow doc(ctx);
        QString problem;
        doc.loadFile(path, &problem);
        QCoreApplication::processEvents();
    });
    // This is the floor: a bare QsciScintilla given the already decoded text in one call.
    const double floor = bench::medianMs(5, [&] {
        QsciScintilla editor;
        editor.setUtf8(true);
        editor.setText(page);
        QCoreApplication::processEvents();
    });
    // Reading and decoding alone, timed without any window.
    const double decode = bench::medianMs(3, [&] {
        velvane::DecodedText d;
        velvane::readTextFile(path, &d, nullptr, velvane::TextForm::Utf8BytesWhenPossible);
    });
    // The UTF-8 conversion happens once, outside the timing, so setText measures only the editor.
    const QByteArray utf8 = page.toUtf8();
    const double setText = bench::medianMs(3, [&] {
        velvane::CodeEditor editor;
        editor.SetTextUtf8(utf8);
        QCoreApplication::processEvents();
    });
    // The cost of an empty window, to be set against the full opening.
    const double emptyWindow = bench::medianMs(3, [&] {
        velvane::DocumentWindow doc(ctx);
        QCoreApplication::processEvents();
    });
    std::printf("open 20 MB: %.1f ms (reading and decoding %.1f ms, editor %.1f ms, empty window %.1f ms), "
                "QsciScintilla::setText %.1f ms\n",
                ours, decode, setText, emptyWindow, floor);
    // The ratio is our opening time over QsciScintilla::setText.
    std::printf("open %.3f 1.3\n", ours / floor);
    return 0;
}
