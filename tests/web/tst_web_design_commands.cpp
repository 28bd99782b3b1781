// The design view's own commands: table editing on tables with spans,
// absolute positioning, lock, layers, dragging and find.
#include "core/commands/command_ids.h"
#include "ui/commands/design_view.h"
#include "support/design_sync.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

using namespace velvane;

namespace {

// Generous: only a broken page ever waits this long, and a loaded machine
// may take seconds.
constexpr int kWait = 120000;

QString jsString(const QString& text)
{
    // A one-element JSON array serialises text as a quoted string literal that JavaScript also
    // reads. For example, a"b becomes "a\"b" with its quotes.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Drops the surrounding [ and ]; the bytes are UTF-8, so non-ASCII text comes back intact.
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// A table body written compactly: rows apart by " / ", cells by "|"; a cell
// may end in {r2}, {c3} or {c3r2} (the span attributes in that order), and
// "~" stands for a non-breaking space.
QString rows(const QString& compact)
{
    // A brace group of one or more r or c plus digits, matched only at the very end of the cell,
    // so braces elsewhere stay text.
    static const QRegularExpression spans(QStringLiteral(R"(\{((?:[rc]\d+)+)\}$)"));
    static const QRegularExpression span(QStringLiteral(R"(([rc])(\d+))"));
    QString html;
    for (const QString& row : compact.split(QStringLiteral(" / "))) {
        html += QStringLiteral("<tr>");
        for (QString cell : row.split(QLatin1Char('|'))) {
            QString attrs;
            const QRegularExpressionMatch m = spans.match(cell);
            if (m.hasMatch()) {
                // Attributes follow the order of the pairs. For example, b{c2} becomes <td
                // colspan="2">b</td>, and x{c3r2} gets colspan before rowspan.
                auto it = span.globalMatch(m.captured(1));
                while (it.hasNext()) {
                    const QRegularExpressionMatch s = it.next();
                    const bool rowSpan = s.captured(1) == QLatin1String("r");
                    attrs += QStringLiteral(" %1span=\"%2\"").arg(rowSpan ? "row" : "col", s.captured(2));
                }
                // Removes the whole brace suffix, so only the cell's text remains.
                cell.chop(m.capturedLength());
            }
            // The ~ is replaced after the suffix is gone. The page is built without whitespace, so
            // DocumentHtml can be compared with it character for character.
            cell.replace(QLatin1Char('~'), QLatin1String("&nbsp;"));
            html += QStringLiteral("<td%1>%2</td>").arg(attrs, cell);
        }
        html += QStringLiteral("</tr>");
    }
    return html;
}

QString page(const QString& body)
{
    // No whitespace or doctype, so a loaded page serialises back to this exact string, as
    // tableCommands checks first.
    return QStringLiteral("<html><head></head><body>%1</body></html>").arg(body);
}

QString tablePage(const QString& compact)
{
    return page(QStringLiteral("<table><tbody>%1</tbody></table>").arg(rows(compact)));
}

// Four columns, four rows: b spans two columns, d and g two rows.
//   a | b   b | c
//   d | e | f | g
//   d | h | i | g
//   j | k | l | m
const QString kSpans = QStringLiteral("a|b{c2}|c / d{r2}|e|f|g{r2} / h|i / j|k|l|m");

// Selects from the start of the text node that reads `from` to the end of
// the one that reads `to`; a caret at the start when they are the same.
bool selectCells(test::SyncDesignView& view, const QString& from, const QString& to)
{
    // The first text node in document order whose whole data matches is used, so the cell texts in
    // these pages are kept unique. Both texts go through jsString, and false comes back when
    // either text is not found.
    return view
        .EvaluateScript(QStringLiteral(R"((function (from, to) {
            function text(t) {
                const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
                for (let n = w.nextNode(); n; n = w.nextNode()) if (n.data === t) return n;
                return null;
            }
            const a = text(from), b = text(to);
            if (!a || !b) return false;
            const r = document.createRange();
            r.setStart(a, 0);
            if (a === b) r.collapse(true); else r.setEnd(b, b.data.length);
            getSelection().removeAllRanges();
            getSelection().addRange(r);
            return true;
        })(%1, %2))")
                            .arg(jsString(from), jsString(to)))
        .toBool();
}

bool caretIn(test::SyncDesignView& view, const QString& id)
{
    // A picture is selected as a whole node, since no caret can go inside it. Any other element
    // gets a collapsed caret at its start, and an unknown id gives false.
    return view
        .EvaluateScript(QStringLiteral(R"((function (id) {
            const el = document.getElementById(id);
            if (!el) return false;
            const r = document.createRange();
            if (el.localName === 'img') r.selectNode(el);
            else { r.selectNodeContents(el); r.collapse(true); }
            getSelection().removeAllRanges();
            getSelection().addRange(r);
            return true;
        })(%1))")
                            .arg(jsString(id)))
        .toBool();
}

