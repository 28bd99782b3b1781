#include "ui/web/web_design_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QShowEvent>
#include <QStringDecoder>
#include <QStringEncoder>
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

#include <memory>
#include <optional>

namespace velvane {

namespace {

constexpr int kScriptTimeoutMs = 10'000;
// Loading or serialising a page of tens of megabytes takes seconds.
constexpr int kLongTimeoutMs = 60'000;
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
        script += QStringLiteral("\n(function () {\n'use strict';\nif (window.__velvane) return;\n");
        for (const char* name : {"bridge", "undo", "tables", "layers", "drag", "find", "api"})
            script += read(QStringLiteral(":/web/design/%1.js").arg(QLatin1String(name))) + QLatin1Char('\n');
        script += QStringLiteral("})();\n");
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

QString declaredCharset(const QString& html)
{
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta\b[^>]*?\bcharset\s*=\s*["']?\s*([-\w.:]+))"),
        QRegularExpression::CaseInsensitiveOption);
    qsizetype end = html.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (end < 0)
        end = qMin<qsizetype>(html.size(), 65536);
    const QRegularExpressionMatch m = meta.match(QStringView(html).left(end));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Encodes the page; characters the encoding cannot hold become numeric
// character references.
QByteArray encodeHtml(const QString& text, const QString& charset, bool bom)
{
    const QByteArray name = charset.toLatin1();
    QStringEncoder encoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        encoder = QStringEncoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QByteArray used = QByteArray(encoder.name()).toUpper();
    QByteArray prefix;
    if (bom && used == "UTF-8")
        prefix = "\xEF\xBB\xBF";
    else if (bom && (used == "UTF-16LE" || used == "UTF-16"))
        prefix = "\xFF\xFE";
    else if (bom && used == "UTF-16BE")
        prefix = "\xFE\xFF";
    QByteArray whole = encoder(text);
    if (!encoder.hasError())
        return prefix + whole;

    QByteArray out = prefix;
    out.reserve(text.size() + text.size() / 8);
    encoder.resetState();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        qsizetype len = 1;
        char32_t cp = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(c, text.at(i + 1));
            len = 2;
        }
        const QByteArray piece = encoder(QStringView(text).mid(i, len));
        if (encoder.hasError()) {
            encoder.resetState();
            out += "&#" + QByteArray::number(quint32(cp)) + ';';
        } else {
            out += piece;
        }
        i += len - 1;
    }
    return out;
}

