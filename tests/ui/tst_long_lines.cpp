// A document with a very long line (a minified page) puts the editor in its
// long-line mode.
#include "core/editor/lexer.h"
#include "support/test_env.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/language_ui.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTest>
#include <QTextLayout>

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace velvane;

namespace {

using Sci = QsciScintillaBase;

// Sends a raw Scintilla message and returns the reply as a long, so tests can compare replies with
// plain numbers.
long sci(const QsciScintilla& e, unsigned int msg, unsigned long wParam = 0, long lParam = 0)
{
    return e.SendScintilla(msg, wParam, lParam);
}

QString line(int bytes)
{
    // Only ASCII 'x', so the character count equals the UTF-8 byte count that the long-line
    // threshold measures.
    return QString(bytes, QLatin1Char('x'));
}

// Styles of different widths and slants, so a wrong piece shows in the
// positions.
void setUpStyles(QsciScintilla& e)
{
    e.setUtf8(true);
    // Style 0 stays the default; styles 1 to 3 are bold, italic and 15 point, so a piece laid out
    // with the wrong style lands at another x.
    e.SendScintilla(Sci::SCI_STYLESETBOLD, 1ul, 1l);
    e.SendScintilla(Sci::SCI_STYLESETITALIC, 2ul, 1l);
    e.SendScintilla(Sci::SCI_STYLESETSIZE, 3ul, 15l);
    e.resize(700, 200);
    // Shown so the editor has a real window to lay its text out in.
    e.show();
}

// Positions of every character of the lines, scrolled to their start.
std::vector<long> linePositions(QsciScintilla& e, const std::vector<long>& lines)
{
    // Both editors are scrolled to the left edge, so their x values share one origin and can be
    // compared number for number.
    e.SendScintilla(Sci::SCI_SETXOFFSET, 0ul);
    std::vector<long> xs;
    for (long line : lines) {
        const long start = sci(e, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        const long end = sci(e, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
        // The <= also takes the position at the line end, so the width of the last character is
        // checked too.
        for (long pos = start; pos <= end; ++pos)
            xs.push_back(sci(e, Sci::SCI_POINTXFROMPOSITION, 0, pos));
    }
    return xs;
}

// The same text and styles, laid out by an editor that never saw an edit.
std::vector<long> freshPositions(QsciScintilla& edited, const std::vector<long>& lines)
{
    const long length = sci(edited, Sci::SCI_GETLENGTH);
    // One byte more than the text, because SCI_GETTEXT writes a terminating NUL.
    QByteArray text(length + 1, '\0');
    edited.SendScintilla(Sci::SCI_GETTEXT, static_cast<unsigned long>(length + 1), text.data());
    QByteArray styles(length, '\0');
    for (long pos = 0; pos < length; ++pos)
        styles[qsizetype(pos)] = char(sci(edited, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)));
    QsciScintilla fresh;
    setUpStyles(fresh);
    fresh.SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(length), text.constData());
    fresh.SendScintilla(Sci::SCI_STARTSTYLING, 0ul);
    // Applies the whole style array in one call, so the fresh editor never goes through the edited
    // one's history.
    fresh.SendScintilla(Sci::SCI_SETSTYLINGEX, static_cast<unsigned long>(length), styles.constData());
    return linePositions(fresh, lines);
}

} // namespace

class TestLongLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { CodeEditorGlobals::Initialize(); }

    void modeFollowsTheLongestLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("longLines");
        const int n = CodeEditor::LongLineBytes;
        QTest::newRow("short lines") << "a\nb\n" << false;
        // One byte under the limit with CRLF after it is still short: the line end does not count
        // toward the line's length.
        QTest::newRow("just short enough") << line(n - 1) + "\r\n" << false;
        // Exactly LongLineBytes is already long, so the threshold is inclusive.
        QTest::newRow("one long line") << line(n) << true;
        QTest::newRow("long line after short ones") << "a\r\nb\r\n" + line(n) + "\r\nc" << true;
    }
    void modeFollowsTheLongestLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, longLines);
        CodeEditor e;
        // A caret-line colour is set so the caret line would show; long-line mode must turn it off
        // anyway.
        e.SetElementColor(CodeEditor::ElementHighlightedLine, 0xEEEEEE);
        e.setWrapMode(QsciScintilla::WrapWord);
        e.SetText(text);
        QCOMPARE(e.LongLines(), longLines);
        QCOMPARE(sci(e, Sci::SCI_GETCARETLINEVISIBLE) != 0, !longLines);
        // Long-line mode drops the word wrap set above; short text keeps it.
        QCOMPARE(e.wrapMode() == QsciScintilla::WrapNone, longLines);
        // Without wrapping every line on screen keeps its layout.
        if (longLines)
            QCOMPARE(sci(e, Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_PAGE));
        // A minified page's distinct words all keep their measures.
        QCOMPARE(sci(e, Sci::SCI_GETPOSITIONCACHE) >= 100000, longLines);
        // Replacing the text with a short line must undo every long-line setting, bringing the
        // position cache back to 1024.
        e.SetText(QStringLiteral("short again"));
        QVERIFY(!e.LongLines());
        QVERIFY(sci(e, Sci::SCI_GETCARETLINEVISIBLE));
        QCOMPARE(sci(e, Sci::SCI_GETPOSITIONCACHE), 1024L);
    }

    void lineGrownLongByAnEdit()
    {
        CodeEditor e;
        // Page-wide layout caching is already on in a new editor, before any long line appears.
        QCOMPARE(sci(e, Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_PAGE));
        e.SetElementColor(CodeEditor::ElementHighlightedLine, 0xEEEEEE);
        e.SetText(QStringLiteral("short\nlines"));
        e.SetCaretPos(0, 5);
        e.SetSelText(line(CodeEditor::LongLineBytes));
        // Polled with event processing, because the switch to long-line mode may come only after
        // the edit call has returned.
        QTRY_VERIFY(e.LongLines());
        QVERIFY(!sci(e, Sci::SCI_GETCARETLINEVISIBLE));
    }

    // Only the head of a long line is coloured: colouring the whole line on
    // every key would cost as much as the line is long. The rest looks plain
    // but is cut into short pieces, which Scintilla measures once and keeps.
    void longLineColouredOnlyItsHead()
    {
        test::TestEnv env;
        const QString folder = env.data() + QStringLiteral("/Languages");
        QDir().mkpath(folder);
        const QString shipped = QStringLiteral(VELVANE_SOURCE_DIR "/resources/languages/");
        // Copies the shipped HTML language into the test's data folder, because
        // RegisterAllLanguages reads languages from there.
        QVERIFY(QFile::copy(shipped + QStringLiteral("html.lng"), folder + QStringLiteral("/html.lng")));
        QVERIFY(RegisterAllLanguages().contains(QStringLiteral("HTML")));

        CodeEditor e;
        e.SetLanguage(QStringLiteral("HTML"));
        QString minified = QStringLiteral("<p>");
        // Repeats tags and words with two-byte UTF-8 letters until the line is three times the
        // limit, so the tail lies well past the coloured head.
        while (minified.size() < 3 * CodeEditor::LongLineBytes)
            minified += QStringLiteral("<b>tučně</b> slovo_které_je_delší_než_třicet_bajtů ");
        e.SetText(QStringLiteral("<i>a</i>\r\n") + minified + QStringLiteral("\r\n<i>y</i>\r\n"));
        // Colours the whole document at once, so the assertions do not depend on when idle styling
        // runs.
        e.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
        const auto styleAt = [&e](long pos) { return sci(e, Sci::SCI_GETSTYLEAT, static_cast<unsigned long>(pos)); };
        const auto looksPlain = [&](long pos) {
            const unsigned long style = static_cast<unsigned long>(styleAt(pos));
            for (unsigned int msg : {Sci::SCI_STYLEGETFORE, Sci::SCI_STYLEGETBACK, Sci::SCI_STYLEGETBOLD})
                if (sci(e, msg, style) != sci(e, msg, 0))
                    return false;
            return true;
        };
        const long tagName = long(TextKind::TagElementName);
        const long lineStart = sci(e, Sci::SCI_POSITIONFROMLINE, 1);
        long lineEnd = sci(e, Sci::SCI_GETLINEENDPOSITION, 1);
        QCOMPARE(styleAt(1), tagName);
        // The head of the long line, its first "<p", is still coloured as a tag name.
        QCOMPARE(styleAt(lineStart + 1), tagName);
        QVERIFY(looksPlain(lineEnd - 3)); // "</b" near the end
        QCOMPARE(styleAt(lineEnd + 3), tagName); // the next line is coloured
        int run = 0;
        int longestRun = 0;
        // Starts one byte past LongLineBytes, in the uncoloured tail, and finds the longest run of
        // one style; a run under 30 bytes shows the tail was cut into short pieces.
        for (long pos = lineStart + CodeEditor::LongLineBytes + 1; pos < lineEnd; ++pos) {
            run = styleAt(pos) == styleAt(pos - 1) ? run + 1 : 1;
            longestRun = std::max(longestRun, run);
        }
        QVERIFY2(longestRun < 30, qPrintable(QString::number(longestRun)));

        // Typing at the end colours the head again, not the rest.
        e.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(lineEnd));
        // The caret is at the old line end, so "<br>" is appended to the long line.
        e.SendScintilla(Sci::SCI_ADDTEXT, 4ul, "<br>");
        e.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
        QCOMPARE(styleAt(lineStart + 1), tagName);
        // lineEnd + 1 now falls inside the new "<br>"; being in the tail, it must stay plain even
        // though it is a tag.
        QVERIFY(looksPlain(lineEnd + 1));
        // The line grew by the four bytes of "<br>", so the next line starts four bytes later.
        lineEnd += 4;
        QCOMPARE(styleAt(lineEnd + 3), tagName);
    }

    // A long line is laid out again only around an edit; the positions must
    // be the ones a fresh layout of the same text gives, give or take the
    // rounding of the shifted rest of the line. A tab's width depends on
    // where it starts, so a line with tabs takes another way.
    void editedLongLineLaidOutLikeFresh_data()
    {
        QTest::addColumn<bool>("tabs");
        QTest::newRow("without tabs") << false;
        QTest::newRow("with tabs") << true;
    }
    void editedLongLineLaidOutLikeFresh()
    {
        QFETCH(bool, tabs);
        // A fixed seed makes the text, the style runs and so every failure repeat the same way on
        // every run.
        std::mt19937 random(7);
        const auto below = [&random](int n) { return int(random() % unsigned(n)); };
        const char* const words[] = {"slovo", "č", "<b>", " ", "žluťoučký", "\x01", "x", "  ", "kůň", "\t"};
        QByteArray text = "<!DOCTYPE html>\n";
        while (text.size() < 3 * CodeEditor::LongLineBytes)
            text += words[below(tabs ? 10 : 9)];
        text += '\n';
        // 150 short lines after the long one give the caret a line far enough below to push the
        // long line out of the layout cache.
        for (int i = 0; i < 150; ++i)
            text += "řádek " + QByteArray::number(i) + '\n';

        QsciScintilla e;
        setUpStyles(e);
        e.SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.constData());
        // Runs of styles that may end inside a character, as a lexer may.
        const auto restyle = [&](long from, long to) {
            e.SendScintilla(Sci::SCI_STARTSTYLING, static_cast<unsigned long>(from));
            for (long pos = from; pos < to;) {
                // Each run is 1 to 40 bytes in one of styles 0 to 3; the last run is cut so it
                // ends exactly at to.
                const long run = std::min(to - pos, long(1 + below(40)));
                e.SendScintilla(Sci::SCI_SETSTYLING, static_cast<unsigned long>(run), long(below(4)));
                pos += run;
            }
        };
        restyle(0, sci(e, Sci::SCI_GETLENGTH));
        // Before any edit, the first three lines must already match a fresh layout.
        QCOMPARE(linePositions(e, {0, 1, 2}), freshPositions(e, {0, 1, 2}));

        const auto longLine = [&e] {
            long longest = 0;
            // Picks the longest line and keeps the earlier one on a tie; it is looked up again
            // each time because edits above it or splits move it.
            for (long line = 1; line < sci(e, Sci::SCI_GETLINECOUNT); ++line) {
                if (sci(e, Sci::SCI_LINELENGTH, static_cast<unsigned long>(line))
                    > sci(e, Sci::SCI_LINELENGTH, static_cast<unsigned long>(longest)))
                    longest = line;
            }
            return longest;
        };
        const auto lineStart = [&] { return sci(e, Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(longLine())); };
        const auto lineEnd = [&] { return sci(e, Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(longLine())); };
        const auto caretTo = [&e](long pos) {
            e.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(pos));
            // Repainting lays out the lines around the caret now, so later edits meet the cache as
            // the screen left it.
            e.repaint();
        };
        const auto insertAt = [&e](long pos, const char* what) {
            e.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<unsigned long>(pos), what);
        };
        // The edits run in this order, each on the text the one before left, so the offsets such
        // as + 9 and + 11 only make sense in this sequence; undo, redo, undo leaves the split line
        // joined again.
        const std::vector<std::pair<const char*, std::function<void()>>> edits = {
            {"type at the end", [&] { insertAt(lineEnd(), "a"); }},
            {"type a letter of two bytes", [&] { insertAt(lineEnd(), "č"); }},
            {"backspace at the end", [&] { e.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(lineEnd() - 1), 1l); }},
            {"type in the middle", [&] { insertAt((lineStart() + lineEnd()) / 2, "uprostřed"); }},
            {"type in the middle again", [&] { insertAt((lineStart() + lineEnd()) / 2 + 9, "x"); }},
            {"type a tab in the middle", [&] { insertAt((lineStart() + lineEnd()) / 2 + 11, "\t"); }},
            {"type in the middle after the tab", [&] { insertAt((lineStart() + lineEnd()) / 2 + 11, "y"); }},
            {"delete in the middle", [&] { e.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(lineStart() + 1000), 50l); }},
            {"restyle in the middle", [&] { restyle((lineStart() + lineEnd()) / 2, (lineStart() + lineEnd()) / 2 + 300); }},
            {"restyle at the end", [&] { restyle(lineEnd() - 30, lineEnd()); }},
            {"type near the start", [&] { insertAt(lineStart() + 3, "ž"); }},
            {"split the line", [&] { insertAt(lineEnd() - 100, "\n"); }},
            {"undo", [&] { e.SendScintilla(Sci::SCI_UNDO); }},
            {"redo", [&] { e.SendScintilla(Sci::SCI_REDO); }},
            {"undo again", [&] { e.SendScintilla(Sci::SCI_UNDO); }},
            {"join the next line", [&] { e.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(lineEnd()), 1l); }},
            {"type after the join", [&] { insertAt(lineEnd(), "konec"); }},
            // Lines added above it and caret moves and scrolling that give
            // its place in the cache to other lines.
            {"add a line above", [&] { insertAt(0, "nový\n"); }},
            {"type in the moved line", [&] { insertAt(lineEnd() - 5, "z"); }},
            {"caret to a line far below", [&] { caretTo(sci(e, Sci::SCI_POSITIONFROMLINE, 120)); }},
            {"type with the caret far below", [&] { insertAt(lineEnd() - 1, "w"); }},
            {"caret back to the line's end", [&] { caretTo(lineEnd()); }},
            {"type there", [&] { e.SendScintilla(Sci::SCI_ADDTEXT, 1ul, "q"); }},
            {"remove the line above", [&] { e.SendScintilla(Sci::SCI_DELETERANGE, 0ul, long(qstrlen("nový\n"))); }},
        };
        for (const auto& [name, edit] : edits) {
            edit();
            // The long line and lines around it and the caret, whose layouts
            // may have changed places.
            const long caretLine = sci(e, Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(sci(e, Sci::SCI_GETCURRENTPOS)));
            // Checks the first lines, the long line and the caret's line and the one after it,
            // which are the ones whose cached layouts may have moved.
            const std::vector<long> lines = {0, 1, 2, longLine(), caretLine, caretLine + 1};
            const std::vector<long> xs = linePositions(e, lines);
            const std::vector<long> fresh = freshPositions(e, lines);
            // Equal counts mean both editors have the same characters on these lines; only then
            // are positions compared one by one.
            QVERIFY2(xs.size() == fresh.size(), name);
            for (size_t i = 0; i < xs.size(); ++i)
                QVERIFY2(std::abs(xs[i] - fresh[i]) <= 1, qPrintable(QStringLiteral("%1: %2 px at %3 instead of %4")
                                                                      .arg(QLatin1String(name)).arg(xs[i]).arg(i).arg(fresh[i])));
        }
    }

    // Printable ASCII in a fixed-pitch font is measured without Qt's text
    // layout; both kinds of font must come out where Qt puts them.
    void charactersWhereQtPutsThem_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("fixed pitch") << QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QTest::newRow("proportional") << QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    }
    void charactersWhereQtPutsThem()
    {
        QFETCH(QFont, font);
        // Both rows use 11 points, so only the fixed or proportional kind of font differs.
        font.setPointSize(11);
        QsciScintilla e;
        e.setFont(font);
        e.resize(900, 100);
        e.show();
        // Every printable ASCII punctuation sign plus "Wi", whose widths differ in a proportional
        // font.
        const QByteArray text = "if (a < b) { return x->y; } // ~`!@#$%^&*_+=|\\:;'\"?,.[] Wi";
        e.setText(QString::fromLatin1(text));
        // Laid out on the editor's viewport, so Qt measures with the same device as Scintilla's
        // drawing.
        QTextLayout layout(QString::fromLatin1(text), font, e.viewport());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        // The x of the first character is subtracted, so the margins and left padding drop out of
        // the comparison.
        const long x0 = sci(e, Sci::SCI_POINTXFROMPOSITION, 0, 0);
        for (int i = 1; i <= text.size(); ++i) {
            const long x = sci(e, Sci::SCI_POINTXFROMPOSITION, 0, i) - x0;
            // Each character edge must lie within a pixel of Qt's rounded cursor position.
            QVERIFY2(std::abs(x - qRound(line.cursorToX(i))) <= 1,
                     qPrintable(QStringLiteral("%1 px at %2, Qt %3").arg(x).arg(i).arg(line.cursorToX(i))));
        }
    }
};

QTEST_MAIN(TestLongLines)
#include "tst_long_lines.moc"
