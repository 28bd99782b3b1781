#include "ui/web/web_design_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

namespace velvane {

namespace {

// How long a page may take to answer a call or finish a load before what
// waits for it is failed; loading or serialising a page of tens of megabytes
// takes seconds.
constexpr int kAnswerLimitMs = 120'000;
// setContent() goes through a data: URL of at most 2 MB, base64-encoded.
constexpr qsizetype kMaxInlineBytes = 1'400'000;
constexpr qsizetype kWriteChunk = 1 << 20;

// Our page script, from the files under resources/web/design. It runs in the
// application world, so it works while the page's own scripts are off and
// the page cannot reach it. The files share one function body, so that their
// names stay out of the page's reach too.
QString pageScriptSource()
{
    static const QString source = [] {
        const auto read = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        QString script = read(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        for (const char* name : {"open", "bridge", "undo", "tables", "layers", "drag", "find", "api", "close"})
            script += QLatin1Char('\n') + read(QStringLiteral(":/web/design/%1.js").arg(QLatin1String(name)));
        return script;
    }();
    return source;
}

bool isHtmlSuffix(const QString& suffix)
{
    const QString s = suffix.toLower();
    return s == QLatin1String("htm") || s == QLatin1String("html");
}

// The folder relative references of a page at baseUrl resolve against.
QString folderOfBase(const QUrl& baseUrl)
{
    if (!baseUrl.isLocalFile())
        return {};
    QString path = baseUrl.toLocalFile();
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QLatin1Char('/')) && !QFileInfo(path).isDir())
        path = QFileInfo(path).absolutePath();
    const QFileInfo info(path);
    return info.exists() ? info.canonicalFilePath() : QDir::cleanPath(path);
}

// A base URL that names an existing folder without a trailing slash is taken
// as that folder, not as a file inside its parent.
QUrl normalizedBase(const QUrl& baseUrl)
{
    if (baseUrl.isLocalFile()) {
        const QString path = baseUrl.toLocalFile();
        if (!path.endsWith(QLatin1Char('/')) && QFileInfo(path).isDir())
            return QUrl::fromLocalFile(path + QLatin1Char('/'));
    }
    return baseUrl;
}

// The document type line as the source wrote it, when it opens the source.
QString sourceDoctype(const QString& head)
{
    static const QRegularExpression doctype(QStringLiteral(R"(^\s*(<!DOCTYPE\b[^>]*>))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = doctype.match(head);
    return m.hasMatch() ? m.captured(1) : QString();
}

bool usesCrLf(QByteArrayView head)
{
    const qsizetype lf = head.indexOf('\n');
    return lf > 0 && head.at(lf - 1) == '\r';
}

} // namespace

// Lets a page read only the files under its own folder, plus data:, blob:
// and qrc: URLs; everything else, the network above all, is blocked.
class DesignRequestInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void setFolder(const QString& folder) { m_folder = folder; }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("data") || scheme == QLatin1String("blob") || scheme == QLatin1String("qrc")
            || scheme == QLatin1String("about"))
            return;
        if (scheme == QLatin1String("file") && insideFolder(url.toLocalFile()))
            return;
        info.block(true);
    }

private:
    bool insideFolder(const QString& path) const
    {
        if (m_folder.isEmpty() || path.isEmpty())
            return false;
        const QFileInfo info(QDir::cleanPath(path));
        const QString real = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
        if (m_folder == QLatin1String("/"))
            return true;
        return real == m_folder || real.startsWith(m_folder + QLatin1Char('/'));
    }

    QString m_folder;
};

// The page: only the loads we start may navigate its main frame.
class DesignPage : public QWebEnginePage {
public:
    DesignPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {}

    void allowLoad(bool allow) { m_allowLoad = allow; }
    std::function<void(const QUrl&)> onBlocked;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && m_allowLoad && type != NavigationTypeLinkClicked && type != NavigationTypeFormSubmitted
            && type != NavigationTypeBackForward) {
            m_allowLoad = false;
            return true;
        }
        // Frames inside the page load their own documents; the interceptor
        // keeps them in the page's folder.
        if (!isMainFrame && type != NavigationTypeLinkClicked && type != NavigationTypeFormSubmitted)
            return true;
        if (onBlocked)
            onBlocked(url);
        return false;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // Also asked before a page is left; leaving must never be refused.
    bool javaScriptConfirm(const QUrl&, const QString&) override { return true; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override {}
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

private:
    bool m_allowLoad = false;
};

