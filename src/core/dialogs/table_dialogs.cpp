#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

#include <algorithm>

namespace velvane {

namespace {

const QString crlf = QStringLiteral("\r\n");

// A count as the user's number format reads it, rounded half to even; nothing
// when the text is not a number. Huge values are clamped first so that the
// rounding cannot overflow; they stay far beyond every limit.
std::optional<long long> countOf(const QString& text, const QLocale& locale)
{
    const std::optional<double> number = readNumber(text, locale);
    if (!number)
        return std::nullopt;
    return roundHalfEven(std::clamp(*number, -1e9, 1e9));
}

// The rows of a table: each row a line break, "<tr>", a line break, its cells
// and "</tr>".
QString tableRows(long long rows, long long columns, const QString& cellIndent)
{
    QString cells;
    for (long long c = 0; c < columns; ++c)
        cells += cellIndent + QStringLiteral("<td>&nbsp;</td>") + crlf;
    QString text;
    for (long long r = 0; r < rows; ++r)
        text += crlf + QStringLiteral("<tr>") + crlf + cells + QStringLiteral("</tr>");
    return text;
}

Field& declareSpin(DialogModel::Field& f, int min, int max)
{
    f.min = min;
    f.max = max;
    return f;
}

const QStringList alignments{QStringLiteral("absbottom"), QStringLiteral("absmiddle"), QStringLiteral("baseline"),
                             QStringLiteral("bottom"),    QStringLiteral("center"),    QStringLiteral("left"),
                             QStringLiteral("middle"),    QStringLiteral("right"),     QStringLiteral("textbottom"),
                             QStringLiteral("textmiddle"), QStringLiteral("texttop"),  QStringLiteral("top")};

} // namespace