// For pages we decode ourselves: a byte-order mark or a declaration, else
// UTF-8 when the bytes are valid UTF-8, else windows-1250.
QString decodeHtml(const QByteArray& bytes, QString* charset)
{
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        QStringDecoder fallback("windows-1250");
        if (fallback.isValid()) {
            *charset = QStringLiteral("windows-1250");
            return fallback(bytes);
        }
    }
    *charset = QString::fromLatin1(decoder.name());
    return text;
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
    // A page whose renderer died answers nothing; fail at once instead of
    // waiting for every answer.
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                if (status != QWebEnginePage::NormalTerminationStatus) {
                    m_loaded = false;
                    Q_EMIT renderProcessDied();
                }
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
    connect(m_bridge, &DesignBridge::displayChanged, this, [this] {
        if (m_loadedMode == Mode::Design)
            Q_EMIT displayChanged();
    });
    connect(m_bridge, &DesignBridge::click, this, &WebDesignView::clicked);
    connect(m_bridge, &DesignBridge::stateSent, this, [this](const QVariantMap& state) {
        // A state sent before our last call does not know its effect yet.
        if (m_loaded && state.value(QStringLiteral("serial")).toLongLong() == m_serial) {
            takeState(state);
            Q_EMIT stateChanged();
        }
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

WebDesignView::Reply WebDesignView::evaluate(const QString& script, int timeoutMs)
{
    Reply reply;
    if (!m_page)
        return reply;
    struct State {
        bool done = false;
        QVariant value;
    };
    auto state = std::make_shared<State>();
    QPointer<WebDesignView> self(this);
    QEventLoop loop;
    QPointer<QEventLoop> loopGuard(&loop);
    m_page->runJavaScript(script, QWebEngineScript::ApplicationWorld, [state, loopGuard](const QVariant& value) {
        state->done = true;
        state->value = value;
        if (loopGuard)
            loopGuard->quit();
    });
    if (!state->done) {
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        connect(m_page, &QObject::destroyed, &loop, &QEventLoop::quit);
        connect(m_page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
        timer.start(timeoutMs > 0 ? timeoutMs : kScriptTimeoutMs);
        // Input waits until we have the answer, so no command can start
        // inside another.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!self || !state->done)
        return reply;
    reply.ok = true;
    reply.value = state->value;
    return reply;
}

WebDesignView::Reply WebDesignView::call(const QString& function, const QVariantList& args, int timeoutMs)
{
    if (!m_page || !m_loaded)
        return {};
    static const QStringList readOnly = {QStringLiteral("state"), QStringLiteral("status"), QStringLiteral("html"),
                                         QStringLiteral("selectionText"), QStringLiteral("bodyAttr"),
                                         QStringLiteral("bodyStyle")};
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    const QString list = QString::fromUtf8(json.mid(1, json.size() - 2));
    const QString prefix = readOnly.contains(function) ? QString() : changingCall() + QStringLiteral(", ");
    return evaluate(QStringLiteral("window.__velvane ? (%1window.__velvane.%2(%3)) : null").arg(prefix, function, list),
                    timeoutMs);
}

QVariant WebDesignView::EvaluateScript(const QString& script)
{
    if (!m_loaded)
        return evaluate(script, kScriptTimeoutMs).value;
    return evaluate(QStringLiteral("window.__velvane && (%1);\n").arg(changingCall()) + script, kScriptTimeoutMs)
        .value;
}

QString WebDesignView::changingCall()
{
    m_stateStale = true;
    return QStringLiteral("window.__velvane.serial = %1").arg(++m_serial);
}

void WebDesignView::takeState(const QVariantMap& state)
{
    const QVariantMap statuses = state.value(QStringLiteral("status")).toMap();
    m_statuses.clear();
    for (auto it = statuses.cbegin(); it != statuses.cend(); ++it)
        m_statuses.insert(it.key(), it.value().toInt());
    m_stateStale = false;
}

bool WebDesignView::fetchState()
{
    const Reply reply = call(QStringLiteral("state"));
    const QVariantMap state = reply.value.toMap();
    if (!reply.ok || !state.contains(QStringLiteral("status")))
        return false;
    takeState(state);
    return true;
}

bool WebDesignView::runLoad(const std::function<void()>& start)
{
    auto result = std::make_shared<std::optional<bool>>();
    QPointer<WebDesignView> self(this);
    QEventLoop loop;
    connect(m_page, &QWebEnginePage::loadFinished, &loop, [result, &loop](bool ok) {
        *result = ok;
        loop.quit();
    });
    connect(m_page, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kLongTimeoutMs);
    m_page->allowLoad(true);
    start();
    if (!result->has_value())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return false;
    m_page->allowLoad(false);
    if (!result->value_or(false)) {
        m_page->triggerAction(QWebEnginePage::Stop);
        return false;
    }
    return true;
}

bool WebDesignView::initDocument()
{
    m_loaded = true;
    const bool design = m_loadedMode == Mode::Design;
    const Reply reply = call(QStringLiteral("init"), {design, design && m_showBorders, design && m_showDetails,
                                                      m_snapToGrid, m_snapToGridX, m_snapToGridY});
    if (!reply.ok || !reply.value.isValid())
        return false;
    if (m_charset.isEmpty())
        m_charset = reply.value.toString();
    return true;
}

bool WebDesignView::writeLarge(const QString& html, const QUrl& base)
{
    if (!runLoad([this, &base] {
            m_page->setContent(QByteArray(), QStringLiteral("text/html;charset=UTF-8"), base);
        }))
        return false;
    m_loaded = true;
    if (!call(QStringLiteral("beginWrite"), {}, kLongTimeoutMs).value.toBool())
        return false;
    for (qsizetype at = 0; at < html.size();) {
        qsizetype len = qMin(kWriteChunk, html.size() - at);
        if (at + len < html.size() && html.at(at + len - 1).isHighSurrogate())
            --len;
        const Reply r = call(QStringLiteral("write"), {html.mid(at, len)}, kLongTimeoutMs);
        if (!r.ok)
            return false;
        at += len;
    }
    return call(QStringLiteral("endWrite"), {}, kLongTimeoutMs).value.toBool();
}

bool WebDesignView::loadSource(const Source& source)
{
    ensurePage();
    m_source = source;
    m_loaded = false;
    m_loadedMode = m_mode;
    m_charset.clear();
    m_statuses.clear();
    m_stateStale = true;
    m_serial = 0;
    applyMode();

    QPointer<WebDesignView> self(this);
    bool ok = false;
    if (source.fromFile) {
        const QFileInfo info(source.path);
        const QUrl url = QUrl::fromLocalFile(info.absoluteFilePath());
        m_interceptor->setFolder(info.absoluteDir().canonicalPath());
        m_crlf = usesCrLf(QByteArrayView(source.bytes.constData(), qMin<qsizetype>(source.bytes.size(), 65536)));
        m_bom = source.bytes.startsWith("\xEF\xBB\xBF") || source.bytes.startsWith("\xFF\xFE")
                || source.bytes.startsWith("\xFE\xFF");
        QByteArray head = source.bytes.left(4096);
        if (head.startsWith("\xEF\xBB\xBF"))
            head.remove(0, 3);
        m_doctype = sourceDoctype(QString::fromLatin1(head));
        // Only .htm and .html files are shown as HTML when loaded by URL; any
        // other document (.php, .asp, .txt) is handed over as HTML content.
        if (isHtmlSuffix(info.suffix())) {
            ok = runLoad([this, &url] { m_page->load(url); });
        } else if (source.bytes.size() <= kMaxInlineBytes) {
            ok = runLoad([this, &url, &source] { m_page->setContent(source.bytes, QStringLiteral("text/html"), url); });
        } else {
            QString charset;
            const QString text = decodeHtml(source.bytes, &charset);
            ok = writeLarge(text, url);
            if (self)
                m_charset = charset;
        }
    } else {
        const QUrl base = normalizedBase(source.base);
        m_interceptor->setFolder(folderOfBase(base));
        m_crlf = source.text.contains(QLatin1String("\r\n"));
        m_bom = false;
        m_doctype = sourceDoctype(source.text.left(4096));
        const QByteArray utf8 = source.text.toUtf8();
        if (utf8.size() <= kMaxInlineBytes)
            ok = runLoad([this, &utf8, &base] {
                m_page->setContent(utf8, QStringLiteral("text/html;charset=UTF-8"), base);
            });
        else
            ok = writeLarge(source.text, base);
    }
    if (!self)
        return false;
    ok = ok && initDocument();
    if (self && !ok)
        m_loaded = false;
    return ok;
}

bool WebDesignView::LoadDocument(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    Source source;
    source.given = true;
    source.fromFile = true;
    source.path = info.absoluteFilePath();
    source.bytes = file.readAll();
    return loadSource(source);
}

bool WebDesignView::SetDocumentHtml(const QString& html, const QUrl& baseUrl)
{
    Source source;
    source.given = true;
    source.text = html;
    source.base = baseUrl;
    return loadSource(source);
}

bool WebDesignView::Refresh()
{
    if (!m_page || !m_source.given)
        return false;
    const Source source = m_source;
    return loadSource(source);
}

QString WebDesignView::currentHtml(QString* charset)
{
    if (!m_loaded)
        return {};
    const bool crlf = m_crlf;
    // The preview cannot be edited: its document is what was loaded, not
    // what the page's scripts made of it.
    if (m_loadedMode == Mode::Preview)
        return sourceText(charset);
    const QString fallbackCharset = m_charset;
    const QString doctype = m_doctype;
    const Reply reply = call(QStringLiteral("html"), {}, kLongTimeoutMs);
    if (!reply.ok)
        return {};
    // Anything but our script's answer (no script, a page gone meanwhile) is
    // a failure, never an empty page.
    const QVariantMap map = reply.value.toMap();
    if (!map.contains(QStringLiteral("html")) || !map.contains(QStringLiteral("changed")))
        return {};
    if (!map.value(QStringLiteral("changed")).toBool() && m_source.given)
        return sourceText(charset);
    QString html = map.value(QStringLiteral("html")).toString();
    if (html.isNull())
        html = QLatin1String(""); // the script said so: the page is empty
    if (sourceHasAspBlocks())
        html = restoreAspBlocks(html);
    *charset = fallbackCharset.isEmpty() ? map.value(QStringLiteral("charset")).toString() : fallbackCharset;
    // The page keeps the spelling of its document type line when the line
    // still says the same.
    if (!doctype.isEmpty() && html.startsWith(QLatin1String("<!DOCTYPE"))) {
        const qsizetype end = html.indexOf(QLatin1Char('>')) + 1;
        if (QStringView(html).left(end).toString().simplified().compare(doctype.simplified(), Qt::CaseInsensitive) == 0)
            html.replace(0, end, doctype);
    }
    if (crlf) {
        html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        html.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    return html;
}

bool WebDesignView::sourceHasAspBlocks() const
{
    return m_source.fromFile ? m_source.bytes.contains("<%") : m_source.text.contains(QLatin1String("<%"));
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

QString WebDesignView::sourceText(QString* charset) const
{
    if (!m_source.fromFile) {
        *charset = QStringLiteral("UTF-8");
        return m_source.text.isNull() ? QLatin1String("") : m_source.text;
    }
    *charset = m_charset;
    QStringDecoder decoder(m_charset.toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8);
    QString text = decoder(m_source.bytes);
    if (m_bom && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isNull())
        text = QLatin1String(""); // an empty document, not a failure
    return text;
}

QString WebDesignView::DocumentHtml()
{
    QString charset;
    return currentHtml(&charset);
}

bool WebDesignView::SaveDocument(const QString& path)
{
    if (!m_loaded || path.isEmpty())
        return false;
    QByteArray bytes;
    if (m_loadedMode == Mode::Preview && m_source.fromFile) {
        bytes = m_source.bytes;
    } else {
        const bool bom = m_bom;
        QString charset;
        const QString html = currentHtml(&charset);
        if (html.isNull())
            return false;
        // A declaration in the page wins over the encoding it was read in.
        const QString declared = declaredCharset(html);
        bytes = encodeHtml(html, declared.isEmpty() ? charset : declared, bom);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString WebDesignView::SelectionText()
{
    const Reply reply = call(QStringLiteral("selectionText"));
    return reply.ok ? reply.value.toString() : QString();
}

bool WebDesignView::PasteHtml(const QString& html)
{
    if (m_loadedMode != Mode::Design)
        return false;
    return call(QStringLiteral("paste"), {html}).value.toBool();
}

QString WebDesignView::BodyAttribute(const QString& name)
{
    const Reply reply = call(QStringLiteral("bodyAttr"), {name});
    return reply.ok && reply.value.isValid() ? reply.value.toString() : QString();
}

bool WebDesignView::SetBodyAttribute(const QString& name, const QString& value)
{
    return call(QStringLiteral("setBodyAttr"), {name, value}).value.toBool();
}

bool WebDesignView::RemoveBodyAttribute(const QString& name)
{
    return call(QStringLiteral("removeBodyAttr"), {name}).value.toBool();
}

QString WebDesignView::bodyStyle(const QString& property)
{
    const Reply reply = call(QStringLiteral("bodyStyle"), {property});
    return reply.ok && reply.value.isValid() ? reply.value.toString() : QString();
}

bool WebDesignView::setBodyStyle(const QString& property, const QString& value)
{
    return call(QStringLiteral("setBodyStyle"), {property, value}).value.toBool();
}

void WebDesignView::SetShowBorders(bool on)
{
    m_showBorders = on;
    pushDisplayAids();
}

void WebDesignView::SetShowDetails(bool on)
{
    m_showDetails = on;
    pushDisplayAids();
}

void WebDesignView::SetSnapToGrid(bool on)
{
    m_snapToGrid = on;
    pushGrid();
}

void WebDesignView::SetSnapToGridX(int step)
{
    m_snapToGridX = step;
    pushGrid();
}

void WebDesignView::SetSnapToGridY(int step)
{
    m_snapToGridY = step;
    pushGrid();
}

void WebDesignView::pushGrid()
{
    if (!m_page || !m_loaded)
        return;
    m_page->runJavaScript(QStringLiteral("window.__velvane && window.__velvane.setGrid(%1, %2, %3)")
                              .arg(m_snapToGrid ? QLatin1String("true") : QLatin1String("false"))
                              .arg(m_snapToGridX)
                              .arg(m_snapToGridY),
                          QWebEngineScript::ApplicationWorld);
}

void WebDesignView::pushDisplayAids()
{
    if (!m_page || !m_loaded)
        return;
    const bool design = m_loadedMode == Mode::Design;
    m_page->runJavaScript(QStringLiteral("window.__velvane && window.__velvane.setAids(%1, %2)")
                              .arg(design && m_showBorders ? QLatin1String("true") : QLatin1String("false"),
                                   design && m_showDetails ? QLatin1String("true") : QLatin1String("false")),
                          QWebEngineScript::ApplicationWorld);
}

namespace {

// The page's name for each command we handle. The table, positioning and
// layer commands are our own code in the page script, the others mostly the
// browser's editing commands.
QString commandName(int command)
{
    switch (command) {
    case 5000: return QStringLiteral("bold");
    case 5002: return QStringLiteral("copy");
    case 5003: return QStringLiteral("cut");
    case 5004: return QStringLiteral("delete");
    case 5005: return QStringLiteral("deleteCells");
    case 5006: return QStringLiteral("deleteColumns");
    case 5007: return QStringLiteral("deleteRows");
    case 5019: return QStringLiteral("insertCell");
    case 5020: return QStringLiteral("insertColumn");
    case 5021: return QStringLiteral("insertRow");
    case 5023: return QStringLiteral("italic");
    case 5027: return QStringLiteral("lock");
    case 5028: return QStringLiteral("absolute");
    case 5029: return QStringLiteral("mergeCells");
    case 5032: return QStringLiteral("paste");
    case 5033: return QStringLiteral("redo");
    case 5035: return QStringLiteral("selectAll");
    case 5036: return QStringLiteral("backward");
    case 5037: return QStringLiteral("forward");
    case 5040: return QStringLiteral("toBack");
    case 5041: return QStringLiteral("toFront");
    case 5047: return QStringLiteral("splitCell");
    case 5048: return QStringLiteral("underline");
    case 5049: return QStringLiteral("undo");
    default: return {};
    }
}

} // namespace

bool WebDesignView::ExecCommand(int command)
{
    if (command == 5008) {
        Q_EMIT findRequested();
        return true;
    }
    const QString name = commandName(command);
    if (name.isEmpty() || !m_page || !m_loaded)
        return false;
    if (m_loadedMode == Mode::Preview) {
        // Page scripts run here, so the page gets no clipboard access: copy
        // goes through the browser itself.
        if (command == 5002) {
            m_page->triggerAction(QWebEnginePage::Copy);
            return true;
        }
        if (command != 5035)
            return false;
    }
    const QVariantMap answer = call(QStringLiteral("execState"), {name}).value.toMap();
    if (answer.contains(QStringLiteral("state")))
        takeState(answer.value(QStringLiteral("state")).toMap());
    return answer.value(QStringLiteral("done")).toBool();
}

int WebDesignView::QueryStatus(int command)
{
    if (command == 5008)
        return m_page && m_loaded ? 3 : 0;
    const QString name = commandName(command);
    if (name.isEmpty() || !m_page || !m_loaded)
        return 0;
    int status = 0;
    if ((m_stateStale || !m_statuses.contains(name)) && !fetchState())
        return 0;
    if (m_statuses.contains(name)) {
        status = m_statuses.value(name);
    } else {
        const Reply reply = call(QStringLiteral("status"), {name});
        if (!reply.ok)
            return 0;
        status = reply.value.toInt();
    }
    if (command == 5032 && status != 0) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data || (!data->hasText() && !data->hasHtml()))
            return 0;
    }
    return status;
}

} // namespace velvane

namespace velvane {

bool WebDesignView::FindText(const QString& text, bool backwards, bool matchCase)
{
    if (text.isEmpty())
        return false;
    return call(QStringLiteral("find"), {text, backwards, matchCase}).value.toBool();
}

} // namespace velvane