WebDesignView::WebDesignView(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode), m_loadedMode(mode)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebDesignView::~WebDesignView()
{
    // Callbacks still waiting are dropped unanswered: their callers may be
    // going away with us.
    m_pending.clear();
    m_loadDone = nullptr;
    // The page must go before its profile.
    delete m_view;
    m_view = nullptr;
    delete m_page;
    m_page = nullptr;
    delete m_profile;
    m_profile = nullptr;
}

void WebDesignView::setMode(Mode mode)
{
    // Not applied to the page shown: turning scripts on under a loaded page
    // would let its handlers run in the design view.
    m_mode = mode;
}

void WebDesignView::showEvent(QShowEvent* event)
{
    ensurePage();
    QWidget::showEvent(event);
}

namespace {

// WebRTC reaches servers past the request filter (STUN over UDP, TURN over
// TCP). The engine is told to send it only through a proxy, and the proxy
// leads nowhere; ordinary loads are file URLs, which no proxy sees. This must
// be in place before the engine starts.
void closeWebRtc()
{
    static const bool done = [] {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        flags += " --force-webrtc-ip-handling-policy=disable_non_proxied_udp"
                 " --webrtc-ip-handling-policy=disable_non_proxied_udp"
                 " --proxy-server=socks5://127.0.0.1:1 --proxy-bypass-list=<-loopback>";
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

void WebDesignView::ensurePage()
{
    if (m_page)
        return;

    closeWebRtc();
    // A profile without a storage name keeps nothing on disk.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setSpellCheckEnabled(false);
    m_interceptor = new DesignRequestInterceptor(m_profile);
    m_profile->setUrlRequestInterceptor(m_interceptor);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest* download) { download->cancel(); });

    m_page = new DesignPage(m_profile, this);
    m_page->onBlocked = [this](const QUrl& url) { Q_EMIT navigationBlocked(url); };
    // A page whose renderer died answers nothing: every call waiting for it
    // fails at once.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                m_loaded = false;
                m_state.clear();
                failPending();
                if (m_loadDone)
                    finishLoad(false);
                Q_EMIT renderProcessDied();
            });
    // A load that follows another before it ended aborts it; only the end of
    // the last one started counts.
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] { ++m_navigations; });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        m_navigations = qMax(0, m_navigations - 1);
        if (m_navigations == 0)
            onLoadFinished(ok);
    });
    connect(m_page, &QWebEnginePage::featurePermissionRequested, m_page,
            [page = m_page](const QUrl& origin, QWebEnginePage::Feature feature) {
                page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(m_page, &QWebEnginePage::fileSystemAccessRequested, m_page,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(m_page, &QWebEnginePage::fullScreenRequested, m_page,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(m_page, &QWebEnginePage::registerProtocolHandlerRequested, m_page,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });

    QWebEngineScript script;
    script.setName(QStringLiteral("velvane"));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(pageScriptSource());
    m_page->scripts().insert(script);

    QWebEngineScript noWebRtc;
    noWebRtc.setName(QStringLiteral("velvane-no-webrtc"));
    noWebRtc.setWorldId(QWebEngineScript::MainWorld);
    noWebRtc.setInjectionPoint(QWebEngineScript::DocumentCreation);
    noWebRtc.setRunsOnSubFrames(true);
    QFile noWebRtcSource(QStringLiteral(":/web/no_webrtc.js"));
    if (noWebRtcSource.open(QIODevice::ReadOnly))
        noWebRtc.setSourceCode(QString::fromUtf8(noWebRtcSource.readAll()));
    m_page->scripts().insert(noWebRtc);

    m_bridge = new DesignBridge(m_page);
    connect(m_bridge, &DesignBridge::pageReady, this, &WebDesignView::onPageReady);
    connect(m_bridge, &DesignBridge::displayChanged, this, [this] {
        if (m_loaded && m_loadedMode == Mode::Design)
            Q_EMIT displayChanged();
    });
    connect(m_bridge, &DesignBridge::click, this, &WebDesignView::clicked);
    connect(m_bridge, &DesignBridge::stateSent, this, [this](const QVariantMap& state) {
        if (m_loaded)
            takeState(state);
    });
    connect(m_bridge, &DesignBridge::replied, this,
            [this](int id, bool ok, const QVariant& value, const QVariant& state) {
                // Only answers to calls of the document shown count.
                if (!m_pending.contains(id))
                    return;
                if (state.typeId() == QMetaType::QVariantMap)
                    takeState(state.toMap());
                const Reply reply = m_pending.take(id);
                if (m_pending.isEmpty() && !m_loadDone)
                    m_watchdog->stop();
                if (reply)
                    reply(ok, value);
            });
    auto* channel = new QWebChannel(m_page);
    channel->registerObject(QStringLiteral("velvaneBridge"), m_bridge);
    m_page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);

    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // Off, this also stops the page's own pictures; the interceptor keeps
    // file access inside the page's folder instead.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::AllowWindowActivationFromJavaScript, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    s->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    s->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    s->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    applyMode();

    m_view = new QWebEngineView(this);
    m_view->setPage(m_page);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Q_EMIT contextMenuRequested(m_view->mapToGlobal(pos)); });
    layout()->addWidget(m_view);
    setFocusProxy(m_view);
    if (isVisible())
        m_view->show();

    // A page that stops answering fails what waits for it instead of
    // keeping it waiting for ever.
    m_watchdog = new QTimer(this);
    m_watchdog->setSingleShot(true);
    m_watchdog->setInterval(kAnswerLimitMs);
    connect(m_watchdog, &QTimer::timeout, this, [this] {
        failPending();
        if (m_loadDone) {
            m_page->triggerAction(QWebEnginePage::Stop);
            finishLoad(false);
        }
    });
}

