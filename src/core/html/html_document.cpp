/*
 * Parses HTML with Gumbo into a tree of Node objects that record, in QString units, where their
 * tags, attributes and text sit in the source. It also compares, measures and edits such trees.
 * Document::parse first rules out pages nested too deep. convert then walks Gumbo's output
 * recursively, using an OffsetMap to turn byte pointers into units and placeText to check each
 * text node against its source. Nodes own their children through unique_ptr and point back at
 * their parent, and append and take keep that link.
 */
#include "core/html/html_document.h"

#include "core/html/html_entities.h"

#include <gumbo.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace velvane::html {

namespace {

// Gumbo counts UTF-8 bytes of its input; we count QString units.
class OffsetMap {
public:
    // Builds a table from each byte offset to the unit offset of the same point. m_source is a
    // reference, so source must outlive the map.
    OffsetMap(const QByteArray& utf8, const QString& source)
        : m_base(utf8.constData()), m_size(utf8.size()), m_source(source)
    {
        // When the sizes are equal, every character took one byte, so unit() returns byte offsets
        // unchanged and no table is built.
        if (utf8.size() == source.size())
            return; // ASCII: a byte is a unit
        m_units.resize(size_t(utf8.size()) + 1);
        qint32 unit = 0;
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.constData());
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            m_units[size_t(i)] = unit;
            const unsigned char b = p[i];
            // A lead byte of F0 or above starts a four-byte character, which takes two QString
            // units; smaller leads take one. For "é" then "a", bytes 0, 1 and 2 map to 0, 1 and 1.
            if ((b & 0xC0) != 0x80) // a lead byte starts a character
                unit += b >= 0xF0 ? 2 : 1;
            else
                m_units[size_t(i)] = unit; // inside a character: its end
        }
        // The extra entry lets a pointer one past the last byte, the end of a final piece, map
        // too.
        m_units[size_t(utf8.size())] = unit;
    }

    qsizetype unit(const char* at) const
    {
        const qsizetype byte = at - m_base;
        return m_units.empty() ? byte : m_units[size_t(byte)];
    }
    bool contains(const GumboStringPiece& piece) const
    {
        // A piece with no data, or one pointing outside this buffer, gets an invalid range instead
        // of a table lookup out of bounds.
        return piece.data && piece.data >= m_base && piece.data + piece.length <= m_base + m_size;
    }
    Range range(const GumboStringPiece& piece) const
    {
        if (!contains(piece))
            return {};
        return {unit(piece.data), unit(piece.data + piece.length)};
    }

    const QString& source() const { return m_source; }

private:
    const char* m_base;
    qsizetype m_size;
    const QString& m_source;
    std::vector<qint32> m_units;
};

// Anything other than SVG and MathML is treated as HTML, and gumboNamespace maps back the same
// way.
Namespace namespaceOf(GumboNamespaceEnum ns)
{
    switch (ns) {
    case GUMBO_NAMESPACE_SVG: return Namespace::Svg;
    case GUMBO_NAMESPACE_MATHML: return Namespace::MathMl;
    default: return Namespace::Html;
    }
}

GumboNamespaceEnum gumboNamespace(Namespace ns)
{
    switch (ns) {
    case Namespace::Svg: return GUMBO_NAMESPACE_SVG;
    case Namespace::MathMl: return GUMBO_NAMESPACE_MATHML;
    default: return GUMBO_NAMESPACE_HTML;
    }
}

// Known tags take Gumbo's lower-case name, except SVG tags whose mixed-case form Gumbo can
// restore. Unknown tags keep the name as written, lower-cased only in the HTML namespace.
QString elementName(const GumboElement& e)
{
    if (e.tag != GUMBO_TAG_UNKNOWN) {
        if (e.tag_namespace == GUMBO_NAMESPACE_SVG) {
            GumboStringPiece written = e.original_tag;
            gumbo_tag_from_original_text(&written);
            if (const char* fixed = gumbo_normalize_svg_tagname(&written))
                return QString::fromLatin1(fixed);
        }
        return QString::fromLatin1(gumbo_normalized_tagname(e.tag));
    }
    GumboStringPiece written = e.original_tag;
    gumbo_tag_from_original_text(&written);
    QString name = QString::fromUtf8(written.data, qsizetype(written.length));
    if (e.tag_namespace == GUMBO_NAMESPACE_HTML)
        name = name.toLower();
    return name;
}

