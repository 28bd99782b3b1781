// A document with a very long line (a minified page) puts the editor in its
// long-line mode.
#include "core/editor/lexer.h"
#include "support/test_env.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/language_ui.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace velvane;

namespace {

using Sci = QsciScintillaBase;

long sci(const CodeEditor& e, unsigned int msg, unsigned long wParam = 0, long lParam = 0)
{
    return e.SendScintilla(msg, wParam, lParam);
}

QString line(int bytes)
{
    return QString(bytes, QLatin1Char('x'));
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
        QTest::newRow("just short enough") << line(n - 1) + "\r\n" << false;
        QTest::newRow("one long line") << line(n) << true;
        QTest::newRow("long line after short ones") << "a\r\nb\r\n" + line(n) + "\r\nc" << true;
    }
    void modeFollowsTheLongestLine()
    {
        QFETCH(QString, text);
        QFETCH(bool, longLines);
        CodeEditor e;
        e.SetElementColor(CodeEditor::ElementHighlightedLine, 0xEEEEEE);
        e.setWrapMode(QsciScintilla::WrapWord);
        e.SetText(text);
        QCOMPARE(e.LongLines(), longLines);
        QCOMPARE(sci(e, Sci::SCI_GETCARETLINEVISIBLE) != 0, !longLines);
        QCOMPARE(e.wrapMode() == QsciScintilla::WrapNone, longLines);
        // Without wrapping every line on screen keeps its layout.
        if (longLines)
            QCOMPARE(sci(e, Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_PAGE));
        // A minified page's distinct words all keep their measures.
        QCOMPARE(sci(e, Sci::SCI_GETPOSITIONCACHE) >= 100000, longLines);
        e.SetText(QStringLiteral("short again"));
        QVERIFY(!e.LongLines());
        QVERIFY(sci(e, Sci::SCI_GETCARETLINEVISIBLE));
        QCOMPARE(sci(e, Sci::SCI_GETPOSITIONCACHE), 1024L);
    }

    void lineGrownLongByAnEdit()
    {
        CodeEditor e;
        QCOMPARE(sci(e, Sci::SCI_GETLAYOUTCACHE), long(Sci::SC_CACHE_PAGE));
        e.SetElementColor(CodeEditor::ElementHighlightedLine, 0xEEEEEE);
        e.SetText(QStringLiteral("short\nlines"));
        e.SetCaretPos(0, 5);
        e.SetSelText(line(CodeEditor::LongLineBytes));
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
        QVERIFY(QFile::copy(shipped + QStringLiteral("html.lng"), folder + QStringLiteral("/html.lng")));
        QVERIFY(RegisterAllLanguages().contains(QStringLiteral("HTML")));

        CodeEditor e;
        e.SetLanguage(QStringLiteral("HTML"));
        QString minified = QStringLiteral("<p>");
        while (minified.size() < 3 * CodeEditor::LongLineBytes)
            minified += QStringLiteral("<b>tučně</b> slovo_které_je_delší_než_třicet_bajtů ");
        e.SetText(QStringLiteral("<i>a</i>\r\n") + minified + QStringLiteral("\r\n<i>y</i>\r\n"));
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
        QCOMPARE(styleAt(lineStart + 1), tagName);
        QVERIFY(looksPlain(lineEnd - 3)); // "</b" near the end
        QCOMPARE(styleAt(lineEnd + 3), tagName); // the next line is coloured
        int run = 0;
        int longestRun = 0;
        for (long pos = lineStart + CodeEditor::LongLineBytes + 1; pos < lineEnd; ++pos) {
            run = styleAt(pos) == styleAt(pos - 1) ? run + 1 : 1;
            longestRun = std::max(longestRun, run);
        }
        QVERIFY2(longestRun < 30, qPrintable(QString::number(longestRun)));

        // Typing at the end colours the head again, not the rest.
        e.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(lineEnd));
        e.SendScintilla(Sci::SCI_ADDTEXT, 4ul, "<br>");
        e.SendScintilla(Sci::SCI_COLOURISE, 0ul, -1l);
        QCOMPARE(styleAt(lineStart + 1), tagName);
        QVERIFY(looksPlain(lineEnd + 1));
        lineEnd += 4;
        QCOMPARE(styleAt(lineEnd + 3), tagName);
    }
};

QTEST_MAIN(TestLongLines)
#include "tst_long_lines.moc"
