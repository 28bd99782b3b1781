#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::snippetOf;

class TestTextDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anchor()
    {
        DialogFixture f(1, QStringLiteral("Kapitola"));
        auto m = f.open("frmAnchor");
        QCOMPARE(m->caption(), QStringLiteral("Kotva"));
        QCOMPARE(m->field("Text1"), QStringLiteral("Kapitola"));
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{"<a name=\"Kapitola\">", "Kapitola", "</a>", true, false}));
        m->setField("Text1", "");
        QCOMPARE(snippetOf(m->ok()).start, QStringLiteral("<a>"));
    }

    void horizontalLine_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("start");
        QTest::newRow("presets") << QStringList() << "<hr size=\"1\">";
        QTest::newRow("no shadow") << QStringList{"Check1=0"} << "<hr size=\"1\" noshade>";
        QTest::newRow("percent") << QStringList{"Text1=50", "press:Option1"} << "<hr width=\"50%\" size=\"1\">";
        QTest::newRow("pixels") << QStringList{"Text1=50", "press:Option2"} << "<hr width=\"50\" size=\"1\">";
        QTest::newRow("no unit") << QStringList{"Text1=50"} << "<hr width=\"50\" size=\"1\">";
        QTest::newRow("all, typed as is") << QStringList{"Combo1=center", "Text1=\"8\"", "Text2=", "Text3=#ff0000"}
                                          << "<hr align=\"center\" width=\"\"8\"\" color=\"#ff0000\">";
    }
    void horizontalLine()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, start);
        DialogFixture f;
        auto m = f.open("frmHR");
        QVERIFY(!m->isEnabled("Option1"));
        for (const QString& step : steps) {
            if (step.startsWith("press:"))
                QVERIFY(m->press(step.mid(6)));
            else
                m->setField(step.section('=', 0, 0), step.section('=', 1));
        }
        const request::Snippet s = snippetOf(m->ok());
        QCOMPARE(s.start, start);
        QVERIFY(s.caretInside);
    }

    void unitOptionsFollowTheWidth()
    {
        DialogFixture f;
        auto m = f.open("frmHR");
        m->setField("Text1", "5");
        QVERIFY(m->isEnabled("Option1") && m->isEnabled("Option2"));
        m->press("Option1");
        m->press("Option2");
        QCOMPARE(m->field("Option1"), QStringLiteral("0"));
        m->setField("Text1", "");
        QVERIFY(!m->isEnabled("Option1"));
        QCOMPARE(m->field("Option2"), QStringLiteral("1")); // stays chosen while disabled
    }
};

QTEST_GUILESS_MAIN(TestTextDialogs)
#include "tst_text_dialogs.moc"
