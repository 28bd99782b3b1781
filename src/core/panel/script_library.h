#pragma once

#include "core/commands/request.h"

#include <QList>
#include <QString>

namespace velvane {

// The script library: each direct subfolder of the library folder is a
// topic, each "*.vvs" file directly in a topic is a script.
struct ScriptEntry {
    QString name; // the file name without ".vvs"
    QString path; // the topic folder, "/", the name and ".vvs"
    friend bool operator==(const ScriptEntry&, const ScriptEntry&) = default;
};

struct ScriptTopic {
    QString name; // the folder's name
    QString path; // the folder's full path
    QList<ScriptEntry> scripts;
    friend bool operator==(const ScriptTopic&, const ScriptTopic&) = default;
};

// pNacistSkripty's reading, in name order; hidden entries are left out; a
// missing folder gives no topics. Safe to run off the UI thread.
QList<ScriptTopic> scanScriptLibrary(const QString& folder);

// What a double click on a script inserts: the whole text of its file; nothing
// when the file cannot be read or there is no code or design view.
Request scriptInsertion(const QString& path, const BuildContext& ctx);

} // namespace velvane
