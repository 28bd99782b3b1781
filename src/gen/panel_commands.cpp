/*
 * Turns the side panel's subcommand words into a PanelAnswer. Each run function checks its words
 * with number() and returns a usage answer when they are wrong, or a failure answer when a file
 * cannot be read. Otherwise it builds a Request from the palette, tag reference or script library,
 * and answer() serialises it. A Refusal request gets exit code 3, and every other request gets 0.
 */
#include "gen/panel_commands.h"

#include "core/panel/palettes.h"
#include "core/panel/script_library.h"
#include "core/panel/tag_reference.h"

#include <QFileInfo>

#include <limits>
#include <optional>

namespace velvane::gen {

using namespace Qt::StringLiterals;

namespace {

PanelAnswer answer(const Request& r)
{
    // Only a Refusal changes the exit code, to 3; usageError and failure stay empty, so the answer
    // carries just the JSON.
    return {toJson(r), std::holds_alternative<request::Refusal>(r) ? 3 : 0, {}, {}};
}

PanelAnswer usage(const QString& message)
{
    PanelAnswer a;
    // json stays empty and exitCode keeps its default of 0, so only usageError tells a caller the
    // words were wrong.
    a.usageError = message;
    return a;
}

PanelAnswer failure(const QString& message)
{
    PanelAnswer a;
    a.failure = message;
    a.exitCode = 1;
    return a;
}

// A whole number from lowest to highest, or nothing.
std::optional<int> number(const QString& text, int lowest, int highest)
{
    bool ok = false;
    // toInt fails on empty or non-numeric text, and words.value() gives an empty string past the
    // list's end, so a missing word becomes nullopt; for example "5" with range 1 to 3 is
    // rejected.
    const int n = text.toInt(&ok);
    if (!ok || n < lowest || n > highest)
        return std::nullopt;
    return n;
}

QString unreadable(const QString& path)
{
    return u"cannot read \"%1\""_s.arg(path);
}

} // namespace

PanelAnswer runPalette(const QStringList& words, const QString& insertAs, const BuildContext& ctx)
{
    const auto which = number(words.value(0), 1, palette::Count);
    if (!which)
        return usage(u"palette number must be 1 to 3, not \"%1\""_s.arg(words.value(0)));
    const auto x = number(words.value(1), 0, palette::Width - 1);
    const auto y = number(words.value(2), 0, palette::Height - 1);
    if (!x || !y)
        return usage(u"X must be 0 to %1 and Y 0 to %2, not \"%3\" \"%4\""_s.arg(palette::Width - 1)
                         .arg(palette::Height - 1)
                         .arg(words.value(1), words.value(2)));
    // Without --as the first insertion form, 0, is used.
    int form = 0;
    if (!insertAs.isEmpty()) {
        const auto f = number(insertAs, 0, 3);
        if (!f)
            return usage(u"--as must be 0 to 3 (%1), not \"%2\""_s.arg(palette::insertForms().join(u", "_s), insertAs));
        form = *f;
    }
    const QString color = palette::hex(palette::colorAt(*which, *x, *y));
    return answer(palette::insertion(form, color, ctx));
}

PanelAnswer runTag(const QStringList& words, const BuildContext& ctx)
{
    const QString path = words.value(0);
    // The upper bound is int's maximum, so only negative or non-numeric rows are refused here; a
    // row past the tree's end reaches tagEntryAt.
    const auto row = number(words.value(1), 0, std::numeric_limits<int>::max());
    if (!row)
        return usage(u"ROW must be a whole number from 0, not \"%1\""_s.arg(words.value(1)));
    // Checked before loading, so a missing path is a failure with exit code 1 rather than an empty
    // reference.
    if (!QFileInfo(path).isFile())
        return failure(unreadable(path));
    const TagReference reference = loadTagFile(path);
    const TagEntry* entry = tagEntryAt(reference, *row);
    // A row past the last node is not an error: it answers a Nothing request with exit code 0.
    if (!entry)
        return answer(request::Nothing{});
    return answer(tagInsertion(entry->text, entry->kind, entry->description, ctx));
}

PanelAnswer runScript(const QStringList& words, const BuildContext& ctx)
{
    const QString path = words.value(0);
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable())
        return failure(unreadable(path));
    return answer(scriptInsertion(path, ctx));
}

} // namespace velvane::gen
