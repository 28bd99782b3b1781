/*
 * Qt Test suite that drives a design view: a widget showing an HTML document in a web engine,
 * either editable (Design mode) or shown as a page whose scripts run (Preview mode). Each test
 * builds a test::SyncDesignView, whose calls hand back their results directly, and loads a page
 * from a file in one shared temporary folder or from a string with a base URL. It then calls the
 * view's document, command, body and display-aid methods and inspects the live page through
 * scripts run by EvaluateScript. Since the engine works asynchronously, checks on the page poll
 * with QTRY_* macros up to kWait.
 */
#include "core/commands/command_ids.h"
#include "support/design_sync.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTcpServer>
#include <QUdpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

using namespace velvane;
using Mode = DesignView::Mode;

// Registers Mode with the meta-type system so that QTest::addColumn<Mode> and QFETCH can carry it
// through a data row's QVariant.
Q_DECLARE_METATYPE(DesignView::Mode)

namespace {

// Generous: only a broken page ever waits this long, and a loaded machine
// may take seconds.
constexpr int kWait = 120000;

// Creates missing parent folders, then writes the bytes and checks that the whole array was
// written. A failing QVERIFY here returns only from this helper, so the calling test records the
// failure and then goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // mkpath lets callers use nested names such as "web/site/pic.png" without creating each folder
    // first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Returns an empty array when the file cannot be opened, so callers cannot tell a missing file
// from an empty one.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves a real 3×2 red PNG, so an image element that loads it ends with naturalWidth 3. That is
// what imageLoaded tells apart from a broken picture.
void writePicture(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path, "PNG"));
}

// Turns text into a quoted JavaScript string literal by JSON-encoding a one-element array and
// cutting off its brackets. For example, two becomes ["two"], and mid(1, size - 2) leaves "two"
// with its quotes. Quotes and backslashes in the text come out escaped.
QString jsString(const QString& text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

// Selects the first occurrence of a text in the body.
bool select(test::SyncDesignView& view, const QString& text)
{
    // Walks only text nodes and selects the first node whose own data contains the word. A word
    // split across nodes, such as one half inside a <b>, is not found, and the call returns false.
    return view
        .EvaluateScript(QStringLiteral(R"((function (word) {
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let n = walker.nextNode(); n; n = walker.nextNode()) {
                const i = n.data.indexOf(word);
                if (i < 0) continue;
                const r = document.createRange();
                r.setStart(n, i);
                r.setEnd(n, i + word.length);
                getSelection().removeAllRanges();
                getSelection().addRange(r);
                return true;
            }
            return false;
        })(%1))")
                            .arg(jsString(text)))
        .toBool();
}

// !!i turns a missing element into false. complete together with a nonzero naturalWidth means the
// picture really decoded.
bool imageLoaded(test::SyncDesignView& view, const QString& id)
{
    return view
        .EvaluateScript(QStringLiteral("(function (i) { return !!i && i.complete && i.naturalWidth > 0; })"
                                       "(document.getElementById(%1))")
                            .arg(jsString(id)))
        .toBool();
}

// complete with naturalWidth 0 is a finished but broken load. While a picture is still loading,
// both this and imageLoaded are false, so the QTRY polls keep waiting instead of deciding early.
bool imageFailed(test::SyncDesignView& view, const QString& id)
{
    return view
        .EvaluateScript(QStringLiteral("(function (i) { return !!i && i.complete && i.naturalWidth === 0; })"
                                       "(document.getElementById(%1))")
                            .arg(jsString(id)))
        .toBool();
}

// Shared page text for several tests, which compare DocumentHtml against it exactly after undo,
// refusal or a rejected command.
const QString kPlainPage = QStringLiteral(
    "<!DOCTYPE html>\n<html><head><title>T</title></head><body><p>one two three</p></body></html>");

} // namespace

// Each private slot is one test, and the _data slots feed rows to the slot of the same name. m_dir
// lives for the whole run, so files from earlier tests and rows stay, and later rows overwrite the
// same paths.
class TestDesignView : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Every file a test writes or loads is placed under the temporary folder through this.
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A design view loaded with the page, saved beside its pictures.
    void loadPage(test::SyncDesignView& view, const QString& html, const QString& name = QStringLiteral("site/$page.htm"))
    {
        // Writing the page to disk before loading lets relative picture and link URLs resolve
        // against the page's folder.
        writeFile(path(name), html.toUtf8());
        // As in writeFile, a failed load ends only this helper, and the caller continues.
        QVERIFY(view.LoadDocument(path(name)));
    }

