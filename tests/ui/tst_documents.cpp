/*
 * Drives the main window through a test fixture to check how documents are made, opened, saved,
 * viewed, listed and printed. Each test builds its own Fixture, so the main window, the scripted
 * prompts and the environment folders start fresh. Answers to file dialogs are queued in f.prompts
 * before the call that asks for them. f.prompts.asked records each prompt that was shown, so a
 * test can check what the user would have seen. Modal dialogs are driven from a zero-delay timer
 * that is queued before the action that opens them, because that action blocks until the dialog
 * closes.
 */
#include "support/files.h"
#include "support/view_switch.h"
#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/app/open_choice_dialog.h"
#include "ui/app/picture_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QDialog>
#include <QPrinter>
#include <Qsci/qsciprinter.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QtTest>

using namespace velvane;
using test::readFile;
using test::writeFile;

namespace {

// Adds path(), which joins a name onto the environment's root folder with a slash; for example,
// path("web/a.htm") gives the root followed by "/web/a.htm".
struct Fixture : test::MainWindowFixture {
    QString path(const QString& name) const { return env.root() + QLatin1Char('/') + name; }
};

} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newDocumentsAreNumbered()
    {
        Fixture f;
        QCOMPARE(f.main.pNewDocument("", "css")->Caption(), QStringLiteral("nový1.css"));
        QCOMPARE(f.main.pNewDocument("<html>\r\n\r\n", "html")->Caption(), QStringLiteral("nový2.htm"));
        DocumentWindow* text = f.main.pNewDocument("", "");
        QCOMPARE(text->Caption(), QStringLiteral("nový3.txt"));
        QCOMPARE(f.main.pNewDocument("<?\r\n\r\n?>", "php")->CodeMax()->GetSel(true).endLine, 1);
        QCOMPARE(f.main.pNewDocument("", "Perl")->Caption(), QStringLiteral("nový5"));
        QCOMPARE(f.main.findChild<QTabBar*>("m_cMDITabs")->count(), 5);
        QVERIFY(!text->isMarkedModified());
    }

    // Each row pairs a file name with the exact bytes the file must hold after saving. The rows
    // cover a declared single-byte charset, an undeclared one, UTF-8 with and without a BOM, and
    // CR LF, LF and CR-only line ends.
    void filesRoundTripByteForByte_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("windows-1250 declared, CR LF")
            << "a.htm"
            << QByteArray("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                          "charset=windows-1250\"></head>\r\n<body>\x8e\x6c\x75\x9d\x6f\x75\xe8\x6b\xfd</body></html>\r\n");
        QTest::newRow("windows-1250 undeclared") << "b.txt" << QByteArray("P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd\n");
        QTest::newRow("utf-8, LF") << "c.htm" << QByteArray("<p>Žluťoučký kůň</p>\n<p>úpěl</p>\n");
        QTest::newRow("utf-8 with BOM") << "d.css" << QByteArray("\xef\xbb\xbf/* Příliš */\r\nbody {}\r\n");
        QTest::newRow("CR only") << "e.txt" << QByteArray("one\rtwo\r");
    }
    void filesRoundTripByteForByte()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        Fixture f;
        const QString path = f.path(name);
        writeFile(path, bytes);
        DocumentWindow* doc = f.main.pOpenFile(path);
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), name);
        // No replacement character means that every byte was decoded, so the encoding was detected
        // rather than guessed wrong.
        QVERIFY(!doc->CodeMax()->Text().contains(QChar::ReplacementCharacter));
        // The file is removed before saving, so the comparison below proves that the save wrote
        // every byte itself and did not leave old content in place.
        QFile::remove(path);
        // A return of 0 means the save succeeded; the failure tests below expect 1.
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), bytes);
        QCOMPARE(f.main.panelText(2), QStringLiteral("Uloženo"));
    }

    // The text declares windows-1250 in its meta tag, so Save As must encode the file in that
    // charset. The check compares the file's tail with the single-byte form of the Czech word, not
    // with its UTF-8 form.
    void newPageIsSavedInItsDeclaredEncoding()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument(
            "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">\nŽluťoučký", "html");
        const QString path = f.path("nová.htm");
        // One queued answer for the save dialog: the target path and filter index 1.
        f.prompts.files = {Prompts::FileAnswer{path, 1}};
        QCOMPARE(f.main.pSaveDocumentAs(), 0);
        QVERIFY(readFile(path).endsWith("\x8elu\x9dou\xe8k\xfd"));
        QCOMPARE(doc->Caption(), QStringLiteral("nová.htm"));
        // After the save, Caption holds only the file name, while Tag holds the full path.
        QCOMPARE(doc->Tag(), path);
    }

    // With no answer queued, the save dialog counts as cancelled and the call returns 1. The
    // recorded request still shows what was proposed: the caption as the file name, and filter
    // index 1, the HTM filter, for an HTML document.
    void saveAsProposesCaptionAndFilter()
    {
        Fixture f;
        f.main.pNewDocument("", "css");
        DocumentWindow* doc = f.main.pNewDocument("x", "html");
        doc->CodeMax()->insert("y");
        // The mark is polled because it may follow the edit only after events have run.
        QTRY_VERIFY(doc->isMarkedModified());
        QCOMPARE(f.main.pSaveDocumentAs(), 1); // cancelled
        const auto& asked = f.prompts.asked.last();
        QCOMPARE(asked.kind, ScriptedPrompts::Asked::SaveFile);
        QCOMPARE(asked.file.fileName, QStringLiteral("nový2.htm"));
        QCOMPARE(asked.file.filterIndex, 1);
        QVERIFY(asked.file.filter.startsWith("HTM soubory (*.htm;*.html)|"));
        // A cancelled Save As leaves the document modified, with the asterisk still on its
        // caption.
        QCOMPARE(doc->Caption(), QStringLiteral("nový2.htm*"));
    }

    void closingModifiedWindowWithCancelledSaveKeepsIt()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("", "html");
        doc->CodeMax()->insert("změna");
        QTRY_VERIFY(doc->isMarkedModified());
        // Answering Yes to the save question leads into Save As. No file answer is queued, so that
        // dialog cancels and the close is abandoned.
        f.prompts.answers = {Prompts::Answer::Yes};
        f.main.findChild<QAction*>("mnuFileClose")->trigger();
        QCOMPARE(f.prompts.asked.size(), 2); // the question, then the Save As dialog
        QCOMPARE(f.prompts.asked[0].message.text,
                 QStringLiteral("Text souboru nový1.htm se změnil.\r\n\r\nChcete změny uložit?"));
        QCOMPARE(f.main.documentWindows().size(), 1);
        QVERIFY(doc->isMarkedModified());
        // lSaveResult keeps the 1 from the cancelled save that stopped the close.
        QCOMPARE(f.main.lSaveResult(), 1);
    }

    void failedSaveKeepsOldFileAndMarker()
    {
        Fixture f;
        const QString path = f.path("text.txt");
        const QByteArray original("P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd\n"); // windows-1250
        writeFile(path, original);
        DocumentWindow* doc = f.main.pOpenFile(path);
        doc->CodeMax()->insert("€ ☃ ");
        QTRY_VERIFY(doc->isMarkedModified());
        QCOMPARE(f.main.pSaveDocument(), 1); // a snowman has no place in windows-1250
        // A save that cannot encode the text must leave the old bytes on disk and keep the
        // document marked.
        QCOMPARE(readFile(path), original);
        QVERIFY(doc->isMarkedModified());
        // The failure is reported as a critical message that names the character that could not be
        // encoded.
        QCOMPARE(f.prompts.asked.last().message.icon, Prompts::Icon::Critical);
        QVERIFY(f.prompts.asked.last().message.text.contains(QStringLiteral("☃")));

        // A target whose folder cannot exist.
        f.prompts.files = {Prompts::FileAnswer{path + "/under-a-file.txt", 1}};
        // A path below an existing file cannot be created, so Save As fails with 1 and Tag keeps
        // the old path.
        QCOMPARE(f.main.pSaveDocumentAs(), 1);
        QCOMPARE(doc->Tag(), path);
    }

    // Opening a folder still gives a document window: its Tag is the folder, its text is empty and
    // status panel 2 carries the reason.
    void badFilesOpenEmptyWithReason()
    {
        Fixture f;
        const QString folder = f.path("složka");
        QDir().mkpath(folder);
        DocumentWindow* doc = f.main.pOpenFile(folder);
        QVERIFY(doc);
        QCOMPARE(doc->Tag(), folder);
        QVERIFY(doc->CodeMax()->Text().isEmpty());
        QVERIFY(!f.main.panelText(2).isEmpty());

        const QString binary = f.path("data.bin");
        QByteArray bytes;
        // Because 37 is odd, i*37 taken mod 256 visits all 256 byte values in each run of 256
        // bytes; such a file of arbitrary bytes must still open.
        for (int i = 0; i < 4096; ++i)
            bytes.append(char(i * 37));
        writeFile(binary, bytes);
        QVERIFY(f.main.pOpenFile(binary));
    }

    void picturesOpenInPictureWindow()
    {
        Fixture f;
        const QString png = f.path("obr.PNG");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(png, "PNG"));
        f.prompts.files = {Prompts::FileAnswer{png, 1}};
        // An empty path makes pOpenFile ask for a file, which comes from the queued answer. A
        // picture chosen this way opens in a PictureWindow, and the call returns null because no
        // document window was made.
        QVERIFY(!f.main.pOpenFile(QString()));
        auto* picture = qobject_cast<PictureWindow*>(f.main.mdiArea()->currentSubWindow()->widget());
        QVERIFY(picture);
        QCOMPARE(picture->windowTitle(), QStringLiteral("obr.PNG"));
        // The markup built for the picture must contain the border fragment exactly as written
        // here.
        QVERIFY(PictureWindow::pictureHtml(png).contains("\"border=\"0\">"));

        // The same path from a caller is a text document.
        QVERIFY(f.main.pOpenFile(png));
    }

    // The design editor is created only on the first entry into the design view, which is reported
    // as mode "2". Entering that view writes the document to a temporary copy named ".$" plus the
    // caption, in the temp folder, because an unsaved document has no folder of its own.
    void designRoundTripThroughTemporaryCopy()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<html><body><p>Žluťoučký kůň</p></body></html>", "html");
        QVERIFY(!doc->DHTMLEdit()); // created when the view is first entered
        QVERIFY(test::switchView(doc, "design"));
        QCOMPARE(doc->sAktivniMod(), QStringLiteral("2"));
        QVERIFY(doc->DHTMLEdit());
        QCOMPARE(doc->sJmenoTempu(), f.env.temp() + QStringLiteral("/.$nový1.htm"));
        QVERIFY(QFileInfo::exists(doc->sJmenoTempu()));
        QVERIFY(test::switchView(doc, "html"));
        QCOMPARE(doc->sAktivniMod(), QStringLiteral("1"));
        // Returning to the html view (mode "1") reloads the text from the copy. The Czech text
        // arrives intact, and the reload does not mark the document.
        QVERIFY(doc->CodeMax()->Text().contains(QStringLiteral("<p>Žluťoučký kůň</p>")));
        QVERIFY(!doc->isMarkedModified());
        QVERIFY(test::switchView(doc, "html")); // also on the view shown: writes and reloads
        QCOMPARE(doc->sAktivniMod(), QStringLiteral("1"));
        QVERIFY(doc->CodeMax()->Text().contains(QStringLiteral("<p>Žluťoučký kůň</p>")));
    }

    // For a saved file, the preview (mode "3") writes its copy beside the document, named ".$"
    // plus the file name, not into the temp folder.
    void previewCopySitsBesideDocumentUntilClose()
    {
        Fixture f;
        const QString path = f.path("web/a.htm");
        writeFile(path, "<html><body>a</body></html>");
        DocumentWindow* doc = f.main.pOpenFile(path);
        QVERIFY(test::switchView(doc, "preview"));
        QCOMPARE(doc->sAktivniMod(), QStringLiteral("3"));
        const QString copy = f.path("web/.$a.htm");
        QCOMPARE(doc->sJmenoTempu(), copy);
        QVERIFY(QFileInfo::exists(copy));
        Q_EMIT f.main.mdiTabs()->tabCloseRequested(0); // File > Close is off in the preview
        // Closing the tab goes through events, so the removal of the copy is polled. The
        // original's bytes stay untouched, and the closed path becomes the only recent file.
        QTRY_VERIFY(!QFileInfo::exists(copy));
        QCOMPARE(readFile(path), QByteArray("<html><body>a</body></html>"));
        QCOMPARE(f.main.lstPosledniSoubory(), QStringList{path});
    }

    // Files in the data folder's Templates are listed after the built-in entries. Of the five
    // files written, only a.htm and c.txt appear: the icon is left out, and so is d.htm, whose
    // text matches the built-in PHP entry.
    void newDialogListsTemplates()
    {
        Fixture f;
        writeFile(f.env.data() + "/Templates/a.htm", "<p>A</p>");
        writeFile(f.env.data() + "/Templates/b.ico", "ico");
        writeFile(f.env.data() + "/Templates/c.txt", "šablona C");
        writeFile(f.env.data() + "/Templates/d.htm", "<?\r\n\r\n?>"); // same text as the PHP entry
        writeFile(f.env.data() + "/Templates/e.htm", "<p>E</p>");
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Nový dokument"));
            auto* list = dialog->findChild<QListWidget*>("lstFile");
            QStringList captions;
            for (int i = 0; i < list->count(); ++i)
                captions << list->item(i)->text();
            QCOMPARE(captions, QStringList({"HTML", "Kaskádové styly", "PHP", "XML", "JavaScript", "VBScript",
                                            "Textový soubor", "a.htm", "c.txt"}));
            // Row 8 is c.txt, the last entry. The new document takes that template's text, but its
            // caption is numbered as nový1.htm.
            list->setCurrentRow(8);
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        f.main.findChild<QAction*>("mnuFileNewNew")->trigger();
        DocumentWindow* doc = f.main.activeDocument();
        QVERIFY(doc);
        QCOMPARE(doc->Caption(), QStringLiteral("nový1.htm"));
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("šablona C"));
    }

    // A recent file gone since is not opened as an empty document there.
    void newDialogRecentFileGoneSaysSo()
    {
        Fixture f;
        const QString gone = f.path("gone.htm");
        f.main.addRecentFile(gone);
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            dialog->findChild<QTabBar*>("TabStrip1")->setCurrentIndex(1);
            dialog->findChild<QListWidget*>("lstRecent")->setCurrentRow(0);
            dialog->findChild<QPushButton*>("cmdOpen")->click();
            const bool stays = dialog->isVisible(); // for another choice
            // Rejecting the dialog ends its exec so that the trigger below returns. The check on
            // stays runs afterwards, so that a failing check does not leave the dialog open.
            static_cast<QDialog*>(dialog)->reject();
            QVERIFY(stays);
        });
        f.main.findChild<QAction*>("mnuFileNewNew")->trigger();
        // The only prompt is the "no longer exists" message. No window opens and no file is
        // created at the path.
        QCOMPARE(f.prompts.asked.size(), 1);
        QCOMPARE(f.prompts.asked[0].message.text, QStringLiteral("Soubor %1 již neexistuje.").arg(gone));
        QVERIFY(f.main.documentWindows().isEmpty());
        QVERIFY(!QFileInfo::exists(gone));
    }

    // The Recent tab is shown but nothing in it is selected, so Return falls back to the open-file
    // prompt.
    void newDialogRecentWithoutSelectionAsksForFile()
    {
        Fixture f;
        f.main.addRecentFile(f.path("x.htm"));
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            dialog->findChild<QTabBar*>("TabStrip1")->setCurrentIndex(1);
            auto* recent = dialog->findChild<QListWidget*>("lstRecent");
            QCOMPARE(recent->count(), 1);
            recent->setCurrentRow(-1);
            recent->clearSelection();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        f.main.findChild<QAction*>("mnuFileNewNew")->trigger();
        QCOMPARE(f.prompts.asked.size(), 1);
        QCOMPARE(f.prompts.asked[0].kind, ScriptedPrompts::Asked::OpenFile);
    }

    // Properties and preview each refuse a new, unsaved document with their own message. For an
    // opened file, preview asks for the file's local URL even while edits are unsaved.
    void propertiesAndPreviewNeedASavedFile()
    {
        Fixture f;
        f.main.pNewDocument("", "html");
        f.main.findChild<QAction*>("mnuFileProperties")->trigger();
        f.main.findChild<QAction*>("mnuFilePreview")->trigger();
        QCOMPARE(f.prompts.messageTexts(),
                 QStringList({"Pro zobrazení vlastností musíte soubor nejdříve uložit.",
                              "Pro zobrazení náhledu musíte soubor nejdříve uložit."}));
        const QString path = f.path("p.htm");
        writeFile(path, "saved");
        DocumentWindow* doc = f.main.pOpenFile(path);
        doc->CodeMax()->insert("unsaved ");
        f.main.findChild<QAction*>("mnuFilePreview")->trigger();
        QCOMPARE(f.prompts.asked.last().kind, ScriptedPrompts::Asked::Url);
        QCOMPARE(f.prompts.asked.last().text, QUrl::fromLocalFile(path).toString());
    }

    void openChoiceDialog()
    {
        Fixture f;
        const QString pic = f.path("web/pic.gif");
        writeFile(pic, "GIF89a");
        {
            // Without an open document there is nothing to link into, so the link and image
            // buttons are off.
            OpenChoiceDialog noDocument(f.main, pic);
            QVERIFY(!noDocument.findChild<QPushButton*>("cmdLink")->isEnabled());
            QVERIFY(!noDocument.findChild<QPushButton*>("cmdImage")->isEnabled());
        }
        DocumentWindow* doc = f.main.pNewDocument("Home", "html");
        doc->CodeMax()->selectAll();
        OpenChoiceDialog link(f.main, pic);
        QCOMPARE(link.windowTitle(), QStringLiteral("Co chcete provést?"));
        // With the whole text selected, the link button wraps the selection in an anchor to the
        // path.
        link.findChild<QPushButton*>("cmdLink")->click();
        QCOMPARE(doc->CodeMax()->Text(), "<a href=\"" + pic + "\">Home</a>");

        OpenChoiceDialog missing(f.main, f.path("nic.htm"));
        // Opening a missing file shows the not-found message, and no second document window
        // appears.
        missing.findChild<QPushButton*>("cmdOpen")->click();
        QCOMPARE(f.prompts.messageTexts().last(),
                 f.path("nic.htm") + "\r\nTento soubor nebyl nalezen.\r\nPřesvědčete se, zda jste zadali správný název souboru.");
        QCOMPARE(f.main.documentWindows().size(), 1);

        OpenChoiceDialog open(f.main, pic);
        open.findChild<QLineEdit*>("Text1")->setText(pic);
        // With an existing path in Text1, the open button accepts the dialog.
        open.findChild<QPushButton*>("cmdOpen")->click();
        QCOMPARE(open.result(), int(QDialog::Accepted));
    }

    // The active view decides which commands are available: Paste comment is on in the html view
    // and off in the design view. The preview view disables Save and the whole Edit menu, and both
    // come back in the html view.
    void viewsDecideWhatCommandsDo()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<html><body>x</body></html>", "html");
        QAction* comment = f.main.findChild<QAction*>("mnuPasteComment");
        QVERIFY(comment->isEnabled());
        QVERIFY(test::switchView(doc, "design"));
        QVERIFY(!comment->isEnabled());
        QVERIFY(test::switchView(doc, "preview"));
        QVERIFY(!f.main.findChild<QAction*>("mnuFileSave")->isEnabled());
        QVERIFY(!f.main.findChild<QMenu*>("mnuEdit")->isEnabled());
        QVERIFY(test::switchView(doc, "html"));
        QVERIFY(comment->isEnabled());
        QVERIFY(f.main.findChild<QAction*>("mnuFileSave")->isEnabled());
    }

    void windowsTileAndCascade()
    {
        Fixture f;
        f.main.resize(900, 700);
        for (int i = 0; i < 3; ++i)
            f.main.pNewDocument("", "html");
        QMenu* windowMenu = f.main.findChild<QMenu*>("mnuWindow");
        // aboutToShow is emitted so that the Window menu fills in its actions before they are
        // looked up.
        Q_EMIT windowMenu->aboutToShow();
        // munWindowH stacks the windows: equal widths, with each later window placed lower.
        windowMenu->findChild<QAction*>("munWindowH")->trigger();
        const auto windows = f.main.mdiArea()->subWindowList();
        QCOMPARE(windows[0]->width(), windows[1]->width());
        QVERIFY(windows[1]->y() > windows[0]->y());
        Q_EMIT windowMenu->aboutToShow();
        // mnuWindowV puts the windows side by side, sharing the same top.
        windowMenu->findChild<QAction*>("mnuWindowV")->trigger();
        QVERIFY(windows[1]->x() > windows[0]->x());
        QCOMPARE(windows[0]->y(), windows[1]->y());
    }

    // PrintTo renders through a QsciPrinter that is set to PDF output; a file that is not empty
    // shows that something was printed.
    void printToPdf()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("Tisk: Žluťoučký kůň\n", "");
        const QString pdf = f.path("tisk.pdf");
        QsciPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        QVERIFY(doc->CodeMax()->PrintTo(printer));
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
