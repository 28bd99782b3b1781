/*
 * Turns a page as the design view serialises it back into the page's own source, rewriting only
 * the stretches of the original text that differ. SourcePatcher parses the original once and keeps
 * its tree and write style. patch() first tries a quick road that finds one changed text run by
 * comparing strings, then parses the new markup and has Differ walk the old and new trees
 * together. Differ records Edit ranges against the original source, and applyEdits splices them in
 * order of start. When a change cannot be placed, or the patched source would not read as the new
 * page, the serialised markup is returned with the flag set.
 */
#include "core/html/source_patch.h"

#include "core/html/html_document.h"
#include "core/html/html_entities.h"
#include "core/html/html_writer.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace velvane {

using namespace html;

namespace {

// A replacement of the original source's characters [start, end) by text; start == end is a pure
// insertion and an empty text is a deletion.
struct Edit {
    qsizetype start;
    qsizetype end;
    QString text;
};

// The five HTML whitespace characters: space, tab, LF, CR and form feed.
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Text under a raw-text parent (script, style) is decoded without character references; every
// other text, including a parentless one, is Data.
TextContext textContextOf(const Node& text)
{
    return text.parent && contentModel(*text.parent) == ContentModel::Raw ? TextContext::Raw : TextContext::Data;
}

// Nodes of the same type pair up, but elements only when namespace and name also agree; attributes
// and children are left to pair().
bool shallowMatch(const Node& a, const Node& b)
{
    if (a.type != b.type)
        return false;
    return a.type != Node::Type::Element || (a.ns == b.ns && a.name == b.name);
}

// How a text run's characters stand in the source: for each decoded unit
// where its spelling starts and where the spelling before it ends (they
// differ where ignored tags lie between), and whether a cut may fall there.
struct TextMap {
    QString decoded;
    std::vector<qsizetype> startAt; // size decoded.size() + 1
    std::vector<qsizetype> endBefore;
    std::vector<bool> boundary;
};

// Example: one piece "a&amp;b" at 10..17 gives decoded "a&b", startAt 10, 11, 16 and a final 17; a
// second piece "cd" at 20 gives 'c' startAt 20 but endBefore 17, the end of the first piece.
TextMap mapText(const QString& src, const std::vector<Range>& pieces, TextContext context)
{
    TextMap m;
    // Starting at the first piece's start makes the first unit's endBefore equal its startAt.
    qsizetype previousEnd = pieces.empty() ? 0 : pieces.front().start;
    for (const Range& piece : pieces) {
        const QStringView raw = QStringView(src).mid(piece.start, piece.length());
        for (qsizetype i = 0; i < raw.size();) {
            const Decoded d = decodeOne(raw, i, context);
            for (qsizetype k = 0; k < d.text.size(); ++k) {
                m.startAt.push_back(piece.start + i);
                // Only the first unit of a decoded reference gets previousEnd; further units, such
                // as the low half of a surrogate pair, cannot be cut before.
                m.endBefore.push_back(k == 0 ? previousEnd : piece.start + i);
                m.boundary.push_back(k == 0);
            }
            m.decoded += d.text;
            i += d.length;
            previousEnd = piece.start + i;
        }
    }
    // Sentinel for index decoded.size(), so a cut at the very end of the run has a position too.
    m.startAt.push_back(previousEnd);
    m.endBefore.push_back(previousEnd);
    m.boundary.push_back(true);
    return m;
}

// Raw text (script, style) cannot hold its own end tag.
bool rawTextFits(const QString& text, const Node& parent)
{
    return !text.contains(QStringLiteral("</") + parent.name, Qt::CaseInsensitive);
}

// Compares an old tree from the original source with a new tree and appends the Edits that turn
// one into the other, reading positions from the old nodes' source ranges; a method returns false
// when it cannot place its change.
class Differ {
public:
    Differ(const QString& source, const WriteStyle& style, std::vector<Edit>& edits)
        : m_src(source), m_style(style), m_edits(edits)
    {
    }