// A name already holding a colon is kept. Otherwise the prefix for xlink, xml and xmlns attributes
// is added back, and a bare "xmlns" is left alone.
QString attributeName(const GumboAttribute& a)
{
    const QString name = QString::fromUtf8(a.name);
    if (name.contains(u':'))
        return name;
    switch (a.attr_namespace) {
    case GUMBO_ATTR_NAMESPACE_XLINK: return QStringLiteral("xlink:") + name;
    case GUMBO_ATTR_NAMESPACE_XML: return QStringLiteral("xml:") + name;
    case GUMBO_ATTR_NAMESPACE_XMLNS:
        return name == QLatin1String("xmlns") ? name : QStringLiteral("xmlns:") + name;
    default: return name;
    }
}

// Finds the stretches of source a text node's characters come from: its
// pieces, without any tags the parser ignored in between. A node whose
// characters cannot be found so keeps no source.
void placeText(Node& text, const QString& src, ContentModel model)
{
    // The stretches are decoded again and compared with the node's text below, so the context must
    // match how that parent's content was read.
    const TextContext context = model == ContentModel::Raw ? TextContext::Raw : TextContext::Data;
    std::vector<Range> pieces;
    QString decoded;
    // Matches start, end, "<!" and "<?" tags. It is used only on text under markup elements, where
    // the parser may have left such tags out of a run.
    static const QRegularExpression tag(QStringLiteral("<[/!?A-Za-z][^>]*>"));
    for (Range piece : text.pieces) {
        // Gumbo starts a run at the LF of a CR LF pair.
        if (piece.start > 0 && src[piece.start] == u'\n' && src[piece.start - 1] == u'\r')
            --piece.start;
        qsizetype at = piece.start;
        const auto add = [&](qsizetype end) {
            // Adds source [at, end): it extends the last stretch when the two touch and appends
            // the decoded text for the check below.
            if (end <= at)
                return;
            if (!pieces.empty() && pieces.back().end == at)
                pieces.back().end = end;
            else
                pieces.push_back({at, end});
            decoded += decodeText(QStringView(src).mid(at, end - at), context);
        };
        // Only text in ordinary markup can have had a tag taken out of it, and only a piece
        // holding "<" is searched.
        if (model == ContentModel::Markup && QStringView(src).mid(piece.start, piece.length()).contains(u'<')) {
            for (auto it = tag.globalMatch(src, piece.start); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // A tag that reaches past the piece is not inside it, and all later matches lie
                // further on.
                if (m.capturedEnd() > piece.end)
                    break;
                add(m.capturedStart());
                at = m.capturedEnd();
            }
        }
        add(piece.end);
    }
    // If the stretches do not decode to exactly the node's text, no mapping is kept at all, rather
    // than a wrong one.
    if (decoded != text.text || pieces.empty()) {
        text.pieces.clear();
        text.source = {};
        return;
    }
    text.pieces = std::move(pieces);
    // A single contiguous stretch is also the node's source; a split run leaves source invalid and
    // only pieces set.
    text.source = text.pieces.size() == 1 ? text.pieces.front() : Range{};
}

// Parse flags of nodes that Gumbo made, cloned or moved away from where their tags sit; convert
// marks such nodes displaced.
constexpr int DisplacingFlags = GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT
                                | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED | GUMBO_INSERTION_FOSTER_PARENTED
                                | GUMBO_INSERTION_ADOPTION_AGENCY_MOVED;