QRect boxOf(test::SyncDesignView& view, const QString& id)
{
    // The element's box in viewport coordinates, with each value rounded to a whole pixel.
    const QVariantList v =
        view.EvaluateScript(QStringLiteral("(function (r) { return [r.left, r.top, r.width, r.height]; })"
                                           "(document.getElementById(%1).getBoundingClientRect())")
                                .arg(jsString(id)))
            .toList();
    // An invalid QRect unless the script yields exactly four values, so callers can check isValid.
    return v.size() == 4 ? QRect(qRound(v[0].toDouble()), qRound(v[1].toDouble()), qRound(v[2].toDouble()),
                                 qRound(v[3].toDouble()))
                         : QRect();
}

// The same box give or take the pixel lost in rounding its place.
bool near(const QRect& a, const QRect& b)
{
    // The size must match exactly, while the place may be off by one pixel on each axis. Both
    // boxes are logged on a mismatch so the failure shows them.
    if (qAbs(a.x() - b.x()) > 1 || qAbs(a.y() - b.y()) > 1 || a.size() != b.size()) {
        qWarning() << a << b;
        return false;
    }
    return true;
}

// An absolutely positioned layer as Chrome writes its style.
QString layer(const QString& id, int at, const QString& z = QString(), const QString& inside = QString())
{
    // One value serves as both left and top, so b at 10 sits at 10, 10.
    QString style = QStringLiteral("position: absolute; left: %1px; top: %1px;").arg(at);
    if (!z.isEmpty())
        style += QStringLiteral(" z-index: %1;").arg(z);
    // The layer's text is its id in capitals, followed by any nested markup.
    return QStringLiteral("<div id=\"%1\" style=\"%2\">%3%4</div>").arg(id, style, id.toUpper(), inside);
}

// Three layers, the last holding a fourth, with the given z-indexes of the
// three. Painted bottom to top when they are "", "2", "": a, c, b.
QString layers(const QStringList& z)
{
    // Reads z[0] to z[2], so z needs at least three entries; d sits inside c at 5, 5 with no
    // z-index of its own.
    return page(layer(QStringLiteral("a"), 0, z[0]) + layer(QStringLiteral("b"), 10, z[1])
                + layer(QStringLiteral("c"), 20, z[2], layer(QStringLiteral("d"), 5)));
}

} // namespace

class TestDesignCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    void load(test::SyncDesignView& view, const QString& html)
    {
        // The base URL is the temporary directory with a trailing slash, so relative sources such
        // as none.png resolve inside it. A failed QVERIFY here only returns from load; the failure
        // is recorded.
        QVERIFY(view.SetDocumentHtml(html, QUrl::fromLocalFile(m_dir.path() + QLatin1Char('/'))));
    }

    // A shown view, as the mouse needs one; its input widget.
    QWidget* showView(QWidget& window)
    {
        // Returns null if the window is never exposed or holds no QWebEngineView. The focus proxy
        // is the child widget that takes the view's mouse input.
        window.resize(500, 400);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return nullptr;
        QWebEngineView* web = window.findChild<QWebEngineView*>();
        return web ? web->focusProxy() : nullptr;
    }