    // Matches two child lists and returns whether every difference could be written as edits.
    bool children(const Node& o, const Node& n)
    {
        const auto& oc = o.children;
        const auto& nc = n.children;
        size_t a = 0;
        // The unchanged head and tail of both lists are skipped, so only the differing middle [a,
        // ea) of old and [a, eb) of new is worked on.
        while (a < oc.size() && a < nc.size() && sameNode(*oc[a], *nc[a]))
            ++a;
        size_t ea = oc.size();
        size_t eb = nc.size();
        while (ea > a && eb > a && sameNode(*oc[ea - 1], *nc[eb - 1]))
            --ea, --eb;
        // A merge or split of text runs is tried first, since it keeps the surrounding text's own
        // spelling.
        if (merged(oc, a, ea, nc, a, eb) || split(oc, a, ea, nc, a, eb))
            return true;
        // Nodes of the same kind are paired from the front, else from the
        // back; what stays unpaired is written anew.
        const size_t mark = m_edits.size();
        // If the front-first pairing leaves a run replaceRun cannot place, the back-first order is
        // tried on a clean slate.
        for (const bool frontFirst : {true, false}) {
            size_t x = a, ex = ea, y = a, ey = eb;
            const auto front = [&] {
                while (x < ex && y < ey && shallowMatch(*oc[x], *nc[y]) && pair(*oc[x], *nc[y]))
                    ++x, ++y;
            };
            const auto back = [&] {
                while (ex > x && ey > y && shallowMatch(*oc[ex - 1], *nc[ey - 1]) && pair(*oc[ex - 1], *nc[ey - 1]))
                    --ex, --ey;
            };
            if (frontFirst)
                front(), back();
            else
                back(), front();
            if ((x == ex && y == ey) || replaceRun(o, x, ex, n, y, ey))
                return true;
            // Drops the edits of pairs made in this attempt, including nested ones.
            m_edits.resize(mark);
        }
        return false;
    }

    // Nodes removed from between two texts: the texts run together.
    bool merged(const std::vector<std::unique_ptr<Node>>& oc, size_t a, size_t ea,
                const std::vector<std::unique_ptr<Node>>& nc, size_t b, size_t eb)
    {
        // Example: old "ab", <b>x</b>, "cd" and new "abcd"; the source from the end of "ab" to the
        // start of "cd" is deleted, so the texts keep their spelling.
        if (ea - a < 2 || eb - b != 1 || !nc[b]->isText())
            return false;
        const Node& first = *oc[a];
        const Node& last = *oc[ea - 1];
        if (!first.isText() || !last.isText() || first.pieces.empty() || last.pieces.empty()
            || nc[b]->text != first.text + last.text)
            return false;
        for (size_t i = a; i < ea; ++i)
            if (oc[i]->displaced)
                return false;
        // From the last piece of the first text to the first piece of the last one, everything
        // between goes, including the removed nodes.
        m_edits.push_back({first.pieces.back().end, last.pieces.front().start, QString()});
        return true;
    }

    // Nodes put into the middle of a text.
    bool split(const std::vector<std::unique_ptr<Node>>& oc, size_t a, size_t ea,
               const std::vector<std::unique_ptr<Node>>& nc, size_t b, size_t eb)
    {
        // One old text becomes text, at least one node, text, and the two texts joined equal the
        // old one.
        if (ea - a != 1 || eb - b < 3 || !oc[a]->isText() || !nc[b]->isText() || !nc[eb - 1]->isText())
            return false;
        const Node& text = *oc[a];
        const QString& head = nc[b]->text;
        if (text.pieces.empty() || text.displaced || text.text != head + nc[eb - 1]->text)
            return false;
        const TextMap map = mapText(m_src, text.pieces, textContextOf(text));
        // The cut must fall where a decoded reference starts, not inside it.
        if (map.decoded != text.text || !map.boundary[size_t(head.size())])
            return false;
        QString written;
        for (size_t i = b + 1; i + 1 < eb; ++i)
            writeNode(*nc[i], written, m_style);
        // endBefore puts the new nodes right after the head's spelling, before any ignored tags
        // that followed it.
        const qsizetype at = map.endBefore[size_t(head.size())];
        m_edits.push_back({at, at, written});
        return true;
    }

