/*
 * Builds HTML tables and lists from counts typed into spin fields. TableDialog and FastTableDialog
 * share tableSizeProblem, which parses and caps the column and row counts, and tableRows, which
 * repeats one row of empty cells. ListDialog emits an ordered or unordered list. Its option clicks
 * refill the type combo and mark the chosen type for reporting, and typing into the combo clears
 * that mark. The register function maps each dialog name to a factory.
 */
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

#include <algorithm>

namespace velvane {

namespace {

// Every line break in the generated markup is CRLF.
const QString crlf = QStringLiteral("\r\n");

// Each row: a line break, "<tr>", a line break, its cells and "</tr>".
QString tableRows(long long rows, long long columns, const QString& cellIndent)
{
    // The cell run is built once and then repeated for each row. With rows 2, columns 1 and indent
    // "   ", the result is twice "\r\n<tr>\r\n   <td>&nbsp;</td>\r\n</tr>". Zero rows gives an
    // empty string.
    QString cells;
    for (long long c = 0; c < columns; ++c)
        cells += cellIndent + QStringLiteral("<td>&nbsp;</td>") + crlf;
    QString text;
    for (long long r = 0; r < rows; ++r)
        text += crlf + QStringLiteral("<tr>") + crlf + cells + QStringLiteral("</tr>");
    return text;
}

// Why a table of these counts cannot be made, empty when it can; the
// counts as read go to columns and rows.
QString tableSizeProblem(const QString& columnText, const QString& rowText, const QLocale& locale,
                         long long* columns, long long* rows)
{
    // Columns are checked before rows, so when both counts are bad only the column message is
    // shown.
    const auto c = readCount(columnText, locale);
    if (!c)
        return QStringLiteral("Chybný počet sloupců !");
    const auto r = readCount(rowText, locale);
    if (!r)
        return QStringLiteral("Chybný počet řádků !");
    // The cap of 150 matches the spins' maximum in both table dialogs.
    if (*c > 150)
        return QStringLiteral("Maximální počet sloupců je 150 !");
    if (*r > 150)
        return QStringLiteral("Maximální počet řádků je 150 !");
    *columns = *c;
    *rows = *r;
    // columns and rows are written only on this success path; a refusal leaves the caller's zeros
    // alone.
    return QString();
}

// "Tabulka".
class TableDialog : public DialogModel {
public:
    explicit TableDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        // Both counts are spins limited to 0..150 with a default of 3.
        declareSpin(frmTable::Rows, QStringLiteral("Počet řádků:"), 0, 150, QStringLiteral("3"));
        declareSpin(frmTable::Columns, QStringLiteral("Počet sloupců:"), 0, 150, QStringLiteral("3"));
        declare(frmTable::Align, Kind::EditableList, QStringLiteral("Zarovnání:")).items =
            alignments();
        declare(frmTable::Width, Kind::Text, QStringLiteral("Šířka:"));
        // Declares the unit options that widthWithUnit later combines with the Width text.
        declareUnitOptions();
        declare(frmTable::Height, Kind::Text, QStringLiteral("Výška:"));
        declareSpin(frmTable::BorderWidth, QStringLiteral("Šířka rámečku:"), 0, 100);
        declare(frmTable::BorderColour, Kind::Colour, QStringLiteral("Barva rámečku:"));
        declareSpin(frmTable::CellPadding, QStringLiteral("Vnitřní:"), 0, 1000);
        declareSpin(frmTable::CellSpacing, QStringLiteral("Vnější:"), 0, 1000);
        declare(frmTable::BackgroundImage, Kind::Text, QStringLiteral("Obrázek:")).filter = filters::images();
        declare(frmTable::BackgroundColour, Kind::Colour, QStringLiteral("Barva:"));
    }
    QString name() const override { return QStringLiteral("frmTable"); }
    QString caption() const override { return QStringLiteral("Tabulka"); }

