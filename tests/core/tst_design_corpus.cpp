// Real-looking pages of many kinds: a one-word edit in the middle of each,
// made in the design view, changes only the lines of that text run.
#include "core/html/html_document.h"
#include "core/html/html_writer.h"
#include "core/html/source_patch.h"
#include "support/design_page.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

namespace {

// VELVANE_TEST_DATA is pasted next to the literal, so it must be a string literal macro given at
// build time.
const QString Corpus = QStringLiteral(VELVANE_TEST_DATA "/design_corpus");

QStringList pages()
{
    // Only files, sorted by name, so the data rows and the summary come out in a stable order.
    return QDir(Corpus).entryList(QDir::Files, QDir::Name);
}

// The text run nearest the middle of the page with a word to change.
html::Node* middleRun(html::Node& n, qsizetype middle, html::Node* best = nullptr)
{
    // Static so it is compiled once; it matches a whole word of four or more Unicode letters, so
    // accented words qualify.
    static const QRegularExpression word(u"\\b\\p{L}{4,}\\b"_s);
    // Only text with a known source range whose parent's content model is not Raw can be a
    // candidate.
    if (n.isText() && n.source.isValid() && n.parent && html::contentModel(*n.parent) != html::ContentModel::Raw
        && word.match(n.text).hasMatch()) {
        // Strict less-than, so a tie keeps the earlier run in depth-first order: with middle 500,
        // runs at 480 and 520 both lie 20 away, and 480 wins.
        if (!best || qAbs(n.source.start - middle) < qAbs(best->source.start - middle))
            best = &n;
    }
    // The best candidate so far is passed down each subtree and returned, so the whole tree is
    // searched.
    for (auto& child : n.children)
        best = middleRun(*child, middle, best);
    return best;
}

int lineOf(const QString& text, qsizetype at)
{
    return int(QStringView(text).left(at).count(u'\n'));
}

} // namespace

class TestDesignCorpus : public QObject {
    Q_OBJECT
    int m_fallbacks = 0;
    // Counted across all rows and reported once in cleanupTestCase.
    int m_pages = 0;
    int m_quick = 0;
private Q_SLOTS:
    // The corpus must have at least 20 pages.
    void corpusIsVaried() { QVERIFY(pages().size() >= 20); }

    void oneWordChangesOnlyItsLines_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& page : pages())
            QTest::newRow(qPrintable(page)) << page;
    }
    void oneWordChangesOnlyItsLines()
    {
        QFETCH(QString, file);
        const QString original = test::loadPage(Corpus + u'/' + file);
        QVERIFY(!original.isEmpty());

        // Untouched, the page comes back byte for byte.
        const html::Document untouched = html::Document::parse(original);
        // A baseline with no edit: serializing the parsed page and patching must give back the
        // original unchanged.
        QCOMPARE(patchSource(original, html::serializeLikeDesignView(untouched, original)).text, original);

        html::Document page = html::Document::parse(original);
        // The middle is measured in UTF-16 units of the source text.
        html::Node* run = middleRun(page.root(), original.size() / 2);
        QVERIFY2(run, "no text run with a word");
        const html::Range source = run->source;
        static const QRegularExpression word(u"\\b\\p{L}{4,}\\b"_s);
        const QRegularExpressionMatch m = word.match(run->text);
        // Only the first matching word in the run is replaced; the new word has a non-ASCII letter
        // and is checked for at 95.
        run->text.replace(m.capturedStart(), m.capturedLength(), u"Změna"_s);
        const QString serialized = html::serializeLikeDesignView(page, original);

        const PatchResult r = patchSource(original, serialized);
        ++m_pages;
        // Counted before QFAIL, which ends this row, so the summary still shows the fallback.
        if (r.fallback) {
            ++m_fallbacks;
            QFAIL("the page was taken whole");
        }
        // head is the length of the shared prefix; tail is the length of the shared suffix, kept
        // from overlapping it. For "abXcd" against "abYYcd", head is 2 and tail is 2.
        qsizetype head = 0;
        while (head < original.size() && head < r.text.size() && original[head] == r.text[head])
            ++head;
        qsizetype tail = 0;
        while (tail < original.size() - head && tail < r.text.size() - head
               && original[original.size() - 1 - tail] == r.text[r.text.size() - 1 - tail])
            ++tail;
        QVERIFY(head < original.size()); // something changed
        // The changed span must begin and end within the lines of the edited run's source range.
        QVERIFY(lineOf(original, head) >= lineOf(original, source.start));
        QVERIFY(lineOf(original, original.size() - tail) <= lineOf(original, source.end));
        QVERIFY(r.text.contains(u"Změna"_s));
        // Prepared when the page went into the design view, the same answer.
        const SourcePatcher patcher(original);
        // A patcher built from the original must give the same text. Whether it took the quick
        // path is only counted, not required.
        QCOMPARE(patcher.patch(serialized).text, r.text);
        m_quick += patcher.lastPatchWasQuick() ? 1 : 0;
        // The patched text must parse to the same document as the serialized one.
        QVERIFY(html::sameDocument(html::Document::parse(r.text), html::Document::parse(serialized)));
    }

    void cleanupTestCase()
    {
        qInfo("design corpus: %d pages, %d taken whole, %d read in place", m_pages, m_fallbacks, m_quick);
        // Checked again here so that any fallback fails the test case as a whole.
        QCOMPARE(m_fallbacks, 0);
    }
};

QTEST_GUILESS_MAIN(TestDesignCorpus)
#include "tst_design_corpus.moc"