private Q_SLOTS:
    // Every load uses this directory as its base, so it must exist before any test runs.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void tableCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("after");
        // Each case starts from kSpans, with from and to as cell texts for selectCells. For
        // example, merging e to i takes e f / h i into one cell 'e f h i' spanning two columns.
        // Row h then holds no starting cell and goes, so d and g lose their row spans.
        const struct {
            const char* name;
            int command;
            const char* from;
            const char* to;
            const char* after; // the table after, or "" when it is gone
        } cases[] = {
            // Merge: the rectangle grows over spanning cells; the contents
            // join in reading order; rows and columns where no cell starts
            // any more go.
            {"merge e-i", commandNumber(DesignCommand::MergeCells), "e", "i", "a|b{c2}|c / d|e f h i{c2}|g / j|k|l|m"},
            {"merge a-e grows", commandNumber(DesignCommand::MergeCells), "a", "e", "a b d e f h i{c3r2}|c / g / j|k|l|m"},
            {"merge k-m", commandNumber(DesignCommand::MergeCells), "k", "m", "a|b{c2}|c / d{r2}|e|f|g{r2} / h|i / j|k l m{c3}"},
            {"merge i-l", commandNumber(DesignCommand::MergeCells), "i", "l", "a|b{c2}|c / d{r2}|e|f|g{r2} / h|i l{r2} / j|k|m"},
            // Split: a spanning cell into single cells, a single cell into
            // two, one above the other.
            {"split b", commandNumber(DesignCommand::SplitCell), "b", "b", "a|b|~|c / d{r2}|e|f|g{r2} / h|i / j|k|l|m"},
            {"split d", commandNumber(DesignCommand::SplitCell), "d", "d", "a|b{c2}|c / d|e|f|g{r2} / ~|h|i / j|k|l|m"},
            {"split e", commandNumber(DesignCommand::SplitCell), "e", "e", "a|b{c2}|c / d{r3}|e|f{r2}|g{r3} / ~ / h|i / j|k|l|m"},
            // Insert a cell after the caret's cell, as tall as it; the other
            // rows widen their cell in that column.
            {"insert cell e", commandNumber(DesignCommand::InsertCell), "e", "e", "a|b{c3}|c / d{r2}|e|~|f|g{r2} / h{c2}|i / j|k{c2}|l|m"},
            {"insert cell d", commandNumber(DesignCommand::InsertCell), "d", "d", "a{c2}|b{c2}|c / d{r2}|~{r2}|e|f|g{r2} / h|i / j{c2}|k|l|m"},
            // Insert a column after the caret's cell; cells across it widen.
            {"insert column f", commandNumber(DesignCommand::InsertColumn), "f", "f", "a|b{c2}|~|c / d{r2}|e|f|~|g{r2} / h|i|~ / j|k|l|~|m"},
            {"insert column e", commandNumber(DesignCommand::InsertColumn), "e", "e", "a|b{c3}|c / d{r2}|e|~|f|g{r2} / h|~|i / j|k|~|l|m"},
            // Insert a row after the caret's cell; cells across it grow.
            {"insert row e", commandNumber(DesignCommand::InsertRow), "e", "e", "a|b{c2}|c / d{r3}|e|f|g{r3} / ~|~ / h|i / j|k|l|m"},
            {"insert row d", commandNumber(DesignCommand::InsertRow), "d", "d", "a|b{c2}|c / d{r2}|e|f|g{r2} / h|i / ~|~|~|~ / j|k|l|m"},
            {"insert row b", commandNumber(DesignCommand::InsertRow), "b", "b", "a|b{c2}|c / ~|~|~|~ / d{r2}|e|f|g{r2} / h|i / j|k|l|m"},
            // Delete rows: cells starting in them and reaching below move
            // down, shorter; cells reaching into them get shorter.
            {"delete row e", commandNumber(DesignCommand::DeleteRows), "e", "e", "a|b{c2}|c / d|h|i|g / j|k|l|m"},
            {"delete rows d", commandNumber(DesignCommand::DeleteRows), "d", "d", "a|b{c2}|c / j|k|l|m"},
            {"delete row a", commandNumber(DesignCommand::DeleteRows), "a", "a", "d{r2}|e|f|g{r2} / h|i / j|k|l|m"},
            {"delete rows h-j", commandNumber(DesignCommand::DeleteRows), "h", "j", "a|b{c2}|c / d|e|f|g"},
            {"delete all rows", commandNumber(DesignCommand::DeleteRows), "a", "m", ""},
            // Delete columns: cells across them get narrower.
            {"delete column e", commandNumber(DesignCommand::DeleteColumns), "e", "e", "a|b|c / d{r2}|f|g{r2} / i / j|l|m"},
            {"delete columns b", commandNumber(DesignCommand::DeleteColumns), "b", "b", "a|c / d|g / j|m"},
            {"delete column a", commandNumber(DesignCommand::DeleteColumns), "a", "a", "b{c2}|c / e|f|g{r2} / h|i / k|l|m"},
            {"delete all columns", commandNumber(DesignCommand::DeleteColumns), "a", "c", ""},
            // Delete cells: the cells right of them move left and the rows
            // get new cells at their end; the selection first grows until no
            // span crosses its edges or the rows that move.
            {"delete cell k", commandNumber(DesignCommand::DeleteCells), "k", "k", "a|b{c2}|c / d{r2}|e|f|g{r2} / h|i / j|l|m|~"},
            {"delete cell b", commandNumber(DesignCommand::DeleteCells), "b", "b", "a|c|~|~ / d{r2}|e|f|g{r2} / h|i / j|k|l|m"},
            {"delete cell e grows", commandNumber(DesignCommand::DeleteCells), "e", "e", "a|b{c2}|c / d{r2}|f|g{r2}|~ / i|~ / j|k|l|m"},
            {"delete cells i-l grow", commandNumber(DesignCommand::DeleteCells), "i", "l", "a|b{c2}|c / d{r2}|e|g{r2}|~ / h|~ / j|k|m|~"},
            {"delete cells of a row", commandNumber(DesignCommand::DeleteCells), "a", "c", "d{r2}|e|f|g{r2} / h|i / j|k|l|m"},
            {"delete cells of a column", commandNumber(DesignCommand::DeleteCells), "c", "m", "a|b{c2} / d{r2}|e|f / h|i / j|k|l"},
        };
        // An empty after means the table is gone entirely, leaving the page with an empty body.
        for (const auto& t : cases) {
            const QString after = QString::fromLatin1(t.after);
            QTest::newRow(t.name) << t.command << QString::fromLatin1(t.from) << QString::fromLatin1(t.to)
                                  << (after.isEmpty() ? page(QString()) : tablePage(after));
        }
    }
    void tableCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, after);
        // Every case starts from the same page, so each row's expected table is measured against
        // kSpans.
        const QString before = tablePage(kSpans);
        test::SyncDesignView view;
        // The spy is connected before the load, so no emission can be missed.
        QSignalSpy changed(&view, &test::SyncDesignView::displayChanged);
        load(view, before);
        // Loading must not change the markup, so later comparisons show only what the command did.
        QCOMPARE(view.DocumentHtml(), before);
        QVERIFY(selectCells(view, from, to));
        QCOMPARE(view.QueryStatus(command), 3);
        QVERIFY(view.ExecCommand(command));
        QCOMPARE(view.DocumentHtml(), after);
        // displayChanged can arrive after ExecCommand returns, so it is awaited with the long
        // timeout.
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, kWait);

        // One undo step, and redo gives the same table again.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QCOMPARE(view.DocumentHtml(), before);
        // Undo reporting 0 after a single step shows that the command made exactly one undo entry.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Redo)));
        QCOMPARE(view.DocumentHtml(), after);
    }

    void tableCommandsNeedACell_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        for (int n : {commandNumber(DesignCommand::DeleteCells), commandNumber(DesignCommand::DeleteColumns), commandNumber(DesignCommand::DeleteRows), commandNumber(DesignCommand::InsertCell), commandNumber(DesignCommand::InsertColumn), commandNumber(DesignCommand::InsertRow), commandNumber(DesignCommand::MergeCells), commandNumber(DesignCommand::SplitCell)})
            QTest::addRow("%d outside the table", n) << n << "before" << "before";
        // Merging needs more than one cell: neither a single cell nor a caret in the spanning d
        // qualifies.
        QTest::newRow("merge one cell") << commandNumber(DesignCommand::MergeCells) << "e" << "e";
        QTest::newRow("merge a caret in a spanning cell") << commandNumber(DesignCommand::MergeCells) << "d" << "d";
    }
    void tableCommandsNeedACell()
    {
        QFETCH(int, command);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The paragraph reading before gives selectCells a text outside the table.
        const QString html = page(QStringLiteral("<p>before</p><table><tbody>%1</tbody></table>").arg(rows(kSpans)));
        test::SyncDesignView view;
        load(view, html);
        QVERIFY(selectCells(view, from, to));
        QCOMPARE(view.QueryStatus(command), 0);
        // A refused command fails, leaves the markup unchanged and adds no undo entry, as the next
        // checks show.
        QVERIFY(!view.ExecCommand(command));
        QCOMPARE(view.DocumentHtml(), html);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
    }

    void headerRowsAndNestedTables_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("after");
        // A two-cell table nested in the body cell that reads 2.
        const QString inner = QStringLiteral("<table><tbody><tr><td>n1</td><td>n2</td></tr></tbody></table>");
        // A column inserted after header cell x gets a th in the head row and a td in the body
        // row, so it runs through both row groups.
        QTest::newRow("column after a header cell")
            << commandNumber(DesignCommand::InsertColumn) << "x"
            << QStringLiteral("<table><thead><tr><th>x</th><th>&nbsp;</th><th>y</th></tr></thead><tbody><tr><td>1</td>"
                              "<td>&nbsp;</td><td>2%1</td></tr></tbody></table>")
                   .arg(inner);
        // Deleting the only header row removes the thead element as well.
        QTest::newRow("the header row goes with its group")
            << commandNumber(DesignCommand::DeleteRows) << "y"
            << QStringLiteral("<table><tbody><tr><td>1</td><td>2%1</td></tr></tbody></table>").arg(inner);
        // With the caret in n1, only the innermost table loses a column; the outer one is
        // untouched.
        QTest::newRow("the innermost table")
            << commandNumber(DesignCommand::DeleteColumns) << "n1"
            << QStringLiteral("<table><thead><tr><th>x</th><th>y</th></tr></thead><tbody><tr><td>1</td><td>2<table>"
                              "<tbody><tr><td>n2</td></tr></tbody></table></td></tr></tbody></table>");
    }
    void headerRowsAndNestedTables()
    {
        QFETCH(int, command);
        QFETCH(QString, at);
        QFETCH(QString, after);
        test::SyncDesignView view;
        load(view, page(QStringLiteral("<table><thead><tr><th>x</th><th>y</th></tr></thead><tbody><tr><td>1</td>"
                                       "<td>2<table><tbody><tr><td>n1</td><td>n2</td></tr></tbody></table></td></tr>"
                                       "</tbody></table>")));
        QVERIFY(selectCells(view, at, at));
        QVERIFY(view.ExecCommand(command));
        QCOMPARE(view.DocumentHtml(), page(after));
    }

    void absolutePositionKeepsThePlace_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caret"); // the text the caret goes into; none: the element is selected
        QTest::newRow("div in the flow") << "box" << "box";
        // The picture is selected as a node inside a relatively positioned frame with border and
        // padding, so its new left and top must be counted from that frame.
        QTest::newRow("selected picture in a positioned frame") << "pic" << "";
        // With the caret in the table's cell, it is the table that gets positioned.
        QTest::newRow("table round the caret's cell") << "tab" << "cell";
        // With the caret in the bold text, the div around it is positioned, not the b element.
        QTest::newRow("div round the caret's bold text") << "inner" << "inner";
    }
    void absolutePositionKeepsThePlace()
    {
        QFETCH(QString, id);
        QFETCH(QString, caret);
        const QString html = page(QStringLiteral(
            "<p>text before</p><div id=\"box\" style=\"width: 120px; margin-left: 20px;\">box</div>"
            "<div style=\"position: relative; border: 3px solid; padding: 7px; margin-left: 11px;\">"
            "<img id=\"pic\" src=\"none.png\" width=\"30\" height=\"20\" style=\"margin: 4px;\">"
            "<div id=\"inner\" style=\"width: 50px;\"><b>inner</b></div></div>"
            "<table id=\"tab\" style=\"margin-left: 40px;\"><tbody><tr><td>cell</td></tr></tbody></table>"));
        // Reads only the inline style, which is empty until the command sets it.
        const QString position = QStringLiteral("document.getElementById(%1).style.position").arg(jsString(id));
        test::SyncDesignView view;
        load(view, html);
        // The box before the change, against which both toggles are measured.
        const QRect before = boxOf(view, id);
        QVERIFY(before.isValid());
        QVERIFY(caret.isEmpty() ? caretIn(view, id) : selectCells(view, caret, caret));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Absolute)), DesignStatusAvailable);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Absolute)));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Absolute)), DesignStatusOn);
        QCOMPARE(view.EvaluateScript(position).toString(), QStringLiteral("absolute"));
        // Turning positioning on must not move the element by more than a rounding pixel or change
        // its size.
        QVERIFY(near(boxOf(view, id), before));
        // Off again: back in the flow where it was.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Absolute)));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Absolute)), DesignStatusAvailable);
        // Turning it off again restores the exact original markup.
        QCOMPARE(view.DocumentHtml(), html);
        QVERIFY(near(boxOf(view, id), before));
    }

    void positioningAndLock()
    {
        const QString html = page(QStringLiteral("<div style=\"height: 30px;\"></div>"
                                                 "<div id=\"box\" style=\"width: 100px; margin-left: 20px;\">box</div>"
                                                 "<p id=\"para\">para</p>"));
        // The box keeps its 20-pixel margin, so left is only the body's default 8-pixel margin;
        // top 38 is that 8 plus the 30-pixel div above. %1 takes the lock attribute or nothing.
        const QString positioned = page(
            QStringLiteral("<div style=\"height: 30px;\"></div>"
                           "<div id=\"box\" style=\"width: 100px; margin-left: 20px; position: absolute; left: 8px; "
                           "top: 38px;\"%1>box</div><p id=\"para\">para</p>"));
        test::SyncDesignView view;
        QSignalSpy changed(&view, &test::SyncDesignView::displayChanged);
        load(view, html);

        // A paragraph is not an element of its own: nothing is available.
        QVERIFY(caretIn(view, QStringLiteral("para")));
        for (int n : {commandNumber(DesignCommand::Lock), commandNumber(DesignCommand::Absolute), commandNumber(DesignCommand::Backward), commandNumber(DesignCommand::Forward), commandNumber(DesignCommand::ToBack), commandNumber(DesignCommand::ToFront)}) {
            QCOMPARE(view.QueryStatus(n), 0);
            QVERIFY(!view.ExecCommand(n));
        }

        QVERIFY(caretIn(view, QStringLiteral("box")));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Absolute)), DesignStatusAvailable);
        // Before positioning, lock and stacking are unavailable; they become available once the
        // box is absolute.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Lock)), 0);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::ToFront)), 0);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Absolute)));
        QCOMPARE(view.DocumentHtml(), positioned.arg(QString()));
        // The display change after the command is awaited, as in tableCommands.
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, kWait);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Absolute)), DesignStatusOn);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Lock)), DesignStatusAvailable);
        for (int n : {commandNumber(DesignCommand::Backward), commandNumber(DesignCommand::Forward), commandNumber(DesignCommand::ToBack), commandNumber(DesignCommand::ToFront)})
            QCOMPARE(view.QueryStatus(n), 3);

        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Lock)));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Lock)), DesignStatusOn);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Absolute)), DesignStatusOn);
        // Locking only adds an empty data-velvane-locked attribute; positioning stays on.
        QCOMPARE(view.DocumentHtml(), positioned.arg(QStringLiteral(" data-velvane-locked=\"\"")));
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Lock)));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Lock)), DesignStatusAvailable);
        QCOMPARE(view.DocumentHtml(), positioned.arg(QString()));

        // Leaving absolute positioning drops the lock too.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Lock)));
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Absolute)));
        QCOMPARE(view.DocumentHtml(), html);
        // Back in the flow, lock is unavailable again.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Lock)), 0);

        // Each toggle was one undo step.
        for (const QString& expected : {positioned.arg(QStringLiteral(" data-velvane-locked=\"\"")),
                                        positioned.arg(QString()),
                                        positioned.arg(QStringLiteral(" data-velvane-locked=\"\"")),
                                        positioned.arg(QString()), html}) {
            // The undos run the five toggles backwards: Absolute off, then the three lock toggles,
            // then the first Absolute, ending at the plain page.
            QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
            QCOMPARE(view.DocumentHtml(), expected);
        }
        // After five undos the history is empty, so a sixth fails.
        QVERIFY(!view.ExecCommand(commandNumber(DesignCommand::Undo)));
    }

    void layers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("command");
        QTest::addColumn<QStringList>("z"); // the z-index of a, b and c after; as before: nothing to do
        // From a auto, b 2, c auto, a goes to 3, one above b.
        QTest::newRow("a to the front") << "a" << commandNumber(DesignCommand::ToFront) << QStringList{"3", "2", ""};
        // a at 1 rises above c, which stays auto, but stays below b's 2.
        QTest::newRow("a one forward") << "a" << commandNumber(DesignCommand::Forward) << QStringList{"1", "2", ""};
        // c gets 2 like b; with equal z-index it paints above b because it comes later in the
        // page.
        QTest::newRow("c to the front") << "c" << commandNumber(DesignCommand::ToFront) << QStringList{"", "2", "2"};
        // b at 0 stacks with the auto layers in page order: above a, below c.
        QTest::newRow("b one back") << "b" << commandNumber(DesignCommand::Backward) << QStringList{"", "0", ""};
        // Going to the back renumbers all three: b 1, a 2, c 3.
        QTest::newRow("b to the back, renumbered") << "b" << commandNumber(DesignCommand::ToBack) << QStringList{"2", "1", "3"};
        // c moves one back below a, so all three are renumbered as c 1, a 2, b 3.
        QTest::newRow("c one back, renumbered") << "c" << commandNumber(DesignCommand::Backward) << QStringList{"2", "3", "1"};
        // A case with the starting z expects ExecCommand to fail and nothing to undo.
        QTest::newRow("b already in front") << "b" << commandNumber(DesignCommand::ToFront) << QStringList{"", "2", ""};
        QTest::newRow("b already in front, one forward") << "b" << commandNumber(DesignCommand::Forward) << QStringList{"", "2", ""};
        QTest::newRow("a already at the back") << "a" << commandNumber(DesignCommand::ToBack) << QStringList{"", "2", ""};
        QTest::newRow("a already at the back, one back") << "a" << commandNumber(DesignCommand::Backward) << QStringList{"", "2", ""};
        // d is stacked among the layers inside c only: it is alone there.
        QTest::newRow("inner layer to the front") << "d" << commandNumber(DesignCommand::ToFront) << QStringList{"", "2", ""};
    }
    void layers()
    {
        QFETCH(QString, id);
        QFETCH(int, command);
        QFETCH(QStringList, z);
        // The :: prefix calls the free function, since the slot named layers hides it inside the
        // class.
        const QString before = ::layers({QString(), QStringLiteral("2"), QString()});
        const QString after = ::layers(z);
        // When after equals before, ExecCommand must fail and leave nothing to undo.
        const bool changes = after != before;
        test::SyncDesignView view;
        load(view, before);
        QVERIFY(caretIn(view, id));
        // Status 3 is reported even when the command would change nothing.
        QCOMPARE(view.QueryStatus(command), 3);
        QCOMPARE(view.ExecCommand(command), changes);
        QCOMPARE(view.DocumentHtml(), after);
        if (changes) {
            QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
            QCOMPARE(view.DocumentHtml(), before);
        }
        // Each case ends with an empty undo history.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
    }

    void dragging_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QPoint>("grab");  // inside the element
        QTest::addColumn<bool>("snap");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QPoint>("landed"); // left and top after; none when it stays
        // The layer is at 30, 40, 100 x 60; the mouse moves by 37, 12.
        QTest::newRow("by its edge") << "m" << QPoint(2, 30) << false << false << QPoint(67, 52);
        // On the 25 by 20 grid, the 67, 52 of the free drag snaps to 75, 60.
        QTest::newRow("by its edge, on the grid") << "m" << QPoint(2, 30) << true << false << QPoint(75, 60);
        // A grab at 50, 58, near the bottom of the 60-pixel height, moves the layer as the left
        // edge does.
        QTest::newRow("by its bottom edge, on the grid") << "m" << QPoint(50, 58) << true << false << QPoint(75, 60);
        // The picture moves from any point: 210 + 37 = 247 snaps to 250, and 33 + 12 = 45 snaps to
        // 40.
        QTest::newRow("a picture from anywhere") << "p" << QPoint(20, 15) << true << false << QPoint(250, 40);
        // A grab at 30, 30, away from the edges, selects text instead of moving the layer.
        QTest::newRow("inside, the text is selected") << "m" << QPoint(30, 30) << false << false << QPoint();
        QTest::newRow("locked") << "m" << QPoint(2, 30) << false << true << QPoint();
        QTest::newRow("locked picture") << "p" << QPoint(20, 15) << true << true << QPoint();
    }
    void dragging()
    {
        QFETCH(QString, id);
        QFETCH(QPoint, grab);
        QFETCH(bool, snap);
        QFETCH(bool, locked);
        QFETCH(QPoint, landed);
        // The same lock attribute goes on both the layer and the picture.
        const QString lock = locked ? QStringLiteral(" data-velvane-locked=\"\"") : QString();
        const QString html = page(QStringLiteral("<div id=\"m\" style=\"position: absolute; left: 30px; top: 40px; "
                                                 "width: 100px; height: 60px;\"%1>some text to select</div>"
                                                 "<img id=\"p\" src=\"none.png\" width=\"50\" height=\"30\" "
                                                 "style=\"position: absolute; left: 210px; top: 33px;\"%1>"
                                                 "<p style=\"margin-top: 150px;\">x</p>")
                                      .arg(lock));
        test::SyncDesignView view;
        // The view is shown before loading, since mouse input needs an exposed window.
        QWidget* input = showView(view);
        QVERIFY(input);
        // The grid is set in every case; snap decides whether moves use it.
        view.SetSnapToGridX(25);
        view.SetSnapToGridY(20);
        view.SetSnapToGrid(snap);
        QSignalSpy changed(&view, &test::SyncDesignView::displayChanged);
        load(view, html);
        const QRect box = boxOf(view, id);
        QVERIFY(box.isValid());
        const QPoint from = box.topLeft() + grab;
        const QPoint to = from + QPoint(37, 12);
        // Waits until the page is laid out and a hit test at the grab point finds the element
        // itself, so the press lands on it.
        QTRY_VERIFY_WITH_TIMEOUT(view.EvaluateScript(QStringLiteral("document.elementFromPoint(%1, %2) === "
                                                                    "document.getElementById(%3)")
                                                         .arg(from.x())
                                                         .arg(from.y())
                                                         .arg(jsString(id)))
                                     .toBool(),
                                 kWait);
        // The markup before the drag, which undo must restore.
        const QString undone = view.DocumentHtml();
        // Drops signals from loading, so only a change made by the drag counts.
        changed.clear();

        // The release has reached the page once its click has.
        QSignalSpy clicked(&view, &test::SyncDesignView::clicked);
        // The pointer moves onto the element before the press, as a real drag begins.
        QTest::mouseMove(input, from);
        QTest::mousePress(input, Qt::LeftButton, {}, from);
        // Four moves, each a further quarter of 37, 12 rounded to whole pixels; the last one is at
        // to.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(input, from + (to - from) * step / 4);
        QTest::mouseRelease(input, Qt::LeftButton, {}, to);
        QTRY_VERIFY_WITH_TIMEOUT(clicked.count() > 0, kWait);

        const QString place =
            QStringLiteral("(function (e) { return [e.style.left, e.style.top]; })(document.getElementById(%1))")
                .arg(jsString(id));
        const QStringList at = view.EvaluateScript(place).toStringList();
        // A null landed means the element must stay where it was.
        if (landed.isNull()) {
            if (id == QLatin1String("m")) // the mouse selected text instead
                QVERIFY(!view.SelectionText().isEmpty());
            // Unchanged markup and nothing to undo.
            QCOMPARE(view.DocumentHtml(), undone);
            QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
            return;
        }
        // The inline style ends in whole pixels at the expected left and top.
        QCOMPARE(at, (QStringList{QStringLiteral("%1px").arg(landed.x()), QStringLiteral("%1px").arg(landed.y())}));
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, kWait);
        // The whole drag is one undo step.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QCOMPARE(view.DocumentHtml(), undone);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
    }

    void find()
    {
        test::SyncDesignView view;
        QVERIFY(showView(view));
        // Before any page is loaded, FindText finds nothing.
        QVERIFY(!view.FindText(QStringLiteral("two")));
        load(view, page(QStringLiteral("<p>one Two three</p><p>two again, žluťoučký kůň</p>")));
        QSignalSpy requested(&view, &test::SyncDesignView::findRequested);
        // The Find command only asks for the find dialog, through one findRequested signal.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Find)));
        QCOMPARE(requested.count(), 1);

        // The match found is selected, and the next search goes on from it.
        const QString where = QStringLiteral("getSelection().toString() + ' in ' + getSelection().anchorNode.data");
        const QString first = QStringLiteral("Two in one Two three");
        const QString second = QStringLiteral("two in two again, žluťoučký kůň");
        // Case-insensitive forward search goes first, second, then wraps to first; backward search
        // wraps from first to second, then back to first. Case-sensitive search passes over Two
        // and finds only the lowercase two, wrapping to itself on the next try. The last step
        // shows that case folding covers non-ASCII letters too.
        const struct {
            const char* text;
            bool backwards;
            bool matchCase;
            QString selected;
        } steps[] = {
            {"two", false, false, first},
            {"two", false, false, second},
            {"two", false, false, first},
            {"two", true, false, second},
            {"two", true, false, first},
            {"two", false, true, second},
            {"two", false, true, second},
            {"ŽLUŤOUČKÝ", false, false, QStringLiteral("žluťoučký in two again, žluťoučký kůň")},
        };
        for (const auto& step : steps) {
            QVERIFY2(view.FindText(QString::fromUtf8(step.text), step.backwards, step.matchCase), step.text);
            QCOMPARE(view.EvaluateScript(where).toString(), step.selected);
        }
        // Nothing found: the selection stays as it was.
        QVERIFY(!view.FindText(QStringLiteral("TWO"), false, true));
        QVERIFY(!view.FindText(QStringLiteral("absent")));
        QVERIFY(!view.FindText(QString()));
        // After the failed searches, the last match is still selected.
        QCOMPARE(view.EvaluateScript(where).toString(), steps[std::size(steps) - 1].selected);
        // Finding changes nothing in the document.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
    }

    // The program reaches all this through DesignView.
    void throughDesignView()
    {
        test::SyncDesignView view;
        view.SetSnapToGridX(40);
        view.SetSnapToGridY(40);
        view.SetSnapToGrid(true);
        // No base URL here, unlike load.
        QVERIFY(view.SetDocumentHtml(page(QStringLiteral("<p>find me</p><table><tbody>%1</tbody></table>"
                                                         "<img id=\"p\" src=\"none.png\" width=\"50\" height=\"30\" "
                                                         "style=\"position: absolute; left: 10px; top: 90px;\">")
                                              .arg(rows(kSpans)))));
        QWidget* input = showView(view);
        QVERIFY(input);
        // Case-insensitive search finds "find me"; case-sensitive search does not.
        QVERIFY(view.FindText(QStringLiteral("FIND")));
        QVERIFY(!view.FindText(QStringLiteral("FIND"), false, true));

        // Puts the caret at the start of the cell whose text is e.
        QVERIFY(view.EvaluateScript(QStringLiteral("(function () { const t = [...document.querySelectorAll('td')]"
                                                   ".find(c => c.textContent === 'e').firstChild; const r ="
                                                   " document.createRange(); r.setStart(t, 0);"
                                                   " getSelection().removeAllRanges(); getSelection().addRange(r);"
                                                   " return true; })()"))
                        .toBool());
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::InsertRow)), DesignStatusAvailable);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::InsertRow)));
        // The same table as the insert row e case in tableCommands.
        const QString inserted = rows(QStringLiteral("a|b{c2}|c / d{r3}|e|f|g{r3} / ~|~ / h|i / j|k|l|m"));
        QVERIFY(view.DocumentHtml().contains(inserted));

        // The picture's centre: left 10 plus half of width 50, and top 90 plus half of height 30.
        const QPoint from(10 + 25, 90 + 15);
        QTRY_VERIFY_WITH_TIMEOUT(view.EvaluateScript(QStringLiteral("document.elementFromPoint(%1, %2).id === 'p'")
                                                         .arg(from.x())
                                                         .arg(from.y()))
                                     .toBool(),
                                 kWait);
        QTest::mousePress(input, Qt::LeftButton, {}, from);
        QTest::mouseMove(input, from + QPoint(15, 30));
        QTest::mouseMove(input, from + QPoint(31, 52));
        QTest::mouseRelease(input, Qt::LeftButton, {}, from + QPoint(31, 52));
        // Moved by 31, 52 from 10, 90: 41 snaps to 40 on the 40-pixel grid, and 142 to 160.
        QTRY_COMPARE_WITH_TIMEOUT(view.EvaluateScript(QStringLiteral("document.getElementById('p').style.left + ' ' + "
                                                                     "document.getElementById('p').style.top"))
                                      .toString(),
                                  QStringLiteral("40px 160px"), kWait);
        // Once dragged, the picture is absolutely positioned, and stacking is available for it.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Absolute)), DesignStatusOn);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::ToFront)), DesignStatusAvailable);
    }
};

// QTEST_MAIN creates the application object and runs each private slot of the class as a test.
QTEST_MAIN(TestDesignCommands)
#include "tst_web_design_commands.moc"