    // One text run changed, nothing else.
    bool textRun(const Node& o, const Node& n) { return text(o, n); }

    // Pairs two nodes of the same type; on failure every edit this pair pushed is dropped, so a
    // caller can try another pairing.
    bool pair(const Node& o, const Node& n)
    {
        const size_t mark = m_edits.size();
        bool ok = false;
        switch (o.type) {
        case Node::Type::Text: ok = text(o, n); break;
        case Node::Type::Comment: ok = comment(o, n); break;
        case Node::Type::Element: ok = element(o, n); break;
        case Node::Type::Document: ok = children(o, n); break;
        }
        if (!ok)
            m_edits.resize(mark);
        return ok;
    }

private:
    QString lineBreaks(const QString& text) const
    {
        // Newlines in written text follow the page's own line breaks, for example LF becomes CR
        // LF.
        return m_style.lineBreak == QLatin1String("\n") ? text : QString(text).replace(u'\n', m_style.lineBreak);
    }

    // A changed comment is rewritten whole over its source range; a displaced comment or one
    // without a source range cannot be.
    bool comment(const Node& o, const Node& n)
    {
        if (o.text == n.text)
            return true;
        if (!o.source.isValid() || o.displaced)
            return false;
        m_edits.push_back({o.source.start, o.source.end, QStringLiteral("<!--") + lineBreaks(n.text) + QStringLiteral("-->")});
        return true;
    }

    // Rewrites only the changed middle of a text run, keeping the original spelling (references,
    // line breaks) of the shared head and tail.
    bool text(const Node& o, const Node& n)
    {
        if (o.text == n.text)
            return true;
        // Without pieces, or when displaced, there is no source position to patch.
        if (o.pieces.empty() || o.displaced || !o.parent)
            return false;
        const TextContext context = textContextOf(o);
        const TextMap map = mapText(m_src, o.pieces, context);
        // If the pieces do not decode to the node's text, their offsets cannot be trusted to match
        // the characters.
        if (map.decoded != o.text)
            return false;
        if (context == TextContext::Raw && !rawTextFits(n.text, *o.parent))
            return false;
        const QString& from = o.text;
        const QString& to = n.text;
        // Example: "cat" to "cart" gives p = 2 and s = 1, so middle is "r", inserted at the start
        // of "t" with end equal to start.
        qsizetype p = 0;
        const qsizetype shorter = std::min(from.size(), to.size());
        while (p < shorter && from[p] == to[p])
            ++p;
        // The new text must not pull a surrogate pair apart either.
        while (p > 0 && (!map.boundary[size_t(p)] || to[p - 1].isHighSurrogate()))
            --p;
        qsizetype s = 0;
        while (s < shorter - p && from[from.size() - 1 - s] == to[to.size() - 1 - s])
            ++s;
        // The same backing off for the suffix, so neither end of the change cuts a reference or a
        // pair.
        while (s > 0 && (!map.boundary[size_t(from.size() - s)] || to[to.size() - s].isLowSurrogate()))
            --s;
        const qsizetype start = map.startAt[size_t(p)];
        // When nothing of the old text is replaced, the edit is an insertion at start.
        const qsizetype end = from.size() - s > p ? map.endBefore[size_t(from.size() - s)] : start;
        // The change stays inside one piece: ignored tags between pieces stay.
        const Range* piece = nullptr;
        // Both ends must lie inside one piece; a change spanning pieces would touch the ignored
        // tags between them.
        for (const Range& r : o.pieces)
            if (r.start <= start && end <= r.end)
                piece = &r;
        if (!piece)
            return false;
        const QStringView middle = QStringView(to).mid(p, to.size() - p - s);
        // First try the style's named references, then numeric only, keeping the first writing
        // that decodes back to the new text.
        for (const bool plain : {true, false}) {
            QString written;
            if (context == TextContext::Raw) {
                written = lineBreaks(middle.toString());
            } else {
                WriteStyle style = m_style;
                style.namedCharacters = style.namedCharacters && plain;
                written = escapeText(middle, style);
            }
            QString decoded;
            for (const Range& r : o.pieces) {
                if (&r != piece) {
                    decoded += decodeText(QStringView(m_src).mid(r.start, r.length()), context);
                    continue;
                }
                // Decodes the piece as it would read with the new writing in place, since a
                // reference can join with source characters next to it.
                const QString raw = m_src.mid(r.start, start - r.start) + written + m_src.mid(end, r.end - end);
                decoded += decodeText(raw, context);
            }
            if (decoded == to) {
                m_edits.push_back({start, end, written});
                return true;
            }
        }
        return false;
    }