// Copies a Gumbo node and its subtree. depth counts from the top call, and *complete becomes false
// when MaxDepth cuts off children. With withSource false, no ranges are set.
std::unique_ptr<Node> convert(const GumboNode* g, const OffsetMap& map, bool withSource, int depth, bool* complete)
{
    auto n = std::make_unique<Node>();
    const bool displaced = (g->parse_flags & DisplacingFlags) != 0;
    n->displaced = displaced;
    switch (g->type) {
    case GUMBO_NODE_DOCUMENT:
        n->type = Node::Type::Document;
        break;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement& e = g->v.element;
        n->type = Node::Type::Element;
        n->ns = namespaceOf(e.tag_namespace);
        n->name = elementName(e);
        // Reconstructed and cloned elements reuse another element's tag text, so they take no tag
        // or attribute ranges.
        const bool cloned = (g->parse_flags
                             & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT
                                | GUMBO_INSERTION_ADOPTION_AGENCY_CLONED))
                            != 0;
        if (withSource) {
            // An original tag starting "</" means the element was built from a stray end tag, such
            // as "</p>" with no p open; its whole extent is that tag, kept in source.
            const bool fromEndTag = e.original_tag.length >= 2 && e.original_tag.data[1] == '/';
            if (!cloned && !fromEndTag)
                n->startTag = map.range(e.original_tag);
            // Only a piece that starts "</" is taken as the end tag.
            if (!cloned && e.original_end_tag.length >= 2 && e.original_end_tag.data[1] == '/')
                n->endTag = map.range(e.original_end_tag);
            if (fromEndTag)
                n->source = map.range(e.original_tag);
        }
        n->attributes.reserve(e.attributes.length);
        for (unsigned i = 0; i < e.attributes.length; ++i) {
            const auto* a = static_cast<const GumboAttribute*>(e.attributes.data[i]);
            Attribute attr;
            attr.name = attributeName(*a);
            attr.value = QString::fromUtf8(a->value);
            if (withSource && !cloned) {
                attr.nameRange = map.range(a->original_name);
                attr.valueRange = map.range(a->original_value);
                // The quote is recorded only when the written value starts with ' or "; otherwise
                // quote keeps its default.
                if (attr.valueRange.isValid() && a->original_value.length > 0
                    && (a->original_value.data[0] == '"' || a->original_value.data[0] == '\''))
                    attr.quote = QLatin1Char(a->original_value.data[0]);
            }
            n->attributes.push_back(std::move(attr));
        }
        break;
    }
    case GUMBO_NODE_COMMENT:
        n->type = Node::Type::Comment;
        n->text = QString::fromUtf8(g->v.text.text);
        if (withSource)
            n->source = map.range(g->v.text.original_text);
        break;
    default: // text, whitespace, CDATA
        n->type = Node::Type::Text;
        n->text = QString::fromUtf8(g->v.text.text);
        // CDATA text gets no source range, so it starts with no pieces either.
        if (withSource && g->type != GUMBO_NODE_CDATA)
            n->source = map.range(g->v.text.original_text);
        n->sourceEnd = n->source.end;
        if (n->source.isValid())
            n->pieces.push_back(n->source);
        break;
    }
    const GumboVector* children = nullptr;
    if (g->type == GUMBO_NODE_DOCUMENT)
        children = &g->v.document.children;
    else if (g->type == GUMBO_NODE_ELEMENT || g->type == GUMBO_NODE_TEMPLATE)
        children = &g->v.element.children;
    // Children at this depth or beyond are dropped rather than converted, and the document is
    // flagged incomplete.
    if (children && depth >= Document::MaxDepth) {
        *complete = false;
        children = nullptr;
    }
    if (children) {
        n->children.reserve(children->length);
        for (unsigned i = 0; i < children->length; ++i) {
            std::unique_ptr<Node> child = convert(static_cast<const GumboNode*>(children->data[i]), map, withSource, depth + 1, complete);
            // Gumbo splits a run of characters it meets in pieces; the DOM
            // holds one text node.
            if (child->isText() && !n->children.empty() && n->children.back()->isText()) {
                Node& last = *n->children.back();
                last.text += child->text;
                // The merged run keeps one source only when the stretches touch: [0,5) and [5,9)
                // give [0,9), while a gap leaves it invalid.
                if (last.source.isValid() && child->source.isValid() && last.source.end == child->source.start)
                    last.source.end = child->source.end;
                else
                    last.source = {};
                last.sourceEnd = child->sourceEnd;
                // Pieces are joined only when both sides have them; if either side lacks them, the
                // run keeps none, and placeText then clears its source too.
                if (!last.pieces.empty() && !child->pieces.empty())
                    last.pieces.insert(last.pieces.end(), child->pieces.begin(), child->pieces.end());
                else
                    last.pieces.clear();
                continue;
            }
            child->parent = n.get();
            n->children.push_back(std::move(child));
        }
        // A run's source can take in tags the parser ignored ("</body>" in
        // the middle of text): such a run has no one stretch of source.
        if (withSource) {
            // Runs are checked only after all merging, when their pieces are final; this parent's
            // content model decides whether they are read as raw or as markup.
            const ContentModel model = contentModel(*n);
            for (auto& child : n->children)
                if (child->isText())
                    placeText(*child, map.source(), model);
        }
    }
    return n;
}

