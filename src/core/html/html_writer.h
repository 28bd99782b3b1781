#pragma once

#include "core/html/html_document.h"

#include <QString>

#include <vector>

namespace velvane::html {

// How markup is written. The default is the browser's serialisation:
// lower-case names, values in double quotes, "&amp;" "&lt;" "&gt;" "&nbsp;"
// (and "&quot;" in values), void elements without an end tag.
struct WriteStyle {
    bool upperTags = false;
    bool upperAttributes = false;
    QChar quote = u'"';              // '"', '\'', or null for unquoted where a value allows
    QString lineBreak = QStringLiteral("\n");
    bool xhtmlVoid = false;          // "<br />"
    bool namedCharacters = false;    // "&eacute;" for characters with an HTML 4 name
    bool bareAmpersands = false;     // "&" in values stays bare where it reads back as "&"
    bool bareEmptyValues = false;    // "<input disabled>" for an empty value
};

// The style a page's own markup is written in, for markup added to it.
WriteStyle pageStyle(const Document& page);

QString escapeText(QStringView text, const WriteStyle& style);
// The value with its quotes (or none), as it goes after "=".
QString quotedValue(QStringView value, const WriteStyle& style);
QString startTag(const Node& element, const WriteStyle& style);
void writeNode(const Node& node, QString& out, const WriteStyle& style);
// A node's children as the parent's innerHTML.
void writeChildren(const Node& parent, QString& out, const WriteStyle& style);

// The whole page as the design view hands it back: the document's nodes
// (document type line, comments, the html element's outerHTML) joined by
// LF, "<!--?...?-->" written back as "<?...?>", in a page that had "<% %>"
// blocks "&lt;%...%&gt;" written back as code, the page's own document type
// line when it says the same, and CR LF line breaks when the page used them.
// With spans, where each text node's characters were written (markup
// context only; nodes a restoration rewrote are left out).
struct TextSpan {
    const Node* node;
    qsizetype start;
    qsizetype end;
};
QString serializeLikeDesignView(const Document& page, const QString& originalSource,
                                std::vector<TextSpan>* spans = nullptr);

// The line break the design view writes for a source: CR LF when its first
// line ends in one.
bool sourceUsesCrLf(QStringView source);

} // namespace velvane::html
