/*
 * Drives the custom-buttons, program-settings and page-wizard dialogs through a test fixture and
 * checks what each one shows on opening, which setting writes OK or a tab change produces, and
 * which new-document text the wizard returns. StoreFixture backs the dialogs with a real
 * SettingsStore in a temporary folder, so writes taken from one dialog can be stored and then seen
 * by the next dialog opened on the same fixture. The wizard cases use a bare DialogFixture.
 * Scripted input goes through run(), whose strings set a field ("Name=value"), press a control
 * ("press:Name", where "=n" picks a tab) or select a list row ("select:List=n").
 */
#include "core/app/settings_store.h"
#include "core/dialogs/custom_buttons.h"
#include "core/dialogs/dialog_rules.h"
#include "support/dialog_test.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace velvane;
using test::DialogFixture;
using test::run;

namespace {

using Writes = QList<SettingWrite>;

// Builds an expected write into the "Data" section, so lists of expected writes compare directly
// with what a dialog's ok() returns; button() does the same for "CustomButtons".
SettingWrite data(const QString& key, const QString& value)
{
    return {QStringLiteral("Data"), key, value};
}

SettingWrite button(const QString& key, const QString& value)
{
    return {QStringLiteral("CustomButtons"), key, value};
}

// A dialog fixture over a real store in a temporary folder.
struct StoreFixture : DialogFixture {
    // Must stay declared before store: members are initialised in declaration order, and store's
    // path is taken from dir.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath("velvane.conf")};
    // Points every dialog this fixture opens at the store, which lives exactly as long as the
    // fixture.
    StoreFixture() { ctx.settings = &store; }
};

// Returns the outcome's NewDocument request, or one whose text reads "(no new document)", so a
// wrong outcome kind fails the comparison readably instead of dereferencing null.
request::NewDocument pageOf(const DialogOutcome& o)
{
    const auto* n = std::get_if<request::NewDocument>(&o.request);
    return n ? *n : request::NewDocument{"(no new document)", ""};
}

// The opening of every generated page up to the charset meta, with CR LF line breaks and tab
// indents; its empty title is what wizardEverything replaces with the typed one.
const QString kHeadStart = "<html>\r\n<head>\r\n\t<title></title>\r\n"
                           "\t<meta name=\"GENERATOR\" content=\"Velvane 2005\">\r\n"
                           "\t<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">";

} // namespace

class TestProgramDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On a fresh store the dialog shows six tabs, with button 1's default title and an empty code.
    // OK writes just the shown button's title and code, two writes in that order.
    void customButtonsFreshOk()
    {
        StoreFixture f;
        auto m = f.open("frmCustomButtons");
        QCOMPARE(m->caption(), QStringLiteral("Nastavení vlastních tlačítek"));
        QCOMPARE(m->fieldInfo("TabStrip1")->items.last(), QStringLiteral("Tlačítko 6"));
        QCOMPARE(m->field("Text1"), QStringLiteral("Vlastní tlačítko 1"));
        QCOMPARE(m->field("Text2"), QString());
        QCOMPARE(m->ok().settings, (Writes{button("Title1", "Vlastní tlačítko 1"), button("Code1", "")}));
        // The window stores them; the tips follow the store, "Tlačítko n" elsewhere.
        for (const SettingWrite& w : m->takeNewSettingWrites())
            f.store.Write(w.section, w.key, w.value);
        // Button 1's tip now equals its stored title. Buttons 2 to 6 were never written, so they
        // get the generic tip even though the store has default titles for them: tips come from
        // stored entries only.
        QCOMPARE(customButtonTips(&f.store), (QStringList{"Vlastní tlačítko 1", "Tlačítko 2", "Tlačítko 3",
                                                          "Tlačítko 4", "Tlačítko 5", "Tlačítko 6"}));
        // With no store at all, every tip falls back to the generic text.
        QCOMPARE(customButtonTips(nullptr).first(), QStringLiteral("Tlačítko 1"));
    }

    // The store starts with button 3 set, so switching tabs shows stored values rather than
    // defaults.
    void customButtonsTabChangeStoresAtOnce()
    {
        StoreFixture f;
        f.store.Write("CustomButtons", "Title3", "Tabulka");
        f.store.Write("CustomButtons", "Code3", "<table>\r\n</table>");
        auto m = f.open("frmCustomButtons");
        // Edits tab 1 and then presses the tab strip with index 3; that press is the moment tab
        // 1's title and code are written.
        run(*m, {"Text1=Můj", "Text2=<b>\r\n</b>", "press:TabStrip1=3"});
        // Leaving tab 1 stored it at once; tab 3 shows what is stored.
        QCOMPARE(m->takeNewSettingWrites(), (Writes{button("Title1", "Můj"), button("Code1", "<b>\r\n</b>")}));
        // Tab 3 loads the values written before the dialog opened, CR LF break included.
        QCOMPARE(m->field("Text1"), QStringLiteral("Tabulka"));
        QCOMPARE(m->field("Text2"), QStringLiteral("<table>\r\n</table>"));
        // Back to tab 1: what was written, not what the store held before.
        run(*m, {"Text1=", "press:TabStrip1=1"});
        // Text1 was cleared on tab 3 before the switch; the restored "Můj" comes from tab 1's
        // earlier write.
        QCOMPARE(m->field("Text1"), QStringLiteral("Můj"));
        // Leaving tab 3 writes its now empty title as an empty value rather than skipping the key,
        // and rewrites its unchanged code.
        QCOMPARE(m->takeNewSettingWrites(), (Writes{button("Title3", ""), button("Code3", "<table>\r\n</table>")}));
        // Choosing the shown tab again stores nothing.
        QVERIFY(m->chooseTab("TabStrip1", 1));
        QVERIFY(m->takeNewSettingWrites().isEmpty());
        // Index 7 is past the six tabs, so chooseTab refuses it.
        QVERIFY(!m->chooseTab("TabStrip1", 7));
    }

    // A fresh store shows the defaults CreateNew=1 and ShowSplash=1 as ticked boxes, and an empty
    // PastePathStyle as Option3 with an empty own path. OK writes the four Data keys in a fixed
    // order, the empty style included.
    void settingsFreshStore()
    {
        StoreFixture f;
        auto m = f.open("frmSettings");
        QCOMPARE(m->caption(), QStringLiteral("Nastavení programu"));
        QCOMPARE(m->field("Check1"), QStringLiteral("1"));
        QCOMPARE(m->field("Check2"), QStringLiteral("1"));
        QCOMPARE(m->field("Option1"), QStringLiteral("0"));
        QCOMPARE(m->field("Option2"), QStringLiteral("0"));
        QCOMPARE(m->field("Option3"), QStringLiteral("1"));
        QCOMPARE(m->field("Text1"), QString());
        QCOMPARE(m->field("Combo1"), QString());
        // Combo1 offers exactly the declarations of doctypeDeclarations(), in the same order.
        QCOMPARE(m->fieldInfo("Combo1")->items, doctypeDeclarations());
        QCOMPARE(m->ok().settings, (Writes{data("CreateNew", "1"), data("ShowSplash", "1"),
                                           data("PastePathStyle", ""), data("Doctype", "")}));
    }

    void settingsOpening_data()
    {
        QTest::addColumn<QStringList>("stored"); // CreateNew, ShowSplash, PastePathStyle, Doctype
        QTest::addColumn<QStringList>("fields"); // Check1, Check2, Option1, Option2, Option3, Text1, Combo1
        // "filename" selects Option1 and "filetitle" selects Option2; a stored doctype string is
        // shown in Combo1 as it is.
        QTest::newRow("file name") << QStringList{"0", "1", "filename", "<?xml?>"}
                                   << QStringList{"0", "1", "1", "0", "0", "", "<?xml?>"};
        QTest::newRow("file title") << QStringList{"1", "0", "filetitle", ""}
                                    << QStringList{"1", "0", "0", "1", "0", "", ""};
        // " 1 " with blanks still ticks Check1, while the word "True" leaves Check2 unticked. A
        // style that is neither keyword selects Option3 and goes into Text1.
        QTest::newRow("own path, lenient numbers")
            << QStringList{" 1 ", "True", "images/", ""} << QStringList{"1", "0", "0", "0", "1", "images/", ""};
    }
    // Writes the four stored values in the order of the stored column, opens the dialog and
    // compares the seven controls in the order of the fields column.
    void settingsOpening()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, fields);
        StoreFixture f;
        const QStringList keys{"CreateNew", "ShowSplash", "PastePathStyle", "Doctype"};
        for (int i = 0; i < keys.size(); ++i)
            f.store.Write("Data", keys[i], stored[i]);
        auto m = f.open("frmSettings");
        const QStringList controls{"Check1", "Check2", "Option1", "Option2", "Option3", "Text1", "Combo1"};
        QStringList shown;
        for (const QString& c : controls)
            shown << m->field(c);
        QCOMPARE(shown, fields);
    }

    // An own path typed as the keyword "filename" is stored as that keyword, so reopening selects
    // Option1 rather than Option3 with the text.
    void settingsOwnPathFilenameIsFullPath()
    {
        StoreFixture f;
        auto m = f.open("frmSettings");
        // Check1=0 unticks CreateNew, and the last doctype declaration is the XML declaration seen
        // in the expected writes.
        run(*m, {"Text1=filename", "Check1=0", "Combo1=" + doctypeDeclarations().last()});
        const Writes writes = m->ok().settings;
        QCOMPARE(writes, (Writes{data("CreateNew", "0"), data("ShowSplash", "1"), data("PastePathStyle", "filename"),
                                 data("Doctype", "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>")}));
        for (const SettingWrite& w : writes)
            f.store.Write(w.section, w.key, w.value);
        auto again = f.open("frmSettings");
        QCOMPARE(again->field("Option1"), QStringLiteral("1"));
        QCOMPARE(again->field("Option3"), QStringLiteral("0"));
        QCOMPARE(again->field("Check1"), QStringLiteral("0"));
        run(*again, {"press:Option2"});
        // Index 2 is PastePathStyle in ok()'s fixed order of four writes; pressing Option2 turns
        // it into "filetitle".
        QCOMPARE(again->ok().settings.at(2), data("PastePathStyle", "filetitle"));
    }

    // With nothing filled in, the doctype line is empty, so the text begins with a bare CR LF,
    // then the head with an empty title and an empty body. The request's second member is "html".
    void wizardEmpty()
    {
        DialogFixture f;
        auto m = f.open("frmWizard");
        QCOMPARE(m->caption(), QStringLiteral("Průvodce vytvořením stránky"));
        QCOMPARE(pageOf(m->ok()), (request::NewDocument{"\r\n" + kHeadStart + "\r\n</head>\r\n<body>\r\n\r\n</body>\r\n</html>",
                                                        "html"}));
    }

    // The first page takes the doctype, the title and the meta lines; the second page takes the
    // body attributes. Values stay when moving between the pages.
    void wizardEverything()
    {
        DialogFixture f;
        auto m = f.open("frmWizard");
        // The three cmdAdd presses build an author meta from Combo3, an http-equiv refresh meta
        // from Combo2, and a content-only meta once both combos are empty. Removing row 0 drops
        // the author line, and the second cmdRemove leaves the other two, as the next check shows.
        run(*m, {"Combo1=" + doctypeDeclarations().last(), "Text1=Domů", "Combo3=author", "Text2=Já", "press:cmdAdd",
                 "Combo3=", "Combo2=refresh", "Text2=5", "press:cmdAdd", "Combo2=", "Text2=x", "press:cmdAdd",
                 "select:List1=0", "press:cmdRemove", "press:cmdRemove"});
        QCOMPARE(m->fieldInfo("List1")->items,
                 (QStringList{"<meta http-equiv=\"refresh\" content=\"5\">", "<meta content=\"x\">"}));
        QVERIFY(!m->isEnabled("cmdBack"));
        run(*m, {"press:cmdNext"});
        QVERIFY(m->isEnabled("cmdBack"));
        // On the second page, cmdNext carries the finish caption and cmdBack is enabled.
        QCOMPARE(m->fieldInfo("cmdNext")->caption, QStringLiteral("Dokončit"));
        // Traced from the expected body: tColor(0) is bgcolor, 1 is text, 2 is link, 3 is alink
        // and 4 is vlink. Check1 adds bgproperties="fixed", Text4 gives background, Text5 gives
        // leftmargin and Text3 gives topmargin.
        run(*m, {"Text3=5", "Text5=10", "tColor(4)=#800080", "tColor(3)=red", "tColor(2)=blue", "tColor(1)=#000000",
                 "Check1=1", "tColor(0)=#FFFFFF", "Text4=bg.gif", "press:cmdBack"});
        QCOMPARE(m->fieldInfo("cmdNext")->caption, QStringLiteral("Další >"));
        QVERIFY(!m->isEnabled("cmdBack"));
        run(*m, {"press:cmdNext"});
        QCOMPARE(m->field("tColor(2)"), QStringLiteral("blue")); // values survive the pages
        const QString head = QString(kHeadStart).replace("<title></title>", "<title>Domů</title>");
        // The body attributes come out in a fixed order, background first, whatever order they
        // were entered in; the meta lines keep the list order.
        QCOMPARE(pageOf(m->ok()).text,
                 "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\r\n" + head
                     + "\r\n\t<meta http-equiv=\"refresh\" content=\"5\">\r\n\t<meta content=\"x\">\r\n</head>\r\n"
                       "<body background=\"bg.gif\" bgcolor=\"#FFFFFF\" bgproperties=\"fixed\" text=\"#000000\""
                       " link=\"blue\" alink=\"red\" vlink=\"#800080\" leftmargin=\"10\" topmargin=\"5\">\r\n\r\n"
                       "</body>\r\n</html>");
    }

    // There are seven declarations, two of them spot-checked by index; other cases use the last
    // one as the XML declaration.
    void doctypes()
    {
        const QStringList d = doctypeDeclarations();
        QCOMPARE(d.size(), 7);
        QCOMPARE(d[3], QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">"));
        QCOMPARE(d[5], QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" "
                                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd\">"));
    }
};

// Runs the test object under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestProgramDialogs)
#include "tst_program_dialogs.moc"
