/*
 * Turns a parsed tree back into HTML, either in a WriteStyle given by the caller or in one that
 * pageStyle infers by majority votes over how the page's own source is written. writeNodeTo,
 * writeElement and writeText recurse over the tree, while startTag and quotedValue write tags and
 * attribute values. escapedChecked picks an escaping that the parser reads back to the same text.
 * serializeLikeDesignView writes with a default style and then rewrites the result with regular
 * expressions. Rewrites keeps the TextSpan positions of text nodes in step with each change.
 */
#include "core/html/html_writer.h"

#include "core/html/html_entities.h"

#include <QRegularExpression>

#include <functional>

namespace velvane::html {

namespace {

constexpr char16_t Nbsp = 0x00A0;

// Advances i past what it consumes: 2 units for a surrogate pair written as a name, otherwise 1. A
// character html4Name doesn't know is copied as is, and LF becomes style.lineBreak.
void appendCharacter(QString& out, QStringView text, qsizetype& i, const WriteStyle& style)
{
    const QChar c = text[i];
    if (style.namedCharacters && c.unicode() > 0x7F) {
        char32_t cp = c.unicode();
        qsizetype units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text[i + 1]);
            units = 2;
        }
        if (const char* name = html4Name(cp)) {
            out += u'&' + QLatin1String(name) + u';';
            i += units;
            return;
        }
    }
    if (c == u'\n')
        out += style.lineBreak;
    else
        out += c;
    ++i;
}

// "&" and no-break space are escaped everywhere, "<" and ">" only in text, and in attributes only
// the quote in use. '"' is escaped both for double quotes and for an unquoted style.
QString escaped(QStringView text, const WriteStyle& style, bool attribute, bool bareAmpersands)
{
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        switch (c.unicode()) {
        // A bare "&" is asked for only by escapedChecked, after it has checked the round trip.
        case u'&': out += bareAmpersands ? QStringLiteral("&") : QStringLiteral("&amp;"); ++i; continue;
        case Nbsp: out += QLatin1String("&nbsp;"); ++i; continue;
        case u'<':
            if (!attribute) {
                out += QLatin1String("&lt;");
                ++i;
                continue;
            }
            break;
        case u'>':
            if (!attribute) {
                out += QLatin1String("&gt;");
                ++i;
                continue;
            }
            break;
        case u'"':
            if (attribute && style.quote != u'\'') {
                out += QLatin1String("&quot;");
                ++i;
                continue;
            }
            break;
        case u'\'':
            if (attribute && style.quote == u'\'') {
                out += QLatin1String("&#39;");
                ++i;
                continue;
            }
            break;
        default:
            break;
        }
        appendCharacter(out, text, i, style);
    }
    return out;
}

// Bare ampersands are kept only if decoding the output, with line breaks turned back to LF, gives
// exactly the input. For example, a literal "&lt;" would read back as "<", so it falls back to
// "&amp;lt;".
QString escapedChecked(QStringView text, const WriteStyle& style, bool attribute)
{
    if (attribute && style.bareAmpersands && text.contains(u'&')) {
        const QString bare = escaped(text, style, attribute, true);
        QString lf = bare;
        lf.replace(style.lineBreak, QStringLiteral("\n"));
        if (decodeText(lf, attribute ? TextContext::Attribute : TextContext::Data) == text)
            return bare;
    }
    return escaped(text, style, attribute, false);
}

// Empty values need quotes, as do values with whitespace, quotes, "=", "<", ">", "`", "&" or
// no-break space.
bool unquotable(QStringView value)
{
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u' ': case u'\t': case u'\n': case u'\r': case u'\f':
        case u'"': case u'\'': case u'=': case u'<': case u'>': case u'`': case u'&': case Nbsp:
            return false;
        default:
            break;
        }
    }
    return true;
}

QString cased(const QString& name, bool upper, bool html)
{
    // Only HTML names are upper-cased; SVG and MathML names are case-sensitive in the DOM.
    return upper && html ? name.toUpper() : name;
}