void WebDesignView::applyMode()
{
    const bool design = m_mode == Mode::Design;
    QWebEngineSettings* s = m_page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, !design);
    // Only our own script uses the clipboard, and only where page scripts
    // cannot run.
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, design);
    s->setAttribute(QWebEngineSettings::JavascriptCanPaste, design);
}


// ---- calls into the page ---------------------------------------------------------

void WebDesignView::call(const QString& function, const QVariantList& args, bool changing, Reply reply)
{
    if (!m_page || !m_pageReady) {
        if (reply)
            QMetaObject::invokeMethod(this, [reply] { reply(false, QVariant()); }, Qt::QueuedConnection);
        return;
    }
    const int id = ++m_nextCall;
    if (reply)
        m_pending.insert(id, std::move(reply));
    // Without a reply to wait for, the page's answer is simply dropped.
    else
        m_pending.insert(id, Reply());
    if (!m_watchdog->isActive())
        m_watchdog->start();
    Q_EMIT m_bridge->call(id, changing ? ++m_serial : 0, function, args);
}

void WebDesignView::failPending()
{
    const QHash<int, Reply> pending = std::exchange(m_pending, {});
    if (!m_loadDone)
        m_watchdog->stop();
    for (const Reply& reply : pending)
        if (reply)
            QMetaObject::invokeMethod(this, [reply] { reply(false, QVariant()); }, Qt::QueuedConnection);
}

void WebDesignView::takeState(const QVariantMap& state)
{
    // The selection's text comes only when the selection moved.
    const QVariant selection = m_state.value(QStringLiteral("selection"));
    m_state = state;
    if (!m_state.contains(QStringLiteral("selection")))
        m_state.insert(QStringLiteral("selection"), selection.isValid() ? selection : QString());
    Q_EMIT stateChanged();
}

// ---- loading ---------------------------------------------------------------------

void WebDesignView::loadFile(const QString& path, Done loaded)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isReadable()) {
        if (loaded)
            QMetaObject::invokeMethod(this, [loaded] { loaded(false); }, Qt::QueuedConnection);
        return;
    }
    Source source;
    source.given = true;
    source.fromFile = true;
    source.path = info.absoluteFilePath();
    startLoad(source, std::move(loaded));
}

