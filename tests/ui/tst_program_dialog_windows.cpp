/*
 * Opens the program's dialogs through MainWindowFixture and checks what they write. It covers the
 * insertion dialogs started from toolbar buttons, which put markup into the active code editor,
 * the limit check of the select dialog, the custom buttons dialog with its stored titles and code,
 * the settings dialog and its effect on new pages, and the modeless new-page wizard. f.withDialog
 * triggers an action and runs a callback on the dialog that opens, while f.prompts records message
 * boxes instead of showing them. Stored values are read back from f.settings.
 */
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTabBar>

using namespace velvane;
using test::click;
using test::MainWindowFixture;
using test::shownText;
using test::typeInto;

namespace {

QString stored(MainWindowFixture& f, const char* section, const QString& key)
{
    // A missing key reads as "(none)", so an absent entry can be told apart from an empty one.
    return f.settings.Read(QString::fromLatin1(section), key, QStringLiteral("(none)"));
}

} // namespace

// Each slot starts a dialog from its button or menu item, fills it in and checks the editor text
// or the stored settings.
class TestProgramDialogWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One pass through each form, frame and script dialog from its button.
    void insertingDialogs_data()
    {
        // The columns are the toolbar index, the button's key on that toolbar, the dialog's object
        // name, the values to type in, and the editor text expected afterwards.
        QTest::addColumn<int>("toolbar");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("typed"); // CONTROL=TEXT
        QTest::addColumn<QString>("text");
        // The document holds "sel", all of it selected; wrapping dialogs keep it inside the tag,
        // and others replace it.
        QTest::newRow("form wraps the selection")
            << 7 << "form" << "frmForm" << QStringList{"Combo1=post"} << "<form method=\"post\">sel</form>";
        QTest::newRow("input for a check box replaces the selection")
            << 7 << "check" << "frmInput" << QStringList{"Text1=a"} << "<input type=\"checkbox\" name=\"a\">";
        QTest::newRow("send button with the selection")
            << 7 << "send" << "frmButton" << QStringList() << "<button type=\"submit\">sel</button>";
        QTest::newRow("select")
            << 7 << "combo" << "frmSelect" << QStringList{"Text3=1"} << "<select>\n   <option></option>\n</select>";
        QTest::newRow("text area")
            << 7 << "rtf" << "frmTextArea" << QStringList() << "<textarea cols=\"10\" rows=\"6\">sel</textarea>";
        // The frame dialogs are on toolbar 6 and insert their markup in place of the selection.
        QTest::newRow("frame set") << 6 << "frameset" << "frmFrameSet" << QStringList{"Text1=2"}
                                   << "<frameset cols=\"2\">\n</frameset>";
        QTest::newRow("frame") << 6 << "frame" << "frmFrame" << QStringList{"Text2=main"} << "<frame name=\"main\">";
        QTest::newRow("inline frame") << 6 << "iframe" << "frmIframe" << QStringList{"Text6=300"}
                                      << "<iframe width=\"300\"></iframe>";
        QTest::newRow("script") << 9 << "script" << "frmScript" << QStringList() << "<script>sel</script>";
    }
    void insertingDialogs()
    {
        QFETCH(int, toolbar);
        QFETCH(QString, key);
        QFETCH(QString, dialog);
        QFETCH(QStringList, typed);
        MainWindowFixture f;
        // selectAll gives each dialog the selection "sel" to wrap or to replace.
        CodeEditor* e = f.main.pNewDocument("sel", "html")->CodeMax();
        e->selectAll();
        // A null action here means the key is not on that toolbar; QVERIFY stops the row before it
        // is used.
        QAction* trigger = f.button(toolbar, key.toLatin1().constData());
        QVERIFY(trigger);
        f.withDialog(trigger, dialog, [&](QDialog* d) {
            for (const QString& t : typed)
                typeInto(d, t.section('=', 0, 0).toLatin1().constData(), t.section('=', 1));
            click(d, "cmdOK");
        });
        // QTEST compares the editor text with this row's "text" column.
        QTEST(e->Text(), "text");
    }

    void selectRefusalKeepsTheDialogOpen()
    {
        MainWindowFixture f;
        CodeEditor* e = f.main.pNewDocument("", "html")->CodeMax();
        f.withDialog(f.button(7, "combo"), "frmSelect", [&](QDialog* d) {
            // 1000 is first typed as a value the spinner accepts.
            typeInto(d, "Text3", "1000");
            d->findChild<UpDown*>("Text3")->setText("1001"); // beyond what the spinner offers
            click(d, "cmdOK");
            // After the refusal the dialog stays open, so the user can correct the count.
            QVERIFY(d->isVisible());
            // Exactly one message is shown, titled "Velvane 2004".
            QCOMPARE(f.prompts.messageTexts(), QStringList{"Maximální počet položek je 1000 !"});
            QCOMPARE(f.prompts.asked.last().message.title, QStringLiteral("Velvane 2004"));
        });
        // The refused dialog inserts nothing into the empty document.
        QCOMPARE(e->Text(), QString());
    }

    void customButtons()
    {
        MainWindowFixture f;
        CodeEditor* e = f.main.pNewDocument("", "html")->CodeMax();
        // The custom buttons are b1, b2 and b3 on toolbar 11.
        QAction* first = f.button(11, "b1");
        QAction* second = f.button(11, "b2");
        // Before anything is stored, a button's tooltip is its default title.
        QCOMPARE(first->toolTip(), QStringLiteral("Vlastní tlačítko 1"));
        // Cancel after a tab change keeps what the first tab stored.
        f.withDialog(f.button(11, "nastaveni"), "frmCustomButtons", [&](QDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Nastavení vlastních tlačítek"));
            QCOMPARE(shownText(d, "Text1"), QStringLiteral("Vlastní tlačítko 1"));
            typeInto(d, "Text1", "Tučně");
            typeInto(d, "Text2", "<b>");
            // Changing the tab stores what the first tab holds, as the later reads of Title1 and
            // Code1 show.
            d->findChild<QTabBar*>("TabStrip1")->setCurrentIndex(1);
            QCOMPARE(shownText(d, "Text1"), QStringLiteral("Vlastní tlačítko 2"));
            typeInto(d, "Text1", "Zahozeno");
            // Cancel drops only what was typed on the second tab; Title2 stays absent.
            click(d, "cmdCancel");
        });
        QCOMPARE(stored(f, "CustomButtons", "Title1"), QStringLiteral("Tučně"));
        QCOMPARE(stored(f, "CustomButtons", "Code1"), QStringLiteral("<b>"));
        QCOMPARE(stored(f, "CustomButtons", "Title2"), QStringLiteral("(none)"));
        QCOMPARE(first->toolTip(), QStringLiteral("Vlastní tlačítko 1")); // tips change only on OK
        // OK stores the shown button and refreshes every tip.
        f.withDialog(f.button(11, "nastaveni"), "frmCustomButtons", [&](QDialog* d) {
            // The dialog opens showing the title stored for the first button.
            QCOMPARE(shownText(d, "Text1"), QStringLiteral("Tučně"));
            d->findChild<QTabBar*>("TabStrip1")->setCurrentIndex(1);
            typeInto(d, "Text2", "<hr>");
            click(d, "cmdOK");
        });
        // After OK, the first tooltip takes the stored title, while the others keep their
        // defaults; the third button's default reads "Tlačítko 3".
        QCOMPARE(first->toolTip(), QStringLiteral("Tučně"));
        QCOMPARE(second->toolTip(), QStringLiteral("Vlastní tlačítko 2"));
        QCOMPARE(f.button(11, "b3")->toolTip(), QStringLiteral("Tlačítko 3"));
        // The stored code is what the button inserts.
        second->trigger();
        QCOMPARE(e->Text(), QStringLiteral("<hr>"));
    }

    void settingsDialog()
    {
        MainWindowFixture f;
        // The View menu items are active only while a document is open.
        f.main.pNewDocument("", "html"); // the View menu needs a document
        QAction* item = f.action("mnuViewSettings");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Nastavení programu"));
        f.withDialog(item, "frmSettings", [&](QDialog* d) {
            // On first use the two check boxes are checked and Option3 is the selected option.
            QVERIFY(d->findChild<QCheckBox*>("Check1")->isChecked());
            QVERIFY(d->findChild<QCheckBox*>("Check2")->isChecked());
            QVERIFY(d->findChild<QRadioButton*>("Option3")->isChecked());
            d->findChild<QCheckBox*>("Check2")->click();
            d->findChild<QRadioButton*>("Option2")->click();
            // The options act as a group: choosing Option2 clears Option3.
            QVERIFY(!d->findChild<QRadioButton*>("Option3")->isChecked());
            auto* doctype = d->findChild<QComboBox*>("Combo1");
            // The declaration list offers seven entries, and the seventh is chosen here.
            QCOMPARE(doctype->count(), 7);
            doctype->setCurrentIndex(6);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a
            // user's choice would.
            doctype->activated(6);
            click(d, "cmdOK");
        });
        // After OK the three keys read back as "0", "1" and "filetitle".
        QCOMPARE(stored(f, "Data", "ShowSplash"), QStringLiteral("0"));
        QCOMPARE(stored(f, "Data", "CreateNew"), QStringLiteral("1"));
        QCOMPARE(stored(f, "Data", "PastePathStyle"), QStringLiteral("filetitle"));
        // The next new HTML page starts with the chosen declaration.
        f.action("mnuFileNewHTML")->trigger();
        const QString page = f.main.activeDocument()->CodeMax()->Text();
        // The seventh declaration is the XML one with encoding iso-8859-2, followed by a CR LF
        // line break.
        QVERIFY2(page.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>\r\n"), qPrintable(page));
        // Cancel writes nothing.
        f.withDialog(item, "frmSettings", [&](QDialog* d) {
            QVERIFY(d->findChild<QRadioButton*>("Option2")->isChecked());
            d->findChild<QRadioButton*>("Option1")->click();
            click(d, "cmdCancel");
        });
        // Choosing Option1 and then Cancel leaves "filetitle" stored.
        QCOMPARE(stored(f, "Data", "PastePathStyle"), QStringLiteral("filetitle"));
    }

    void wizard()
    {
        MainWindowFixture f;
        f.action("mnuFileNewWizard")->trigger();
        auto* d = f.main.findChild<QDialog*>("frmWizard");
        QVERIFY(d);
        QVERIFY(d->isVisible());
        // The wizard is modeless, so the main window stays usable while it is open.
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), QStringLiteral("Průvodce vytvořením stránky"));
        f.action("mnuFileNewWizard")->trigger(); // brings the same one forward
        // Only one wizard exists after the second trigger.
        QCOMPARE(f.main.findChildren<QDialog*>("frmWizard").size(), 1);

        auto* back = d->findChild<QPushButton*>("cmdBack");
        auto* next = d->findChild<QPushButton*>("cmdNext");
        // On the first step there is no way back, and the next button reads "Další >".
        QVERIFY(!back->isEnabled());
        QCOMPARE(next->text(), QStringLiteral("Další >"));
        typeInto(d, "Text1", "Domů");
        typeInto(d, "Combo3", "author");
        typeInto(d, "Text2", "Já");
        // cmdAdd moves the typed meta name and content into List1 as one entry.
        click(d, "cmdAdd");
        QCOMPARE(d->findChild<QListWidget*>("List1")->count(), 1);
        next->click();
        QVERIFY(back->isEnabled());
        // On the last step the next button becomes the bold "Dokončit".
        QCOMPARE(next->text(), QStringLiteral("Dokončit"));
        QVERIFY(next->font().bold());
        // The colour field of the second step is visible only once that step is shown.
        QVERIFY(d->findChild<QWidget*>("tColor(1)")->isVisible());
        typeInto(d, "tColor(1)", "#000000");
        // Going back and forth keeps what was typed on both steps.
        back->click();
        QCOMPARE(next->text(), QStringLiteral("Další >"));
        QCOMPARE(shownText(d, "Text1"), QStringLiteral("Domů"));
        next->click();
        QCOMPARE(shownText(d, "tColor(1)"), QStringLiteral("#000000"));
        next->click(); // Dokončit
        // The wizard goes away after finishing, so QTRY waits for it before reading the new
        // document.
        QTRY_VERIFY(f.main.findChild<QDialog*>("frmWizard") == nullptr);
        const QString page = f.main.activeDocument()->CodeMax()->Text();
        // The new page uses tabs and CR LF breaks, with the title, the meta line and the body text
        // colour taken from the wizard.
        QVERIFY2(page.contains("\t<title>Domů</title>\r\n"), qPrintable(page));
        QVERIFY2(page.contains("\t<meta name=\"author\" content=\"Já\">\r\n</head>"), qPrintable(page));
        QVERIFY2(page.contains("<body text=\"#000000\">\r\n\r\n</body>\r\n</html>"), qPrintable(page));
    }

    void wizardCancelCreatesNothing()
    {
        MainWindowFixture f;
        f.action("mnuFileNewWizard")->trigger();
        auto* d = f.main.findChild<QDialog*>("frmWizard");
        QVERIFY(d);
        // Escape closes the wizard without creating any document.
        QTest::keyClick(d, Qt::Key_Escape);
        QTRY_VERIFY(f.main.findChild<QDialog*>("frmWizard") == nullptr);
        QCOMPARE(f.main.activeDocument(), nullptr);
    }
};

QTEST_MAIN(TestProgramDialogWindows)
#include "tst_program_dialog_windows.moc"
