#pragma once

#include "core/commands/request.h"

#include <QString>
#include <QStringList>

// The side panel's subcommands of velvane-gen: a palette click, a double
// click in a tag reference file, a script of the library.
namespace velvane::gen {

struct PanelAnswer {
    QString json;
    int exitCode = 0;
    QString usageError; // set: the words were wrong (exit 2)
    QString failure;    // set: a file could not be read (exit 1)
};

// palette <1-3> <X> <Y>: click at pixel (X, Y), then "Vložit" in form
// insertAs ("0" to "3", empty for the first).
PanelAnswer runPalette(const QStringList& words, const QString& insertAs, const BuildContext& ctx);
// tag <FILE> <ROW>: double click on node ROW in tree order.
PanelAnswer runTag(const QStringList& words, const BuildContext& ctx);
// script <FILE>: double click on a script whose file is FILE.
PanelAnswer runScript(const QStringList& words, const BuildContext& ctx);

} // namespace velvane::gen