private Q_SLOTS:
    // Runs once before all tests. Every path() depends on the temporary folder having been
    // created.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Checks that settings and queries work before any page exists, and that no engine objects are
    // created until the widget is shown.
    void noWebEngineUntilShownOrLoaded()
    {
        test::SyncDesignView view;
        view.SetShowBorders(true);
        view.SetSnapToGridX(20);
        // With no document, queries answer empty or 0, and commands and saving fail rather than
        // creating the engine.
        QVERIFY(view.DocumentHtml().isEmpty());
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Bold)), 0);
        QVERIFY(!view.ExecCommand(commandNumber(DesignCommand::Bold)));
        QVERIFY(!view.SaveDocument(path("never.htm")));
        // Looks for the engine's view, page and profile among the widget's children to prove that
        // none were built by the calls above.
        QVERIFY(!view.isWebEngineCreated());
        QVERIFY(view.findChildren<QWebEngineView*>().isEmpty());
        QVERIFY(view.findChildren<QWebEnginePage*>().isEmpty());
        QVERIFY(view.findChildren<QWebEngineProfile*>().isEmpty());
        QCOMPARE(view.SnapToGridX(), 20);
        // Y keeps its own value of 50 and is not touched by SetSnapToGridX.
        QCOMPARE(view.SnapToGridY(), 50);

        // Showing the widget alone brings up exactly one engine view, whose profile is off the
        // record.
        view.show();
        QVERIFY(view.isWebEngineCreated());
        QCOMPARE(view.findChildren<QWebEngineView*>().size(), 1);
        QVERIFY(view.webView()->page()->profile()->isOffTheRecord());
    }

    // Rows cover doctype spellings, a byte-order mark, CRLF endings, a legacy charset and inline
    // script, all of which must be saved byte for byte.
    void loadAndSaveKeepsDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("html5") << QByteArray("<!DOCTYPE html>\n<html><head><title>T</title></head>"
                                             "<body><p class=\"x\">Ahoj <b>sv\xc4\x9bte</b></p></body></html>");
        QTest::newRow("html401")
            << QByteArray("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
                          "\"http://www.w3.org/TR/html4/loose.dtd\">\n<html><head><title>T</title></head>"
                          "<body bgcolor=\"#FFFFFF\"><table><tbody><tr><td>a</td></tr></tbody></table></body></html>");
        // Lower-case doctype text must come back in its original case.
        QTest::newRow("doctype as written") << QByteArray("<!doctype html>\n<html><head></head><body></body></html>");
        // The three-byte UTF-8 byte-order mark must survive the round trip.
        QTest::newRow("utf-8 bom") << QByteArray("\xef\xbb\xbf<!DOCTYPE html>\n<html><head></head><body><p>\xc5\xa1</p>"
                                                 "</body></html>");
        QTest::newRow("no doctype") << QByteArray("<html><head></head><body><p>a</p></body></html>");
        QTest::newRow("crlf") << QByteArray("<!DOCTYPE html>\r\n<html><head>\r\n<title>T</title>\r\n</head>\r\n"
                                            "<body>\r\n<p>a</p>\r\n<!-- c -->\r\n</body></html>");
        // The body bytes are in the declared legacy charset, not UTF-8, and must still be written
        // back unchanged.
        QTest::newRow("windows-1250")
            << QByteArray("<!DOCTYPE html>\n<html><head><meta charset=\"windows-1250\"><title>T</title></head>"
                          "<body><p>\x9a\x9d\x9e \xe8</p></body></html>");
        // A script containing "<" and an onload attribute must not be escaped or dropped.
        QTest::newRow("script kept") << QByteArray("<!DOCTYPE html>\n<html><head><script>var a = 1 < 2;</script>"
                                                   "</head><body onload=\"go()\"><p>a</p></body></html>");
    }
    // Loads a file and saves it unchanged; the output must equal the input bytes.
    void loadAndSaveKeepsDocument()
    {
        QFETCH(QByteArray, bytes);
        writeFile(path("save/$doc.htm"), bytes);
        test::SyncDesignView view;
        QVERIFY(view.LoadDocument(path("save/$doc.htm")));
        QVERIFY(view.SaveDocument(path("save/out.htm")));
        QCOMPARE(readFile(path("save/out.htm")), bytes);
        // A doctype counts only when "<!" starts at offset 0, or at offset 3 after a byte-order
        // mark. The "no doctype" row finds none and skips the check.
        const qsizetype doctype = bytes.indexOf("<!");
        // Cuts the doctype up to its first '>'. In the BOM row, doctype is 3, so mid(3,
        // indexOf('>') + 1 - 3) yields "<!DOCTYPE html>", which DocumentHtml must start with.
        if (doctype >= 0 && doctype <= 3)
            QVERIFY(view.DocumentHtml().startsWith(QString::fromLatin1(bytes.mid(doctype, bytes.indexOf('>') + 1 - doctype))));
    }

    // The third row sets the page from a string whose base URL is the folder itself, rather than a
    // file inside it.
    void relativePictureResolves_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("fromString");
        QTest::newRow("design, file") << Mode::Design << false;
        QTest::newRow("preview, file") << Mode::Preview << false;
        QTest::newRow("picture window, string with folder base") << Mode::Preview << true;
    }
    // Both a picture beside the page and one in a subfolder must load, whichever way the page
    // arrived.
    void relativePictureResolves()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, fromString);
        writePicture(path("pics/pic.png"));
        writePicture(path("pics/img/sub.png"));
        const QString html = QStringLiteral("<html><body><img id=\"a\" src=\"pic.png\"><img id=\"b\" src=\"img/sub.png\">"
                                            "</body></html>");
        test::SyncDesignView view(mode);
        if (fromString) {
            // The base is the folder path with no trailing slash, and relative sources must still
            // resolve inside it.
            QVERIFY(view.SetDocumentHtml(html, QUrl::fromLocalFile(path("pics"))));
        } else {
            writeFile(path("pics/$page.htm"), html.toUtf8());
            QVERIFY(view.LoadDocument(path("pics/$page.htm")));
        }
        // Polls with the event loop running until the picture decodes or kWait passes.
        QTRY_VERIFY_WITH_TIMEOUT(imageLoaded(view, QStringLiteral("a")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(imageLoaded(view, QStringLiteral("b")), kWait);
    }

    void onlyTheDocumentsFolderIsReachable_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("design") << Mode::Design;
        QTest::newRow("preview") << Mode::Preview;
    }
    // Puts pictures and text files inside and outside the page's folder, then checks what the page
    // can load or read. The local TCP server detects any network request.
    void onlyTheDocumentsFolderIsReachable()
    {
        QFETCH(Mode, mode);
        QTcpServer server;
        // Listens on an OS-chosen loopback port, which replaces %2 in the page so that every
        // remote request targets this server.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QSignalSpy connections(&server, &QTcpServer::newConnection);
        // Both pictures exist, so a failed outside load comes from the folder rule and not from a
        // missing file.
        writePicture(path("web/site/pic.png"));
        writePicture(path("web/outside/pic.png"));
        writeFile(path("web/site/inside.txt"), "inside");
        writeFile(path("web/outside/secret.txt"), "secret");
        // The page's own script tries to read a file beside it and one outside.
        const QString html =
            QStringLiteral("<html><head><script>"
                           "function get(url, id) { var x = new XMLHttpRequest(); x.open('GET', url);"
                           "  x.onload = function () { document.getElementById(id).textContent = 'read:' + x.responseText; };"
                           "  x.onerror = function () { document.getElementById(id).textContent = 'blocked'; };"
                           "  x.send(); }"
                           "</script></head>"
                           "<body onload=\"get('inside.txt', 'in'); get('../outside/secret.txt', 'out');"
                           " var ws = new WebSocket('ws://127.0.0.1:%2/');"
                           " ws.onerror = function () { document.getElementById('ws').textContent = 'blocked'; };"
                           " fetch('http://127.0.0.1:%2/').catch(function () {"
                           "   document.getElementById('fetch').textContent = 'blocked'; })\">"
                           "<p id=\"in\"></p><p id=\"out\"></p><p id=\"ws\"></p><p id=\"fetch\"></p>"
                           "<img id=\"local\" src=\"pic.png\"><img id=\"outside\" src=\"../outside/pic.png\">"
                           "<img id=\"absolute\" src=\"%1\"><img id=\"remote\" src=\"http://127.0.0.1:%2/pic.png\">"
                           "</body></html>")
                .arg(QUrl::fromLocalFile(path("web/outside/pic.png")).toString())
                .arg(server.serverPort());
        test::SyncDesignView view(mode);
        loadPage(view, html, QStringLiteral("web/site/$page.htm"));
        QTRY_VERIFY_WITH_TIMEOUT(imageLoaded(view, QStringLiteral("local")), kWait);
        // The same picture reached through "../" must fail, and so must its absolute file URL and
        // the HTTP URL.
        QTRY_VERIFY_WITH_TIMEOUT(imageFailed(view, QStringLiteral("outside")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(imageFailed(view, QStringLiteral("absolute")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(imageFailed(view, QStringLiteral("remote")), kWait);
        // Page scripts run only in Preview, so only there do the XHR, WebSocket and fetch results
        // fill the paragraphs.
        if (mode == Mode::Preview) {
            QTRY_COMPARE_WITH_TIMEOUT(view.EvaluateScript(QStringLiteral("document.getElementById('in').textContent")),
                                      QVariant(QStringLiteral("read:inside")), kWait);
            // The outside file, the WebSocket and the fetch must each report "blocked" through its
            // error handler.
            for (const char* id : {"out", "ws", "fetch"})
                QTRY_COMPARE_WITH_TIMEOUT(view.EvaluateScript(QStringLiteral("document.getElementById('%1').textContent")
                                                                  .arg(QLatin1String(id))),
                                          QVariant(QStringLiteral("blocked")), kWait);
        }
        // Holds in both modes: no request reached the server, by any route.
        QCOMPARE(connections.count(), 0);
    }

    // In Design the page's script must not run, so the title stays "T" and designMode is "on". In
    // Preview it runs, changing the title to "ran", and designMode is "off".
    void pageScriptsRunOnlyInPreview_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("designMode");
        QTest::newRow("design") << Mode::Design << QStringLiteral("T") << QStringLiteral("on");
        QTest::newRow("preview") << Mode::Preview << QStringLiteral("ran") << QStringLiteral("off");
    }
    // Also checks that the editing helpers work in both modes, and that Preview's script changes
    // never reach DocumentHtml.
    void pageScriptsRunOnlyInPreview()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, title);
        QFETCH(QString, designMode);
        const QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><title>T</title></head><body><p>one two three</p>"
                                            "<script>document.title = 'ran'; document.body.appendChild("
                                            "document.createElement('hr'));</script></body></html>");
        test::SyncDesignView view(mode);
        loadPage(view, html);
        QCOMPARE(view.EvaluateScript(QStringLiteral("document.title")).toString(), title);
        QCOMPARE(view.EvaluateScript(QStringLiteral("document.designMode")).toString(), designMode);
        // Either way the document saved is the page's own text.
        QCOMPARE(view.DocumentHtml(), html);
        // Our own script works in both: selection and status.
        QVERIFY(select(view, QStringLiteral("two")));
        QCOMPARE(view.SelectionText(), QStringLiteral("two"));
        // Copy is offered in both modes. Bold gives 3 in Design and 0 in Preview, where nothing
        // can be edited.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Copy)), DesignStatusAvailable);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Bold)), mode == Mode::Design ? 3 : 0);
    }

    // WebRTC goes past the request filter: a preview page must not reach a
    // server with it, neither directly nor from a frame of its own making.
    void previewReachesNoServerOverWebRtc()
    {
        // Binding to port 0 lets the OS pick a free UDP port for the STUN URL. The TCP server does
        // the same for TURN over TCP.
        QUdpSocket udp;
        QVERIFY(udp.bind(QHostAddress::LocalHost, 0));
        QTcpServer tcp;
        QVERIFY(tcp.listen(QHostAddress::LocalHost, 0));
        // The page counts pending peer connections and sets the title to "done" when gathering
        // finishes for all of them, when none could be made, or after a 5-second timer. The title
        // never stays unset, so the wait below ends.
        const QString page = QStringLiteral(
            "<!DOCTYPE html><html><head><title>T</title></head><body><script>\n"
            "const servers = { iceServers: [{ urls: 'stun:127.0.0.1:%1' },\n"
            "  { urls: 'turn:127.0.0.1:%2?transport=tcp', username: 'u', credential: 'c' }] };\n"
            "let pending = 0;\n"
            "function finish() { if (--pending <= 0) document.title = 'done'; }\n"
            "function attempt(win) {\n"
            "  try {\n"
            "    const pc = new win.RTCPeerConnection(servers);\n"
            "    ++pending;\n"
            "    pc.createDataChannel('x');\n"
            "    pc.onicegatheringstatechange = function () { if (pc.iceGatheringState === 'complete') finish(); };\n"
            "    pc.createOffer().then(function (o) { return pc.setLocalDescription(o); }).catch(finish);\n"
            "  } catch (e) {}\n"
            "}\n"
            "attempt(window);\n"
            "const frame = document.createElement('iframe');\n"
            "document.body.appendChild(frame);\n"
            "attempt(frame.contentWindow);\n"
            "if (!pending) document.title = 'done';\n"
            "setTimeout(function () { document.title = 'done'; }, 5000);\n"
            "</script></body></html>")
                                 .arg(udp.localPort())
                                 .arg(tcp.serverPort());
        // Only Preview is tried, since only there does the page's script run.
        test::SyncDesignView view(Mode::Preview);
        loadPage(view, page, QStringLiteral("rtc/$page.htm"));
        // Once the title reads "done", every candidate-gathering attempt has ended or been given
        // up.
        QTRY_COMPARE_WITH_TIMEOUT(view.EvaluateScript(QStringLiteral("document.title")).toString(),
                                  QStringLiteral("done"), kWait);
        // Lets the sockets take in any datagram or connection that has already arrived before the
        // checks below.
        QCoreApplication::processEvents();
        QVERIFY(!udp.hasPendingDatagrams());
        QVERIFY(!tcp.hasPendingConnections());
    }

    // Pasted markup with attributes, a comment and a script holding "<" and quotes must land
    // verbatim in place of the selection, and it must undo and redo as one step.
    void pasteHtmlIsExactAndUndoable()
    {
        const QString before = QStringLiteral("<html><head></head><body><p>one two three</p></body></html>");
        const QString pasted = QStringLiteral("<span class=\"k\" data-x=\"1\" style=\"color: red\">A</span><!-- note -->"
                                              "<script>if (a < b) { x = \"y\"; }</script>");
        const QString after =
            QStringLiteral("<html><head></head><body><p>one %1 three</p></body></html>").arg(pasted);
        test::SyncDesignView view;
        // The spy is made before loading so that no displayChanged emission is missed.
        QSignalSpy changed(&view, &test::SyncDesignView::displayChanged);
        loadPage(view, before);
        // A fresh load starts with an empty undo history.
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
        QVERIFY(select(view, QStringLiteral("two")));
        QVERIFY(view.PasteHtml(pasted));
        QCOMPARE(view.DocumentHtml(), after);
        // The paste must be reported through displayChanged, polled because it may arrive later.
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, kWait);

        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), DesignStatusAvailable);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QCOMPARE(view.DocumentHtml(), before);
        // Undo also restores the selection of "two" that the paste replaced.
        QCOMPARE(view.SelectionText(), QStringLiteral("two"));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Redo)), DesignStatusAvailable);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Redo)));
        QCOMPARE(view.DocumentHtml(), after);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Redo)), 0);
        // Without a selection the text goes where the caret starts.
        view.EvaluateScript(QStringLiteral("getSelection().removeAllRanges()"));
        QVERIFY(view.PasteHtml(QStringLiteral("<hr id=\"top\">")));
        // The paste goes in as the body's first child, before the paragraph.
        QVERIFY(view.DocumentHtml().contains(QStringLiteral("<body><hr id=\"top\"><p>one")));
    }

    // Each row pairs a command with the tag it must wrap around the selection.
    void formattingCommands_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("tag");
        QTest::newRow("bold") << commandNumber(DesignCommand::Bold) << QStringLiteral("b");
        QTest::newRow("italic") << commandNumber(DesignCommand::Italic) << QStringLiteral("i");
        QTest::newRow("underline") << commandNumber(DesignCommand::Underline) << QStringLiteral("u");
    }
    void formattingCommands()
    {
        QFETCH(int, command);
        QFETCH(QString, tag);
        test::SyncDesignView view;
        loadPage(view, kPlainPage);
        QVERIFY(select(view, QStringLiteral("two")));
        // The status reads 3 before the command and 7 after it runs on the same selection.
        QCOMPARE(view.QueryStatus(command), 3);
        QVERIFY(view.ExecCommand(command));
        QCOMPARE(view.QueryStatus(command), 7);
        // Only the selected word is wrapped, with no extra attributes or spans.
        QVERIFY(view.DocumentHtml().contains(QStringLiteral("<p>one <%1>two</%1> three</p>").arg(tag)));
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        // One undo returns the page text exactly.
        QCOMPARE(view.DocumentHtml(), kPlainPage);
    }

    void editingCommands()
    {
        const QString text = QStringLiteral("document.body.textContent");
        test::SyncDesignView view;
        loadPage(view, kPlainPage);
        // Clearing first makes sure the compare below sees text put there by Cut, not a leftover
        // value.
        QGuiApplication::clipboard()->clear();
        QVERIFY(select(view, QStringLiteral("two")));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Cut)), DesignStatusAvailable);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Cut)));
        // The engine hands the cut text to the clipboard from its own process.
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QStringLiteral("two"), kWait);
        QVERIFY(!view.EvaluateScript(text).toString().contains(QStringLiteral("two")));
        QVERIFY(select(view, QStringLiteral("three")));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Paste)), DesignStatusAvailable);
        // Paste replaces the selected "three" with the clipboard's "two", so the body text now
        // ends with "two".
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Paste)));
        QVERIFY(view.EvaluateScript(text).toString().endsWith(QStringLiteral("two")));

        // SelectAll only selects, and the later undo count shows it added no undo step.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::SelectAll)));
        QVERIFY(view.SelectionText().startsWith(QStringLiteral("one")));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Delete)), DesignStatusAvailable);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Delete)));
        QCOMPARE(view.EvaluateScript(text).toString(), QString());
        // Each command was one step.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QCOMPARE(view.DocumentHtml(), kPlainPage);
        QVERIFY(!view.ExecCommand(commandNumber(DesignCommand::Undo)));
    }

    // Table, positioning and layer commands need a cell or an element of
    // their own (tst_web_design_commands covers them); an unknown number
    // does nothing.
    void commandsWithoutTheirElement_data()
    {
        // The raw number 1 at the end of the list is not one of the named commands. Rows are named
        // by their command numbers.
        QTest::addColumn<int>("command");
        for (int n : {commandNumber(DesignCommand::DeleteCells), commandNumber(DesignCommand::DeleteColumns), commandNumber(DesignCommand::DeleteRows), commandNumber(DesignCommand::InsertCell), commandNumber(DesignCommand::InsertColumn), commandNumber(DesignCommand::InsertRow), commandNumber(DesignCommand::Lock), commandNumber(DesignCommand::Absolute), commandNumber(DesignCommand::MergeCells), commandNumber(DesignCommand::Backward), commandNumber(DesignCommand::Forward), commandNumber(DesignCommand::ToBack), commandNumber(DesignCommand::ToFront), commandNumber(DesignCommand::SplitCell), 1})
            QTest::addRow("%d", n) << n;
    }
    // With text selected in a plain paragraph, each command reports status 0, refuses to run, and
    // leaves the page unchanged.
    void commandsWithoutTheirElement()
    {
        QFETCH(int, command);
        test::SyncDesignView view;
        loadPage(view, kPlainPage);
        QVERIFY(select(view, QStringLiteral("two")));
        QCOMPARE(view.QueryStatus(command), 0);
        QVERIFY(!view.ExecCommand(command));
        QCOMPARE(view.DocumentHtml(), kPlainPage);
    }

    // Find does not act inside the page; it asks the host to open its own search through
    // findRequested.
    void findIsRequested()
    {
        test::SyncDesignView view;
        loadPage(view, kPlainPage);
        // The spy starts after loading, so the count of 1 comes from the Find command alone.
        QSignalSpy find(&view, &test::SyncDesignView::findRequested);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Find)), DesignStatusAvailable);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Find)));
        QCOMPARE(find.count(), 1);
    }

    // Turns on borders and details, checks they show up in computed styles, and then checks they
    // never appear in saved or serialized HTML or after an undo.
    void displayAidsNeverSaved()
    {
        const QByteArray html =
            "<!DOCTYPE html>\n<html><head><title>T</title></head><body><table><tbody><tr><td>a</td></tr></tbody>"
            "</table><div><p>para</p></div><a name=\"top\"></a><script>var x;</script><!-- c --></body></html>";
        test::SyncDesignView view;
        // Borders are set before the load and details after it, so both orders of turning aids on
        // are covered.
        view.SetShowBorders(true);
        loadPage(view, QString::fromUtf8(html));
        view.SetShowDetails(true);
        const QString outline = QStringLiteral("getComputedStyle(document.querySelector('td')).outlineStyle");
        const QString pilcrow = QStringLiteral("getComputedStyle(document.querySelector('p'), '::after').content");
        QTRY_COMPARE_WITH_TIMEOUT(view.EvaluateScript(outline).toString(), QStringLiteral("dashed"), kWait);
        // Computed content comes back as a CSS string, so the expected value includes the double
        // quotes.
        QTRY_COMPARE_WITH_TIMEOUT(view.EvaluateScript(pilcrow).toString(), QStringLiteral("\"¶\""), kWait);
        QVERIFY(view.EvaluateScript(QStringLiteral("getComputedStyle(document.querySelector('script'), '::before')"
                                                   ".content"))
                    .toString()
                    .contains(QStringLiteral("script")));

        // The saved bytes and DocumentHtml must both equal the source, with no trace of the
        // outlines or generated labels.
        QVERIFY(view.SaveDocument(path("site/aids.htm")));
        QCOMPARE(readFile(path("site/aids.htm")), html);
        QCOMPARE(view.DocumentHtml(), QString::fromUtf8(html));

        // Turning borders off must take effect in the page, with the outline going to "none".
        view.SetShowBorders(false);
        QTRY_COMPARE_WITH_TIMEOUT(view.EvaluateScript(outline).toString(), QStringLiteral("none"), kWait);
        // Undo never brings aids back into the page.
        QVERIFY(view.SetBodyAttribute(QStringLiteral("id"), QStringLiteral("b")));
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QCOMPARE(view.DocumentHtml(), QString::fromUtf8(html));
    }

    // Reads, sets and removes body attributes and styles, then checks the stored forms, the
    // serialized text and an undo of a single change.
    void bodyRoundTrip()
    {
        test::SyncDesignView view;
        QSignalSpy changed(&view, &test::SyncDesignView::displayChanged);
        loadPage(view, QStringLiteral("<html><head></head><body bgcolor=\"#FFFFFF\" v:shapes=\"s1\"><p>a</p></body></html>"));
        QCOMPARE(view.BodyAttribute(QStringLiteral("bgcolor")), QStringLiteral("#FFFFFF"));
        // A missing attribute reads as a null string, not just an empty one.
        QVERIFY(view.BodyAttribute(QStringLiteral("text")).isNull());

        QVERIFY(view.SetBodyAttribute(QStringLiteral("text"), QStringLiteral("#000000")));
        QVERIFY(view.RemoveBodyAttribute(QStringLiteral("bgcolor")));
        QVERIFY(view.SetLinkColor(QStringLiteral("#0000FF")));
        QVERIFY(view.SetALinkColor(QStringLiteral("#FF0000")));
        QVERIFY(view.SetVLinkColor(QStringLiteral("#800080")));
        QVERIFY(view.SetBodyBackgroundColor(QStringLiteral("#ffcc00")));
        QVERIFY(view.SetBodyMarginLeft(QStringLiteral("10")));
        QVERIFY(view.SetBodyMarginTop(QStringLiteral("5px")));

        QVERIFY(view.BodyAttribute(QStringLiteral("bgcolor")).isNull());
        QCOMPARE(view.BodyAttribute(QStringLiteral("text")), QStringLiteral("#000000"));
        QCOMPARE(view.LinkColor(), QStringLiteral("#0000FF"));
        QCOMPARE(view.ALinkColor(), QStringLiteral("#FF0000"));
        QCOMPARE(view.VLinkColor(), QStringLiteral("#800080"));
        // The colour was set in lower case and is read back as "#FFCC00".
        QCOMPARE(view.BodyBackgroundColor(), QStringLiteral("#FFCC00"));
        // A bare "10" margin is stored with a "px" unit.
        QCOMPARE(view.BodyMarginLeft(), QStringLiteral("10px"));
        QCOMPARE(view.BodyMarginTop(), QStringLiteral("5px"));
        const QString saved = view.DocumentHtml();
        // The three link colours appear as adjacent attributes in this order.
        QVERIFY(saved.contains(QStringLiteral("link=\"#0000FF\" alink=\"#FF0000\" vlink=\"#800080\"")));
        QVERIFY(saved.contains(QStringLiteral("margin-left: 10px")));

        QVERIFY(view.SetBodyBackground(QStringLiteral("url(bg.gif)")));
        QVERIFY(view.BodyBackground().contains(QStringLiteral("bg.gif")));
        // Undo reverts only the background image, leaving the earlier colour and the unknown
        // prefixed attribute "v:shapes" in place.
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        QVERIFY(view.BodyBackground().isEmpty());
        QCOMPARE(view.BodyBackgroundColor(), QStringLiteral("#FFCC00"));
        QCOMPARE(view.BodyAttribute(QStringLiteral("v:shapes")), QStringLiteral("s1"));
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, kWait);
    }

    // In Preview, every editing call is refused, leaving no undo step and no change to the page.
    void previewCannotBeEdited()
    {
        test::SyncDesignView view(Mode::Preview);
        QSignalSpy changed(&view, &test::SyncDesignView::displayChanged);
        loadPage(view, kPlainPage);
        QVERIFY(select(view, QStringLiteral("two")));
        QVERIFY(!view.PasteHtml(QStringLiteral("<b>x</b>")));
        QVERIFY(!view.SetBodyAttribute(QStringLiteral("bgcolor"), QStringLiteral("red")));
        QVERIFY(!view.ExecCommand(commandNumber(DesignCommand::Bold)));
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
        QCOMPARE(view.DocumentHtml(), kPlainPage);
        // The spy was made before loading, so no displayChanged came from the load or the refused
        // edits by the time of this check.
        QCOMPARE(changed.count(), 0);
    }

    // Only looking at a page in the design view must not rewrite its source:
    // server code, the spelling of tags and the layout come back as written.
    void unchangedDocumentComesBackAsWritten()
    {
        // The source has mixed-case tags, an unquoted attribute, odd indentation, and PHP and
        // ASP-style blocks, all of which must be kept while the page is only viewed.
        const QString source = QStringLiteral("<HTML>\n<Body BGCOLOR=white>\n  <P>a <?php echo $x; ?> b\n"
                                              "  <% Response.Write(1) %>\n</body></html>\n");
        test::SyncDesignView view;
        loadPage(view, source, QStringLiteral("site/$page.php"));
        // Untouched, the document is returned as its source text, character for character.
        QCOMPARE(view.DocumentHtml(), source);
        QVERIFY(view.SaveDocument(path("site/out.php")));
        QCOMPARE(readFile(path("site/out.php")), source.toUtf8());
        // Toggling the display aids changes nothing of the document.
        view.SetShowBorders(true);
        QCOMPARE(view.DocumentHtml(), source);
        // After an edit the document is the edited one.
        QVERIFY(view.SetBodyAttribute(QStringLiteral("text"), QStringLiteral("#000000")));
        const QString edited = view.DocumentHtml();
        QVERIFY2(edited.contains(QStringLiteral("text=\"#000000\"")), qPrintable(edited));
        QVERIFY(edited != source);
        // Server code the parser kept as a comment is written back as code.
        QVERIFY2(edited.contains(QStringLiteral("<p>a <?php echo $x; ?> b")), qPrintable(edited));
        QVERIFY2(edited.contains(QStringLiteral("<% Response.Write(1) %>")), qPrintable(edited));
        // In a page without such blocks an escaped "<%" is the page's own text.
        loadPage(view, QStringLiteral("<html><body><p>&lt;% text %&gt;</p></body></html>"));
        QVERIFY(view.SetBodyAttribute(QStringLiteral("text"), QStringLiteral("#000000")));
        // The escaped "<%" text stays escaped and is not turned into a server block.
        QVERIFY(view.DocumentHtml().contains(QStringLiteral("<p>&lt;% text %&gt;</p>")));
    }

    // Covers a script navigation in both modes and from both file and string, plus a link click
    // and a form submit in Preview.
    void noNavigationAway_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<bool>("fromString");
        QTest::addColumn<QString>("script");
        const QString script = QStringLiteral("location.href = 'other.htm'");
        QTest::newRow("design, script") << Mode::Design << false << script;
        QTest::newRow("design from string, script") << Mode::Design << true << script;
        QTest::newRow("preview, script") << Mode::Preview << false << script;
        QTest::newRow("preview from string, script") << Mode::Preview << true << script;
        QTest::newRow("preview, link") << Mode::Preview << false << QStringLiteral("document.getElementById('l').click()");
        QTest::newRow("preview, form") << Mode::Preview << false << QStringLiteral("document.forms[0].submit()");
    }
    void noNavigationAway()
    {
        QFETCH(Mode, mode);
        QFETCH(bool, fromString);
        QFETCH(QString, script);
        // The target file exists, so any blocking comes from the view and not from a failed load.
        writeFile(path("nav/other.htm"), "<html><body>other</body></html>");
        const QString html = QStringLiteral("<html><head></head><body><a id=\"l\" href=\"other.htm\">go</a>"
                                            "<form action=\"other.htm\"></form></body></html>");
        test::SyncDesignView view(mode);
        QSignalSpy blocked(&view, &test::SyncDesignView::navigationBlocked);
        if (fromString)
            QVERIFY(view.SetDocumentHtml(html, QUrl::fromLocalFile(path("nav/"))));
        else
            loadPage(view, html, QStringLiteral("nav/$page.htm"));
        // Records the page's own URL so the test can show that it stays the same after the
        // attempt.
        const QVariant url = view.EvaluateScript(QStringLiteral("location.href"));
        view.EvaluateScript(script);
        // Exactly one blocked navigation is reported, naming "other.htm" as its target.
        QTRY_COMPARE_WITH_TIMEOUT(blocked.count(), 1, kWait);
        QCOMPARE(blocked.first().first().toUrl().fileName(), QStringLiteral("other.htm"));
        QCOMPARE(view.EvaluateScript(QStringLiteral("location.href")), url);
        QCOMPARE(view.DocumentHtml(), html);
    }

    // Refresh fails with nothing loaded. After a string load and an edit, it brings back the
    // original string and clears the undo history.
    void refreshLoadsTheDocumentAgain()
    {
        test::SyncDesignView view;
        QVERIFY(!view.Refresh());
        QVERIFY(view.SetDocumentHtml(kPlainPage));
        QVERIFY(view.SetBodyAttribute(QStringLiteral("id"), QStringLiteral("x")));
        QVERIFY(view.Refresh());
        QCOMPARE(view.DocumentHtml(), kPlainPage);
        QCOMPARE(view.QueryStatus(commandNumber(DesignCommand::Undo)), 0);
    }

    // Typing three characters through real key events must form one undo step, which the view's
    // Undo and the keyboard's Ctrl+Z both reverse.
    void typingIsOneUndoStep()
    {
        test::SyncDesignView view;
        // The widget is shown and exposed because key events reach the page only through the
        // engine view's focus proxy.
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy changed(&view, &test::SyncDesignView::displayChanged);
        loadPage(view, QStringLiteral("<html><head></head><body><p>ab</p></body></html>"));
        // Places a collapsed caret at offset 2 of "ab", its end, so the typed text is appended.
        QVERIFY(view.EvaluateScript(QStringLiteral(
            "(function () { const t = document.querySelector('p').firstChild; const r = document.createRange();"
            " r.setStart(t, 2); r.collapse(true); getSelection().removeAllRanges(); getSelection().addRange(r);"
            " return true; })()")).toBool());
        QWidget* input = view.webView()->focusProxy();
        QVERIFY(input);
        view.activateWindow();
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("xyz"));
        QTRY_VERIFY_WITH_TIMEOUT(view.DocumentHtml().contains(QStringLiteral("<p>abxyz</p>")), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(changed.count() > 0, kWait);
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Undo)));
        // One undo removes all of "xyz" together.
        QCOMPARE(view.DocumentHtml(), QStringLiteral("<html><head></head><body><p>ab</p></body></html>"));
        QVERIFY(view.ExecCommand(commandNumber(DesignCommand::Redo)));
        QVERIFY(view.DocumentHtml().contains(QStringLiteral("<p>abxyz</p>")));
        // The keyboard's undo is ours too.
        QTest::keyClick(input, Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(view.DocumentHtml(), QStringLiteral("<html><head></head><body><p>ab</p></body></html>"),
                                  kWait);
        // The page sends its new state with the next frame.
        QTRY_COMPARE_WITH_TIMEOUT(view.QueryStatus(commandNumber(DesignCommand::Redo)), 3, kWait);
    }

    // What the user does in the page reaches the program as state, so that
    // the command states are answered without waiting on the page.
    void statePushedByThePage()
    {
        test::SyncDesignView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        loadPage(view, QStringLiteral("<html><head></head><body><p>ab</p></body></html>"));
        // The qualified call runs DesignView's own QueryStatus, not the version in SyncDesignView,
        // so the state is read as the base class holds it.
        QCOMPARE(view.DesignView::QueryStatus(commandNumber(DesignCommand::Undo)), 0); // nothing to undo yet
        QVERIFY(view.EvaluateScript(QStringLiteral(
            "(function () { const t = document.querySelector('p').firstChild; const r = document.createRange();"
            " r.setStart(t, 2); r.collapse(true); getSelection().removeAllRanges(); getSelection().addRange(r);"
            " return true; })()")).toBool());
        // The spy starts just before typing, so its emissions come from the keystrokes.
        QSignalSpy pushed(&view, &test::SyncDesignView::stateChanged);
        QWidget* input = view.webView()->focusProxy();
        view.activateWindow();
        input->setFocus();
        QTest::keyClicks(input, QStringLiteral("xy"));
        // Waits until the page has pushed its new state and the base class reports Undo as 3.
        QTRY_VERIFY_WITH_TIMEOUT(pushed.count() > 0 && view.DesignView::QueryStatus(commandNumber(DesignCommand::Undo)) == 3, kWait);

        // Answered at once: no event loop runs meanwhile.
        bool loopRan = false;
        // A zero-delay timer runs only if the event loop turns. loopRan still being false
        // afterwards proves these three answers came from state already held.
        QTimer::singleShot(0, &view, [&loopRan] { loopRan = true; });
        QCOMPARE(view.DesignView::QueryStatus(commandNumber(DesignCommand::Undo)), DesignStatusAvailable);
        QCOMPARE(view.DesignView::QueryStatus(commandNumber(DesignCommand::Redo)), 0);
        QCOMPARE(view.DesignView::QueryStatus(commandNumber(DesignCommand::Bold)), DesignStatusAvailable);
        QVERIFY(!loopRan);
    }

    // A left click must emit clicked, and a right click must emit contextMenuRequested once, at
    // the click point in global coordinates.
    void mouseEvents()
    {
        test::SyncDesignView view;
        view.resize(400, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy menu(&view, &test::SyncDesignView::contextMenuRequested);
        QSignalSpy clicked(&view, &test::SyncDesignView::clicked);
        loadPage(view, QStringLiteral("<html><head></head><body><p>some text to click on</p></body></html>"));
        QWidget* input = view.webView()->focusProxy();
        QVERIFY(input);
        const QPoint at(30, 15);
        // Waits until the paragraph has been laid out at the click point, so the clicks hit
        // content.
        QTRY_VERIFY_WITH_TIMEOUT(
            view.EvaluateScript(QStringLiteral("document.elementFromPoint(30, 15) !== null")).toBool(), kWait);
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(clicked.count() > 0, kWait);
        QTest::mouseClick(input, Qt::RightButton, {}, at);
        QTRY_COMPARE_WITH_TIMEOUT(menu.count(), 1, kWait);
        // The reported point is the click position mapped from the input widget to global
        // coordinates.
        QCOMPARE(menu.first().first().toPoint(), input->mapToGlobal(at));
    }

    // Rows pair a file name and its bytes with text that the loaded HTML must contain. An empty
    // QString() always matches, so those rows check only that the result is non-null and whether
    // it is empty.
    void badInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("contains");
        QByteArray binary;
        // Makes 70000 bytes of varying values; i = 1 gives 7919 & 255 = 239.
        for (int i = 0; i < 70000; ++i)
            binary.append(char((i * 7919) & 0xff));
        QByteArray huge = "<!DOCTYPE html>\n<html><head></head><body>";
        const QByteArray line = "<p>A line of a very large page, repeated many times.</p>\n";
        // Appends the same paragraph until the page reaches 20 MiB, then closes it with a marked
        // paragraph that the check looks for.
        while (huge.size() < 20 * 1024 * 1024)
            huge += line;
        huge += "<p id=\"end\">end</p></body></html>";
        QByteArray bigPhp = "<html><body><?php echo 1; ?>";
        while (bigPhp.size() < 3 * 1024 * 1024)
            bigPhp += line;
        bigPhp += "<p>php end</p></body></html>";

        QTest::newRow("binary") << "$bin.htm" << binary << QString();
        // An empty file must load and stay empty, both in DocumentHtml and on saving.
        QTest::newRow("empty, and so it stays") << "$empty.htm" << QByteArray() << QString();
        QTest::newRow("plain text") << "$notes.txt" << QByteArray("hello <world> & more") << QStringLiteral("hello");
        QTest::newRow("php") << "$index.php" << QByteArray("<html><body><p><?php echo 1; ?>text</p></body></html>")
                             << QStringLiteral("text</p>");
        QTest::newRow("20 MB page") << "$huge.htm" << huge << QStringLiteral("<p id=\"end\">end</p>");
        QTest::newRow("3 MB php") << "$big.php" << bigPhp << QStringLiteral("<p>php end</p>");
    }
    // Each odd input must load and give non-null HTML holding the row's text, and it must save.
    // The saved file is empty exactly when the input was.
    void badInput()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, contains);
        writeFile(path("bad/") + name, bytes);
        test::SyncDesignView view;
        QVERIFY(view.LoadDocument(path("bad/") + name));
        const QString html = view.DocumentHtml();
        QVERIFY(!html.isNull());
        QCOMPARE(html.isEmpty(), bytes.isEmpty());
        QVERIFY2(html.contains(contains), qPrintable(html.left(200)));
        QVERIFY(view.SaveDocument(path("bad/out.htm")));
        QCOMPARE(readFile(path("bad/out.htm")).isEmpty(), bytes.isEmpty());
    }

    void refusals()
    {
        test::SyncDesignView view;
        // A missing file and an empty path are refused.
        QVERIFY(!view.LoadDocument(path("missing/nothing.htm")));
        QVERIFY(!view.LoadDocument(path("missing")));
        QVERIFY(!view.LoadDocument(QString()));
        loadPage(view, kPlainPage);
        // Saving into a folder that does not exist is refused, unlike writeFile, which creates its
        // folders.
        QVERIFY(!view.SaveDocument(path("missing/folder/out.htm")));
        QVERIFY(!view.SaveDocument(QString()));
        // A refused load keeps the document that is shown.
        QVERIFY(!view.LoadDocument(path("missing/nothing.htm")));
        QCOMPARE(view.DocumentHtml(), kPlainPage);
    }

    // A string of more than 3 million characters with non-ASCII text must come back from
    // DocumentHtml unchanged, and a picture at its very end must resolve against the folder base.
    void bigStringContent()
    {
        QString html = QStringLiteral("<!DOCTYPE html>\n<html><head></head><body>");
        while (html.size() < 3 * 1024 * 1024)
            html += QStringLiteral("<p>řádek – a line</p>");
        html += QStringLiteral("<img id=\"pic\" src=\"pic.png\"></body></html>");
        writePicture(path("big/pic.png"));
        test::SyncDesignView view;
        QVERIFY(view.SetDocumentHtml(html, QUrl::fromLocalFile(path("big/"))));
        QCOMPARE(view.DocumentHtml(), html);
        QTRY_VERIFY_WITH_TIMEOUT(imageLoaded(view, QStringLiteral("pic")), kWait);
    }

    // A view that goes while the page works for it never answers, and
    // nothing the page sends after reaches it.
    void viewDestroyedDuringCall_data()
    {
        // The number selects which asynchronous call is left pending when the view is deleted.
        QTest::addColumn<int>("call");
        QTest::newRow("serialize") << 0;
        QTest::newRow("load") << 1;
        QTest::newRow("command") << 2;
        QTest::newRow("paste") << 3;
    }
    // The view is allocated on the heap so it can be deleted while its call is still in flight,
    // and the call's callback must never run.
    void viewDestroyedDuringCall()
    {
        QFETCH(int, call);
        writeFile(path("gone/$page.htm"), kPlainPage.toUtf8());
        // The view is allocated here and later deleted by the test itself.
        auto* view = new test::SyncDesignView;
        QVERIFY(view->LoadDocument(path("gone/$page.htm")));
        QVERIFY(select(*view, QStringLiteral("two")));
        bool answered = false;
        // Shared callback for the three calls that report a bool. The serialize case needs its own
        // lambda for the optional string.
        const auto done = [&answered](bool) { answered = true; };
        switch (call) {
        case 0: view->serialize([&answered](std::optional<QString>) { answered = true; }); break;
        // The qualified calls reach the overloads that take a callback. This file was never
        // written, yet starting the load must still return true.
        case 1: QVERIFY(view->DesignView::LoadDocument(path("gone/.~$page.htm"), done)); break;
        case 2: QVERIFY(view->DesignView::ExecCommand(commandNumber(DesignCommand::Bold), done)); break;
        default: QVERIFY(view->DesignView::PasteHtml(QStringLiteral("<b>x</b>"), done)); break;
        }
        // No event loop has run since the call, so the answer is still pending when the view goes.
        delete view;
        // Another page's whole load and answer: the first page's answer, had
        // it been sent on, would have come by now.
        test::SyncDesignView other;
        // The synchronous calls spin the event loop long enough for a late answer to the deleted
        // view to have come in.
        QVERIFY(other.SetDocumentHtml(kPlainPage));
        QCOMPARE(other.DocumentHtml(), kPlainPage);
        QVERIFY(!answered);
    }
};

// QTEST_MAIN creates the application object the widgets need, then runs every private slot.
QTEST_MAIN(TestDesignView)
#include "tst_web_design_view.moc"
