/*
 * Tests that a page edited in the design view goes back into its source by changing only the
 * edited range. Each data row loads a fixture, applies edit strings through test::designViewAfter,
 * and expects patchSource to give the original with one unique substring replaced. A SourcePatcher
 * built from the original beforehand must give the same text and fallback flag. Other tests cover
 * which edits take the quick path inside one text run, the cases where the serialized page is
 * taken whole, a parse check that any result reads as the design view's page, and utf8Splice
 * keeping its byte range on whole UTF-8 characters.
 */
#include "core/html/html_document.h"
#include "core/html/html_writer.h"
#include "core/editor/text_splice.h"
#include "core/html/source_patch.h"
#include "support/design_page.h"

#include <QtTest>

using namespace velvane;
using namespace Qt::StringLiterals;

namespace {

// Fixture folder; the trailing slash lets rows append a bare file name.
const QString Data = QStringLiteral(VELVANE_TEST_DATA "/design_patch/");

// The original with its only occurrence of `from` replaced by `to`.
QString replacedOnce(const QString& original, const QString& from, const QString& to)
{
    // An empty `from` marks a row that expects the source unchanged, so the original itself is the
    // expected text.
    if (from.isEmpty())
        return original;
    const qsizetype at = original.indexOf(from);
    // Searching again from at + 1 also finds overlapping repeats, e.g. "aa" in "aaa" at 0 and 1. A
    // missing or repeated `from` returns a sentence that names the fixture problem in the QCOMPARE
    // output, instead of checking some other place.
    if (at < 0 || original.indexOf(from, at + 1) >= 0)
        return u"<the expected range is not unique in the fixture>"_s;
    // `original` is a const reference, so the replacement is made on a copy.
    return QString(original).replace(at, from.size(), to);
}

} // namespace

