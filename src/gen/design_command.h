#pragma once

#include <QString>
#include <QStringList>

namespace velvane::gen {

// velvane-gen design <FILE> [EDIT...]: the page's code view text after the
// edits were made in its design view, as {"html": ..., "fallback": ...}.
struct DesignOutcome {
    QString json;       // set when done
    QString usageError; // the words are wrong
    QString failure;    // the environment failed (the file cannot be read)
};

DesignOutcome runDesign(const QStringList& words);

// The edit forms, for the usage text.
QString designEditsUsage();

} // namespace velvane::gen
