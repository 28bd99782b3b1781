// The design view without its engine: the page is parsed with the same tree
// rules, each edit changes that tree as the user's edit changes the page,
// the tree is written out as the design view writes it, and that goes back
// into the source through the patcher, as on leaving the design view.
#include "gen/design_command.h"

#include "core/app/text_file.h"
#include "core/html/design_edits.h"
#include "core/html/html_writer.h"
#include "core/html/source_patch.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace velvane::gen {

namespace {

QString jsonString(const QString& s)
{
    const QByteArray a = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(a.mid(1, a.size() - 2));
}

} // namespace

DesignOutcome runDesign(const QStringList& words)
{
    DesignOutcome out;
    DecodedText decoded;
    QString error;
    if (!readTextFile(words[0], &decoded, &error)) {
        out.failure = QStringLiteral("%1: %2").arg(words[0], error);
        return out;
    }
    const QString& original = decoded.text;
    PatchResult result{original, false};
    if (words.size() > 1) {
        html::Document page = html::Document::parse(original);
        if (!page.isComplete()) {
            out.failure = QStringLiteral("%1: the page nests its elements more than %2 deep")
                              .arg(words[0])
                              .arg(html::Document::MaxDepth);
            return out;
        }
        for (const QString& edit : words.mid(1)) {
            const QString wrong = html::applyDesignEdit(page, edit);
            if (!wrong.isEmpty()) {
                out.usageError = QStringLiteral("edit \"%1\": %2").arg(edit, wrong);
                return out;
            }
        }
        result = patchSource(original, html::serializeLikeDesignView(page, original));
    }
    out.json = QStringLiteral("{\"html\":%1,\"fallback\":%2}")
                   .arg(jsonString(result.text), result.fallback ? QStringLiteral("true") : QStringLiteral("false"));
    return out;
}

QString designEditsUsage()
{
    return QStringLiteral("Design edits (velvane-gen design):\n"
                          "  text:OLD=NEW                      the first text holding OLD gets NEW in its place\n"
                          "  attr:SELECTOR:NAME=VALUE          set an attribute (empty VALUE removes it)\n"
                          "  insert:SELECTOR:HTML              append HTML as the element's last child\n"
                          "  remove:SELECTOR                   remove the element\n"
                          "  SELECTOR: tag, *, #id, .class, tag:nth-of-type(N), combined (p.note#a); the first match\n");
}

} // namespace velvane::gen
