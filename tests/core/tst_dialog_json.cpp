/*
 * Checks that toJson turns each DialogOutcome into exactly the expected JSON text. Each data row
 * pairs an outcome with its expected string. The comparison is on raw text, so key order, escaping
 * and which keys are left out all count. The rows show the layout: a refusal gives message, icon
 * and title, while a request gives its own keys followed by any fields, dom, settings and editor
 * parts that are set. The test also checks that every expected string parses as a JSON object.
 */
#include "core/dialogs/dialog_json.h"

#include <QJsonDocument>
#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

// Registers DialogOutcome as a metatype so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(velvane::DialogOutcome)

class TestDialogJson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outcome_data()
    {
        QTest::addColumn<DialogOutcome>("outcome");
        QTest::addColumn<QString>("json");

        // Positional fields: start "<hr>", empty middle and end, caretInside true,
        // caretInsideIfEmpty false, the same order the JSON keys come out in.
        const request::Snippet hr{u"<hr>"_s, {}, {}, true, false};
        // Has no closing brace, so each row can append its own keys or just "}".
        const QString hrJson = u"{\"insert\":\"snippet\",\"start\":\"<hr>\",\"middle\":\"\",\"end\":\"\","
                                "\"caretInside\":true,\"caretInsideIfEmpty\":false"_s;

        // Fields, dom, settings and editor are all empty here, so only the request's keys are
        // written.
        QTest::newRow("request only") << DialogOutcome{true, hr, {}, {}, {}, {}} << hrJson + u'}';
        // The key order is message, icon, title, not the order of the Refusal initializer, and the
        // Critical icon is written as "error".
        QTest::newRow("refusal") << DialogOutcome{false,
                                                  request::Refusal{u"Zadejte počet řádků."_s, u"Tabulka"_s,
                                                                   Prompts::Icon::Critical},
                                                  {}, {}, {}, {}}
                                 << u"{\"message\":\"Zadejte počet řádků.\",\"icon\":\"error\",\"title\":\"Tabulka\"}"_s;
        // An empty title is still written as "", and CR LF is escaped as \r\n.
        QTest::newRow("refusal with the program's title")
            << DialogOutcome{false, request::Refusal{u"a\r\nb"_s, {}, Prompts::Icon::Critical}, {}, {}, {}, {}}
            << u"{\"message\":\"a\\r\\nb\",\"icon\":\"error\",\"title\":\"\"}"_s;
        // The fields object keeps the order the fields were given in (Text5 before Text4), not
        // sorted order; quotes inside a value are escaped.
        QTest::newRow("fields in order") << DialogOutcome{true, hr, {{u"Text5"_s, u"10"_s}, {u"Text4"_s, u"\"8\""_s}},
                                                          {}, {}, {}}
                                         << hrJson + u",\"fields\":{\"Text5\":\"10\",\"Text4\":\"\\\"8\\\"\"}}"_s;
        // A repeated name keeps the place of its first setting and takes the value of its last
        // one: Text5 set to 1 and then 2 is written first, with "2".
        QTest::newRow("a field set twice keeps its place")
            << DialogOutcome{true, hr, {{u"Text5"_s, u"1"_s}, {u"tColor(1)"_s, u"#FFFFFF"_s}, {u"Text5"_s, u"2"_s}},
                             {}, {}, {}}
            << hrJson + u",\"fields\":{\"Text5\":\"2\",\"tColor(1)\":\"#FFFFFF\"}}"_s;
        // A Nothing request writes "nothing":true. Each DOM change becomes an array in the given
        // order. RemoveAttribute drops its value ("ignored" is absent), while a Style change with
        // an empty value keeps "".
        QTest::newRow("dom in order")
            << DialogOutcome{true, request::Nothing{}, {},
                             {{DomChange::RemoveAttribute, u"background"_s, u"ignored"_s},
                              {DomChange::SetAttribute, u"bgcolor"_s, u"#FFFFFF"_s},
                              {DomChange::Style, u"backgroundColor"_s, u""_s},
                              {DomChange::Document, u"linkColor"_s, u"#0000FF"_s}},
                             {}, {}}
            << u"{\"nothing\":true,\"dom\":[[\"removeAttribute\",\"background\"],"
               "[\"setAttribute\",\"bgcolor\",\"#FFFFFF\"],[\"style\",\"backgroundColor\",\"\"],"
               "[\"document\",\"linkColor\",\"#0000FF\"]]}"_s;
        // Each setting is a three-element array, and an empty third element is still written.
        QTest::newRow("settings") << DialogOutcome{true, request::Nothing{}, {}, {},
                                                   {{u"Tabulka"_s, u"Řádky"_s, u"3"_s}, {u"A"_s, u"b"_s, u""_s}}, {}}
                                  << u"{\"nothing\":true,\"settings\":[[\"Tabulka\",\"Řádky\",\"3\"],[\"A\",\"b\",\"\"]]}"_s;
        // A Head request writes insert "head" with its text and fallback, then fields, dom and
        // settings, always in that order.
        QTest::newRow("all three after the head request")
            << DialogOutcome{true, request::Head{u"\t<meta>"_s, u"<head>\r\n</head>"_s}, {{u"Text1"_s, u"x"_s}},
                             {{DomChange::SetAttribute, u"text"_s, u"red"_s}}, {{u"S"_s, u"K"_s, u"V"_s}}, {}}
            << u"{\"insert\":\"head\",\"text\":\"\\t<meta>\",\"fallback\":\"<head>\\r\\n</head>\","
               "\"fields\":{\"Text1\":\"x\"},\"dom\":[[\"setAttribute\",\"text\",\"red\"]],"
               "\"settings\":[[\"S\",\"K\",\"V\"]]}"_s;
        // GoToLine writes its number as the value under "editor".
        QTest::newRow("go to line") << DialogOutcome{true, request::Nothing{}, {}, {}, {}, {EditorAction::GoToLine, 12}}
                                    << u"{\"nothing\":true,\"editor\":{\"goToLine\":12}}"_s;
        // RemoveBlankLines writes true, and its number 0 is not written.
        QTest::newRow("remove blank lines")
            << DialogOutcome{true, request::Nothing{}, {}, {}, {}, {EditorAction::RemoveBlankLines, 0}}
            << u"{\"nothing\":true,\"editor\":{\"removeBlankLines\":true}}"_s;
    }

    void outcome()
    {
        QFETCH(DialogOutcome, outcome);
        QFETCH(QString, json);
        // The string must match exactly first; only then is it checked as JSON.
        const QString text = toJson(outcome);
        QCOMPARE(text, json);
        QJsonParseError error;
        // The parse error is read only after fromJson has filled it in, and NoError confirms the
        // text parsed cleanly and is not merely a partial object.
        QVERIFY(QJsonDocument::fromJson(text.toUtf8(), &error).isObject());
        QCOMPARE(error.error, QJsonParseError::NoError);
    }
};

QTEST_GUILESS_MAIN(TestDialogJson)
#include "tst_dialog_json.moc"
