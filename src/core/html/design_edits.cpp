/*
 * Reads simple CSS-like selectors and applies small text commands to a parsed page. readSelector
 * turns a tag, ids, classes and :nth-of-type into a Selector, and findFirst walks the tree in
 * document order testing matches. target joins the two for commands that name an element.
 * applyDesignEdit picks a command by its prefix, changes the tree in place and returns an error
 * text, or an empty string when done.
 */
#include "core/html/design_edits.h"

#include <QStringList>

namespace velvane::html {

namespace {

// One compound selector: every field that is set must hold for an element to match.
struct Selector {
    QString tag; // empty or "*": any
    QString id;
    QStringList classes;
    int nthOfType = 0; // 0: any
};

// Name characters include any Unicode letter or digit, not only ASCII ones.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_';
}

// Reads a selector from text at *at; stops before anything it does not know.
bool readSelector(const QString& text, qsizetype* at, Selector* s, QString* error)
{
    qsizetype i = *at;
    const auto name = [&]() {
        const qsizetype from = i;
        while (i < text.size() && isNameChar(text[i]))
            ++i;
        return text.mid(from, i - from);
    };
    // Tag names are lower-cased here and compared ignoring case in matches; ids and classes keep
    // their case and compare exactly.
    if (i < text.size() && text[i] == u'*')
        s->tag = QStringLiteral("*"), ++i;
    else
        s->tag = name().toLower();
    while (i < text.size()) {
        if (text[i] == u'#') {
            ++i;
            // A repeated "#" overwrites the earlier id, so only the last one counts.
            s->id = name();
            if (s->id.isEmpty())
                return *error = QStringLiteral("an id is missing after \"#\""), false;
        } else if (text[i] == u'.') {
            ++i;
            const QString c = name();
            if (c.isEmpty())
                return *error = QStringLiteral("a class name is missing after \".\""), false;
            s->classes << c;
        } else if (QStringView(text).mid(i).startsWith(QLatin1String(":nth-of-type("))) {
            // Skips the 13 characters of ":nth-of-type(" and reads the number up to the next ")";
            // a missing ")" or a value below 1, such as "0" or "x", is an error.
            i += 13;
            const qsizetype close = text.indexOf(u')', i);
            bool ok = false;
            const int n = close < 0 ? 0 : text.mid(i, close - i).trimmed().toInt(&ok);
            if (!ok || n < 1)
                return *error = QStringLiteral(":nth-of-type wants a whole number from 1"), false;
            s->nthOfType = n;
            i = close + 1;
        } else {
            break;
        }
    }
    // Nothing consumed, as with text starting with ":" or a space, means there is no selector.
    if (i == *at)
        return *error = QStringLiteral("a selector is missing"), false;
    *at = i;
    return true;
}

bool matches(const Node& e, const Selector& s)
{
    if (!e.isElement())
        return false;
    if (!s.tag.isEmpty() && s.tag != u"*" && e.name.compare(s.tag, Qt::CaseInsensitive) != 0)
        return false;
    if (!s.id.isEmpty()) {
        const Attribute* id = e.attribute(QStringLiteral("id"));
        if (!id || id->value != s.id)
            return false;
    }
    if (!s.classes.isEmpty()) {
        const Attribute* c = e.attribute(QStringLiteral("class"));
        // The class value is split on white space after collapsing runs, so "a  b" holds both a
        // and b.
        const QStringList has = c ? c->value.simplified().split(u' ') : QStringList();
        for (const QString& name : s.classes)
            if (!has.contains(name))
                return false;
    }
    if (s.nthOfType > 0) {
        if (!e.parent)
            return false;
        // Counts siblings with the same name and namespace up to and including e itself, so the
        // third p among its siblings gives 3.
        int n = 0;
        for (const auto& sibling : e.parent->children) {
            if (sibling->isElement() && sibling->name == e.name && sibling->ns == e.ns)
                ++n;
            if (sibling.get() == &e)
                break;
        }
        if (n != s.nthOfType)
            return false;
    }
    return true;
}

// Depth-first, parent before children, so the result is the first match in document order; the
// node passed in can itself match.
Node* findFirst(Node& n, const Selector& s)
{
    if (matches(n, s))
        return &n;
    for (auto& child : n.children)
        if (Node* found = findFirst(*child, s))
            return found;
    return nullptr;
}

Node* findText(Node& n, const QString& text)
{
    // Text inside raw elements such as script or style is skipped, so text: never edits their
    // contents.
    if (n.isText() && n.text.contains(text) && (!n.parent || contentModel(*n.parent) != ContentModel::Raw))
        return &n;
    for (auto& child : n.children)
        if (Node* found = findText(*child, text))
            return found;
    return nullptr;
}

// The selector at the start of text and the rest after its ":".
Node* target(Document& page, const QString& text, QString* rest, QString* error)
{
    Selector s;
    qsizetype at = 0;
    if (!readSelector(text, &at, &s, error))
        return nullptr;
    if (rest) {
        // E.g. "p:nth-of-type(2):class=x" reads p with nth 2 and leaves rest "class=x", because
        // ":nth-of-type(" is consumed before the separator is looked for.
        if (at >= text.size() || text[at] != u':') {
            *error = QStringLiteral("\":\" expected after the selector \"%1\"").arg(text.left(at));
            return nullptr;
        }
        *rest = text.mid(at + 1);
    } else if (at != text.size()) {
        *error = QStringLiteral("cannot read the selector \"%1\"").arg(text);
        return nullptr;
    }
    // The whole page is searched from its root.
    Node* e = findFirst(page.root(), s);
    if (!e)
        *error = QStringLiteral("no element matches \"%1\"").arg(text.left(at));
    return e;
}

} // namespace

