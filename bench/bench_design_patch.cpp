// A one-word edit in the design view of a 1 MB page goes back to the source:
// the patcher (prepared when the page went into the design view) against
// what the hand-over costs without it, the design view's whole-page
// serialisation of the edited page.
#include "bench_util.h"
#include "core/html/html_document.h"
#include "core/html/html_writer.h"
#include "core/html/source_patch.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

double msSince(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

// The paragraph nearest the middle of the page.
velvane::html::Node* middleRun(velvane::html::Node& n, qsizetype middle, velvane::html::Node* best = nullptr)
{
    // The search is depth first. The only candidates are text nodes with a valid source range
    // whose parent is a p element, and a node replaces best only when its start is strictly nearer
    // the middle. With the middle at 500 and starts at 480 and 530, 480 wins (20 against 30), and
    // on a tie the node met first stays.
    if (n.isText() && n.source.isValid() && n.parent && n.parent->is("p")
        && (!best || qAbs(n.source.start - middle) < qAbs(best->source.start - middle)))
        best = &n;
    // best is passed down and returned, so the nearest candidate found anywhere in the tree comes
    // back from the top call.
    for (auto& child : n.children)
        best = middleRun(*child, middle, best);
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    using namespace velvane;
    const QString original = bench::generatedPage(1000 * 1000);

    html::Document edited = html::Document::parse(original);
    html::Node* run = middleRun(edited.root(), original.size() / 2);
    if (!run)
        return 1;
    // "kůň" and "pes" are both three characters long, so the text keeps its length and only that
    // spot changes.
    const qsizetype at = run->text.indexOf(QStringLiteral("kůň"));
    run->text.replace(at, 3, QStringLiteral("pes"));
    QString expected = original;
    // The same replacement goes into the source at the node's start plus the offset, which takes
    // the node's characters to sit unchanged in the source from source.start on.
    expected.replace(run->source.start + at, 3, QStringLiteral("pes"));

    QElapsedTimer prepare;
    prepare.start();
    // The patcher is built once, outside the rounds, and its cost is reported on its own.
    const SourcePatcher patcher(original);
    const double prepareMs = msSince(prepare);

    QString serialized;
    bool right = true;
    bool quick = true;
    const std::vector<bench::Times> t = bench::interleaved(7, {
        [&] {
            QElapsedTimer all;
            all.start();
            // serialized is written here and read by the patch lambda, which relies on this lambda
            // having run first in each round.
            serialized = html::serializeLikeDesignView(edited, original);
            return msSince(all);
        },
        [&] {
            QElapsedTimer all;
            all.start();
            const PatchResult r = patcher.patch(serialized);
            const double ms = msSince(all);
            // right stays true only if every round avoided the fallback and gave exactly the
            // expected text; quick works the same way.
            right = right && !r.fallback && r.text == expected;
            quick = quick && patcher.lastPatchWasQuick();
            return ms;
        },
    });
    QElapsedTimer full;
    full.start();
    // The unprepared patchSource runs once, untimed by the rounds, and its result must match too.
    const PatchResult once = patchSource(original, serialized);
    const double fullMs = msSince(full);
    right = right && once.text == expected;

    std::printf("a one-word edit in a %.1f MB page handed back from the design view, 7 interleaved rounds;\n"
                "the patched source is %s, %s:\n",
                double(original.toUtf8().size()) / 1e6, right ? "the source with only that word changed" : "WRONG",
                quick ? "read in place" : "NOT read in place");
    bench::printTimes("whole-page serialisation of the edited page (today's hand-over)", t[0]);
    bench::printTimes("patch by the patcher prepared on entering the design view", t[1]);
    std::printf("  (once: preparing the patcher %.1f ms; a patch without preparation %.1f ms)\n", prepareMs, fullMs);
    // The ratio is the patch median over the serialisation median; 999 when any result was wrong.
    std::printf("design_patch %.3f 1.5\n", right ? t[1].median() / t[0].median() : 999.0);
    return 0;
}
