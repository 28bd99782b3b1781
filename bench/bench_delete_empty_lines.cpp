// Deleting the empty lines of a 1 000 000-line file (every third line blank),
// file to file on both sides: the code editor opens the file, runs the
// command and saves the result, against sed reading the file and writing the
// result.
#include "bench_util.h"
#include "ui/commands/editing_commands.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// nsecsElapsed counts nanoseconds, so dividing by 1e6 gives milliseconds with a fraction kept; for
// example, 2 500 000 ns gives 2.5 ms.
double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QByteArray text;
    // Reserving room up front keeps the million appends below from growing the buffer again and
    // again.
    text.reserve(40 * 1000 * 1000);
    for (int i = 0; i < 1000000; ++i) {
        // Every third line (i % 3 == 2) is blank. Odd i gives a bare newline and even i gives
        // spaces and a tab; for example, i = 2 gives "  \t\n" and i = 5 gives "\n". The comparison
        // with sed therefore also covers lines that hold only whitespace.
        if (i % 3 == 2)
            text += (i % 2 ? "\n" : "  \t\n");
        else
            text += "<p class=\"řádek\">Řádek " + QByteArray::number(i) + " s textem</p>\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.htm"));
    const QString oursOut = dir.filePath(QStringLiteral("ours.htm"));
    const QString sedOut = dir.filePath(QStringLiteral("sed.htm"));
    if (!bench::writeFile(path, text))
        return 1;

    bench::Times load;
    bench::Times command;
    bench::Times save;
    // t[0] holds the editor's times and t[1] sed's, in the order the lambdas are given.
    const std::vector<bench::Times> t = bench::interleaved(5, {
        [&] {
            QElapsedTimer all;
            all.start();
            // The editor is built inside the total timer, so its construction counts in t[0] but
            // in none of the three steps.
            velvane::CodeEditor editor;
            QElapsedTimer step;
            step.start();
            // A failed load or save returns -1.0 instead of a time, before that step's entry is
            // pushed, so load, command and save can end up with fewer entries than rounds.
            if (!editor.LoadFile(path))
                return -1.0;
            load.ms.push_back(msSince(step));
            step.restart();
            velvane::EditingCommands::deleteEmptyLines(&editor);
            command.ms.push_back(msSince(step));
            step.restart();
            if (!editor.SaveFile(oursOut))
                return -1.0;
            save.ms.push_back(msSince(step));
            return msSince(all);
        },
        [&] {
            QElapsedTimer all;
            all.start();
            QProcess p;
            p.setStandardOutputFile(sedOut);
            // sed deletes every line made of zero or more whitespace characters and prints the
            // rest to standard output, which goes to sedOut; the process start is inside the
            // timing.
            p.start(QStringLiteral("sed"), {QStringLiteral("/^[[:space:]]*$/d"), path});
            // A timeout of -1 waits for as long as sed runs.
            p.waitForFinished(-1);
            return msSince(all);
        },
    });
    // The two outputs are compared byte for byte.
    const bool same = readFile(oursOut) == readFile(sedOut);
    std::printf("deleting the empty lines of a file of 1 000 000 lines (%.1f MB), file to file, 5 interleaved rounds;\n"
                "the two results are %s:\n",
                double(text.size()) / 1e6, same ? "the same" : "DIFFERENT");
    bench::printTimes("code editor: open the file, delete empty lines, save", t[0]);
    bench::printTimes("  of which opening", load);
    bench::printTimes("  of which the command", command);
    bench::printTimes("  of which saving", save);
    bench::printTimes("sed '/^[[:space:]]*$/d' page.htm > out.htm", t[1]);
    // The ratio of the editor's median to sed's comes before the fixed 3; for example, 300 ms
    // against 150 ms prints 2.000. When the outputs differ, 999 is printed in place of the ratio.
    std::printf("delete_empty_lines %.3f 3\n", same ? t[0].median() / t[1].median() : 999.0);
    return 0;
}