    // Attribute edits come first; pair() drops them if the children cannot be matched.
    bool element(const Node& o, const Node& n)
    {
        if (!attributes(o, n))
            return false;
        return children(o, n);
    }

    // Attributes compare as a set by name, so a mere reordering counts as unchanged.
    bool attributes(const Node& o, const Node& n)
    {
        bool same = o.attributes.size() == n.attributes.size();
        for (const Attribute& a : o.attributes) {
            const Attribute* b = n.attribute(a.name);
            same = same && b && b->value == a.value;
        }
        if (same)
            return true;
        if (o.displaced)
            return false;
        // Only an implied element with no attributes gets a start tag inserted where its content
        // begins.
        if (!o.startTag.isValid()) {
            // An implied element gets the start tag it now needs.
            const Range r = extentOf(o);
            if (!o.attributes.empty() || !r.isValid())
                return false;
            m_edits.push_back({r.start, r.start, startTag(n, m_style)});
            return true;
        }
        for (const Attribute& a : o.attributes) {
            const Attribute* b = n.attribute(a.name);
            if (b && b->value == a.value)
                continue;
            if (!a.nameRange.isValid())
                return false;
            if (!b) {
                // A removed attribute takes the whitespace before it, so "<a x=1 y=2>" loses "
                // y=2".
                qsizetype from = a.nameRange.start;
                while (from > 0 && isSpace(m_src[from - 1]))
                    --from;
                m_edits.push_back({from, a.valueRange.isValid() ? a.valueRange.end : a.nameRange.end, QString()});
                continue;
            }
            WriteStyle style = m_style;
            // A changed value keeps its old quote character; a bare name gets "=" and the value in
            // the page's style.
            style.quote = a.valueRange.isValid() ? a.quote : m_style.quote;
            const QString value = quotedValue(b->value, style);
            if (a.valueRange.isValid())
                m_edits.push_back({a.valueRange.start, a.valueRange.end, value});
            else
                m_edits.push_back({a.nameRange.end, a.nameRange.end, u'=' + value});
        }
        // New attributes go before ">" or "/>" and before any whitespace there, for example "<img
        // src=a />" gets " alt=..." right after "a".
        qsizetype at = o.startTag.end - 1;
        if (at > o.startTag.start && m_src[at - 1] == u'/')
            --at;
        while (at > o.startTag.start && isSpace(m_src[at - 1]))
            --at;
        QString added;
        for (const Attribute& b : n.attributes) {
            if (o.attribute(b.name))
                continue;
            added += u' ' + (m_style.upperAttributes && n.ns == Namespace::Html ? b.name.toUpper() : b.name);
            // An empty value is written bare only when the page's style does so.
            if (!(b.value.isEmpty() && m_style.bareEmptyValues))
                added += u'=' + quotedValue(b.value, m_style);
        }
        if (!added.isEmpty())
            m_edits.push_back({at, at, added});
        return true;
    }

    // Replaces the old children [a, ea) by the written new children [b, eb); their extents must
    // follow one another without overlap, and with no old child the new ones are inserted at
    // insertionPoint.
    bool replaceRun(const Node& o, size_t a, size_t ea, const Node& n, size_t b, size_t eb)
    {
        Range r;
        if (a < ea) {
            for (size_t i = a; i < ea; ++i) {
                const Range x = extentOf(*o.children[i]);
                if (!x.isValid() || o.children[i]->displaced || (r.isValid() && x.start < r.end))
                    return false;
                r = r.isValid() ? Range{r.start, x.end} : x;
            }
        } else {
            r = insertionPoint(o, a);
            if (!r.isValid())
                return false;
        }
        QString written;
        for (size_t i = b; i < eb; ++i)
            writeNode(*n.children[i], written, m_style);
        m_edits.push_back({r.start, r.end, written});
        return true;
    }

