/*
 * Models the DHTML filter dialog. Each of thirteen tabs maps its fields to the parameters of one
 * filter. Tabs build "filter:...;" entries in a list field, which the preview buttons show on a
 * sample page and ok() wraps into a style block. The tab table is built once and shared; add,
 * addConfigured and remove change the list's items and then select its last row. addConfigured
 * depends on the table's order: Alpha first, then the five parameterless tabs, the two colour tabs
 * and the rest.
 */
#include "core/tools/filter_designer.h"

#include "core/dialogs/dialog_fields.h"

namespace velvane {

namespace {

using Kind = DialogModel::Kind;

const QString kList = frmDHTML::Filters;
const QString kCrLf = QStringLiteral("\r\n");

FilterParameter text(const char* control, const char* parameter, const char* caption)
{
    return {QString::fromLatin1(control), QString::fromLatin1(parameter), QString::fromUtf8(caption), Kind::Text, {}};
}

FilterParameter list(const char* control, const char* parameter, const char* caption, const QStringList& items)
{
    return {QString::fromLatin1(control), QString::fromLatin1(parameter), QString::fromUtf8(caption),
            Kind::EditableList, items};
}

// Colour fields always write the parameter "color", so Chroma and Mask differ only in their
// control.
FilterParameter colour(const char* control)
{
    return {QString::fromLatin1(control), QStringLiteral("color"), QStringLiteral("Color:"), Kind::Colour, {}};
}

QList<FilterTab> makeTabs()
{
    // The leading empty item lets a list be left unset, and parameters() then skips it.
    const QStringList zeroOne{QString(), QStringLiteral("0"), QStringLiteral("1")};
    const QStringList directions{QString(),          QStringLiteral("0"),   QStringLiteral("45"),
                                 QStringLiteral("90"),  QStringLiteral("135"), QStringLiteral("180"),
                                 QStringLiteral("225"), QStringLiteral("270"), QStringLiteral("315")};
    // The five filters without parameters share this panel, and the constructor puts the five
    // Check boxes on it too.
    const QString none = QStringLiteral("pNo");
    return {
        {QStringLiteral("Alpha"),
         QStringLiteral("pAlpha"),
         {text("Text1", "opacity", "Opacity:"), text("Text2", "finishopacity", "FinishOpacity:"),
          text("Text3", "startx", "StartX:"), text("Text4", "starty", "StartY:"), text("Text5", "finishx", "FinishX:"),
          text("Text6", "finishy", "FinishY:"),
          list("Combo1", "style", "Style:",
               {QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")})}},
        {QStringLiteral("FlipH"), none, {}},
        {QStringLiteral("FlipV"), none, {}},
        {QStringLiteral("Gray"), none, {}},
        {QStringLiteral("Xray"), none, {}},
        {QStringLiteral("Invert"), none, {}},
        {QStringLiteral("Chroma"), QStringLiteral("pColor"), {colour("ColorPicker1")}},
        {QStringLiteral("Mask"), QStringLiteral("pColor"), {colour("ColorPicker5")}},
        {QStringLiteral("Blur"),
         QStringLiteral("pBlur"),
         {list("Combo2", "add", "Add:", zeroOne), list("Combo3", "direction", "Direction:", directions),
          text("Text7", "strength", "Strength:")}},
        {QStringLiteral("Shadow"),
         QStringLiteral("pShadow"),
         {colour("ColorPicker2"), list("Combo4", "direction", "Direction:", directions)}},
        {QStringLiteral("Dropshadow"),
         QStringLiteral("pDropShadow"),
         {colour("ColorPicker3"), list("Combo5", "positive", "Positive:", zeroOne), text("Text8", "offx", "OffX:"),
          text("Text9", "offy", "OffY:")}},
        {QStringLiteral("Glow"),
         QStringLiteral("pGlow"),
         {colour("ColorPicker4"), text("Text10", "strength", "Strength:")}},
        {QStringLiteral("Wave"),
         QStringLiteral("pWave"),
         {list("Combo7", "add", "Add:", zeroOne), text("Text11", "phase", "Phase:"), text("Text12", "freq", "Freq:"),
          text("Text13", "strength", "Strength:")}},
    };
}

} // namespace

const QList<FilterTab>& filterTabs()
{
    // Built on first use and kept for the program's lifetime, so the references handed out stay
    // valid.
    static const QList<FilterTab> tabs = makeTabs();
    return tabs;
}

FilterDesignerDialog::FilterDesignerDialog(BuildContext& ctx) : DialogModel(ctx)
{
    QStringList captions;
    for (const FilterTab& t : filterTabs())
        captions << t.caption;
    // The tab strip's items are the thirteen captions, and it starts on tab 1.
    declare(QStringLiteral("TabStrip1"), Kind::Tabs, QString(), QStringLiteral("1")).items = captions;
    for (const FilterTab& t : filterTabs())
        for (const FilterParameter& p : t.parameters) {
            Field& f = declare(p.control, p.kind, p.caption);
            f.items = p.items;
            f.frame = t.panel;
        }
    // Check(0) to Check(4) stand for tabs 2 to 6, in the order addConfigured reads them.
    for (int i = 0; i < 5; ++i)
        declare(QStringLiteral("Check(%1)").arg(i), Kind::Check, QStringLiteral("Vložit tento filtr"),
                QStringLiteral("0"))
            .frame = QStringLiteral("pNo");
    declare(kList, Kind::ListBox);
    declare(QStringLiteral("cmdAddAll"), Kind::Button, QStringLiteral("Přidat nastavené"));
    declare(QStringLiteral("cmdAdd"), Kind::Button, QStringLiteral("Přidat"));
    declare(QStringLiteral("cmdDel"), Kind::Button, QStringLiteral("Smazat"));
    declare(QStringLiteral("cmdPreviewSelect"), Kind::Button, QStringLiteral("Náhled vybraného"));
    declare(QStringLiteral("cmdPreview"), Kind::Button, QStringLiteral("Náhled"));
    declare(QStringLiteral("DHTMLEdit1"), Kind::Label);
    declare(frmDHTML::EachFilterApart, Kind::Check, QStringLiteral("Vložit každý filtr samostatně"), QStringLiteral("0"));
}

int FilterDesignerDialog::tab() const
{
    const int t = field(QStringLiteral("TabStrip1")).toInt();
    // A value that is not a number reads as 0. That value, and any out-of-range one, falls back to
    // tab 1, which keeps filterTabs()[index - 1] in range in add().
    return t >= 1 && t <= filterTabs().size() ? t : 1;
}

QStringList FilterDesignerDialog::entries() const
{
    return fieldInfo(kList)->items;
}

QString FilterDesignerDialog::parameters(const FilterTab& t) const
{
    QString p;
    for (const FilterParameter& param : t.parameters) {
        const QString value = field(param.control);
        if (!value.isEmpty())
            p += param.parameter + QLatin1Char('=') + value + QLatin1Char(',');
    }
    // Only the comma after the last pair goes: "opacity=50,startx=10," becomes
    // "opacity=50,startx=10", and no filled field gives an empty string.
    if (p.endsWith(QLatin1Char(',')))
        p.chop(1);
    return p;
}

void FilterDesignerDialog::append(const QString& entry)
{
    mutableField(kList)->items.append(entry);
}

void FilterDesignerDialog::selectLast()
{
    const qsizetype n = entries().size();
    // The list's value is the selected row as text. With no entries it is emptied, so nothing is
    // selected.
    setOwn(kList, n > 0 ? QString::number(n - 1) : QString());
}

void FilterDesignerDialog::add()
{
    const int index = tab();
    const FilterTab& t = filterTabs()[index - 1];
    const QString p = parameters(t);
    // Parameterless tabs ignore every field: FlipH always adds "filter:fliph;".
    if (t.panel == QLatin1String("pNo")) {
        append(QStringLiteral("filter:") + t.caption.toLower() + QLatin1Char(';'));
    } else if (t.panel == QLatin1String("pColor")) {
        append(QStringLiteral("filter:") + t.caption.toLower() + QLatin1Char('(') + p + QStringLiteral(");"));
    } else {
        if (p.isEmpty())
            return; // nothing to add: not even the selection changes
        // Alpha is written as its tab shows it, the others in lower case.
        const QString function = index == 1 ? t.caption : t.caption.toLower();
        append(QStringLiteral("filter:") + function + QLatin1Char('(') + p + QStringLiteral(");"));
    }
    // Whatever was just added becomes the selection.
    selectLast();
}

void FilterDesignerDialog::addConfigured()
{
    const QList<FilterTab>& tabs = filterTabs();
    QString f;
    // One entry combines everything set on all tabs, each filter after a blank. Alpha with opacity
    // 50, FlipH ticked and Blur strength 5 give "filter:alpha(opacity=50) fliph
    // blur(strength=5);". Without Alpha the text starts with that blank, as in "filter: fliph;".
    if (const QString p = parameters(tabs[0]); !p.isEmpty())
        f = QStringLiteral("alpha(") + p + QLatin1Char(')');
    // Check(i) stands for tabs[i + 1], the five parameterless tabs at indexes 1 to 5.
    for (int i = 0; i < 5; ++i)
        if (field(QStringLiteral("Check(%1)").arg(i)) == QLatin1String("1"))
            f += QLatin1Char(' ') + tabs[i + 1].caption.toLower();
    // Indexes 6 and 7 are Chroma and Mask, each with a single colour parameter at position 0.
    for (int i : {6, 7}) {
        const QString colour = field(tabs[i].parameters[0].control);
        if (!colour.isEmpty())
            f += QLatin1Char(' ') + tabs[i].caption.toLower() + QStringLiteral("(color=") + colour + QLatin1Char(')');
    }
    // From index 8 on, every tab has parameters, written the way add() writes them.
    for (int i = 8; i < tabs.size(); ++i)
        if (const QString p = parameters(tabs[i]); !p.isEmpty())
            f += QLatin1Char(' ') + tabs[i].caption.toLower() + QLatin1Char('(') + p + QLatin1Char(')');
    // With nothing set no entry is added, but selectLast still runs and moves the selection to the
    // last row.
    if (!f.isEmpty())
        append(QStringLiteral("filter:") + f + QLatin1Char(';'));
    selectLast();
}

void FilterDesignerDialog::remove()
{
    QStringList list = entries();
    bool isRow = false;
    // The selected row comes from the list's value. A non-number or an out-of-range row removes
    // nothing.
    const int row = field(kList).toInt(&isRow);
    if (isRow && row >= 0 && row < list.size()) {
        list.removeAt(row);
        mutableField(kList)->items = list;
    }
    // After a removal the selection moves to the last row, not to a neighbour of the removed one.
    selectLast();
}

QString FilterDesignerDialog::joined() const
{
    QString g;
    for (const QString& entry : entries())
        g += QLatin1Char(' ') + entry.mid(7).chopped(entry.size() > 7 ? 1 : 0);
    return g;
}

QString FilterDesignerDialog::previewPage(const QString& rule) const
{
    // The rule becomes the body of a .filtr1 class on a table cell holding a sample word, so the
    // preview shows the filter applied to text.
    return QStringLiteral("<html><style>.filtr1 {") + kCrLf + rule + kCrLf + QLatin1Char('}') + kCrLf
           + QStringLiteral("</style><table border=0><tr><td class=filtr1><font face=verdana,tahoma>Velvane</font>"
                            "</td></tr></table></body></html>");
}

bool FilterDesignerDialog::press(const QString& control)
{
    if (control == QLatin1String("cmdAdd")) {
        add();
    } else if (control == QLatin1String("cmdAddAll")) {
        addConfigured();
    } else if (control == QLatin1String("cmdDel")) {
        remove();
    } else if (control == QLatin1String("cmdPreview")) {
        // Joins every entry into one declaration. Because joined() puts a blank before each
        // filter, the result reads "filter:  fliph blur(strength=5);" with two blanks.
        QString g = joined();
        if (!g.isEmpty())
            g = QStringLiteral("filter: ") + g + QLatin1Char(';');
        setOwn(QStringLiteral("DHTMLEdit1"), previewPage(g));
    } else if (control == QLatin1String("cmdPreviewSelect")) {
        bool isRow = false;
        const int row = field(kList).toInt(&isRow);
        const QStringList list = entries();
        // Previews the selected entry as written, "filter:" and ";" included. Without a valid
        // selection the class body is empty.
        setOwn(QStringLiteral("DHTMLEdit1"),
               previewPage(isRow && row >= 0 && row < list.size() ? list[row] : QString()));
    } else {
        // Other controls go to DialogModel's own handling, and its answer is returned.
        return DialogModel::press(control);
    }
    return true;
}

DialogOutcome FilterDesignerDialog::ok()
{
    DialogOutcome out;
    const QStringList list = entries();
    if (list.isEmpty())
        return out; // closes, inserts nothing
    QString s = QStringLiteral("<style>") + kCrLf;
    // When ticked, each entry gets its own numbered class, each on its own tab-indented line. Two
    // entries give ".efekt1{filter:fliph;}" and ".efekt2{...}".
    if (field(frmDHTML::EachFilterApart) == QLatin1String("1")) {
        for (qsizetype i = 0; i < list.size(); ++i)
            s += QStringLiteral("\t.efekt") + QString::number(i + 1) + QLatin1Char('{') + list[i] + QLatin1Char('}')
                 + kCrLf;
    } else {
        // Otherwise all entries merge into one .efekt class, as in the preview but with no blank
        // after "filter:".
        QString g = joined();
        if (!g.isEmpty())
            g = QStringLiteral("filter:") + g + QLatin1Char(';');
        s += QStringLiteral("\t.efekt {") + g + QLatin1Char('}') + kCrLf;
    }
    s += QStringLiteral("</style>");
    // The style block goes back in the outcome as a Snippet request.
    out.request = request::Snippet{s, QString(), QString(), false, false};
    return out;
}

} // namespace velvane
