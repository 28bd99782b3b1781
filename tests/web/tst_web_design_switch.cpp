// The document window over the real engine: what a dying page leaves, and
// that the window goes on working while a page loads.
#include "support/design_sync.h"
#include "support/main_window_fixture.h"
#include "support/view_switch.h"
#include "ui/app/document_window.h"
#include "ui/editor/code_editor.h"

#include <QFile>
#include <QKeyEvent>
#include <QTabBar>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <csignal>

using namespace velvane;

namespace {

constexpr int kWait = 300000;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QWebEnginePage* pageOf(DocumentWindow* doc)
{
    auto* view = doc->DHTMLEdit() ? doc->DHTMLEdit()->findChild<QWebEngineView*>() : nullptr;
    return view ? view->page() : nullptr;
}

bool setBodyId(DocumentWindow* doc, const QString& id)
{
    return test::waitForAnswer<bool>([&](DesignView::Done done) {
               if (!doc->DHTMLEdit()->SetBodyAttribute(QStringLiteral("id"), id, done))
                   done(false);
           })
        .value_or(false);
}

} // namespace

class TestDesignSwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The page's process is killed in the middle of a session: the code view
    // comes back with the text last written back to it, says why, and the
    // next design view is a fresh page.
    void killedRendererKeepsWrittenBackText()
    {
        test::MainWindowFixture f;
        const QString path = f.env.root() + QStringLiteral("/page.htm");
        writeFile(path, "<html><head></head><body><p>text</p></body></html>");
        DocumentWindow* doc = f.main.pOpenFile(path);
        QVERIFY(test::switchView(doc, QStringLiteral("design")));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        QVERIFY(setBodyId(doc, QStringLiteral("first")));
        QVERIFY(test::switchView(doc, QStringLiteral("html")));
        const QString writtenBack = doc->CodeMax()->Text();
        QVERIFY2(writtenBack.contains(QStringLiteral("id=\"first\"")), qPrintable(writtenBack));

        QVERIFY(test::switchView(doc, QStringLiteral("design")));
        QVERIFY(setBodyId(doc, QStringLiteral("second")));
        QWebEnginePage* page = pageOf(doc);
        QVERIFY(page);
        const qint64 pid = page->renderProcessPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);

        QTRY_COMPARE_WITH_TIMEOUT(doc->viewMode(), int(DocumentWindow::CodeView), kWait);
        QCOMPARE(doc->CodeMax()->Text(), writtenBack);
        QVERIFY(doc->isMarkedModified());
        QVERIFY2(f.main.panelText(2).contains(QStringLiteral("jeho proces skončil")), qPrintable(f.main.panelText(2)));

        QVERIFY(test::switchView(doc, QStringLiteral("design")));
        QCOMPARE(doc->viewMode(), int(DocumentWindow::DesignMode));
        QVERIFY(!doc->DHTMLEdit()->hasDied());
        QVERIFY(pageOf(doc)->renderProcessPid() != pid);
        QVERIFY(test::switchView(doc, QStringLiteral("html")));
        QCOMPARE(doc->CodeMax()->Text(), writtenBack);
    }

    // An edit made in the real page comes back as a patch in the page's own
    // style; the rest of the author's source keeps its bytes.
    void designEditKeepsTheAuthorsSource()
    {
        test::MainWindowFixture f;
        const QString path = f.env.root() + QStringLiteral("/old.htm");
        const QByteArray original = "<HTML>\r\n<HEAD><TITLE>Zkou&scaron;ka</TITLE></HEAD>\r\n"
                                    "<BODY BGCOLOR=#FFFFEE>\r\n<!-- menu -->\r\n"
                                    "<TABLE WIDTH=600><TR><TD ALIGN=right>Novinky&nbsp;dne</TD></TR></TABLE>\r\n"
                                    "<P CLASS='x'>Dobr&eacute; r&aacute;no\r\n</BODY>\r\n</HTML>\r\n";
        writeFile(path, original);
        DocumentWindow* doc = f.main.pOpenFile(path);
        QVERIFY(test::switchView(doc, QStringLiteral("design")));
        QVERIFY(setBodyId(doc, QStringLiteral("home")));
        QVERIFY(test::switchView(doc, QStringLiteral("html")));
        QCOMPARE(doc->CodeMax()->Text().toUtf8(),
                 QByteArray(original).replace("<BODY BGCOLOR=#FFFFEE>", "<BODY BGCOLOR=#FFFFEE ID=home>"));
        QCOMPARE(f.main.pSaveDocument(), 0);
    }

    // While a 20 MB page loads into one document's design view, keys typed
    // into another document are handled; the loading one takes none.
    void windowTakesInputWhileAPageLoads()
    {
        test::MainWindowFixture f;
        const QString bigPath = f.env.root() + QStringLiteral("/big.htm");
        QByteArray big = "<!DOCTYPE html>\n<html><head></head><body>\n";
        const QByteArray line = "<p>A line of a very large page, repeated many times.</p>\n";
        while (big.size() < 20 * 1024 * 1024)
            big += line;
        big += "<p id=\"end\">end</p></body></html>\n";
        writeFile(bigPath, big);
        DocumentWindow* loading = f.main.pOpenFile(bigPath);
        DocumentWindow* other = f.main.pNewDocument(QStringLiteral("<p></p>\n"), QStringLiteral("html"));
        CodeEditor* editor = other->CodeMax();
        editor->SetCaretPos(0, 3);

        loading->switchView(QStringLiteral("design"));
        QVERIFY(loading->isSwitching());
        QCOMPARE(loading->viewMode(), int(DocumentWindow::CodeView));
        QVERIFY(!loading->CodeMax()->isEnabled());
        // Keys wait in the queue like the user's: only a running event loop
        // takes them.
        for (const char c : QByteArray("abc")) {
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 'a'),
                                                              Qt::NoModifier, QString(QLatin1Char(c))));
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A + (c - 'a'),
                                                              Qt::NoModifier, QString(QLatin1Char(c))));
        }
        QTRY_VERIFY_WITH_TIMEOUT(editor->Text().contains(QStringLiteral("<p>abc</p>")), kWait);
        QVERIFY2(loading->isSwitching(), "the 20 MB page had loaded before three keys were handled");

        QTRY_VERIFY_WITH_TIMEOUT(!loading->isSwitching(), kWait);
        QCOMPARE(loading->viewMode(), int(DocumentWindow::DesignMode));
        QVERIFY(loading->CodeMax()->isEnabled());
        QVERIFY(test::switchView(loading, QStringLiteral("html")));
        QCOMPARE(loading->CodeMax()->Text().toUtf8(), big);
    }

    // A document closed while its page loads goes without a trace.
    void closedWhileAPageLoads()
    {
        test::MainWindowFixture f;
        const QString path = f.env.root() + QStringLiteral("/page.htm");
        QByteArray page = "<html><body>\n";
        while (page.size() < 4 * 1024 * 1024)
            page += "<p>a line</p>\n";
        page += "</body></html>\n";
        writeFile(path, page);
        QPointer<DocumentWindow> doc = f.main.pOpenFile(path);
        doc->switchView(QStringLiteral("design"));
        QVERIFY(doc->isSwitching());
        const QString copy = doc->sJmenoTempu();
        QVERIFY(QFileInfo::exists(copy));
        Q_EMIT f.main.mdiTabs()->tabCloseRequested(0);
        QTRY_VERIFY(doc.isNull());
        QVERIFY(!QFileInfo::exists(copy));
        // Another page loads and answers: the first one's answer would have
        // found nobody.
        test::SyncDesignView other;
        QVERIFY(other.SetDocumentHtml(QStringLiteral("<p>x</p>")));
        QVERIFY(!QFileInfo::exists(copy));
    }
};

QTEST_MAIN(TestDesignSwitch)
#include "tst_web_design_switch.moc"