void writeText(const Node& text, QString& out, const WriteStyle& style, std::vector<TextSpan>* spans)
{
    const Node* parent = text.parent;
    // The parser decodes no references in script or style text, so it is written unescaped, with
    // only LF changed to the line break.
    if (parent && contentModel(*parent) == ContentModel::Raw) {
        if (style.lineBreak == QLatin1String("\n"))
            out += text.text;
        else
            out += QString(text.text).replace(u'\n', style.lineBreak);
        return;
    }
    // The span is measured around the escaped form, so it gives the text's place in the output.
    const qsizetype start = out.size();
    out += escapedChecked(text.text, style, false);
    if (spans)
        spans->push_back({&text, start, out.size()});
}

void writeNodeTo(const Node& node, QString& out, const WriteStyle& style, std::vector<TextSpan>* spans);

void writeChildrenTo(const Node& parent, QString& out, const WriteStyle& style, std::vector<TextSpan>* spans)
{
    for (const auto& child : parent.children)
        writeNodeTo(*child, out, style, spans);
}

void writeElement(const Node& e, QString& out, const WriteStyle& style, std::vector<TextSpan>* spans)
{
    out += startTag(e, style);
    // Void elements get only their start tag and never an end tag.
    if (isVoidElement(e))
        return;
    // The parser drops a line break right after these start tags.
    if ((e.is("pre") || e.is("textarea") || e.is("listing")) && !e.children.empty() && e.children.front()->isText()
        && e.children.front()->text.startsWith(u'\n'))
        out += style.lineBreak;
    writeChildrenTo(e, out, style, spans);
    // The end tag is always written, even where the source left it implied.
    out += QLatin1String("</") + cased(e.name, style.upperTags, e.ns == Namespace::Html) + u'>';
}

void writeNodeTo(const Node& node, QString& out, const WriteStyle& style, std::vector<TextSpan>* spans)
{
    switch (node.type) {
    case Node::Type::Element: writeElement(node, out, style, spans); break;
    case Node::Type::Text: writeText(node, out, style, spans); break;
    case Node::Type::Comment:
        out += QLatin1String("<!--");
        out += style.lineBreak == QLatin1String("\n") ? node.text : QString(node.text).replace(u'\n', style.lineBreak);
        out += QLatin1String("-->");
        break;
    // Document nodes contribute only their children.
    case Node::Type::Document: writeChildrenTo(node, out, style, spans); break;
    }
}

// Returns 1 when more than half the letters are upper case. A name with no letters returns 0 and
// does not add to total, so it does not vote; "Div" has 3 letters and 1 capital, giving 0.
int upperShare(QStringView written, int& total)
{
    int letters = 0;
    int upper = 0;
    for (const QChar c : written) {
        if (c.isLetter()) {
            ++letters;
            upper += c.isUpper() ? 1 : 0;
        }
    }
    if (!letters)
        return 0;
    ++total;
    return upper * 2 > letters ? 1 : 0;
}

// Each pair of counts feeds one majority vote in pageStyle.
struct StyleCount {
    int tags = 0, upperTags = 0;
    int attributes = 0, upperAttributes = 0;
    int doubleQuoted = 0, singleQuoted = 0, unquoted = 0;
    int voids = 0, xhtmlVoids = 0;
    int namedNonAscii = 0, plainNonAscii = 0;
    int bareAmpersands = 0, escapedAmpersands = 0;
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u':' || c == u'_';
}