// Owns one Gumbo parse. utf8 is kept as a member because the output's string pieces point into it
// and OffsetMap measures against the same buffer. Copying is deleted, so the output is destroyed
// only once.
struct GumboParse {
    QByteArray utf8;
    GumboOptions options = kGumboDefaultOptions;
    GumboOutput* output = nullptr;
    GumboParse(const QString& text, GumboTag context = GUMBO_TAG_LAST, GumboNamespaceEnum ns = GUMBO_NAMESPACE_HTML)
        : utf8(text.toUtf8())
    {
        options.max_errors = 0; // we never read them
        // GUMBO_TAG_LAST, the default, parses a whole document; any other tag parses a fragment as
        // if it sat inside that element.
        options.fragment_context = context;
        options.fragment_namespace = ns;
        output = gumbo_parse_with_options(&options, utf8.constData(), size_t(utf8.size()));
    }
    ~GumboParse()
    {
        if (output)
            gumbo_destroy_output(&options, output);
    }
    GumboParse(const GumboParse&) = delete;
    GumboParse& operator=(const GumboParse&) = delete;
};

bool isHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Looks for a doctype before `before`, skipping white space, byte-order marks and whole comments;
// anything else met first means there is none. An unclosed doctype or comment also gives an
// invalid range.
Range findDoctype(const QString& source, qsizetype before)
{
    qsizetype at = 0;
    while (at < before) {
        while (at < before && (isHtmlSpace(source[at]) || source[at] == QChar(0xFEFF)))
            ++at;
        if (source.mid(at, 9).compare(QLatin1String("<!DOCTYPE"), Qt::CaseInsensitive) == 0) {
            const qsizetype end = source.indexOf(u'>', at);
            return end < 0 ? Range{} : Range{at, end + 1};
        }
        if (!QStringView(source).mid(at).startsWith(QLatin1String("<!--")))
            return {};
        const qsizetype end = source.indexOf(QLatin1String("-->"), at + 4);
        if (end < 0)
            return {};
        at = end + 3;
    }
    return {};
}