void WebDesignView::loadHtml(const QString& html, const QUrl& baseUrl, Done loaded)
{
    Source source;
    source.given = true;
    source.text = html.isNull() ? QLatin1String("") : html;
    source.base = baseUrl;
    startLoad(source, std::move(loaded));
}

void WebDesignView::reload(Done loaded)
{
    if (!m_source.given) {
        if (loaded)
            QMetaObject::invokeMethod(this, [loaded] { loaded(false); }, Qt::QueuedConnection);
        return;
    }
    Source source = m_source;
    if (source.fromFile)
        source.text.clear(); // read again
    startLoad(source, std::move(loaded));
}

void WebDesignView::startLoad(const Source& source, Done loaded)
{
    ensurePage();
    // A load still under way is given up: it answers false, and what it
    // waited for no longer counts.
    if (m_loadDone)
        finishLoad(false);
    failPending();
    m_source = source;
    m_loaded = false;
    m_loadedMode = m_mode;
    m_state.clear();
    m_pendingWrite.clear();
    m_pageLoaded = false;
    m_pageReady = false;
    m_loadDone = loaded ? std::move(loaded) : Done([](bool) {});
    m_watchdog->start();
    applyMode();

    QByteArray bytes;
    QUrl url;
    if (source.fromFile) {
        const QFileInfo info(source.path);
        url = QUrl::fromLocalFile(info.absoluteFilePath());
        m_interceptor->setFolder(info.absoluteDir().canonicalPath());
        QFile file(source.path);
        if (!file.open(QIODevice::ReadOnly)) {
            finishLoad(false);
            return;
        }
        bytes = file.read(kMaxInlineBytes + 1);
        m_crlf = usesCrLf(QByteArrayView(bytes.constData(), qMin<qsizetype>(bytes.size(), 65536)));
        QByteArray head = bytes.left(4096);
        if (head.startsWith("\xEF\xBB\xBF"))
            head.remove(0, 3);
        m_doctype = sourceDoctype(QString::fromUtf8(head));
        // Only .htm and .html files are shown as HTML when loaded by URL; any
        // other document (.php, .asp, .txt) is handed over as HTML content.
        if (isHtmlSuffix(info.suffix())) {
            m_page->allowLoad(true);
            m_page->load(url);
            return;
        }
        if (bytes.size() <= kMaxInlineBytes) {
            m_page->allowLoad(true);
            m_page->setContent(bytes, QStringLiteral("text/html;charset=UTF-8"), url);
            return;
        }
        m_pendingWrite = sourceText();
    } else {
        url = normalizedBase(source.base);
        m_interceptor->setFolder(folderOfBase(url));
        m_crlf = source.text.contains(QLatin1String("\r\n"));
        m_doctype = sourceDoctype(source.text.left(4096));
        bytes = source.text.toUtf8();
        if (bytes.size() <= kMaxInlineBytes) {
            m_page->allowLoad(true);
            m_page->setContent(bytes, QStringLiteral("text/html;charset=UTF-8"), url);
            return;
        }
        m_pendingWrite = source.text;
    }
    // Too big for a data: URL: an empty page first, the text written into it
    // once our script is up.
    m_page->allowLoad(true);
    m_page->setContent(QByteArray(), QStringLiteral("text/html;charset=UTF-8"), url);
}

void WebDesignView::onLoadFinished(bool ok)
{
    if (!m_loadDone || m_pageLoaded)
        return;
    m_page->allowLoad(false);
    if (!ok) {
        m_page->triggerAction(QWebEnginePage::Stop);
        finishLoad(false);
        return;
    }
    m_pageLoaded = true;
    continueLoad();
}

void WebDesignView::onPageReady()
{
    m_pageReady = true;
    if (m_loadDone)
        continueLoad();
}

void WebDesignView::continueLoad()
{
    if (!m_pageLoaded || !m_pageReady)
        return;
    if (!m_pendingWrite.isNull()) {
        writeLarge(std::exchange(m_pendingWrite, QString()));
        return;
    }
    const bool design = m_loadedMode == Mode::Design;
    call(QStringLiteral("init"),
         {design, design && m_showBorders, design && m_showDetails, m_snapToGrid, m_snapToGridX, m_snapToGridY}, true,
         [this](bool ok, const QVariant& value) {
             if (!m_loadDone)
                 return;
             m_loaded = ok && value.toBool();
             finishLoad(m_loaded);
         });
}

