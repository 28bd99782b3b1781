/*
 * Reads the script library folder into topics and their scripts, and turns a chosen script into an
 * insertion of its file's whole text.
 */
#include "core/panel/script_library.h"

#include "core/app/text_file.h"

#include <QDir>

namespace velvane {

namespace {

constexpr QDir::SortFlags kNameOrder = QDir::Name | QDir::IgnoreCase;

} // namespace

QList<ScriptTopic> scanScriptLibrary(const QString& folder)
{
    QList<ScriptTopic> topics;
    if (folder.isEmpty())
        return topics;
    const QDir library(folder);
    // Only direct children are read; subfolders and scripts are both sorted by name ignoring case.
    const QFileInfoList dirs = library.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, kNameOrder);
    for (const QFileInfo& dir : dirs) {
        ScriptTopic topic;
        topic.name = dir.fileName();
        topic.path = dir.absoluteFilePath();
        const QDir topicDir(topic.path);
        const QStringList files =
            topicDir.entryList({QStringLiteral("*.vvs")}, QDir::Files, kNameOrder);
        for (const QString& file : files)
            topic.scripts.append({file.chopped(4), topicDir.filePath(file)});
        topics.append(topic);
    }
    return topics;
}

Request scriptInsertion(const QString& path, const BuildContext& ctx)
{
    if (ctx.view != 1 && ctx.view != 2)
        return request::Nothing{};
    DecodedText decoded;
    QString error;
    // The read error is dropped: a file that cannot be read inserts nothing.
    if (!readTextFile(path, &decoded, &error))
        return request::Nothing{};
    return request::Snippet{decoded.text, QString(), QString(), false, false};
}

} // namespace velvane