Node* selectFirst(Node& root, const QString& selector, QString* error)
{
    Selector s;
    qsizetype at = 0;
    if (!readSelector(selector, &at, &s, error))
        return nullptr;
    if (at != selector.size()) {
        *error = QStringLiteral("cannot read the selector \"%1\"").arg(selector);
        return nullptr;
    }
    return findFirst(root, s);
}

QString applyDesignEdit(Document& page, const QString& edit)
{
    QString error;
    if (edit.startsWith(QLatin1String("text:"))) {
        const QString body = edit.mid(5);
        const qsizetype eq = body.indexOf(u'=');
        // eq 0 means an empty OLD and a negative eq means no "="; NEW may be empty, which deletes
        // OLD.
        if (eq <= 0)
            return QStringLiteral("text:OLD=NEW wants a text to find before \"=\"");
        const QString from = body.left(eq);
        Node* n = findText(page.root(), from);
        if (!n)
            return QStringLiteral("no text node holds \"%1\"").arg(from);
        // Only the first occurrence inside that first matching node is replaced.
        n->text.replace(n->text.indexOf(from), from.size(), body.mid(eq + 1));
        return {};
    }
    if (edit.startsWith(QLatin1String("attr:"))) {
        QString rest;
        Node* e = target(page, edit.mid(5), &rest, &error);
        if (!e)
            return error;
        const qsizetype eq = rest.indexOf(u'=');
        if (eq <= 0)
            return QStringLiteral("attr:SELECTOR:NAME=VALUE wants a name before \"=\"");
        // HTML attribute names are lower-cased to match how the parser stores them; SVG and MathML
        // names keep their case, as in "viewBox".
        const QString name = e->ns == Namespace::Html ? rest.left(eq).toLower() : rest.left(eq);
        const QString value = rest.mid(eq + 1);
        // Only the first attribute with that name is changed or removed; the loop returns right
        // after erasing, so the iterator is not used again.
        for (auto it = e->attributes.begin(); it != e->attributes.end(); ++it) {
            if (it->name != name)
                continue;
            if (value.isEmpty())
                e->attributes.erase(it);
            else
                it->value = value;
            return {};
        }
        // Removing an attribute that is absent changes nothing and is not an error.
        if (!value.isEmpty()) {
            Attribute a;
            a.name = name;
            a.value = value;
            e->attributes.push_back(a);
        }
        return {};
    }
    if (edit.startsWith(QLatin1String("insert:"))) {
        QString rest;
        Node* e = target(page, edit.mid(7), &rest, &error);
        if (!e)
            return error;
        // The fragment is parsed in the target's context, and its nodes, which carry no source
        // ranges, are appended in order.
        for (auto& n : Document::parseFragment(rest, *e))
            e->append(std::move(n));
        return {};
    }
    if (edit.startsWith(QLatin1String("remove:"))) {
        Node* e = target(page, edit.mid(7), nullptr, &error);
        if (!e)
            return error;
        // The root element is the one whose parent is the document node.
        if (!e->parent || e->parent->type == Node::Type::Document)
            return QStringLiteral("the root element cannot be removed");
        // take hands back ownership, and the pointer it returns is dropped here, which destroys
        // the element and its subtree.
        e->parent->take(e);
        return {};
    }
    return QStringLiteral("\"%1\" is none of text:OLD=NEW, attr:SELECTOR:NAME=VALUE, insert:SELECTOR:HTML, "
                          "remove:SELECTOR")
        .arg(edit);
}

} // namespace velvane::html