// How deep the page's elements nest at most, from its tags alone: start
// tags of elements that need an end tag count one level, end tags close
// one. Elements whose end tag may be left out (p, li, td...) do not count.
int estimatedDepth(QStringView src)
{
    static const QSet<QString> uncounted = {
        QStringLiteral("p"),     QStringLiteral("li"),    QStringLiteral("td"),     QStringLiteral("th"),
        QStringLiteral("tr"),    QStringLiteral("dt"),    QStringLiteral("dd"),     QStringLiteral("option"),
        QStringLiteral("optgroup"), QStringLiteral("tbody"), QStringLiteral("thead"), QStringLiteral("tfoot"),
        QStringLiteral("colgroup"), QStringLiteral("html"), QStringLiteral("head"),  QStringLiteral("body"),
        QStringLiteral("rb"),    QStringLiteral("rt"),    QStringLiteral("rp"),     QStringLiteral("area"),
        QStringLiteral("base"),  QStringLiteral("br"),    QStringLiteral("col"),    QStringLiteral("embed"),
        QStringLiteral("hr"),    QStringLiteral("img"),   QStringLiteral("input"),  QStringLiteral("link"),
        QStringLiteral("meta"),  QStringLiteral("param"), QStringLiteral("source"), QStringLiteral("track"),
        QStringLiteral("wbr"),   QStringLiteral("basefont"), QStringLiteral("bgsound"), QStringLiteral("frame"),
        QStringLiteral("keygen")};
    int depth = 0;
    int deepest = 0;
    // Each "<" may start a tag; a "<" that is the last character is ignored.
    for (qsizetype i = src.indexOf(u'<'); i >= 0 && i + 1 < src.size(); i = src.indexOf(u'<', i + 1)) {
        const bool end = src[i + 1] == u'/';
        qsizetype k = i + (end ? 2 : 1);
        const qsizetype from = k;
        // A name is read as up to 16 ASCII letters and digits; a longer name is cut short and
        // compared in that form.
        while (k < src.size() && k - from < 16 && src[k].isLetterOrNumber() && src[k].unicode() < 128)
            ++k;
        // Text such as "<!--", "<?" or "< " has no name starting with a letter and is skipped.
        if (k == from || !src[from].isLetter())
            continue;
        const QString name = src.mid(from, k - from).toString().toLower();
        if (uncounted.contains(name))
            continue;
        if (end) {
            // A stray end tag cannot take the depth below zero.
            depth = std::max(0, depth - 1);
            continue;
        }
        const qsizetype close = src.indexOf(u'>', k);
        // A start tag written "<x/>" opens nothing; the "/" is looked for just before the next
        // ">".
        if (close > 0 && src[close - 1] == u'/')
            continue;
        // E.g. "<div><span></span><span>" counts 1, 2, back to 1, then 2, so it gives 2.
        deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

} // namespace

// Only HTML-namespace elements match, by exact name, so localName must be lower case, as parse
// stores HTML names.
bool Node::is(const char* localName) const
{
    return type == Type::Element && ns == Namespace::Html && name == QLatin1String(localName);
}

// Returns the first attribute whose name matches exactly, or nullptr.
const Attribute* Node::attribute(const QString& attributeName) const
{
    for (const Attribute& a : attributes)
        if (a.name == attributeName)
            return &a;
    return nullptr;
}

// Sets the child's parent before taking ownership; the returned pointer stays valid while this
// node holds the child.
Node* Node::append(std::unique_ptr<Node> child)
{
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

// Hands ownership of a direct child back with its parent link cleared; a pointer that is not a
// child gives an empty result and changes nothing.
std::unique_ptr<Node> Node::take(Node* child)
{
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            std::unique_ptr<Node> owned = std::move(*it);
            children.erase(it);
            owned->parent = nullptr;
            return owned;
        }
    }
    return {};
}

// Raw elements hold text read without tags, title and textarea hold escapable text, and every
// other element, non-HTML ones included, holds markup.
ContentModel contentModel(const Node& element)
{
    if (element.type != Node::Type::Element || element.ns != Namespace::Html)
        return ContentModel::Markup;
    static const char* const raw[] = {"style", "script", "xmp", "iframe", "noembed", "noframes", "plaintext"};
    for (const char* name : raw)
        if (element.name == QLatin1String(name))
            return ContentModel::Raw;
    if (element.name == QLatin1String("title") || element.name == QLatin1String("textarea"))
        return ContentModel::Escapable;
    return ContentModel::Markup;
}

bool isVoidElement(const Node& element)
{
    if (element.type != Node::Type::Element || element.ns != Namespace::Html)
        return false;
    static const char* const names[] = {"area",  "base", "basefont", "bgsound", "br",   "col",
                                        "embed", "frame", "hr",      "img",     "input", "keygen",
                                        "link",  "meta", "param",    "source",  "track", "wbr"};
    for (const char* name : names)
        if (element.name == QLatin1String(name))
            return true;
    return false;
}

Document Document::parse(const QString& source)
{
    Document doc;
    doc.m_source = source;
    // A page estimated deeper than MaxDepth is never handed to Gumbo. It gets an empty document
    // root and is marked incomplete, with its source still kept.
    if (estimatedDepth(source) > MaxDepth) {
        doc.m_complete = false;
        doc.m_root = std::make_unique<Node>();
        doc.m_root->type = Node::Type::Document;
        return doc;
    }
    GumboParse parsed(source);
    const OffsetMap map(parsed.utf8, source);
    // parsed must outlive convert, since the map and the ranges read its pointers; it is destroyed
    // when parse returns.
    doc.m_root = convert(parsed.output->document, map, true, 0, &doc.m_complete);
    const GumboDocument& d = parsed.output->document->v.document;
    doc.doctype.present = d.has_doctype;
    if (d.has_doctype) {
        doc.doctype.name = QString::fromUtf8(d.name);
        doc.doctype.publicId = QString::fromUtf8(d.public_identifier);
        doc.doctype.systemId = QString::fromUtf8(d.system_identifier);
        // The doctype must come before every top-level node, so the search stops at the earliest
        // known start; nodes with no extent do not limit it.
        qsizetype before = source.size();
        for (const auto& child : doc.m_root->children) {
            const Range r = extentOf(*child);
            if (r.isValid())
                before = std::min(before, r.start);
        }
        doc.doctype.source = findDoctype(source, before);
    }
    return doc;
}

