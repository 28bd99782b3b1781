/*
 * Tests nine form, frame and script dialogs opened through a DialogFixture. One test checks their
 * captions and some list, filter and limit settings. A data-driven test opens a dialog with
 * presets, runs steps, calls ok() and compares the resulting snippet. The last tests cover the
 * select dialog's item count: values it refuses, and an empty count that is written back as zero.
 */
#include "core/dialogs/dialog_rules.h"
#include "support/dialog_test.h"

#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::run;
using test::snippetOf;

using Presets = QList<QPair<QString, QString>>;

class TestFormFrameDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void captionsAndLists()
    {
        DialogFixture f;
        // Each pair is a dialog name and its expected caption, converted from UTF-8 because of the
        // Czech letters.
        const QList<QPair<const char*, const char*>> captions{
            {"frmForm", "Formulář"},        {"frmInput", "Vstupní pole"}, {"frmButton", "Tlačítko"},
            {"frmSelect", "Rozbalovací seznam"}, {"frmTextArea", "Textová oblast"},
            {"frmFrameSet", "Sestavení rámů"}, {"frmFrame", "Rám"}, {"frmIframe", "Vložený rám"},
            {"frmScript", "Skript"}};
        for (const auto& [name, caption] : captions) {
            auto m = f.open(name);
            // Fails with the dialog's name before the null model is used.
            QVERIFY2(m, name);
            QCOMPARE(m->caption(), QString::fromUtf8(caption));
        }
        // Each open builds a new model, used here for a single lookup only.
        QCOMPARE(f.open("frmInput")->fieldInfo("Combo1")->items.size(), 10);
        QCOMPARE(f.open("frmIframe")->fieldInfo("Combo2")->items, alignments());
        QCOMPARE(f.open("frmForm")->fieldInfo("Text1")->filter, filters::all());
        QCOMPARE(f.open("frmFrame")->fieldInfo("Text1")->filter, filters::documents());
        // The select dialog's count limit of 1000 matches the message in the "too many" refusal.
        QCOMPARE(f.open("frmSelect")->fieldInfo("Text3")->max, 1000);
        QCOMPARE(f.open("frmFrameSet")->fieldInfo("Text4")->max, 100);
        QCOMPARE(f.open("frmScript")->fieldInfo("Combo2")->items,
                 (QStringList{"text/javascript", "text/jscript", "text/vbscript", "text/php"}));
    }

    // Each dialog's text from its presets and steps, with the selection "sel".
    void snippets_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<Presets>("presets");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<request::Snippet>("snippet");
        // No presets, so each dialog starts from its own defaults.
        const Presets none;
        // Snippet fields are start, middle, end, caretInside and caretInsideIfEmpty; an empty form
        // puts the selection "sel" in the middle.
        QTest::newRow("form empty wraps the selection")
            << "frmForm" << none << QStringList() << request::Snippet{"<form>", "sel", "</form>", false, true};
        // Attributes come out as action, method, name, not in the order the steps set them.
        QTest::newRow("form all in order")
            << "frmForm" << none << QStringList{"Text2=f1", "Combo1=post", "Text1=send.php"}
            << request::Snippet{"<form action=\"send.php\" method=\"post\" name=\"f1\">", "sel", "</form>", false, true};
        // The input's Combo1 preset is an index: 0 gives checkbox and 5 gives file.
        QTest::newRow("input for a check box")
            << "frmInput" << Presets{{"Combo1", "0"}} << QStringList()
            << request::Snippet{"<input type=\"checkbox\">", "", "", true, false};
        QTest::newRow("input with everything")
            << "frmInput" << Presets{{"Combo1", "5"}}
            << QStringList{"Check3=1", "Check1=1", "Check2=1", "Text4=40", "Text3=20", "Combo2=left", "Text2=v",
                           "Text1=n"}
            << request::Snippet{"<input type=\"file\" name=\"n\" value=\"v\" align=\"left\" size=\"20\" maxlength=\"40\""
                                " disabled readonly checked>",
                                "", "", true, false};
        // Combo1 has ten items, so index 10 picks none and no type is written.
        QTest::newRow("input preset out of range chooses nothing")
            << "frmInput" << Presets{{"Combo1", "10"}} << QStringList() << request::Snippet{"<input>", "", "", true, false};
        // For a button the preset is the type value itself, and the selection becomes the button's
        // content inside start.
        QTest::newRow("button with its preset type and the selection")
            << "frmButton" << Presets{{"Combo1", "reset"}} << QStringList()
            << request::Snippet{"<button type=\"reset\">sel</button>", "", "", true, false};
        // Both "(defaultní)" and an emptied type leave out the type attribute.
        QTest::newRow("button default type writes none")
            << "frmButton" << Presets{{"Combo1", "submit"}} << QStringList{"Combo1=(defaultní)", "Text1=OK"}
            << request::Snippet{"<button>OK</button>", "", "", true, false};
        QTest::newRow("button emptied type writes none")
            << "frmButton" << Presets{{"Combo1", "button"}} << QStringList{"Combo1="}
            << request::Snippet{"<button>sel</button>", "", "", true, false};
        // An empty count writes no options but keeps the opening and closing tags on separate
        // lines.
        QTest::newRow("select with an empty count has no options")
            << "frmSelect" << none << QStringList{"Text1=s"}
            << request::Snippet{"<select name=\"s\">\r\n</select>", "", "", false, false};
        // Text3 is the option count: 2 gives two empty-valued options, each on its own line
        // indented by three spaces. Text2 gives size.
        QTest::newRow("select with two valued items")
            << "frmSelect" << none << QStringList{"Text3=2", "Check3=1", "Check2=1", "Check1=1", "Text2=3"}
            << request::Snippet{"<select size=\"3\" disabled multiple>\r\n   <option value=\"\"></option>\r\n"
                                "   <option value=\"\"></option>\r\n</select>",
                                "", "", false, false};
        // "0,5" is read with a decimal comma and rounds half to even, to 0, so no option is
        // written.
        QTest::newRow("select rounds half to even")
            << "frmSelect" << none << QStringList{"Text3=0,5"}
            << request::Snippet{"<select>\r\n</select>", "", "", false, false};
        // With no steps, the text area's preset cols 10 and rows 6 are still written.
        QTest::newRow("text area presets are written")
            << "frmTextArea" << none << QStringList()
            << request::Snippet{"<textarea cols=\"10\" rows=\"6\">", "sel", "</textarea>", false, true};
        // Emptying Text1 drops cols, so only rows="3" stays.
        QTest::newRow("text area everything")
            << "frmTextArea" << none << QStringList{"Combo1=soft", "Check2=1", "Check1=1", "Text3=t", "Text1=", "Text2=3"}
            << request::Snippet{"<textarea rows=\"3\" name=\"t\" disabled readonly wrap=\"soft\">", "sel", "</textarea>",
                                false, true};
        QTest::newRow("frame set with two columns")
            << "frmFrameSet" << none << QStringList{"Text1=2"}
            << request::Snippet{"<frameset cols=\"2\">\r\n</frameset>", "", "", true, false};
        QTest::newRow("frame set everything")
            << "frmFrameSet" << none << QStringList{"Text5=#FF0000", "Text4=3", "Check1=1", "Text3=1", "Text2=4", "Text1=2"}
            << request::Snippet{"<frameset cols=\"2\" rows=\"4\" framespacing=\"1\" frameborder=\"1\" border=\"3\""
                                " bordercolor=\"#FF0000\">\r\n</frameset>",
                                "", "", true, false};
        QTest::newRow("frame everything")
            << "frmFrame" << none
            << QStringList{"Text5=red", "Check1=1", "Check2=1", "Text4=2", "Text3=1", "Combo1=no", "Text2=main",
                           "Text1=a.htm"}
            << request::Snippet{"<frame src=\"a.htm\" name=\"main\" scrolling=\"no\" marginheight=\"1\" marginwidth=\"2\""
                                " noresize frameborder=\"1\" bordercolor=\"red\">",
                                "", "", true, false};
        // frameborder is left out by default and is written only when Check1 is cleared, as
        // frameborder="0".
        QTest::newRow("inline frame keeps its border by default")
            << "frmIframe" << none << QStringList{"Text6=300"}
            << request::Snippet{"<iframe width=\"300\">", "sel", "</iframe>", true, false};
        QTest::newRow("inline frame everything")
            << "frmIframe" << none
            << QStringList{"Text6=300", "Text5=200", "Check1=0", "Text4=2", "Text3=1", "Combo2=top", "Combo1=auto",
                           "Text2=n", "Text1=b.htm"}
            << request::Snippet{"<iframe src=\"b.htm\" name=\"n\" scrolling=\"auto\" align=\"top\" marginheight=\"1\""
                                " marginwidth=\"2\" frameborder=\"0\" height=\"200\" width=\"300\">",
                                "sel", "</iframe>", true, false};
        // The script dialog appends the selection to start as its code, so middle stays empty.
        QTest::newRow("script takes the selection as its code")
            << "frmScript" << none << QStringList()
            << request::Snippet{"<script>sel", "", "</script>", false, true};
        QTest::newRow("script everything")
            << "frmScript" << none
            << QStringList{"Text2=x()", "Text1=a.js", "Combo2=text/javascript", "Combo1=JavaScript 1.2"}
            << request::Snippet{"<script language=\"JavaScript 1.2\" type=\"text/javascript\" src=\"a.js\">x()", "",
                                "</script>", false, true};
    }
    void snippets()
    {
        QFETCH(QString, dialog);
        QFETCH(Presets, presets);
        QFETCH(QStringList, steps);
        // The selection text is "sel", which is what the rows expect.
        DialogFixture f(1, "sel");
        auto m = f.open(dialog, presets);
        run(*m, steps);
        const DialogOutcome out = m->ok();
        QVERIFY(out.closes);
        // Compared against the row's "snippet" column.
        QTEST(snippetOf(out), "snippet");
    }

    void scriptWithoutSelection()
    {
        DialogFixture f;
        auto m = f.open("frmScript");
        // With no selection, nothing is written between the script tags.
        QCOMPARE(snippetOf(m->ok()), (request::Snippet{"<script>", "", "</script>", false, true}));
    }

    void selectRefusals_data()
    {
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // 1001 is one more than the limit; a count that is not a number is refused with a
        // different message.
        QTest::newRow("too many") << "1001" << "Maximální počet položek je 1000 !";
        QTest::newRow("not a number") << "abc" << "Chybný počet položek !";
    }
    void selectRefusals()
    {
        QFETCH(QString, count);
        DialogFixture f;
        auto m = f.open("frmSelect");
        m->setField("Text3", count);
        const DialogOutcome out = m->ok();
        // A refusal keeps the dialog open and carries the message, a fixed program title and the
        // Critical icon.
        QVERIFY(!out.closes);
        const auto* refusal = std::get_if<request::Refusal>(&out.request);
        QVERIFY(refusal);
        QTEST(refusal->message, "message");
        QCOMPARE(refusal->title, QStringLiteral("Velvane 2004"));
        QCOMPARE(refusal->icon, Prompts::Icon::Critical);
        QCOMPARE(m->field("Text3"), count); // kept for the user to correct
    }

    void selectEmptyCountBecomesZero()
    {
        DialogFixture f;
        auto m = f.open("frmSelect");
        const DialogOutcome out = m->ok();
        // An empty count becomes "0", written back into Text3 and reported as the only changed
        // field.
        QCOMPARE(m->field("Text3"), QStringLiteral("0"));
        QCOMPARE(out.fields, (QList<QPair<QString, QString>>{{"Text3", "0"}}));
    }
};

QTEST_GUILESS_MAIN(TestFormFrameDialogs)
#include "tst_form_frame_dialogs.moc"
