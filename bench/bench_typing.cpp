// Typing in the middle of a 20 MB page in the code view, against the same
// keys in a bare QsciScintilla holding the same text.
#include "bench_util.h"
#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"
#include "ui/app/app_context.h"
#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kKeys = 20;

// Milliseconds per key: each key is sent and the window brought up to date.
double typeInto(QsciScintilla& editor)
{
    editor.setCursorPosition(editor.lines() / 2, 5);
    QCoreApplication::processEvents();
    return bench::medianMs(kKeys, [&] {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(&editor, &key);
        QCoreApplication::processEvents();
    });
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("VELVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("VELVANE_TEMP_DIR", dir.filePath(QStringLiteral("temp")).toLocal8Bit());
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    const QString page = bench::generatedPage(20 * 1024 * 1024);
    if (!bench::writeFile(path, page.toUtf8()))
        return 1;

    velvane::SettingsStore settings(dir.filePath(QStringLiteral("velvane.conf")));
    velvane::ScriptedPrompts prompts;
    velvane::Clock clock;
    velvane::AppContext ctx{&settings, &prompts, &clock};
    velvane::MainWindow main(ctx);
    main.load();
    main.resize(1000, 750);
    main.show();
    main.pOpenFile(path);
    velvane::DocumentWindow* doc = main.activeDocument();
    if (!doc)
        return 1;
    const double ours = typeInto(*doc->CodeMax());

    QsciScintilla bare;
    bare.setUtf8(true);
    bare.setText(page);
    bare.resize(doc->CodeMax()->size());
    bare.show();
    const double floor = typeInto(bare);

    std::printf("typing in a 20 MB page: %.1f ms a key, bare QsciScintilla %.1f ms\n", ours, floor);
    std::printf("typing %.3f 1.3\n", ours / floor);
    return 0;
}