std::vector<std::unique_ptr<Node>> Document::parseFragment(const QString& html, const Node& context)
{
    // Names Gumbo does not know give GUMBO_TAG_UNKNOWN, and a non-element context is read as body.
    GumboTag tag = gumbo_tag_enum(context.name.toUtf8().constData());
    if (context.type != Node::Type::Element)
        tag = GUMBO_TAG_BODY;
    // Gumbo cannot take an unknown context: any ordinary element reads alike.
    if (tag == GUMBO_TAG_UNKNOWN)
        tag = context.ns == Namespace::Html ? GUMBO_TAG_DIV : GUMBO_TAG_SVG;
    GumboParse parsed(html, tag, gumboNamespace(context.ns));
    const OffsetMap map(parsed.utf8, html);
    bool complete = true;
    // Fragment nodes carry no source ranges; the parsed nodes are the children of the parser's
    // root, which is itself discarded.
    std::unique_ptr<Node> root = convert(parsed.output->root, map, false, 0, &complete);
    std::vector<std::unique_ptr<Node>> nodes = std::move(root->children);
    // Parent links are cleared so each node can be appended elsewhere, as applyDesignEdit does
    // with append.
    for (auto& n : nodes)
        n->parent = nullptr;
    return nodes;
}

// Compares structure and values only. Source ranges, quotes and displaced flags are ignored,
// attributes match by name in any order, and children match in order.
bool sameNode(const Node& a, const Node& b)
{
    if (a.type != b.type || a.children.size() != b.children.size())
        return false;
    switch (a.type) {
    case Node::Type::Text:
    case Node::Type::Comment:
        return a.text == b.text;
    case Node::Type::Element:
        if (a.ns != b.ns || a.name != b.name || a.attributes.size() != b.attributes.size())
            return false;
        for (const Attribute& x : a.attributes) {
            const Attribute* y = b.attribute(x.name);
            if (!y || y->value != x.value)
                return false;
        }
        break;
    case Node::Type::Document:
        break;
    }
    for (size_t i = 0; i < a.children.size(); ++i)
        if (!sameNode(*a.children[i], *b.children[i]))
            return false;
    return true;
}

// Doctype fields count only when a doctype is present, so two absent doctypes are equal whatever
// the fields hold.
bool sameDoctype(const Doctype& a, const Doctype& b)
{
    return a.present == b.present
           && (!a.present || (a.name == b.name && a.publicId == b.publicId && a.systemId == b.systemId));
}

// An incomplete document equals nothing, not even itself, because its tree lacks what was cut off.
bool sameDocument(const Document& a, const Document& b)
{
    return a.isComplete() && b.isComplete() && sameDoctype(a.doctype, b.doctype) && sameNode(a.root(), b.root());
}

// An element spans from its start tag, or from its first child when that tag is absent, to its end
// tag, or to its last child; e.g. "<p>hi" with no end tag gives [0,5).
Range extentOf(const Node& node)
{
    if (node.type != Node::Type::Element)
        return node.source;
    if (node.source.isValid()) // an element the parser made of a stray end tag
        return node.source;
    Range r;
    if (node.startTag.isValid())
        r = node.startTag;
    else if (!node.children.empty())
        r.start = extentOf(*node.children.front()).start;
    if (node.endTag.isValid())
        r.end = node.endTag.end;
    else if (!node.children.empty())
        r.end = extentOf(*node.children.back()).end;
    // A side that none of these could supply, or a start beyond the end, gives an invalid range.
    if (r.start < 0 || r.end < r.start)
        return {};
    return r;
}

// Content lies between the tags; with no end tag it runs to the end of the element's extent, and
// without a start tag it is invalid.
Range contentRange(const Node& element)
{
    if (!element.startTag.isValid())
        return {};
    if (element.endTag.isValid())
        return {element.startTag.end, element.endTag.start};
    const Range r = extentOf(element);
    return r.isValid() ? Range{element.startTag.end, r.end} : Range{};
}

} // namespace velvane::html