class TestSourcePatch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Edit strings as written here take the forms "text:old=new", "attr:selector:name=value" (an
    // empty value for removal), "insert:selector:markup" and "remove:selector". `from` carries
    // enough surrounding source to be unique in the fixture, as replacedOnce requires.
    void onlyTheEditedRangeChanges_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");

        const QString table = u"old_table.htm"_s;
        // With no edits the serialization still differs from the source (checked in the test), so
        // the patch must give back the source byte for byte.
        QTest::newRow("nothing edited: the source as it was") << table << QStringList() << QString() << QString();
        QTest::newRow("word in a cell, CR LF page")
            << table << QStringList{u"text:Novinky=Aktuality"_s} << u"Novinky:"_s << u"Aktuality:"_s;
        QTest::newRow("title keeps its entities")
            << table << QStringList{u"text:Zlatého lva=Zlatého lvíčka"_s} << u"Zlat&eacute;ho lva</TITLE>"_s
            << u"Zlat&eacute;ho lv&iacute;čka</TITLE>"_s;
        // Typed &, < and > reach the source as &amp;, &lt; and &gt;.
        QTest::newRow("special characters typed")
            << table << QStringList{u"text:Novinky=A & B <C>"_s} << u"Novinky:"_s << u"A &amp; B &lt;C&gt;:"_s;
        // The no-break spaces in the edit are &nbsp; in the source. Only the digits change, and
        // the entities between them stay as written.
        QTest::newRow("entity next to the change stays")
            << table << QStringList{u"text:777\u00A0123\u00A0456=602\u00A0111\u00A0222"_s}
            << u"tel.&nbsp;777&nbsp;123&nbsp;456."_s << u"tel.&nbsp;602&nbsp;111&nbsp;222."_s;
        QTest::newRow("unquoted and single-quoted values")
            << table << QStringList{u"attr:table:width=700"_s, u"attr:table:align=left"_s}
            << u"<TABLE WIDTH=600 BORDER=0 CELLPADDING=2 ALIGN='center'>"_s
            << u"<TABLE WIDTH=700 BORDER=0 CELLPADDING=2 ALIGN='left'>"_s;
        // The new attribute follows its neighbours: upper-case name, unquoted value.
        QTest::newRow("attribute added in the page's case and quoting")
            << table << QStringList{u"attr:td:nth-of-type(2):valign=top"_s} << u"<TD ALIGN=right WIDTH=120>"_s
            << u"<TD ALIGN=right WIDTH=120 VALIGN=top>"_s;
        QTest::newRow("attribute removed") << table << QStringList{u"attr:img:alt="_s} << u" ALT='Logo'>"_s
                                           << u">"_s;
        QTest::newRow("body attribute changed")
            << table << QStringList{u"attr:body:bgcolor=#FFFFFF"_s} << u"<BODY BGCOLOR=#FFFFEE"_s
            << u"<BODY BGCOLOR=#FFFFFF"_s;
        // The inserted element takes the page's upper-case tags, and é is written as &eacute; like
        // the rest of the page.
        QTest::newRow("element inserted in upper case")
            << table << QStringList{u"insert:td:<b>nové</b>"_s} << u"Jídelní lístek</A></TD>"_s
            << u"Jídelní lístek</A><B>nov&eacute;</B></TD>"_s;
        QTest::newRow("element removed") << table << QStringList{u"remove:br"_s} << u"22:00.<BR>"_s << u"22:00."_s;
        QTest::newRow("table without tbody, second row")
            << table << QStringList{u"text:Rezervace=Objednávky"_s} << u"  Rezervace na"_s << u"  Objedn&aacute;vky na"_s;
        QTest::newRow("unclosed paragraph at the end")
            << table << QStringList{u"text:© 2004=© 2005"_s} << u"&copy; 2004"_s << u"&copy; 2005"_s;

        const QString php = u"php_template.php"_s;
        QTest::newRow("PHP: text beside a block")
            << php << QStringList{u"text:nebo napište=nebo pište"_s} << u"nebo napište"_s << u"nebo pište"_s;
        QTest::newRow("PHP: block inside the title stays")
            << php << QStringList{u"text:Firma s.r.o.=Firma a syn s.r.o."_s}
            << u"<?php echo $title; ?> | Firma s.r.o.</title>"_s << u"<?php echo $title; ?> | Firma a syn s.r.o.</title>"_s;
        QTest::newRow("PHP: attribute added in double quotes")
            << php << QStringList{u"attr:strong:class=tel"_s} << u"<strong>"_s << u"<strong class=\"tel\">"_s;
        // The whitespace before </ul> is kept, and the new item goes directly in front of the end
        // tag.
        QTest::newRow("PHP: item appended after the loop")
            << php << QStringList{u"insert:ul:<li>Nový</li>"_s} << u"<?php endforeach; ?>\n    </ul>"_s
            << u"<?php endforeach; ?>\n    <li>Nový</li></ul>"_s;

        const QString asp = u"asp_page.asp"_s;
        QTest::newRow("ASP: text") << asp << QStringList{u"text:včetně DPH=bez DPH"_s} << u"včetně DPH"_s
                                   << u"bez DPH"_s;
        QTest::newRow("ASP: link")
            << asp << QStringList{u"attr:a:href=mailto:info@example.cz"_s} << u"\"mailto:obchod@example.cz\""_s
            << u"\"mailto:info@example.cz\""_s;
        // The LF typed in the inserted markup becomes CR LF, matching the page's line ends.
        QTest::newRow("ASP: new line breaks are CR LF")
            << asp << QStringList{u"insert:p.note:<span>a\nb</span>"_s} << u"</a>.</p>"_s
            << u"</a>.<span>a\r\nb</span></p>"_s;

        QTest::newRow("pre") << u"pre_code.html"_s << QStringList{u"text:větší z obou=větší"_s}
                             << u"/* větší z obou */"_s << u"/* větší */"_s;
        // In the XHTML fixture an inserted <br> is written in the self-closing form.
        QTest::newRow("XHTML: void element written as XHTML")
            << u"xhtml.html"_s << QStringList{u"insert:p:<br>"_s} << u"marinovat.</p>"_s
            << u"marinovat.<br /></p>"_s;
        QTest::newRow("XHTML: text") << u"xhtml.html"_s << QStringList{u"text:přes noc=24 hodin"_s}
                                     << u"přes noc"_s << u"24 hodin"_s;
        QTest::newRow("windows-1250 page") << u"cp1250.htm"_s << QStringList{u"text:středu=pátek"_s}
                                           << u"ve středu od"_s << u"ve pátek od"_s;
        // Characters outside the BMP take two UTF-16 units, so these rows check that offsets after
        // them do not drift.
        QTest::newRow("after emoji") << u"emoji.html"_s << QStringList{u"text:pěkný=krásný"_s} << u"pěkný den"_s
                                     << u"krásný den"_s;
        QTest::newRow("after emoji and an entity")
            << u"emoji.html"_s << QStringList{u"text:slabý=silný"_s} << u"🌬️ slabý"_s << u"🌬️ silný"_s;
        QTest::newRow("emoji typed") << u"emoji.html"_s << QStringList{u"text:Dobrou=Dobrou 🍝"_s}
                                     << u"Dobrou chuť"_s << u"Dobrou 🍝 chuť"_s;
    }
    void onlyTheEditedRangeChanges()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, edits);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // A fixture that fails to load gives an empty string, which the next check catches.
        const QString original = test::loadPage(Data + file);
        QVERIFY(!original.isEmpty());
        QString error;
        // A null result means the edits could not be applied, and `error` then says why.
        const QString serialized = test::designViewAfter(original, edits, &error);
        QVERIFY2(!serialized.isNull(), qPrintable(error));
        QVERIFY(serialized != original); // the design view rewrote the page

        // One-shot form: the original is read on each call.
        const PatchResult r = patchSource(original, serialized);
        QCOMPARE(r.text, replacedOnce(original, from, to));
        // The text must be a real patch, not the serialized page taken whole.
        QVERIFY(!r.fallback);

        // Prepared when the page went into the design view, the same answer.
        const SourcePatcher patcher(original);
        const PatchResult prepared = patcher.patch(serialized);
        QCOMPARE(prepared.text, r.text);
        QCOMPARE(prepared.fallback, r.fallback);
    }

    // A change inside one run of body text is read in place.
    void oneRunTakesTheQuickRoad_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("quick");
        // Typed markup (the "markup typed" row) is still one text run, because the design view
        // keeps it as text. Pre, title, attribute and element changes use the full read.
        QTest::newRow("cell text") << u"old_table.htm"_s << u"text:Novinky=Aktuality"_s << true;
        QTest::newRow("paragraph, windows-1250") << u"cp1250.htm"_s << u"text:středu=pátek"_s << true;
        QTest::newRow("beside emoji") << u"emoji.html"_s << u"text:pěkný=krásný"_s << true;
        QTest::newRow("markup typed") << u"old_table.htm"_s << u"text:Novinky=<b>"_s << true;
        QTest::newRow("pre is read whole") << u"pre_code.html"_s << u"text:větší z obou=větší"_s << false;
        QTest::newRow("title is read whole") << u"old_table.htm"_s << u"text:Zlatého lva=lva"_s << false;
        QTest::newRow("attribute is read whole") << u"old_table.htm"_s << u"attr:table:width=700"_s << false;
        QTest::newRow("element is read whole") << u"old_table.htm"_s << u"insert:td:<b>x</b>"_s << false;
    }
    void oneRunTakesTheQuickRoad()
    {
        QFETCH(QString, file);
        QFETCH(QString, edit);
        QFETCH(bool, quick);
        const QString original = test::loadPage(Data + file);
        const QString serialized = test::designViewAfter(original, {edit});
        QVERIFY(!serialized.isNull());
        const SourcePatcher patcher(original);
        const PatchResult r = patcher.patch(serialized);
        // lastPatchWasQuick reports on the preceding patch() call, so it is read after that call.
        QCOMPARE(patcher.lastPatchWasQuick(), quick);
        QVERIFY(!r.fallback);
        // The quick path and the full read must give the same text.
        QCOMPARE(r.text, patchSource(original, serialized).text);
        // Independent check: the patched source and the serialization parse to the same document.
        QVERIFY(html::sameDocument(html::Document::parse(r.text), html::Document::parse(serialized)));
    }

    // A prepared patcher gives the same answers hand-over after hand-over.
    void preparedPatcherAnswersAlike()
    {
        const QString original = test::loadPage(Data + u"old_table.htm"_s);
        const SourcePatcher patcher(original);
        // One patcher serves two different edits of the same original, so any state left by the
        // first patch would show in the second.
        for (const QString& edit : {u"text:Novinky=Aktuality"_s, u"attr:table:width=700"_s}) {
            const QString serialized = test::designViewAfter(original, {edit});
            const PatchResult once = patchSource(original, serialized);
            const PatchResult prepared = patcher.patch(serialized);
            QCOMPARE(prepared.text, once.text);
            QCOMPARE(prepared.fallback, once.fallback);
        }
    }

    // A page without its own <html> tags has no place after its end: a
    // comment the design view puts there cannot be a patch (written at the
    // end it would read as part of the body), and the page is taken whole.
    void unplaceableChangeTakesThePageWhole()
    {
        const QString original = u"<p>a</p>\n"_s;
        const QString serialized = u"<html><head></head><body><p>a</p>\n</body></html>\n<!--x-->"_s;
        const PatchResult r = patchSource(original, serialized);
        QVERIFY(r.fallback);
        // On fallback the text is exactly the serialization.
        QCOMPARE(r.text, serialized);
        // This message is the wording shown when the whole page is rewritten.
        QCOMPARE(wholePageRewrittenMessage(), u"Stránka byla přepsána celá"_s);
    }

    // The parser's time grows with the square of the nesting depth: a page
    // nested absurdly deep is not read at all, and never brings us down.
    void absurdNestingTakesThePageWhole()
    {
        // 20000 nested divs around one "x".
        const QString original = u"<div>"_s.repeated(20000) + u"x"_s + u"</div>"_s.repeated(20000);
        // "<div>" holds no x, so only the single text character changes.
        const QString serialized = QString(original).replace(u'x', u'y');
        const PatchResult r = patchSource(original, serialized);
        QVERIFY(r.fallback);
        QCOMPARE(r.text, serialized);
        // Building a prepared patcher on this page must also end in fallback.
        QVERIFY(SourcePatcher(original).patch(serialized).fallback);
    }

    // The safety net: whatever comes back, the text for the code view reads
    // as the page the design view showed.
    void resultAlwaysReadsAsThePage_data()
    {
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("serialized");
        // Each row is a case where a narrow patch is hard to place; the test accepts either a
        // patch or fallback, as long as the result parses alike.
        QTest::newRow("misnested formatting")
            << u"<p><b>tučně <i>oboje</b> kurzíva</i></p>"_s
            << u"<html><head></head><body><p><b>tučně <i>oboje</i></b><i> šikmo</i></p></body></html>"_s;
        QTest::newRow("text after the end of the page")
            << u"<html><body><p>a</p></body></html>\nkonec"_s
            << u"<html><head></head><body><p>a</p>\nzačátek</body></html>"_s;
        QTest::newRow("element in an implied tbody")
            << u"<TABLE><TR><TD>1</TD></TR></TABLE>"_s
            << u"<html><head></head><body><table><tbody><tr><td>1</td></tr><tr><td>2</td></tr></tbody></table></body></html>"_s;
        QTest::newRow("attribute on the implied body")
            << u"<title>x</title><p>a</p>"_s
            << u"<html><head><title>x</title></head><body bgcolor=\"red\"><p>a</p></body></html>"_s;
        QTest::newRow("script text")
            << u"<script>var a = 1 < 2;</script><p>x</p>"_s
            << u"<html><head><script>var a = 3 < 2;</script></head><body><p>x</p></body></html>"_s;
        QTest::newRow("document type added")
            << u"<p>a</p>"_s << u"<!DOCTYPE html>\n<html><head></head><body><p>a</p></body></html>"_s;
        QTest::newRow("stray end tag inside the text")
            << u"Nabídka platí do neděle.</font> Ceny jsou s DPH.\n"_s
            << u"<html><head></head><body>Nabídka platí do pátku. Ceny jsou s DPH.\n</body></html>"_s;
        QTest::newRow("attribute on the parser's copy of a formatting element")
            << u"<b>1<p>2</b>3</p>"_s
            << u"<html><head></head><body><b>1</b><p><b class=\"x\">2</b>3</p></body></html>"_s;
        QTest::newRow("comment changed") << u"<!-- a --><p>a</p>"_s
                                         << u"<!-- b --><html><head></head><body><p>a</p></body></html>"_s;
    }
    void resultAlwaysReadsAsThePage()
    {
        QFETCH(QString, original);
        QFETCH(QString, serialized);
        const PatchResult r = patchSource(original, serialized);
        QVERIFY(html::sameDocument(html::Document::parse(r.text), html::Document::parse(serialized)));
        // A non-fallback result that equalled the serialization would hide a whole-page rewrite
        // behind fallback == false.
        if (!r.fallback)
            QVERIFY(r.text != serialized);
    }

    // The code view takes a patch as one replacement whose ends fall on
    // whole characters.
    void spliceKeepsWholeCharacters_data()
    {
        // `replaced` is the slice of `now` that the splice removes. It is empty when nothing goes,
        // as in identical strings or a pure insertion.
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("replaced"); // now's part that goes
        QTest::newRow("same") << u"abc"_s << u"abc"_s << QString();
        QTest::newRow("middle") << u"<p>dobrý den</p>"_s << u"<p>dobrý večer</p>"_s << u"den"_s;
        QTest::newRow("inserted") << u"ab"_s << u"aXb"_s << QString();
        QTest::newRow("removed at the end") << u"abc"_s << u"a"_s << u"bc"_s;
        // Only the removed text is checked, not which two of the four letters go.
        QTest::newRow("repeated letters") << u"aaaa"_s << u"aa"_s << u"aa"_s;
        // č and ř share their first byte, ě and č their last.
        QTest::newRow("same lead byte") << u"xčy"_s << u"xřy"_s << u"č"_s;
        QTest::newRow("same last byte") << u"xěy"_s << u"xčy"_s << u"ě"_s;
        // Both emoji are four bytes in UTF-8 and share their leading bytes.
        QTest::newRow("emoji") << u"a🍝b"_s << u"a🍕b"_s << u"🍝"_s;
    }
    void spliceKeepsWholeCharacters()
    {
        QFETCH(QString, now);
        QFETCH(QString, next);
        QFETCH(QString, replaced);
        const QByteArray before = now.toUtf8();
        // s.from and s.to are byte offsets into `before`, and s.with holds the bytes put in their
        // place.
        const TextSplice s = utf8Splice(before, next.toUtf8());
        QCOMPARE(QString::fromUtf8(before.mid(s.from, s.to - s.from)), replaced);
        QByteArray after = before;
        after.replace(s.from, s.to - s.from, s.with);
        QCOMPARE(QString::fromUtf8(after), next);
        // A cut inside a multi-byte sequence would decode to a replacement character, so the round
        // trip would no longer match.
        QVERIFY(QString::fromUtf8(s.with).toUtf8() == s.with); // no broken character
        // The splice is empty exactly when the two texts are equal.
        QCOMPARE(s.isEmpty(), now == next);
    }
};


// Runs the tests under a core application with no GUI.
QTEST_GUILESS_MAIN(TestSourcePatch)
#include "tst_source_patch.moc"