    DialogOutcome ok() override
    {
        long long columns = 0, rows = 0;
        // The counts are read with the context locale; any problem refuses the dialog before
        // markup is built.
        if (const QString problem = tableSizeProblem(field(frmTable::Columns), field(frmTable::Rows),
                                                     m_ctx.locale, &columns, &rows);
            !problem.isEmpty())
            return refuse(problem);

        QString text = QStringLiteral("<table");
        appendAttribute(text, QStringLiteral("align"), field(frmTable::Align));
        appendAttribute(text, QStringLiteral("height"), field(frmTable::Height));
        // Unlike the other attributes, width goes through widthWithUnit, so the chosen unit option
        // shapes its value.
        appendAttribute(text, QStringLiteral("width"), widthWithUnit(frmTable::Width));
        appendAttribute(text, QStringLiteral("cellpadding"), field(frmTable::CellPadding));
        appendAttribute(text, QStringLiteral("cellspacing"), field(frmTable::CellSpacing));
        appendAttribute(text, QStringLiteral("border"), field(frmTable::BorderWidth));
        appendAttribute(text, QStringLiteral("background"), field(frmTable::BackgroundImage));
        appendAttribute(text, QStringLiteral("bgcolor"), field(frmTable::BackgroundColour));
        appendAttribute(text, QStringLiteral("bordercolor"), field(frmTable::BorderColour));
        // Cells are indented by three spaces. A 1×1 table ends "...>\r\n<tr>\r\n
        // <td>&nbsp;</td>\r\n</tr>\r\n</table>".
        text += QLatin1Char('>') + tableRows(rows, columns, QStringLiteral("   ")) + crlf + QStringLiteral("</table>");

        return insertion({text, QString(), QString(), true, false});
    }

protected:
    void changed(const QString& control) override
    {
        // Only edits to Width refresh the unit options.
        if (control == frmTable::Width)
            updateUnitOptions(frmTable::Width);
    }
};

// "Rychlá tabulka": a bordered table with the selection after its last row.
class FastTableDialog : public DialogModel {
public:
    explicit FastTableDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declareSpin(frmFastTable::Columns, QStringLiteral("Počet sloupců:"), 0, 150, QStringLiteral("3"));
        declareSpin(frmFastTable::Rows, QStringLiteral("Počet řádků:"), 0, 150, QStringLiteral("3"));
    }
    QString name() const override { return QStringLiteral("frmFastTable"); }
    QString caption() const override { return QStringLiteral("Rychlá tabulka"); }

    DialogOutcome ok() override
    {
        const QString columnText = field(frmFastTable::Columns);
        const QString rowText = field(frmFastTable::Rows);
        // Empty fields are refused with their own messages before tableSizeProblem runs, which
        // reports only unreadable or too large counts.
        if (columnText.isEmpty())
            return refuse(QStringLiteral("Určete počet sloupců !"));
        if (rowText.isEmpty())
            return refuse(QStringLiteral("Určete počet řádků !"));
        long long columns = 0, rows = 0;
        if (const QString problem = tableSizeProblem(columnText, rowText, m_ctx.locale, &columns, &rows);
            !problem.isEmpty())
            return refuse(problem);

        // Cells here are indented with a tab instead of spaces.
        const QString start = QStringLiteral("<table border=\"1\">") + tableRows(rows, columns, QStringLiteral("\t"));
        // The selection lands inside the table after the last row, before the closing
        // "\r\n</table>".
        return insertion({start, m_ctx.selection, crlf + QStringLiteral("</table>"), false, false});
    }
};

