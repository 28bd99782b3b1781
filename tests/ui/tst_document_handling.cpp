// Documents as a new user meets them: the window answers while the design
// view is clicked, line breaks stay the file's own, paths stay full.
#include "support/design_page.h"
#include "support/fake_design_engine.h"
#include "support/files.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QDir>
#include <QFile>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace velvane;
using test::readFile;
using test::writeFile;

namespace {

using Fixture = test::FakeDesignFixture;

// Line breaks that are not part of a CR LF pair.
int bareBreaks(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            ++n;
        else if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            ++n;
    }
    return n;
}

} // namespace

class TestDocumentHandling : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The page delivers clicks and keys inside its own message; asking it for
    // the command states from there would wait on itself.
    void designClicksNeverWaitOnThePage()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<p>a</p>", "html");
        doc->switchView("design");
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        f.page.queries = 0;
        for (int i = 0; i < 5; ++i)
            test::clickInPage(f.page);
        QCOMPARE(f.page.queriesInMessage, 0);
        QTRY_VERIFY(f.page.queries > 0);
        // A burst of clicks asks once.
        const int once = f.page.queries;
        QTest::qWait(0);
        QCOMPARE(f.page.queries, once);
    }

    // A switch that takes its time: the window says it is busy, the document
    // takes no input meanwhile, and a command that comes is refused with the
    // reason in the status bar; the switch then ends with nothing lost.
    void switchUnderWay()
    {
        Fixture f;
        const QString path = f.path("page.htm");
        writeFile(path, "<p>page</p>\n");
        DocumentWindow* doc = f.main.pOpenFile(path);
        f.page.hold = true;
        doc->switchView("design");
        QVERIFY(doc->isSwitching());
        QCOMPARE(doc->viewMode(), int(DocumentWindow::CodeView));
        QVERIFY(!doc->CodeMax()->isEnabled());
        QLabel* busy = nullptr;
        QTRY_VERIFY((busy = doc->findChild<QLabel*>("lblSwitching")) && busy->isVisible());
        QCOMPARE(busy->text(), QStringLiteral("Probíhá přepnutí zobrazení…"));
        QCOMPARE(f.main.pSaveDocument(), 1);
        QVERIFY2(f.main.panelText(2).startsWith(QStringLiteral("Probíhá přepnutí zobrazení")),
                 qPrintable(f.main.panelText(2)));
        doc->switchView("preview");
        QVERIFY(doc->Toolbar()->findChild<QAction*>("design")->isChecked());
        f.page.release();
        QVERIFY(!doc->isSwitching());
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        QVERIFY(!busy->isVisible());
        QCOMPARE(f.page.loaded, QStringLiteral("<p>page</p>\n"));

        // Back to the code view once the page has handed its text over.
        f.edit(doc, "<p>edited</p>\n");
        f.page.hold = true;
        doc->switchView("html");
        QVERIFY(doc->isSwitching());
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        f.page.release();
        QCOMPARE(doc->viewMode(), int(DocumentWindow::CodeView));
        QVERIFY(doc->CodeMax()->isEnabled());
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("<p>edited</p>\n"));
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(readFile(path), QByteArray("<p>edited</p>\n"));
    }

    // Saving from the design view goes on once the page's text is there.
    void saveWaitsForThePage()
    {
        Fixture f;
        const QString path = f.path("page.htm");
        writeFile(path, "<p>page</p>\n");
        DocumentWindow* doc = f.main.pOpenFile(path);
        doc->switchView("design");
        f.edit(doc, "<p>saved</p>\n");
        f.page.hold = true;
        QCOMPARE(f.main.pSaveDocument(), 1);
        QVERIFY2(f.main.panelText(2).startsWith(QStringLiteral("Probíhá převzetí změn")),
                 qPrintable(f.main.panelText(2)));
        QCOMPARE(readFile(path), QByteArray("<p>page</p>\n"));
        QVERIFY(doc->isMarkedModified());
        f.page.release();
        QCOMPARE(readFile(path), QByteArray("<p>saved</p>\n"));
        QCOMPARE(f.main.panelText(2), QStringLiteral("Uloženo"));
        QCOMPARE(f.main.lSaveResult(), 0);
        QVERIFY(!doc->isMarkedModified());
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
    }

    // A document closed while its page loads: the page's answer finds
    // nobody, the copy goes, the file stays as it was.
    void closedDuringSwitch()
    {
        Fixture f;
        const QString path = f.path("page.htm");
        writeFile(path, "<p>page</p>\n");
        QPointer<DocumentWindow> doc = f.main.pOpenFile(path);
        f.page.hold = true;
        doc->switchView("design");
        const QString copy = doc->sJmenoTempu();
        QVERIFY(QFileInfo::exists(copy));
        f.main.mdiTabs()->tabCloseRequested(0);
        QTRY_VERIFY(doc.isNull());
        QVERIFY(f.page.held.isEmpty());
        f.page.release();
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(readFile(path), QByteArray("<p>page</p>\n"));
    }

    void lineBreaksStayTheDocumentsOwn_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("CR LF") << QByteArray("<p>a</p>\r\n<p>b</p>\r\n");
        QTest::newRow("CR LF with a stray LF first") << QByteArray("<!DOCTYPE html>\n<p>a</p>\r\n<p>b</p>\r\n");
    }
    void lineBreaksStayTheDocumentsOwn()
    {
        QFETCH(QByteArray, file);
        Fixture f;
        const QString path = f.path("a.htm");
        writeFile(path, file);
        DocumentWindow* doc = f.main.pOpenFile(path);
        CodeEditor* editor = doc->CodeMax();
        const int stray = bareBreaks(editor->Text());
        editor->setFocus();
        editor->SetCaretPos(1, 3);
        QTest::keyClick(editor, Qt::Key_Return);
        f.withDialog(f.button(4, "table"), [](QDialog* d) { d->findChild<QPushButton*>("cmdOK")->click(); });
        QVERIFY(editor->Text().contains(QLatin1String("<table")));
        QCOMPARE(bareBreaks(editor->Text()), stray);
        QCOMPARE(f.main.pSaveDocument(), 0);
        QCOMPARE(bareBreaks(QString::fromUtf8(readFile(path))), stray);
    }

    // A new page whose text brings CR LF (the default page, a template)
    // goes on with CR LF.
    void newDocumentFollowsItsText()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<html>\r\n<body>\r\n\r\n</body>\r\n</html>", "html");
        CodeEditor* editor = doc->CodeMax();
        editor->setFocus();
        editor->SetCaretPos(2, 0);
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(bareBreaks(editor->Text()), 0);
        QCOMPARE(f.main.pNewDocument("", "html")->CodeMax()->EolString(), QStringLiteral("\n"));
    }

    void pathsAreFull()
    {
        Fixture f;
        writeFile(f.path("site/page.htm"), "<p>page</p>");
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(f.path("site")));
        DocumentWindow* doc = f.main.pOpenFile("page.htm");
        DocumentWindow* missing = f.main.pOpenFile("new.htm");
        QDir::setCurrent(previous);
        QCOMPARE(doc->Tag(), f.path("site/page.htm"));
        QCOMPARE(doc->CodeMax()->Text(), QStringLiteral("<p>page</p>"));
        QCOMPARE(missing->Tag(), f.path("site/new.htm"));
        QCOMPARE(f.main.pSaveDocument(), 0); // the active one: new.htm
        QVERIFY(QFileInfo::exists(f.path("site/new.htm")));
        f.main.mdiTabs()->tabCloseRequested(0);
        QTRY_COMPARE(f.main.lstPosledniSoubory().value(0), f.path("site/page.htm"));
    }

    // A file name in another encoding (from an old archive) cannot be spelt
    // back: the program says so instead of opening an empty document under
    // another name.
    void nameInAnotherEncodingSaysSo()
    {
        Fixture f;
        const QByteArray raw = QFile::encodeName(f.env.root()) + "/caf\xE9.htm";
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "<p>caf\xE9</p>", 11), ssize_t(11));
        ::close(fd);
        // What the command line of a UTF-8 desktop makes of such a name.
        const QString shown = QString::fromUtf8(raw);
        QVERIFY(shown.contains(QChar(QChar::ReplacementCharacter)));

        QVERIFY(!f.main.pOpenFile(shown));
        QVERIFY(f.main.documentWindows().isEmpty());
        QCOMPARE(f.prompts.asked.last().message.icon, Prompts::Icon::Critical);
        QVERIFY(f.prompts.asked.last().message.text.contains(QStringLiteral("UTF-8")));
        QVERIFY(!QFileInfo::exists(shown));
        QCOMPARE(::unlink(raw.constData()), 0); // Qt cannot name it to clean up
    }
    // A design-view edit comes back as a patch of the source: the rest keeps
    // its bytes, and the code view can undo the edit as one step. A large
    // page is patched off the window's thread.
    void designEditComesBackAsPatch_data()
    {
        QTest::addColumn<int>("paragraphs");
        QTest::newRow("small page") << 1;
        QTest::newRow("large page") << 3000;
    }
    void designEditComesBackAsPatch()
    {
        QFETCH(int, paragraphs);
        QString filler;
        for (int i = 0; i < paragraphs; ++i)
            filler += QStringLiteral("<P>Odstavec %1</P>\r\n").arg(i);
        const QString original = QStringLiteral("<HTML>\r\n<BODY BGCOLOR=#FFFFEE>\r\n<!-- hlavička -->\r\n"
                                                "<P ALIGN=center>Dobr&eacute; r&aacute;no</P>\r\n<?php echo 1; ?>\r\n")
                                 + filler + QStringLiteral("</BODY>\r\n</HTML>\r\n");
        Fixture f;
        const QString path = f.path("page.php");
        writeFile(path, original.toUtf8());
        DocumentWindow* doc = f.main.pOpenFile(path);
        CodeEditor* editor = doc->CodeMax();
        doc->switchView("design");
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        QString error;
        const QString serialized = test::designViewAfter(original, {QStringLiteral("text:ráno=odpoledne")}, &error);
        QVERIFY2(!serialized.isNull(), qPrintable(error));
        f.edit(doc, serialized);
        doc->switchView("html");
        QTRY_COMPARE(doc->viewMode(), int(DocumentWindow::CodeView));
        QCOMPARE(editor->Text(), QString(original).replace(QStringLiteral("r&aacute;no"), QStringLiteral("odpoledne")));
        QVERIFY(doc->isMarkedModified());
        editor->Undo();
        QCOMPARE(editor->Text(), original);
    }

    // What cannot be a patch comes back whole, and the status bar says so.
    void unpatchableEditSaysSo()
    {
        Fixture f;
        DocumentWindow* doc = f.main.pNewDocument("<p>a</p>\n", "html");
        doc->switchView("design");
        const QString serialized = QStringLiteral("<html><head></head><body><p>a</p>\n</body></html>\n<!--x-->");
        f.edit(doc, serialized);
        doc->switchView("html");
        QTRY_COMPARE(doc->viewMode(), int(DocumentWindow::CodeView));
        QCOMPARE(doc->CodeMax()->Text(), serialized);
        QCOMPARE(f.main.panelText(2), QStringLiteral("Stránka byla přepsána celá"));
    }
    // Closing or quitting with "Ano" saves from the design view and goes on
    // once the page's text is there.
    void closingWaitsForTheDesignViewsSave_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("close the document") << false;
        QTest::newRow("quit") << true;
    }
    void closingWaitsForTheDesignViewsSave()
    {
        QFETCH(bool, quit);
        Fixture f;
        const QString path = f.path("page.htm");
        writeFile(path, "<p>page</p>\n");
        QPointer<DocumentWindow> doc = f.main.pOpenFile(path);
        f.main.show();
        doc->switchView("design");
        f.edit(doc, "<p>saved</p>\n");
        f.page.hold = true;
        f.prompts.answers = {Prompts::Answer::Yes};
        if (quit)
            QVERIFY(!f.main.close());
        else
            f.main.findChild<QAction*>("mnuFileClose")->trigger();
        QCOMPARE(f.prompts.asked.size(), 1);
        QVERIFY(doc);
        QCOMPARE(readFile(path), QByteArray("<p>page</p>\n"));
        f.page.release();
        QCOMPARE(readFile(path), QByteArray("<p>saved</p>\n"));
        QTRY_VERIFY(doc.isNull());
        QCOMPARE(f.main.isVisible(), !quit);
        QCOMPARE(f.prompts.asked.size(), 1);
    }
};



QTEST_MAIN(TestDocumentHandling)
#include "tst_document_handling.moc"
