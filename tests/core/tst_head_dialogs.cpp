/*
 * Tests for the dialogs that build page-head content: head, meta, background sound, page
 * transition and scrollbar colours. Each test opens a dialog by form name through DialogFixture
 * and plays a list of steps with run. Judging by the data rows, a step is "Control=value",
 * "press:Button" or "select:List=row". The test then presses OK and checks the DialogOutcome: the
 * request it carries, either a Head or a Snippet, and the fields the dialog wrote back.
 */
#include "core/dialogs/dialog_rules.h"
#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::run;
using test::snippetOf;

namespace {

request::Head headOf(const DialogOutcome& o)
{
    // Any request other than a Head yields a Head whose text names the problem, so a comparison
    // fails with a readable value.
    const auto* h = std::get_if<request::Head>(&o.request);
    return h ? *h : request::Head{"(no head request)", ""};
}

using Fields = QList<QPair<QString, QString>>;

} // namespace

class TestHeadDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAndFields()
    {
        DialogFixture f;
        const QList<QPair<const char*, const char*>> captions{{"frmHead", "Hlavička stránky"},
                                                               {"frmMeta", "Meta tag"},
                                                               {"frmBgSound", "Zvuk na pozadí"},
                                                               {"frmPrechod", "Přechod stránky"},
                                                               {"frmScrollbar", "Barvy posuvníku"}};
        for (const auto& [name, caption] : captions)
            QCOMPARE(f.open(name)->caption(), QString::fromUtf8(caption));
        auto head = f.open("frmHead");
        // The second charset keeps its leading blank, and the head test shows it carried into the
        // tag as "charset= iso-8859-2".
        QCOMPARE(head->fieldInfo("Combo1")->items, (QStringList{"windows-1250", " iso-8859-2"}));
        QCOMPARE(head->fieldInfo("Combo2")->items, (QStringList{"http://", "ftp://", "file://", "mailto:"}));
        QCOMPARE(head->fieldInfo("Text2")->filter, filters::sounds());
        QCOMPARE(head->fieldInfo("Text4")->filter, filters::documentsAlt());
        // Text3 accepts values down to -1 and Text5 down to 0; both stop at 1000.
        QCOMPARE((QPair<int, int>{head->fieldInfo("Text3")->min, head->fieldInfo("Text3")->max}), (QPair<int, int>{-1, 1000}));
        QCOMPARE((QPair<int, int>{head->fieldInfo("Text5")->min, head->fieldInfo("Text5")->max}), (QPair<int, int>{0, 1000}));
        auto sound = f.open("frmBgSound");
        QCOMPARE(sound->fieldInfo("Text1")->filter, filters::sounds());
        QCOMPARE(sound->fieldInfo("Text2")->min, -1);
        auto meta = f.open("frmMeta");
        QCOMPARE(meta->fieldInfo("Combo1")->items, (QStringList{"author", "description", "generator", "keywords"}));
        QCOMPARE(meta->fieldInfo("Combo2")->items, (QStringList{"content-type", "refresh"}));
        auto transition = f.open("frmPrechod");
        // There are 24 effects labelled "1" to "24", but the transition test shows the combo
        // index, not the label, is what gets written.
        QCOMPARE(transition->fieldInfo("cboEfect")->items.size(), 24);
        QCOMPARE(transition->fieldInfo("cboEfect")->items.first(), QStringLiteral("1"));
        QCOMPARE(transition->fieldInfo("cboEfect")->items.last(), QStringLiteral("24"));
        QCOMPARE(transition->fieldInfo("cboShow")->items, (QStringList{"vstupu na stránku", "opuštění stránky"}));
        auto scrollbar = f.open("frmScrollbar");
        QCOMPARE(scrollbar->fieldInfo("tColor(6)")->caption, QStringLiteral("Darkshadow:"));
    }

    void head_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Fields>("changed");
        QTest::newRow("all empty") << QStringList() << "" << Fields();
        // Each tag starts on a new line with CRLF and a tab, and nothing is written for fields
        // left empty.
        QTest::newRow("title") << QStringList{"Text1=Moje stránka"} << "\r\n\t<title>Moje stránka</title>" << Fields();
        QTest::newRow("charset with its space")
            << QStringList{"Combo1= iso-8859-2"}
            << "\r\n\t<meta http-equiv=\"content-type\" content=\"text/html ;charset= iso-8859-2\">" << Fields();
        // loop is written only when Text3 has a value, and Text3 on its own writes nothing because
        // there is no sound.
        QTest::newRow("sound without loop") << QStringList{"Text2=a.mid"} << "\r\n\t<bgsound src=\"a.mid\">"
                                            << Fields();
        QTest::newRow("loop without a sound") << QStringList{"Text3=3"} << "" << Fields();
        // The refresh tag needs an address, and Combo2's scheme is put in front of it. An empty
        // delay is written as 10 and put back into Text5, which the changed column records.
        QTest::newRow("redirect, empty delay becomes 10")
            << QStringList{"Combo2=http://", "Text4=www.example.cz"}
            << "\r\n\t<meta http-equiv=\"Refresh\" content=\"10;URL=http://www.example.cz\">"
            << Fields{{"Text5", "10"}};
        QTest::newRow("delay without an address") << QStringList{"Text5=5"} << "" << Fields();
        // With every field set, the tags come out as title, charset, sound and refresh; the loop
        // value -1 and delay 0 are written as given.
        QTest::newRow("everything")
            << QStringList{"Text1=T", "Combo1=windows-1250", "Text2=zvuk.wav", "Text3=-1", "Text4=dalsi.htm",
                           "Text5=0"}
            << "\r\n\t<title>T</title>"
               "\r\n\t<meta http-equiv=\"content-type\" content=\"text/html ;charset=windows-1250\">"
               "\r\n\t<bgsound src=\"zvuk.wav\" loop=\"-1\">"
               "\r\n\t<meta http-equiv=\"Refresh\" content=\"0;URL=dalsi.htm\">"
            << Fields();
    }
    void head()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, text);
        QFETCH(Fields, changed);
        DialogFixture f;
        auto m = f.open("frmHead");
        run(*m, steps);
        const DialogOutcome out = m->ok();
        // The request carries the tags alone and the same tags wrapped in a head block that ends
        // with CRLF before </head>.
        QCOMPARE(headOf(out), (request::Head{text, "<head>" + text + "\r\n</head>"}));
        QCOMPARE(out.fields, changed);
        for (const auto& [control, value] : changed)
            QCOMPARE(m->field(control), value); // shown in the field too
    }

    void headInDesignViewJustCloses()
    {
        // With this fixture, OK only closes: there is no request, no rewritten fields, and Text5
        // does not get the default 10.
        DialogFixture f(2);
        auto m = f.open("frmHead");
        run(*m, {"Text1=T", "Text4=x.htm"});
        const DialogOutcome out = m->ok();
        QVERIFY(out.closes);
        QVERIFY(std::holds_alternative<request::Nothing>(out.request));
        QCOMPARE(m->field("Text5"), QString());
        QVERIFY(out.fields.isEmpty());
    }

    void meta_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("no rows") << QStringList() << QStringList();
        // cmdAdd with nothing set still adds a bare <meta> row.
        QTest::newRow("an empty row") << QStringList{"press:cmdAdd"} << QStringList{"<meta>"};
        // The attributes appear in the order name, http-equiv, content.
        QTest::newRow("every field") << QStringList{"Combo1=author", "Combo2=refresh", "Text1=Já \"x\"", "press:cmdAdd"}
                                     << QStringList{"<meta name=\"author\" http-equiv=\"refresh\" content=\"Já \"x\"\">"};
        // Adding a row does not clear the fields, so Combo1 is still "keywords" for the second
        // row.
        QTest::newRow("fields keep their values")
            << QStringList{"Combo1=keywords", "Text1=a", "press:cmdAdd", "Text1=b", "press:cmdAdd"}
            << QStringList{"<meta name=\"keywords\" content=\"a\">", "<meta name=\"keywords\" content=\"b\">"};
        QTest::newRow("first removed")
            << QStringList{"Text1=1", "press:cmdAdd", "Text1=2", "press:cmdAdd", "Text1=3", "press:cmdAdd",
                           "select:List1=0", "press:cmdRemove"}
            << QStringList{"<meta content=\"2\">", "<meta content=\"3\">"};
        // Removing with no row selected changes nothing.
        QTest::newRow("remove without a selected row")
            << QStringList{"Text1=1", "press:cmdAdd", "press:cmdRemove"} << QStringList{"<meta content=\"1\">"};
        // A removal clears the selection, so the second press removes nothing more.
        QTest::newRow("one removal per selection")
            << QStringList{"press:cmdAdd", "press:cmdAdd", "select:List1=1", "press:cmdRemove", "press:cmdRemove"}
            << QStringList{"<meta>"};
    }
    void meta()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, rows);
        DialogFixture f;
        auto m = f.open("frmMeta");
        run(*m, steps);
        QCOMPARE(m->fieldInfo("List1")->items, rows);
        QString text;
        for (const QString& row : rows)
            text += "\r\n\t" + row;
        // OK builds the head text from the list rows in list order.
        QCOMPARE(headOf(m->ok()), (request::Head{text, "<head>" + text + "\r\n</head>"}));
    }

    void bgSound_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("tag");
        // The sound dialog writes one tab-indented tag on its own line in the head block, and an
        // empty dialog still gives a bare <bgsound>.
        QTest::newRow("empty") << QStringList() << "\t<bgsound>";
        QTest::newRow("endless loop") << QStringList{"Text1=hudba.mid", "Text2=-1"}
                                      << "\t<bgsound src=\"hudba.mid\" loop=\"-1\">";
        // A loop is written without src when no file is given, and the value is kept as typed.
        QTest::newRow("loop only, as typed") << QStringList{"Text2=5000"} << "\t<bgsound loop=\"5000\">";
    }
    void bgSound()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, tag);
        DialogFixture f;
        auto m = f.open("frmBgSound");
        run(*m, steps);
        QCOMPARE(headOf(m->ok()), (request::Head{tag, "<head>\r\n" + tag + "\r\n</head>"}));
    }

    void transition_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<Fields>("changed");
        // With nothing chosen, the effect is -1 and the event empty; the duration defaults to 1,
        // which is also written back into Text1.
        QTest::newRow("nothing chosen")
            << QStringList() << "<meta http-equiv=\"\" content=\"revealTrans(Duration=1,Transition=-1)\">"
            << Fields{{"Text1", "1"}};
        QTest::newRow("effect 1, leaving")
            << QStringList{"cboEfect=0", "Text1=2", "cboShow=1"}
            << "<meta http-equiv=\"Page-Exit\" content=\"revealTrans(Duration=2,Transition=0)\">" << Fields();
        // The combo index becomes Transition, so item "24" is index 23. The duration is copied as
        // typed, comma included.
        QTest::newRow("effect 24, entering, decimal comma")
            << QStringList{"cboEfect=23", "Text1=2,5", "cboShow=0"}
            << "<meta http-equiv=\"Page-Enter\" content=\"revealTrans(Duration=2,5,Transition=23)\">" << Fields();
        // A duration that is not a number is replaced by 1, both in the tag and in Text1.
        QTest::newRow("not a number becomes 1")
            << QStringList{"cboEfect=4", "Text1=dlouho"}
            << "<meta http-equiv=\"\" content=\"revealTrans(Duration=1,Transition=4)\">" << Fields{{"Text1", "1"}};
    }
    void transition()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, tag);
        QFETCH(Fields, changed);
        DialogFixture f(1, "vybráno");
        auto m = f.open("frmPrechod");
        run(*m, steps);
        const DialogOutcome out = m->ok();
        // This dialog yields a Snippet, not a Head: the tag, two empty parts and both flags false.
        QCOMPARE(snippetOf(out), (request::Snippet{tag, "", "", false, false}));
        QCOMPARE(out.fields, changed);
        if (!changed.isEmpty())
            QCOMPARE(m->field("Text1"), QStringLiteral("1"));
    }

    void transitionPreview()
    {
        DialogFixture f;
        auto m = f.open("frmPrechod");
        run(*m, {"cboEfect=2", "cboShow=1"});
        // Pressing Command1 fills an empty Text1 with 1 and renders a preview page into DHTMLEdit.
        QVERIFY(m->press("Command1"));
        QCOMPARE(m->field("Text1"), QStringLiteral("1"));
        // Always the page-enter transition, from the white page to a blue one.
        QCOMPARE(m->field("DHTMLEdit"), QStringLiteral("<html><meta http-equiv=\"Page-Enter\" content=\"revealTrans("
                                                       "Duration=1,Transition=2)\"><body bgcolor=#316AC5></body></html>"));
        // The preview leaves the chosen event alone, so OK still writes Page-Exit as cboShow=1
        // asked.
        QVERIFY(snippetOf(m->ok()).start.contains("Page-Exit"));
    }

    void scrollbar_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("block");
        // The style block always has the body braces, even with no colour set.
        QTest::newRow("no colour") << QStringList() << "<style>\r\nbody {\r\n}\r\n</style>";
        // Properties come out in tColor index order, 1 to 7, not in the order they were set; empty
        // colours are left out.
        QTest::newRow("two colours in order") << QStringList{"tColor(7)=#fff", "tColor(1)=Red"}
                                              << "<style>\r\nbody {\r\n\tscrollbar-arrow-color: Red;\r\n"
                                                 "\tscrollbar-track-color: #fff;\r\n}\r\n</style>";
        QTest::newRow("all seven")
            << QStringList{"tColor(1)=a", "tColor(2)=b", "tColor(3)=c", "tColor(4)=d", "tColor(5)=e", "tColor(6)=f",
                           "tColor(7)=g"}
            << "<style>\r\nbody {\r\n\tscrollbar-arrow-color: a;\r\n\tscrollbar-face-color: b;\r\n"
               "\tscrollbar-highlight-color: c;\r\n\tscrollbar-3dlight-color: d;\r\n\tscrollbar-shadow-color: e;\r\n"
               "\tscrollbar-darkshadow-color: f;\r\n\tscrollbar-track-color: g;\r\n}\r\n</style>";
    }
    void scrollbar()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, block);
        DialogFixture f;
        auto m = f.open("frmScrollbar");
        run(*m, steps);
        // As with the sound dialog, the block sits on its own line inside the head.
        QCOMPARE(headOf(m->ok()), (request::Head{block, "<head>\r\n" + block + "\r\n</head>"}));
    }
};

QTEST_GUILESS_MAIN(TestHeadDialogs)
#include "tst_head_dialogs.moc"