    // Where new nodes go before the old child `at` (or at the end).
    Range insertionPoint(const Node& o, size_t at)
    {
        const auto point = [](qsizetype p) { return Range{p, p}; };
        if (at > 0) {
            const Node& before = *o.children[at - 1];
            // An element without an end tag that is not void may still enclose what follows, so
            // its extent end is no safe point.
            const bool open = before.isElement() && !before.endTag.isValid() && !isVoidElement(before);
            const Range x = extentOf(before);
            if (!open && x.isValid() && !before.displaced)
                return point(x.end);
            // A text's sourceEnd serves where its extent cannot.
            if (before.isText() && before.sourceEnd >= 0 && !before.displaced)
                return point(before.sourceEnd);
        }
        if (at < o.children.size()) {
            const Range x = extentOf(*o.children[at]);
            if (x.isValid() && !o.children[at]->displaced)
                return point(x.start);
        }
        // Failing siblings, the point before the parent's end tag, or right after its start tag
        // when it has no children.
        if (o.type == Node::Type::Element && o.endTag.isValid())
            return point(o.endTag.start);
        if (o.type == Node::Type::Element && o.startTag.isValid() && o.children.empty())
            return point(o.startTag.end);
        return {};
    }

    // References to the original source, style and edit list; a Differ must not outlive them.
    const QString& m_src;
    const WriteStyle& m_style;
    std::vector<Edit>& m_edits;
};

// Writes a document type line from name, public and system identifiers, adding " SYSTEM" only when
// there is no public one.
QString doctypeText(const Doctype& d)
{
    QString t = QStringLiteral("<!DOCTYPE ") + d.name;
    if (!d.publicId.isEmpty())
        t += QStringLiteral(" PUBLIC \"") + d.publicId + u'"';
    if (!d.systemId.isEmpty())
        t += (d.publicId.isEmpty() ? QStringLiteral(" SYSTEM") : QString()) + QStringLiteral(" \"") + d.systemId + u'"';
    return t + u'>';
}

std::optional<QString> applyEdits(const QString& source, std::vector<Edit>& edits)
{
    // stable_sort keeps insertions at the same point in the order they were pushed.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& x, const Edit& y) { return x.start < y.start; });
    QString out;
    qsizetype grow = 0;
    for (const Edit& e : edits)
        grow += e.text.size() - (e.end - e.start);
    out.reserve(source.size() + std::max<qsizetype>(grow, 0));
    qsizetype at = 0;
    for (const Edit& e : edits) {
        // Overlapping, reversed or out-of-range edits make the whole set unusable.
        if (e.start < at || e.end < e.start || e.end > source.size())
            return std::nullopt;
        out += QStringView(source).mid(at, e.start - at);
        out += e.text;
        at = e.end;
    }
    out += QStringView(source).mid(at);
    return out;
}

// Compares 512 characters at a time with memcmp, then finishes one character at a time.
qsizetype commonPrefix(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    constexpr qsizetype Block = 512;
    qsizetype i = 0;
    while (i + Block <= n && std::memcmp(a.data() + i, b.data() + i, Block * sizeof(QChar)) == 0)
        i += Block;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// limit keeps the suffix from running into the prefix already counted.
qsizetype commonSuffix(QStringView a, QStringView b, qsizetype limit)
{
    constexpr qsizetype Block = 512;
    qsizetype i = 0;
    while (i + Block <= limit
           && std::memcmp(a.data() + a.size() - i - Block, b.data() + b.size() - i - Block, Block * sizeof(QChar)) == 0)
        i += Block;
    while (i < limit && a[a.size() - 1 - i] == b[b.size() - 1 - i])
        ++i;
    return i;
}

bool hasNonSpace(QStringView text)
{
    for (const QChar c : text)
        if (!isSpace(c))
            return true;
    return false;
}

// The references the browser writes in text, and plain numeric ones.
bool plainReferences(QStringView raw)
{
    // Each "&" must begin one of the five references the browser writes or a decimal numeric one
    // such as "&#38;"; "&#;" and "&#x26;" fail.
    for (qsizetype i = raw.indexOf(u'&'); i >= 0; i = raw.indexOf(u'&', i + 1)) {
        const QStringView rest = raw.mid(i);
        if (rest.startsWith(QLatin1String("&amp;")) || rest.startsWith(QLatin1String("&lt;"))
            || rest.startsWith(QLatin1String("&gt;")) || rest.startsWith(QLatin1String("&nbsp;"))
            || rest.startsWith(QLatin1String("&quot;")))
            continue;
        qsizetype k = 1;
        if (k < rest.size() && rest[k] == u'#') {
            ++k;
            const qsizetype digits = k;
            while (k < rest.size() && rest[k].isDigit() && rest[k].unicode() < 128)
                ++k;
            if (k > digits && k < rest.size() && rest[k] == u';')
                continue;
        }
        return false;
    }
    return true;
}

// A text run the quick road may change: characters of ordinary content in
// the body, one stretch of source between two tags, in the serialisation
// between two tags as well. Changing such characters changes nothing else
// the parser does (no other token, no other insertion mode).
bool quickRun(const Node& text, const QString& src)
{
    // Only a single-piece text with non-space characters under a known parent qualifies.
    if (text.pieces.size() != 1 || text.displaced || !text.parent || !hasNonSpace(text.text))
        return false;
    const Range r = text.pieces.front();
    // The text must sit directly between a tag's ">" and the next "<" (or the source's end).
    if (r.start == 0 || src[r.start - 1] != u'>' || (r.end < src.size() && src[r.end] != u'<'))
        return false;
    static const char* const excluded[] = {"html",  "head",     "table",  "tbody",    "thead",  "tfoot",
                                           "tr",    "colgroup", "select", "option",   "optgroup", "frameset",
                                           "template", "pre",   "listing", "textarea", "title",  "noscript"};
    const Node& parent = *text.parent;
    if (!parent.isElement() || parent.ns != Namespace::Html || contentModel(parent) != ContentModel::Markup)
        return false;
    for (const char* name : excluded)
        if (parent.name == QLatin1String(name))
            return false;
    // The nearest ancestor must be body, not template.
    for (const Node* n = &parent; n; n = n->parent) {
        if (n->is("body"))
            return true;
        if (n->is("template"))
            return false;
    }
    return false;
}

} // namespace

// Per-page state: the original, its tree and style, and the quick road's baseline.
struct SourcePatcher::Private {
    QString original;
    Document tree;
    WriteStyle style;
    // The quick road: the page as the design view writes it before any
    // edit, and where each changeable text run stands in it.
    QString unedited;
    std::vector<TextSpan> spans;
    // Set by each patch() call, hence mutable.
    mutable bool quick = false;

