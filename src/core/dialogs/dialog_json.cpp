/*
 * Turns a dialog's outcome into one compact line of JSON. Strings and arrays go through Qt's JSON
 * writer, so their escaping matches it. Objects are put together by hand so their keys keep a
 * fixed order: the request's own keys first, then fields, dom, settings and editor, each only when
 * it has content. The request's text is opened at its closing brace and the extra keys are spliced
 * in there.
 */
#include "core/dialogs/dialog_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

namespace velvane {

namespace {

QString array(const QStringList& items)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(items)).toJson(QJsonDocument::Compact));
}

// Gives a JSON string literal with its escapes by cutting it from a one-element array: a"b is
// written as ["a\"b"], and dropping the brackets leaves "a\"b".
QString quoted(const QString& text)
{
    const QString a = array({text});
    return a.mid(1, a.size() - 2);
}

QStringList domChange(const DomChange& c)
{
    // A removal carries two elements and the other kinds carry three. A value outside the enum
    // falls through to an empty array.
    switch (c.kind) {
    case DomChange::RemoveAttribute: return {QStringLiteral("removeAttribute"), c.name};
    case DomChange::SetAttribute: return {QStringLiteral("setAttribute"), c.name, c.value};
    case DomChange::Style: return {QStringLiteral("style"), c.name, c.value};
    case DomChange::Document: return {QStringLiteral("document"), c.name, c.value};
    }
    return {};
}

// The fields as an object in the order they first changed. A field the
// dialog set twice keeps its place and shows its last value: a JSON object
// must not repeat a key.
QString fieldsObject(const QList<QPair<QString, QString>>& fields)
{
    QStringList names;
    QStringList values;
    // Example: the pairs (a,1), (b,2), (a,3) give {"a":"3","b":"2"}.
    for (const auto& [name, value] : fields) {
        const qsizetype at = names.indexOf(name);
        if (at >= 0) {
            values[at] = value;
        } else {
            names << name;
            values << value;
        }
    }
    QStringList parts;
    for (qsizetype i = 0; i < names.size(); ++i)
        parts << quoted(names[i]) + QLatin1Char(':') + quoted(values[i]);
    return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

QString toJson(const DialogOutcome& outcome)
{
    QStringList extra;
    if (!outcome.fields.isEmpty())
        extra << QStringLiteral("\"fields\":") + fieldsObject(outcome.fields);
    if (!outcome.dom.isEmpty()) {
        QStringList changes;
        for (const DomChange& c : outcome.dom)
            changes << array(domChange(c));
        extra << QStringLiteral("\"dom\":[") + changes.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (!outcome.settings.isEmpty()) {
        QStringList writes;
        for (const SettingWrite& s : outcome.settings)
            writes << array({s.section, s.key, s.value});
        extra << QStringLiteral("\"settings\":[") + writes.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    switch (outcome.editor.kind) {
    case EditorAction::None: break;
    case EditorAction::GoToLine:
        // The line goes in as a bare integer, not as a string.
        extra << QStringLiteral("\"editor\":{\"goToLine\":%1}").arg(outcome.editor.line);
        break;
    case EditorAction::RemoveBlankLines: extra << QStringLiteral("\"editor\":{\"removeBlankLines\":true}"); break;
    }

    const QString request = toJson(outcome.request);
    if (extra.isEmpty())
        return request;
    // The request is always an object with at least one key.
    return request.left(request.size() - 1) + QLatin1Char(',') + extra.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace velvane