// "Odrážky": an ordered or unordered list of empty items.
class ListDialog : public DialogModel {
public:
    explicit ListDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        // The item count spin runs from 0 to 500, the same limits ok() enforces.
        declareSpin(frmList::ItemCount, QStringLiteral("Položek v seznamu:"), 0, 500);
        // Both options share the "Seznam" group, and numbered starts checked.
        declare(frmList::Numbered, Kind::Option, QStringLiteral("Číslovaný"), QStringLiteral("1")).group =
            QStringLiteral("Seznam");
        declare(frmList::Bulleted, Kind::Option, QStringLiteral("Nečíslovaný"), QStringLiteral("0")).group =
            QStringLiteral("Seznam");
        declare(frmList::ListType, Kind::EditableList, QStringLiteral("Typ seznamu:"));
    }
    QString name() const override { return QStringLiteral("frmList"); }
    QString caption() const override { return QStringLiteral("Odrážky"); }

    // As if "Číslovaný" were clicked.
    void load() override { fillTypes(true); }

    DialogOutcome ok() override
    {
        // The checks run in order: empty, unreadable, above 500, below 0.
        const QString countText = field(frmList::ItemCount);
        if (countText.isEmpty())
            return refuse(QStringLiteral("Určete počet položek v seznamu !"));
        const auto count = readCount(countText, m_ctx.locale);
        if (!count)
            return refuse(QStringLiteral("Chybný počet položek v seznamu !"));
        if (*count > 500)
            return refuse(QStringLiteral("Maximální počet položek v seznamu je 500 !"));
        if (*count < 0)
            return refuse(QStringLiteral("Minimální počet položek v seznamu je 0 !"));

        const bool ordered = checked(frmList::Numbered);
        QString text = ordered ? QStringLiteral("<ol") : QStringLiteral("<ul");
        const QString type = field(frmList::ListType);
        // An empty type leaves the attribute out. For 2 items with type "a" the result is "<ol
        // type=\"a\">\r\n\t<li></li>\r\n\t<li></li>\r\n</ol>".
        if (!type.isEmpty())
            text += QStringLiteral(" type=\"") + type + QLatin1Char('"');
        text += QLatin1Char('>') + crlf;
        for (long long i = 0; i < *count; ++i)
            text += QStringLiteral("\t<li></li>") + crlf;
        text += ordered ? QStringLiteral("</ol>") : QStringLiteral("</ul>");

        DialogOutcome out;
        out.request = request::Snippet{text, QString(), QString(), false, false};
        // The type is reported only while it still holds the value an option click put there.
        if (m_typeChosen)
            out.fields.append({frmList::ListType, field(frmList::ListType)});
        return out;
    }

protected:
    void changed(const QString& control) override
    {
        // Every click of an option refills the types, even of the option already chosen.
        if ((control == frmList::Numbered || control == frmList::Bulleted) && checked(control)) {
            // Refills only when the clicked option ends up checked, so unchecking the other option
            // in the group does nothing.
            fillTypes(control == frmList::Numbered);
            m_typeChosen = true;
        } else if (control == frmList::ListType) {
            m_typeChosen = false; // typed by the user from now on
        }
    }

private:
    // Replaces the combo's items and selects the first one: "1" for numbered, "circle" for
    // bulleted.
    void fillTypes(bool ordered)
    {
        Field* combo = mutableField(frmList::ListType);
        combo->items = ordered ? QStringList{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("A"),
                                             QStringLiteral("i"), QStringLiteral("I")}
                               : QStringList{QStringLiteral("circle"), QStringLiteral("disc"), QStringLiteral("square")};
        setOwn(frmList::ListType, combo->items.first());
    }

    bool m_typeChosen = false; // Combo1 holds the type an option click chose
};

} // namespace

void registerTableDialogs(DialogRegistry& r)
{
    // Each key matches its dialog's name().
    r.add(QStringLiteral("frmTable"), [](BuildContext& ctx) { return std::make_unique<TableDialog>(ctx); });
    r.add(QStringLiteral("frmFastTable"), [](BuildContext& ctx) { return std::make_unique<FastTableDialog>(ctx); });
    r.add(QStringLiteral("frmList"), [](BuildContext& ctx) { return std::make_unique<ListDialog>(ctx); });
}

} // namespace velvane