    Private(const QString& text, bool prepareQuickRoad)
        : original(text), tree(Document::parse(text)), style(pageStyle(tree))
    {
        // Pages with a frameset get no quick road.
        if (!prepareQuickRoad || text.contains(QLatin1String("<frameset"), Qt::CaseInsensitive))
            return;
        std::vector<TextSpan> all;
        unedited = serializeLikeDesignView(tree, original, &all);
        // Only a page that reads back as itself.
        if (!sameDocument(Document::parse(unedited), tree)) {
            unedited.clear();
            return;
        }
        for (const TextSpan& span : all) {
            // A span must also sit between ">" and "<" in the serialisation, so an edit there
            // cannot spill into a tag.
            if (span.start > 0 && unedited[span.start - 1] == u'>' && span.end < unedited.size()
                && unedited[span.end] == u'<' && quickRun(*span.node, original))
                spans.push_back(span);
        }
    }

    // Finds the single text run a serialisation changed by string comparison alone and patches it
    // through Differ, without parsing the new page.
    std::optional<PatchResult> quickPatch(const QString& serialized) const
    {
        if (spans.empty())
            return std::nullopt;
        const qsizetype head = commonPrefix(unedited, serialized);
        const qsizetype limit = std::min(unedited.size(), serialized.size()) - head;
        const qsizetype tail = commonSuffix(unedited, serialized, limit);
        // The span starting last at or before the first difference; upper_bound needs spans sorted
        // by start.
        auto it = std::upper_bound(spans.begin(), spans.end(), head,
                                   [](qsizetype at, const TextSpan& span) { return at < span.start; });
        if (it == spans.begin())
            return std::nullopt;
        const TextSpan& span = *(it - 1);
        // The differing region [head, size - tail) must end inside the span.
        if (span.end < unedited.size() - tail)
            return std::nullopt;
        // Example: unedited "<p>cat</p>" span 3..6, serialized "<p>cart</p>": head 5, tail 5,
        // newEnd 6 + 11 - 10 = 7, raw "cart".
        const qsizetype newEnd = span.end + serialized.size() - unedited.size();
        if (newEnd < span.start)
            return std::nullopt;
        const QStringView raw = QStringView(serialized).mid(span.start, newEnd - span.start);
        // A "<", NUL or unusual reference would read differently as a separate text node.
        if (raw.contains(u'<') || raw.contains(QChar(0)) || !plainReferences(raw))
            return std::nullopt;
        Node changed;
        changed.type = Node::Type::Text;
        changed.text = decodeText(raw, TextContext::Data);
        if (!hasNonSpace(changed.text))
            return std::nullopt;
        std::vector<Edit> edits;
        Differ differ(original, style, edits);
        if (!differ.textRun(*span.node, changed))
            return std::nullopt;
        const std::optional<QString> patched = applyEdits(original, edits);
        if (!patched)
            return std::nullopt;
        return PatchResult{*patched, false};
    }
};

// quickRoad prepares the baseline serialisation, which costs a serialise and a reparse up front.
SourcePatcher::SourcePatcher(const QString& original, bool quickRoad)
    : d(std::make_unique<Private>(original, quickRoad))
{
}

SourcePatcher::~SourcePatcher() = default;

const QString& SourcePatcher::original() const
{
    return d->original;
}

bool SourcePatcher::lastPatchWasQuick() const
{
    return d->quick;
}

// Returns the original when nothing changed in content, the patched source when every change could
// be placed, and the serialisation with the flag set otherwise.
PatchResult SourcePatcher::patch(const QString& serialized) const
{
    d->quick = false;
    if (serialized == d->original)
        return {d->original, false};
    if (std::optional<PatchResult> quick = d->quickPatch(serialized)) {
        d->quick = true;
        return *quick;
    }
    const Document page = Document::parse(serialized);
    const Document& before = d->tree;
    // Incomplete parses cannot be compared node by node.
    if (!before.isComplete() || !page.isComplete())
        return {serialized, true};
    // Differences only in spelling keep the original as it is.
    if (sameDocument(before, page))
        return {d->original, false};

    std::vector<Edit> edits;
    if (!sameDoctype(before.doctype, page.doctype)) {
        const Range r = before.doctype.source;
        // A document type that was present but has no source range cannot be replaced.
        if (before.doctype.present && !r.isValid())
            return {serialized, true};
        const QString line = page.doctype.present ? doctypeText(page.doctype) : QString();
        // A new line replaces the old range, or goes at the top followed by the page's line break.
        if (r.isValid())
            edits.push_back({r.start, r.end, line});
        else
            edits.push_back({0, 0, line + d->style.lineBreak});
    }
    Differ differ(d->original, d->style, edits);
    if (!differ.pair(before.root(), page.root()))
        return {serialized, true};
    const std::optional<QString> patched = applyEdits(d->original, edits);
    // The safety net: the patched source must read as the page does.
    if (!patched || !sameDocument(Document::parse(*patched), page))
        return {serialized, true};
    return {*patched, false};
}

// A one-off patch, without preparing the quick road.
PatchResult patchSource(const QString& original, const QString& serialized)
{
    if (original == serialized)
        return {original, false};
    return SourcePatcher(original, false).patch(serialized);
}

} // namespace velvane
