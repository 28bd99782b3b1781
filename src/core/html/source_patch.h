#pragma once

#include <QString>

#include <memory>

namespace velvane {

// What the status bar says when a design-view edit could not go back into
// the source as a patch and the page was taken as the design view wrote it.
inline QString wholePageRewrittenMessage()
{
    return QStringLiteral("Stránka byla přepsána celá");
}

struct PatchResult {
    QString text;          // the source for the code view
    bool fallback = false; // text is the serialisation, not a patch of the source
};

// The source `original` (what went into the design view) changed only where
// the page `serialized` (what the design view hands back) differs from it:
// unchanged nodes keep their bytes, a changed text keeps its unchanged
// characters' spelling, a changed attribute only its value, and added
// markup follows the page's style. When the patched source would not parse
// to the same page, the serialisation is returned with fallback set.
PatchResult patchSource(const QString& original, const QString& serialized);

// The same for the hand-overs of one original, made when the page goes into
// the design view: the source is parsed once, and with quickRoad the page is
// also written as the design view writes it, so that a hand-over whose only
// change is inside one text run is patched without parsing the whole page
// again (the run's new characters are read in place, where they cannot
// change how the rest of the page parses).
class SourcePatcher {
public:
    explicit SourcePatcher(const QString& original, bool quickRoad = true);
    ~SourcePatcher();
    SourcePatcher(const SourcePatcher&) = delete;
    SourcePatcher& operator=(const SourcePatcher&) = delete;

    const QString& original() const;
    PatchResult patch(const QString& serialized) const;

    // Whether the last patch took the quick road.
    bool lastPatchWasQuick() const;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

} // namespace velvane
