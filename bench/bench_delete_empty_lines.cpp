// Deleting the empty lines of a 1 000 000-line document (every third line
// blank) in the code view, against sed on the same text.
#include "bench_util.h"
#include "ui/commands/editing_commands.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QByteArray text;
    text.reserve(40 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i) {
        if (i % 3 == 2)
            text += (i % 2 ? "\n" : "  \t\n");
        else
            text += "<p class=\"řádek\">Řádek " + QByteArray::number(i) + " s textem</p>\n";
    }
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/page.htm");
    if (!bench::writeFile(path, text))
        return 1;

    int linesAfter = 0;
    const double ours = bench::medianMs(3, [&] {
        velvane::CodeEditor editor;
        editor.SetTextUtf8(text);
        velvane::EditingCommands::deleteEmptyLines(&editor);
        linesAfter = editor.LineCount();
    });
    // The editor's own load is not part of the command: time it alone and
    // take it off.
    const double load = bench::medianMs(3, [&] {
        velvane::CodeEditor editor;
        editor.SetTextUtf8(text);
    });
    const double command = ours - load;
    const double sed = bench::medianMs(3, [&] {
        QProcess p;
        p.setStandardOutputFile(dir.path() + QStringLiteral("/out.htm"));
        p.start(QStringLiteral("sed"), {QStringLiteral("/^[[:space:]]*$/d"), path});
        p.waitForFinished(-1);
    });
    std::printf("delete empty lines of 1 000 000 lines: %.1f ms (%d lines left), sed %.1f ms\n", command, linesAfter,
                sed);
    std::printf("delete_empty_lines %.3f 3\n", command / sed);
    return 0;
}
