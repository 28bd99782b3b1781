/*
 * Turns a Request into one line of JSON. toJson visits the variant with ToJson, whose overload for
 * each alternative builds an Obj. Obj keeps its key:value pieces in the order they were added, so
 * keys come out in that order. Strings are escaped by Qt's JSON writer, numbers and booleans are
 * written bare, and nested objects are spliced in as their finished text.
 */
#include "core/commands/request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace velvane {

namespace {

// Critical maps to "error". None, and any value outside the listed cases, falls through to "none".
QString iconName(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Critical: return QStringLiteral("error");
    case Prompts::Icon::Warning: return QStringLiteral("warning");
    case Prompts::Icon::Information: return QStringLiteral("information");
    case Prompts::Icon::Question: return QStringLiteral("question");
    case Prompts::Icon::None: break;
    }
    return QStringLiteral("none");
}

// JSON with the keys in the order the tools document them.
class Obj {
public:
    Obj& add(const char* key, const QString& v) { return raw(key, quoted(v)); }
    Obj& add(const char* key, bool v) { return raw(key, v ? QStringLiteral("true") : QStringLiteral("false")); }
    Obj& add(const char* key, int v) { return raw(key, QString::number(v)); }
    // The inner object's text is inserted as it stands, so it is not quoted a second time.
    Obj& add(const char* key, const Obj& v) { return raw(key, v.text()); }
    // An Obj with nothing added yields "{}". Pieces are joined with bare commas and no spaces or
    // newlines, which keeps the output on one line.
    QString text() const { return QLatin1Char('{') + m_parts.join(QLatin1Char(',')) + QLatin1Char('}'); }

    static QString quoted(const QString& v)
    {
        // Wrapping the string in a one-element array lets Qt's writer escape it; cutting the first
        // and last byte then drops the brackets. For example, a"b becomes ["a\"b"] and then "a\"b"
        // with its quotes.
        const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    }

private:
    Obj& raw(const char* key, const QString& value)
    {
        // Keys are escaped exactly like values. Nothing stops the same key being added twice.
        m_parts << quoted(QString::fromUtf8(key)) + QLatin1Char(':') + value;
        return *this;
    }
    QStringList m_parts;
};

struct ToJson {
    Obj operator()(const request::Nothing&) const { return Obj().add("nothing", true); }
    Obj operator()(const request::Snippet& s) const
    {
        return Obj()
            .add("insert", QStringLiteral("snippet"))
            .add("start", s.start)
            .add("middle", s.middle)
            .add("end", s.end)
            .add("caretInside", s.caretInside)
            .add("caretInsideIfEmpty", s.caretInsideIfEmpty);
    }
    Obj operator()(const request::Head& h) const
    {
        return Obj().add("insert", QStringLiteral("head")).add("text", h.text).add("fallback", h.fallback);
    }
    Obj operator()(const request::NewDocument& n) const
    {
        return Obj().add("newDocument", Obj().add("text", n.text).add("kind", n.kind));
    }
    Obj operator()(const request::Dialog& d) const
    {
        Obj presets;
        for (const auto& p : d.presets)
            presets.add(p.first.toUtf8().constData(), p.second);
        return Obj().add("dialog", d.name).add("presets", presets);
    }
    Obj operator()(const request::Design& d) const { return Obj().add("design", d.command); }
    Obj operator()(const request::Popup& p) const { return Obj().add("popup", p.menu); }
    Obj operator()(const request::Refusal& r) const
    {
        return Obj().add("message", r.message).add("icon", iconName(r.icon)).add("title", r.title);
    }
};

} // namespace

QString toJson(const Request& r)
{
    // The temporary Obj lives only long enough to produce its text.
    return std::visit(ToJson{}, r).text();
}

} // namespace velvane
