#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace velvane::html {

// A stretch of the source text in QString units; invalid when start < 0.
struct Range {
    qsizetype start = -1;
    qsizetype end = -1;
    bool isValid() const { return start >= 0 && end >= start; }
    qsizetype length() const { return end - start; }
};

enum class Namespace { Html, Svg, MathMl };

struct Attribute {
    QString name;     // as the DOM names it: lower-case for HTML, "xlink:href"
    QString value;    // decoded
    Range nameRange;  // the name as written
    Range valueRange; // the value as written, quotes included; invalid without "="
    QChar quote;      // '"' or '\'' as written, null when unquoted or absent
};

struct Node {
    enum class Type { Document, Element, Text, Comment };
    Type type = Type::Element;
    Namespace ns = Namespace::Html;
    QString name; // element: the DOM's local name
    std::vector<Attribute> attributes;
    QString text; // text: decoded characters; comment: its data
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    // Where the node came from in the parsed source; all invalid for nodes
    // made otherwise.
    Range startTag; // element: "<p ...>"; invalid when the parser implied it
    Range endTag;   // element: "</p>"; invalid when implied
    Range source;   // text: the raw characters; comment: "<!--...-->"
    // Where the node's last character ends in the source, also for a text
    // run whose characters stand in several places (around ignored tags).
    qsizetype sourceEnd = -1;
    // Text: the stretches of source its characters come from, in order.
    std::vector<Range> pieces;
    // The parser moved or cloned the node: its ranges say nothing of its place.
    bool displaced = false;

    bool isElement() const { return type == Type::Element; }
    bool isText() const { return type == Type::Text; }
    bool is(const char* localName) const;
    const Attribute* attribute(const QString& attributeName) const;
    Node* append(std::unique_ptr<Node> child);
    std::unique_ptr<Node> take(Node* child);
};

struct Doctype {
    bool present = false;
    QString name;
    QString publicId;
    QString systemId;
    Range source; // "<!DOCTYPE ...>" as written
};

// How the parser reads the text of an element: markup, character references
// only (title, textarea), or neither (script, style).
enum class ContentModel { Markup, Escapable, Raw };
ContentModel contentModel(const Node& element);
bool isVoidElement(const Node& element);

// A page parsed with the HTML tree-construction rules, every node knowing
// where it stood in the source.
class Document {
public:
    // A page nested deeper than MaxDepth is not read (the parser's time
    // grows with the square of the depth): its tree is empty and
    // isComplete() false.
    static constexpr int MaxDepth = 1000;
    static Document parse(const QString& source);
    // Nodes that `html` makes as the content of `context` (an element of a
    // parsed document).
    static std::vector<std::unique_ptr<Node>> parseFragment(const QString& html, const Node& context);

    const QString& source() const { return m_source; }
    bool isComplete() const { return m_complete; }
    Node& root() { return *m_root; }
    const Node& root() const { return *m_root; }
    Doctype doctype;

    Document(Document&&) = default;
    Document& operator=(Document&&) = default;

private:
    Document() = default;
    QString m_source;
    std::unique_ptr<Node> m_root;
    bool m_complete = true;
};

// The same nodes, attributes (in any order) and characters.
bool sameNode(const Node& a, const Node& b);
bool sameDoctype(const Doctype& a, const Doctype& b);
bool sameDocument(const Document& a, const Document& b);

// The extent of a node in the source: its tags and everything between, or
// for an implied element its children's extent. Invalid when unknown.
Range extentOf(const Node& node);
// Where an element's content starts and ends in the source (after its start
// tag, before its end tag); invalid when a tag is implied.
Range contentRange(const Node& element);

} // namespace velvane::html