// Only HTML elements whose start tag stands in the source are counted. An "&amp;" counts as
// escaped and an "&" that decodeOne takes as a single unit counts as bare. Other references count
// as neither.
void countStyle(const Node& n, const QString& src, StyleCount& c)
{
    if (n.isElement() && n.startTag.isValid() && n.ns == Namespace::Html) {
        // start + 1 skips "<", and the scan stops at the first character that is not part of a
        // name.
        qsizetype end = n.startTag.start + 1;
        while (end < n.startTag.end && isNameChar(src[end]))
            ++end;
        c.upperTags += upperShare(QStringView(src).mid(n.startTag.start + 1, end - n.startTag.start - 1), c.tags);
        for (const Attribute& a : n.attributes) {
            if (a.nameRange.isValid())
                c.upperAttributes += upperShare(QStringView(src).mid(a.nameRange.start, a.nameRange.length()), c.attributes);
            // Quote style is tallied only for values with "=" and a written form.
            if (a.valueRange.isValid() && a.valueRange.length() > 0) {
                const QStringView raw = QStringView(src).mid(a.valueRange.start, a.valueRange.length());
                for (qsizetype i = raw.indexOf(u'&'); i >= 0; i = raw.indexOf(u'&', i + 1)) {
                    if (raw.mid(i).startsWith(QLatin1String("&amp;")))
                        ++c.escapedAmpersands;
                    else if (decodeOne(raw, i, TextContext::Attribute).length == 1)
                        ++c.bareAmpersands;
                }
                if (a.quote == u'"')
                    ++c.doubleQuoted;
                else if (a.quote == u'\'')
                    ++c.singleQuoted;
                else
                    ++c.unquoted;
            }
        }
        if (isVoidElement(n)) {
            ++c.voids;
            // A void tag ending in "/>" counts as written in XHTML style.
            if (QStringView(src).mid(n.startTag.start, n.startTag.length()).endsWith(QLatin1String("/>")))
                ++c.xhtmlVoids;
        }
    } else if (n.isText() && n.source.isValid() && (!n.parent || contentModel(*n.parent) != ContentModel::Raw)) {
        // In text outside script and style, direct non-ASCII characters other than no-break space
        // count as plain. A named reference that decodes to one such character counts as named;
        // "&#" references count as neither.
        const QStringView raw = QStringView(src).mid(n.source.start, n.source.length());
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i].unicode() > 0x7F && raw[i].unicode() != Nbsp) {
                ++c.plainNonAscii;
            } else if (raw[i] == u'&') {
                const Decoded d = decodeOne(raw, i, TextContext::Data);
                if (d.length > 1 && d.text.size() == 1 && d.text[0].unicode() > 0x7F && d.text[0].unicode() != Nbsp
                    && raw[i + 1] != u'#')
                    ++c.namedNonAscii;
            }
        }
    }
    for (const auto& child : n.children)
        countStyle(*child, src, c);
}

} // namespace

// Every choice is a majority, so ties keep WriteStyle's defaults, e.g. 3 single- and 3
// double-quoted values. Single quotes must beat double quotes and at least match unquoted values.
// Unquoted must beat both.
WriteStyle pageStyle(const Document& page)
{
    StyleCount c;
    countStyle(page.root(), page.source(), c);
    WriteStyle s;
    // With no tags counted, 0 > 0 is false and tags stay lower case.
    s.upperTags = c.upperTags * 2 > c.tags;
    s.upperAttributes = c.upperAttributes * 2 > c.attributes;
    if (c.singleQuoted > c.doubleQuoted && c.singleQuoted >= c.unquoted)
        s.quote = u'\'';
    else if (c.unquoted > c.doubleQuoted && c.unquoted > c.singleQuoted)
        s.quote = QChar();
    s.lineBreak = sourceUsesCrLf(page.source()) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    s.xhtmlVoid = c.xhtmlVoids * 2 > c.voids;
    s.namedCharacters = c.namedNonAscii > c.plainNonAscii;
    s.bareAmpersands = c.bareAmpersands > c.escapedAmpersands;
    s.bareEmptyValues = true;
    return s;
}

QString escapeText(QStringView text, const WriteStyle& style)
{
    return escapedChecked(text, style, false);
}

