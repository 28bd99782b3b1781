/*
 * Keeps the style editor's list of rules and its property fields in step. Selecting a rule runs
 * loadItem, which empties the fields and sets them from the rule's declarations through assign;
 * every changed field runs save, which rebuilds the selected rule's declaration text from all
 * fields through mergeFields, so one load rewrites the rule many times. ok joins the non-empty
 * rules into one style block. Rule numbers come from a counter shared by every opening of the
 * dialog in the process.
 */
#include "core/tools/css_editor.h"

#include "core/dialogs/dialog_rules.h"
#include "core/tools/css_properties.h"

namespace velvane {

namespace {

// The list's field holds the selected row as a decimal text, which selectedRow reads back.
const QString kList = QStringLiteral("lsClass");
const QString kCrLf = QStringLiteral("\r\n");

// The rule numbers go on across openings for the whole run.
int g_classCounter = 0;

// Blanks only, as the declaration text is read.
QString trimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// The entries of a declaration text: the pieces between ";" that hold ":",
// as the name before the first ":" and the value after it, both untrimmed.
struct Entry {
    QString name;
    QString value;
};

// Pieces without ":" are dropped: "color: red; bad; width:5px" gives ("color", " red") and ("
// width", "5px").
QList<Entry> entries(const QString& declarations)
{
    QList<Entry> out;
    for (const QString& piece : declarations.split(QLatin1Char(';'))) {
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            out.append({piece.left(colon), piece.mid(colon + 1)});
    }
    return out;
}

bool hasEntry(const QString& declarations, const QString& property)
{
    for (const Entry& e : entries(declarations))
        if (trimBlanks(e.name).compare(property, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Each of the 54 property fields gets its kind from the table, Path rows staying plain text, with
// the row's suggestions as items and its tab caption as frame.
CssEditorDialog::CssEditorDialog(BuildContext& ctx) : DialogModel(ctx)
{
    declare(kList, Kind::ListBox);
    declare(QStringLiteral("cmdAdd"), Kind::Button, QStringLiteral("Nový"));
    declare(QStringLiteral("cmdDel"), Kind::Button, QStringLiteral("Odstranit"));
    declare(QStringLiteral("cmdRename"), Kind::Button, QStringLiteral("Přejmenovat"));
    declare(QStringLiteral("TabStrip1"), Kind::Tabs, QString(), QStringLiteral("1")).items = cssTabCaptions();
    for (const CssProperty& p : cssProperties()) {
        Kind kind = Kind::Text;
        if (p.kind == CssProperty::Kind::List)
            kind = Kind::EditableList;
        else if (p.kind == CssProperty::Kind::Colour)
            kind = Kind::Colour;
        Field& f = declare(p.control, kind, p.label);
        f.items = p.suggestions;
        f.frame = cssTabCaptions().value(p.page - 1);
    }
}

int CssEditorDialog::classCounter()
{
    return g_classCounter;
}

void CssEditorDialog::load()
{
    m_rules.clear();
    syncList();
    newRule();
}

int CssEditorDialog::selectedRow() const
{
    bool ok = false;
    const int row = field(kList).toInt(&ok);
    // A list value that is not a number or lies past the rules reads as none.
    return ok && row >= 0 && row < m_rules.size() ? row : -1;
}

void CssEditorDialog::syncList()
{
    QStringList texts;
    for (const Rule& r : m_rules)
        texts << r.text;
    mutableField(kList)->items = texts;
}

void CssEditorDialog::select(int row)
{
    setOwn(kList, row < 0 ? QString() : QString::number(row));
}

// The counter gives each new rule a key "classN" and a selector ".ClassN" unused earlier in the
// run; selecting and loading the empty rule empties every field.
void CssEditorDialog::newRule()
{
    const QString n = QString::number(++g_classCounter);
    m_rules.append({QStringLiteral("class") + n, QStringLiteral(".Class") + n, QString()});
    syncList();
    select(int(m_rules.size()) - 1);
    loadItem(int(m_rules.size()) - 1);
}

void CssEditorDialog::assign(const QString& control, const QString& value)
{
    // An equal value returns early and runs no save.
    if (field(control) == value)
        return;
    setOwn(control, value);
    save();
}

void CssEditorDialog::loadItem(int row)
{
    if (row < 0 || row >= m_rules.size())
        return;
    // The fields' own merges rewrite the rule meanwhile: work on a copy.
    const QString copy = m_rules[row].tag;
    // Every caller selects row first, so each save here lands in it. When any field showed a
    // value, the last one emptied saves with all fields empty, leaving the rule empty; the values
    // set below then save one at a time, each new property going in front, so "color: red; width:
    // 5px; " comes back as "width: 5px; color: red; ".
    for (const QString& name : cssClearOrder())
        if (const CssProperty* p = cssFieldForName(name))
            assign(p->control, QString());
    for (const Entry& e : entries(copy)) {
        const QString value = trimBlanks(e.value);
        if (value.isEmpty())
            continue;
        if (const CssProperty* p = cssFieldForName(trimBlanks(e.name)))
            assign(p->control, value);
    }
}

void CssEditorDialog::save()
{
    const int row = selectedRow();
    if (!m_rules.isEmpty() && row >= 0)
        mergeFields(m_rules[row].key);
}

void CssEditorDialog::mergeFields(const QString& key)
{
    Rule* rule = nullptr;
    for (Rule& r : m_rules)
        if (r.key == key)
            rule = &r;
    if (!rule)
        return;
    QString out;
    // New properties go in front, in table order ...
    for (const CssProperty& p : cssProperties()) {
        const QString value = field(p.control);
        if (!hasEntry(rule->tag, p.name) && !trimBlanks(value).isEmpty())
            out += p.name + QStringLiteral(": ") + value + QStringLiteral("; ");
    }
    // ... then the entries already there keep their places; emptied ones go.
    for (const Entry& e : entries(rule->tag)) {
        const QString name = trimBlanks(e.name);
        const CssProperty* p = cssFieldForName(name);
        // Entries whose name matches no property are dropped by any save.
        if (!p)
            continue;
        const QString value = field(p->control);
        if (!trimBlanks(value).isEmpty())
            out += name.toLower() + QStringLiteral(": ") + value + QStringLiteral("; ");
    }
    rule->tag = out;
}

void CssEditorDialog::changed(const QString& control)
{
    if (control == kList) {
        loadItem(selectedRow());
        return;
    }
    // Property controls are "c" and the name without dashes, so dropping the "c" finds the row:
    // "cFontSize" gives "FontSize", which maps back to cFontSize, while "cmdAdd" gives "mdAdd" and
    // no row.
    if (cssFieldForName(control.mid(1)))
        save();
}

bool CssEditorDialog::rename(const QString& text)
{
    const int row = selectedRow();
    if (row < 0)
        return false;
    m_rules[row].text = text;
    syncList();
    return true;
}

bool CssEditorDialog::press(const QString& control)
{
    if (control == QLatin1String("cmdAdd")) {
        newRule();
        return true;
    }
    if (control == QLatin1String("cmdDel")) {
        const int row = selectedRow();
        if (row >= 0)
            m_rules.removeAt(row);
        // With nothing selected no rule is removed, yet the last rule is selected and loaded; with
        // no rules left the fields keep their values and save does nothing.
        syncList();
        select(int(m_rules.size()) - 1);
        // The fields still show the deleted rule; the next edit would merge
        // them into the rule now selected, so it is loaded as a click would.
        loadItem(int(m_rules.size()) - 1);
        return true;
    }
    if (control == QLatin1String("cmdRename"))
        return true; // the window starts the in-place edit of the selected rule
    for (const CssProperty& p : cssProperties()) {
        if (p.browse != control)
            continue;
        // The press counts as handled even when no file is chosen.
        if (m_ctx.browseFile)
            if (const auto chosen = m_ctx.browseFile(filters::images()))
                assign(p.control, *chosen);
        return true;
    }
    return DialogModel::press(control);
}

DialogOutcome CssEditorDialog::ok()
{
    QString style;
    for (const Rule& r : m_rules) {
        if (r.tag.isEmpty())
            continue;
        QString body = r.tag;
        // Each "; " becomes a line break and a tab: "color: red; " gives "\r\n.Class1
        // {\r\n\tcolor: red;\r\n\t}", whose trailing "\t}" the next line turns into "}".
        body.replace(QStringLiteral("; "), QStringLiteral(";") + kCrLf + QLatin1Char('\t'));
        style += kCrLf + r.text + QStringLiteral(" {") + kCrLf + QLatin1Char('\t') + body + QLatin1Char('}');
        style.replace(QStringLiteral("\t}"), QStringLiteral("}"));
    }
    DialogOutcome out;
    // Two forms: the style element alone, and the same element inside a new head element.
    out.request = request::Head{QStringLiteral("<style>") + style + kCrLf + QStringLiteral("</style>"),
                                QStringLiteral("<head>") + kCrLf + QStringLiteral("<style>") + style + kCrLf
                                    + QStringLiteral("</style></head>")};
    return out;
}

} // namespace velvane