void WebDesignView::writeLarge(const QString& html)
{
    // The pieces go in order; only the last answer is awaited, a failed piece
    // fails the ones after it as the page is then gone.
    auto failed = std::make_shared<bool>(false);
    auto piece = [failed](bool ok, const QVariant&) {
        if (!ok)
            *failed = true;
    };
    call(QStringLiteral("beginWrite"), {}, false, piece);
    for (qsizetype at = 0; at < html.size();) {
        qsizetype len = qMin(kWriteChunk, html.size() - at);
        if (at + len < html.size() && html.at(at + len - 1).isHighSurrogate())
            --len;
        call(QStringLiteral("write"), {html.mid(at, len)}, false, piece);
        at += len;
    }
    call(QStringLiteral("endWrite"), {}, false, [this, failed](bool ok, const QVariant&) {
        if (!m_loadDone)
            return;
        if (!ok || *failed) {
            finishLoad(false);
            return;
        }
        continueLoad();
    });
}

void WebDesignView::finishLoad(bool ok)
{
    Done done = std::exchange(m_loadDone, nullptr);
    m_pendingWrite = QString();
    if (m_pending.isEmpty())
        m_watchdog->stop();
    if (!ok)
        m_loaded = false;
    if (done)
        QMetaObject::invokeMethod(this, [done, ok] { done(ok); }, Qt::QueuedConnection);
}

// ---- the document's text -------------------------------------------------------------