// Only a style with no quote can leave a value bare; if the value needs quoting anyway, double
// quotes are used.
QString quotedValue(QStringView value, const WriteStyle& style)
{
    if (style.quote.isNull() && unquotable(value) && !(style.namedCharacters && value.contains(QChar(0x80))))
        return value.toString();
    WriteStyle quoted = style;
    if (quoted.quote.isNull())
        quoted.quote = u'"';
    return quoted.quote + escapedChecked(value, quoted, true) + quoted.quote;
}

QString startTag(const Node& e, const WriteStyle& style)
{
    const bool html = e.ns == Namespace::Html;
    QString out = u'<' + cased(e.name, style.upperTags, html);
    for (const Attribute& a : e.attributes) {
        out += u' ' + cased(a.name, style.upperAttributes, html);
        // With bareEmptyValues, an empty value is written as the name alone.
        if (a.value.isEmpty() && style.bareEmptyValues)
            continue;
        out += u'=' + quotedValue(a.value, style);
    }
    // " /" is written before ">" only for void elements.
    if (style.xhtmlVoid && isVoidElement(e))
        out += QLatin1String(" /");
    out += u'>';
    return out;
}

void writeNode(const Node& node, QString& out, const WriteStyle& style)
{
    writeNodeTo(node, out, style, nullptr);
}

void writeChildren(const Node& parent, QString& out, const WriteStyle& style)
{
    writeChildrenTo(parent, out, style, nullptr);
}

bool sourceUsesCrLf(QStringView source)
{
    // Only the first LF within the first 65536 units decides; no LF, or an LF at position 0, means
    // LF.
    const qsizetype lf = source.left(65536).indexOf(u'\n');
    return lf > 0 && source[lf - 1] == u'\r';
}

namespace {

// Replacements made in a text, to carry positions in it along.
struct Rewrites {
    // The stretch [start, end) of the text before rewriting, replaced by length units.
    struct One {
        qsizetype start;
        qsizetype end;
        qsizetype length; // of the new text
    };
    std::vector<One> list;

    // Spans over a replaced stretch are dropped; the others move.
    void carry(std::vector<TextSpan>* spans) const
    {
        if (!spans || list.empty())
            return;
        std::vector<TextSpan> kept;
        kept.reserve(spans->size());
        // Spans and replacements must both be in ascending order. One pass adds each replacement
        // that ends at or before a span's start to the shift. For example, [10, 15) replaced by 3
        // units moves the span [20, 25) to [18, 23).
        size_t r = 0;
        qsizetype shift = 0;
        for (const TextSpan& span : *spans) {
            while (r < list.size() && list[r].end <= span.start) {
                shift += list[r].length - (list[r].end - list[r].start);
                ++r;
            }
            if (r < list.size() && list[r].start < span.end)
                continue;
            kept.push_back({span.node, span.start + shift, span.end + shift});
        }
        *spans = std::move(kept);
    }
};

// Records each match in ascending order and in positions of the input text, as carry needs. The
// input is returned unchanged when nothing matched.
QString replaced(const QString& text, const QRegularExpression& re, const std::function<QString(const QRegularExpressionMatch&)>& with,
                 Rewrites* rewrites)
{
    QString out;
    qsizetype at = 0;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString by = with(m);
        out += QStringView(text).mid(at, m.capturedStart() - at);
        rewrites->list.push_back({m.capturedStart(), m.capturedEnd(), by.size()});
        out += by;
        at = m.capturedEnd();
    }
    if (at == 0)
        return text;
    out += QStringView(text).mid(at);
    return out;
}

} // namespace

// Writes the doctype and then each non-text child of the root, separated by LF, with a default
// WriteStyle; top-level text nodes are skipped. Each later rewrite carries spans along.
QString serializeLikeDesignView(const Document& page, const QString& originalSource, std::vector<TextSpan>* spans)

