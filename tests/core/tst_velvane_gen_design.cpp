/*
 * Runs the design subcommand of velvane-gen on fixture pages and checks that edits come back as
 * the whole page with only the edited part changed. Each edit row names one exact substring of the
 * fixture and its replacement, so the expected html is the fixture text with that single swap. The
 * row without edits expects the page unchanged. A second table checks refusals: the exit code, an
 * empty standard output and a fragment of the standard error text.
 */
#include "support/gen_process.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

namespace {

// The trailing slash lets rows append a bare file name.
const QString Data = QStringLiteral(VELVANE_TEST_DATA "/design_patch/");

// Parses standard output as one JSON object. Unparsable output yields an empty object, so later
// value lookups fail the comparison instead of crashing.
QJsonObject answer(const test::GenRun& r)
{
    return QJsonDocument::fromJson(r.out.toUtf8()).object();
}

} // namespace

class TestVelvaneGenDesign : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editsComeBackAsPatches_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("no edit: the page as it was") << QStringList{Data + u"xhtml.html"_s} << QString() << QString();
        QTest::newRow("text") << QStringList{Data + u"xhtml.html"_s, u"text:Svíčková na=Guláš na"_s}
                              << u"<h2>Svíčková na smetaně</h2>"_s << u"<h2>Guláš na smetaně</h2>"_s;
        // Edits apply in order to an upper-case page with CR LF line ends, and the untouched CR LF
        // line ends must come back unchanged.
        QTest::newRow("two edits, CR LF page")
            << QStringList{Data + u"old_table.htm"_s, u"attr:img:width=90"_s, u"text:Novinky=Aktuality"_s}
            << u"WIDTH=100 HEIGHT=40 ALT='Logo'></TD>\r\n</TR>\r\n<TR>\r\n  <TD COLSPAN=2>Novinky"_s
            << u"WIDTH=90 HEIGHT=40 ALT='Logo'></TD>\r\n</TR>\r\n<TR>\r\n  <TD COLSPAN=2>Aktuality"_s;
        // The second p is removed outright, and the reply must hold the page decoded from
        // windows-1250.
        QTest::newRow("windows-1250 page") << QStringList{Data + u"cp1250.htm"_s, u"remove:p:nth-of-type(2)"_s}
                                           << u"<p>Starosta: Ing.&nbsp;Jiří Šťastný</p>"_s << QString();
        // Inserted markup goes at the end of the element with id obsah, after its existing
        // trailing newline.
        QTest::newRow("insert by id") << QStringList{Data + u"xhtml.html"_s, u"insert:#obsah:<p>Dobrou chuť!</p>"_s}
                                      << u"</p>\n</div>"_s << u"</p>\n<p>Dobrou chuť!</p></div>"_s;
    }
    void editsComeBackAsPatches()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFile file(args[0]);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The fixtures are UTF-8 except the windows-1250 one.
        QString expected = args[0].endsWith(u"cp1250.htm"_s) ? QStringDecoder("windows-1250")(bytes)
                                                               : QString::fromUtf8(bytes);
        if (!from.isEmpty()) {
            // The target must occur exactly once; otherwise replace would change other places and
            // the expectation would be wrong.
            QCOMPARE(expected.count(from), 1);
            expected.replace(from, to);
        }
        const test::GenRun r = test::gen(QStringList{u"design"_s} + args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(test::isOneJsonLine(r.out));
        // html must be the first key of the reply.
        QVERIFY(r.out.startsWith(u"{\"html\":"_s));
        QCOMPARE(answer(r).value(u"html"_s).toString(), expected);
        // fallback must be present and false for these edits. A missing key is undefined and would
        // compare unequal.
        QCOMPARE(answer(r).value(u"fallback"_s), QJsonValue(false));
    }

    void wrongWords_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString page = Data + u"xhtml.html"_s;
        // A missing file exits with 1, while bad arguments and edits that match nothing exit with
        // 2.
        QTest::newRow("no file") << QStringList{} << 2 << u"usage: velvane-gen design"_s;
        QTest::newRow("missing file") << QStringList{Data + u"none.html"_s} << 1 << u"none.html"_s;
        QTest::newRow("unknown edit") << QStringList{page, u"bold:p"_s} << 2 << u"is none of"_s;
        QTest::newRow("no such element") << QStringList{page, u"remove:table"_s} << 2 << u"no element matches"_s;
        QTest::newRow("no such text") << QStringList{page, u"text:Guláš=Řízek"_s} << 2 << u"no text node holds"_s;
        // nth-of-type(0) is rejected as a selector error.
        QTest::newRow("bad selector") << QStringList{page, u"attr:p:nth-of-type(0):class=x"_s} << 2
                                      << u"nth-of-type"_s;
    }
    void wrongWords()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const test::GenRun r = test::gen(QStringList{u"design"_s} + args);
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(r.out, QString());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestVelvaneGenDesign)
#include "tst_velvane_gen_design.moc"