QString WebDesignView::sourceText()
{
    if (!m_source.fromFile)
        return m_source.text.isNull() ? QLatin1String("") : m_source.text;
    if (m_source.text.isNull()) {
        // The program's own copy: UTF-8, perhaps with a byte-order mark.
        QFile file(m_source.path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QString text = QString::fromUtf8(file.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        m_source.text = text.isNull() ? QLatin1String("") : text;
    }
    return m_source.text;
}

void WebDesignView::serialize(std::function<void(std::optional<QString>)> done)
{
    if (!m_loaded || m_loadDone) {
        QMetaObject::invokeMethod(this, [done] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    // The preview cannot be edited: its document is what was loaded, not
    // what the page's scripts made of it.
    if (m_loadedMode == Mode::Preview) {
        const QString text = sourceText();
        QMetaObject::invokeMethod(
            this, [done, text] { done(text.isNull() ? std::nullopt : std::optional<QString>(text)); },
            Qt::QueuedConnection);
        return;
    }
    call(QStringLiteral("html"), {}, false, [this, done](bool ok, const QVariant& value) {
        // Anything but our script's answer (a page gone meanwhile) is a
        // failure, never an empty page.
        const QVariantMap map = value.toMap();
        if (!ok || !map.contains(QStringLiteral("html")) || !map.contains(QStringLiteral("changed"))) {
            done(std::nullopt);
            return;
        }
        if (!map.value(QStringLiteral("changed")).toBool()) {
            const QString text = sourceText();
            done(text.isNull() ? std::nullopt : std::optional<QString>(text));
            return;
        }
        done(adjustSerialized(map.value(QStringLiteral("html")).toString()));
    });
}

QString WebDesignView::adjustSerialized(QString html)
{
    if (html.isNull())
        html = QLatin1String(""); // the script said so: the page is empty
    if (sourceText().contains(QLatin1String("<%")))
        html = restoreAspBlocks(html);
    // The page keeps the spelling of its document type line when the line
    // still says the same.
    if (!m_doctype.isEmpty() && html.startsWith(QLatin1String("<!DOCTYPE"))) {
        const qsizetype end = html.indexOf(QLatin1Char('>')) + 1;
        if (QStringView(html).left(end).toString().simplified().compare(m_doctype.simplified(), Qt::CaseInsensitive)
            == 0)
            html.replace(0, end, m_doctype);
    }
    if (m_crlf) {
        html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        html.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    return html;
}

// The parser reads "<% ... %>" as text, which is written out escaped. In a page
// that had such blocks they go back as code; elsewhere "&lt;%" is the page's
// own text and stays.
QString WebDesignView::restoreAspBlocks(const QString& html)
{
    static const QRegularExpression block(QStringLiteral("&lt;%(.*?)%&gt;"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype at = 0;
    for (auto it = block.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString code = m.captured(1);
        code.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&nbsp;"), QString(QChar(0xA0)))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        out += QStringView(html).mid(at, m.capturedStart() - at);
        out += QLatin1String("<%") + code + QLatin1String("%>");
        at = m.capturedEnd();
    }
    if (at == 0)
        return html;
    out += QStringView(html).mid(at);
    return out;
}

// ---- edits -------------------------------------------------------------------------

namespace {

WebDesignView::Done orNothing(WebDesignView::Done done)
{
    return done ? done : WebDesignView::Done([](bool) {});
}

} // namespace

void WebDesignView::execCommand(const QString& name, Done done)
{
    done = orNothing(std::move(done));
    const bool design = m_loadedMode == Mode::Design;
    if (name.isEmpty() || !m_page || !m_loaded || (!design && name != QLatin1String("copy")
                                                    && name != QLatin1String("selectAll"))) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    // Page scripts run in the preview, so the page gets no clipboard access
    // there: copy goes through the browser itself.
    if (!design && name == QLatin1String("copy")) {
        m_page->triggerAction(QWebEnginePage::Copy);
        QMetaObject::invokeMethod(this, [done] { done(true); }, Qt::QueuedConnection);
        return;
    }
    call(QStringLiteral("exec"), {name}, true, [done](bool ok, const QVariant& value) { done(ok && value.toBool()); });
}

void WebDesignView::pasteHtml(const QString& html, Done done)
{
    done = orNothing(std::move(done));
    if (m_loadedMode != Mode::Design || !m_loaded) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    call(QStringLiteral("paste"), {html}, true, [done](bool ok, const QVariant& value) { done(ok && value.toBool()); });
}

void WebDesignView::setBodyAttribute(const QString& name, const QString& value, Done done)
{
    done = orNothing(std::move(done));
    if (m_loadedMode != Mode::Design || !m_loaded) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    call(QStringLiteral("setBodyAttr"), {name, value.isNull() ? QVariant() : QVariant(value)}, true,
         [done](bool ok, const QVariant& v) { done(ok && v.toBool()); });
}

void WebDesignView::setBodyStyle(const QString& property, const QString& value, Done done)
{
    done = orNothing(std::move(done));
    if (m_loadedMode != Mode::Design || !m_loaded) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    call(QStringLiteral("setBodyStyle"), {property, value}, true,
         [done](bool ok, const QVariant& v) { done(ok && v.toBool()); });
}

void WebDesignView::find(const QString& text, bool backwards, bool matchCase, Done done)
{
    done = orNothing(std::move(done));
    if (text.isEmpty() || !m_loaded) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    call(QStringLiteral("find"), {text, backwards, matchCase}, true,
         [done](bool ok, const QVariant& v) { done(ok && v.toBool()); });
}

void WebDesignView::requestState(Done done)
{
    done = orNothing(std::move(done));
    if (!m_loaded) {
        QMetaObject::invokeMethod(this, [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    // The page changes nothing for it, but a changing call's answer brings
    // the state along.
    call(QStringLiteral("ping"), {}, true, [done](bool ok, const QVariant&) { done(ok); });
}

void WebDesignView::setDisplayAids(bool borders, bool details, bool snap, int gridX, int gridY)
{
    const bool aidsChanged = borders != m_showBorders || details != m_showDetails;
    const bool gridChanged = snap != m_snapToGrid || gridX != m_snapToGridX || gridY != m_snapToGridY;
    m_showBorders = borders;
    m_showDetails = details;
    m_snapToGrid = snap;
    m_snapToGridX = gridX;
    m_snapToGridY = gridY;
    if (!m_page || !m_loaded)
        return; // the next load applies them
    const bool design = m_loadedMode == Mode::Design;
    if (aidsChanged)
        call(QStringLiteral("setAids"), {design && m_showBorders, design && m_showDetails}, false, nullptr);
    if (gridChanged)
        call(QStringLiteral("setGrid"), {m_snapToGrid, m_snapToGridX, m_snapToGridY}, false, nullptr);
}

} // namespace velvane