{
    const WriteStyle browser;
    QStringList parts;
    if (page.doctype.present) {
        QString t = QStringLiteral("<!DOCTYPE ") + page.doctype.name;
        if (!page.doctype.publicId.isEmpty())
            t += QStringLiteral(" PUBLIC \"") + page.doctype.publicId + u'"';
        if (!page.doctype.systemId.isEmpty())
            t += (page.doctype.publicId.isEmpty() ? QStringLiteral(" SYSTEM") : QString()) + QStringLiteral(" \"")
                 + page.doctype.systemId + u'"';
        parts << t + u'>';
    }
    QString html = parts.join(u'\n');
    for (const auto& child : page.root().children) {
        if (child->type == Node::Type::Text)
            continue;
        if (!html.isEmpty())
            html += u'\n';
        writeNodeTo(*child, html, browser, spans);
    }
    // The parser keeps "<?...?>" as a comment holding "?...?", which the writer gives as
    // "<!--?...?-->"; this turns it back.
    static const QRegularExpression instruction(QStringLiteral(R"(<!--\?((?:(?!-->)[\s\S])*?)\?-->)"));
    if (html.contains(QLatin1String("<!--?"))) {
        Rewrites r;
        html = replaced(
            html, instruction, [](const QRegularExpressionMatch& m) { return QStringLiteral("<?") + m.captured(1) + QStringLiteral("?>"); },
            &r);
        r.carry(spans);
    }
    // Blocks escaped as text become "<%...%>" again with references decoded. "&amp;" goes last, so
    // "&amp;lt;" yields "&lt;", not "<".
    if (originalSource.contains(QLatin1String("<%"))) {
        static const QRegularExpression block(QStringLiteral("&lt;%(.*?)%&gt;"),
                                              QRegularExpression::DotMatchesEverythingOption);
        Rewrites r;
        html = replaced(
            html, block,
            [](const QRegularExpressionMatch& m) {
                QString code = m.captured(1);
                code.replace(QLatin1String("&lt;"), QLatin1String("<"))
                    .replace(QLatin1String("&gt;"), QLatin1String(">"))
                    .replace(QLatin1String("&nbsp;"), QString(QChar(Nbsp)))
                    .replace(QLatin1String("&amp;"), QLatin1String("&"));
                return QLatin1String("<%") + code + QLatin1String("%>");
            },
            &r);
        r.carry(spans);
    }
    static const QRegularExpression doctypeLine(QStringLiteral(R"(^\s*(<!DOCTYPE\b[^>]*>))"),
                                                QRegularExpression::CaseInsensitiveOption);
    // If the source opens with a doctype that matches the written one ignoring case and whitespace
    // runs, the source's own spelling is used.
    const QRegularExpressionMatch m = doctypeLine.match(originalSource.left(4096));
    if (m.hasMatch() && html.startsWith(QLatin1String("<!DOCTYPE"))) {
        // The first ">" closes the doctype, since html starts with it.
        const qsizetype end = html.indexOf(u'>') + 1;
        if (QStringView(html).left(end).toString().simplified().compare(m.captured(1).simplified(), Qt::CaseInsensitive)
            == 0) {
            html.replace(0, end, m.captured(1));
            Rewrites r;
            r.list.push_back({0, end, m.captured(1).size()});
            r.carry(spans);
        }
    }
    if (sourceUsesCrLf(originalSource)) {
        // The tree's texts hold no CR: every LF becomes CR LF.
        if (html.contains(u'\r')) {
            html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            if (spans)
                spans->clear();
        }
        if (spans) {
            // lf and at persist across calls, so for spans in ascending order each end moves by
            // the number of LFs before it; with one LF at 2, [5, 8) becomes [6, 9).
            qsizetype lf = 0;
            qsizetype at = 0;
            const auto lfsBefore = [&](qsizetype pos) {
                for (; at < pos; ++at)
                    lf += html[at] == u'\n' ? 1 : 0;
                return lf;
            };
            for (TextSpan& span : *spans) {
                span.start += lfsBefore(span.start);
                span.end += lfsBefore(span.end);
            }
        }
        html.replace(u'\n', QLatin1String("\r\n"));
    }
    return html;
}

} // namespace velvane::html
