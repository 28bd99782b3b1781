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

// Our page script. It runs in the application world, so it works while the
// page's own scripts are off and the page cannot reach it.
//
// Undo: edits made through the DOM (our paste, the body's attributes) are not
// in the browser's undo stack, and the browser's own steps go stale once we
// change the DOM under them. So all undo is ours: before each of our edits,
// and before each run of typing, we keep a copy of the body; undo moves the
// current body content to the redo stack and puts the copy back. The
// browser's own undo is never run.
const char kPageScript[] = R"JS(
(function () {
'use strict';
if (window.__velvane) return;
const V = {};
Object.defineProperty(window, '__velvane', { value: V });

const MAX_UNDO = 100;
// Rough budget of what the undo copies may hold (elements weigh 40, text 1).
const UNDO_BUDGET = 100000000;

let editable = false;
let undoStack = [];
let redoStack = [];
let burst = null;
let observer = null;
let aids = null;

let bridge = null;
const queued = [];
function send(name) {
    if (bridge) bridge[name]();
    else if (queued.indexOf(name) < 0) queued.push(name);
}
try {
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.velvaneBridge;
        queued.splice(0).forEach(function (name) { bridge[name](); });
    });
} catch (e) {
}

const BORDERS_CSS = `
table, td, th, caption, div, form, fieldset, iframe, marquee {
    outline: 1px dashed #9a9a9a !important; outline-offset: -1px !important;
}`;
const DETAILS_CSS = `
p::after, h1::after, h2::after, h3::after, h4::after, h5::after, h6::after,
li::after, dt::after, dd::after, blockquote::after, pre::after {
    content: "¶"; color: #9a9a9a; font-weight: normal; font-style: normal;
    text-decoration: none; padding-left: 2px;
}
a[name]:not([href])::before, a[id]:not([href])::before {
    content: "⚓"; color: #3a6ea5; font-size: 11px; font-weight: normal;
}
body script, body style {
    display: inline-block !important; font-size: 0 !important; width: auto !important;
    height: auto !important; -webkit-user-modify: read-only !important;
    user-select: none !important; vertical-align: middle;
}
body script::before, body style::before {
    display: inline-block; font: 9px/12px sans-serif; color: #fff; background: #b35c00;
    padding: 0 3px; border-radius: 2px;
}
body script::before { content: "script"; }
body style::before { content: "style"; }`;

function flush() {
    if (observer && observer.takeRecords().length && editable) send('changed');
}

// Selections are kept as child-index paths from the body, so that they can
// be put back into a restored copy.
function pathOf(node) {
    const b = document.body;
    const path = [];
    while (node && node !== b) {
        const parent = node.parentNode;
        if (!parent) return null;
        path.unshift(Array.prototype.indexOf.call(parent.childNodes, node));
        node = parent;
    }
    return node ? path : null;
}
function nodeAt(path) {
    let node = document.body;
    for (let i = 0; node && i < path.length; ++i) node = node.childNodes[path[i]];
    return node || null;
}
function nodeLength(n) {
    return typeof n.data === 'string' ? n.data.length : n.childNodes.length;
}
function saveSelection() {
    const s = getSelection();
    if (!s || !s.rangeCount) return null;
    const r = s.getRangeAt(0);
    const start = pathOf(r.startContainer);
    const end = pathOf(r.endContainer);
    return start && end ? { start: start, so: r.startOffset, end: end, eo: r.endOffset } : null;
}
function restoreSelection(saved) {
    const s = getSelection();
    if (!s) return;
    s.removeAllRanges();
    if (!saved) return;
    const a = nodeAt(saved.start);
    const b = nodeAt(saved.end);
    if (!a || !b) return;
    try {
        const r = document.createRange();
        r.setStart(a, Math.min(saved.so, nodeLength(a)));
        r.setEnd(b, Math.min(saved.eo, nodeLength(b)));
        s.addRange(r);
    } catch (e) {
    }
}

function weigh(body) {
    return body.getElementsByTagName('*').length * 40 + body.textContent.length;
}
function snapshot() {
    const b = document.body;
    if (!b) return null;
    const copy = b.cloneNode(true);
    return { body: copy, sel: saveSelection(), size: weigh(copy) };
}
// The current state, moved out rather than copied.
function takeLive() {
    const b = document.body;
    const sel = saveSelection();
    const holder = b.cloneNode(false);
    while (b.firstChild) holder.appendChild(b.firstChild);
    return { body: holder, sel: sel, size: weigh(holder) };
}
function restore(snap) {
    const b = document.body;
    for (const a of Array.from(b.attributes))
        if (!snap.body.hasAttribute(a.name)) b.removeAttribute(a.name);
    for (const a of Array.from(snap.body.attributes))
        if (b.getAttribute(a.name) !== a.value) {
            if (a.namespaceURI) b.setAttributeNS(a.namespaceURI, a.name, a.value);
            else b.setAttribute(a.name, a.value);
        }
    while (b.firstChild) b.removeChild(b.firstChild);
    while (snap.body.firstChild) b.appendChild(snap.body.firstChild);
    restoreSelection(snap.sel);
}
function trim(stack) {
    let total = 0;
    for (const s of stack) total += s.size;
    while (stack.length > 1 && (stack.length > MAX_UNDO || total > UNDO_BUDGET))
        total -= stack.shift().size;
}
function pushUndo() {
    const snap = snapshot();
    if (!snap) return;
    undoStack.push(snap);
    trim(undoStack);
    redoStack = [];
    burst = null;
}

// One edit of ours: one undo step, dropped again when nothing changed.
function edit(fn) {
    if (!editable || !document.body) return false;
    flush();
    const before = { undo: undoStack.slice(), redo: redoStack };
    pushUndo();
    let result = false;
    try {
        result = fn();
    } finally {
        if (!observer || observer.takeRecords().length) {
            send('changed');
        } else {
            undoStack = before.undo;
            redoStack = before.redo;
        }
    }
    return result;
}

function undo() {
    if (!editable || !undoStack.length || !document.body) return false;
    flush();
    const snap = undoStack.pop();
    redoStack.push(takeLive());
    restore(snap);
    burst = null;
    flush();
    return true;
}
function redo() {
    if (!editable || !redoStack.length || !document.body) return false;
    flush();
    const snap = redoStack.pop();
    undoStack.push(takeLive());
    trim(undoStack);
    restore(snap);
    burst = null;
    flush();
    return true;
}

// A run of typing (or of deleting) at a caret that has not moved meanwhile
// is one undo step.
function kindOf(type) {
    if (/^insert(Text|CompositionText|ReplacementText)$/.test(type)) return 'insert';
    if (/^delete(Content|Word|SoftLine|HardLine)(Backward|Forward)$/.test(type)) return 'delete';
    return '';
}
function onBeforeInput(e) {
    if (!editable) return;
    if (e.inputType === 'historyUndo' || e.inputType === 'historyRedo') {
        e.preventDefault();
        if (e.inputType === 'historyUndo') undo(); else redo();
        return;
    }
    const kind = kindOf(e.inputType);
    const s = getSelection();
    const joins = kind && burst && burst.kind === kind && s.isCollapsed
        && s.anchorNode === burst.node && s.anchorOffset === burst.offset;
    if (!joins) {
        flush();
        pushUndo();
    }
    burst = kind ? { kind: kind, node: null, offset: -1 } : null;
}
function onInput() {
    if (!burst) return;
    const s = getSelection();
    burst.node = s.anchorNode;
    burst.offset = s.anchorOffset;
}
function onKeyDown(e) {
    if (!editable || !(e.ctrlKey || e.metaKey) || e.altKey) return;
    const k = (e.key || '').toLowerCase();
    if (k === 'z' && !e.shiftKey) {
        e.preventDefault();
        undo();
    } else if ((k === 'z' && e.shiftKey) || k === 'y') {
        e.preventDefault();
        redo();
    }
}
function onClick() {
    send('clicked');
}

V.init = function (edits, borders, details) {
    editable = !!edits;
    undoStack = [];
    redoStack = [];
    burst = null;
    document.designMode = editable ? 'on' : 'off';
    if (!observer) {
        observer = new MutationObserver(function (records) {
            if (records.length && editable) send('changed');
        });
    }
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    observer.takeRecords();
    document.addEventListener('beforeinput', onBeforeInput, true);
    document.addEventListener('input', onInput, true);
    document.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('click', onClick, true);
    V.setAids(borders, details);
    return document.characterSet;
};

V.setAids = function (borders, details) {
    try {
        if (!aids) aids = new CSSStyleSheet();
        aids.replaceSync((borders ? BORDERS_CSS : '') + (details ? DETAILS_CSS : ''));
        const sheets = document.adoptedStyleSheets;
        if (sheets.indexOf(aids) < 0) document.adoptedStyleSheets = sheets.concat([aids]);
        return true;
    } catch (e) {
        return false;
    }
};

function doctypeText(d) {
    let t = '<!DOCTYPE ' + d.name;
    if (d.publicId) t += ' PUBLIC "' + d.publicId + '"';
    if (d.systemId) t += (d.publicId ? '' : ' SYSTEM') + ' "' + d.systemId + '"';
    return t + '>';
}
V.html = function () {
    const parts = [];
    for (const n of Array.from(document.childNodes)) {
        if (n.nodeType === Node.DOCUMENT_TYPE_NODE) parts.push(doctypeText(n));
        else if (n.nodeType === Node.COMMENT_NODE) parts.push('<!--' + n.data + '-->');
        else if (n.nodeType === Node.ELEMENT_NODE) parts.push(n.outerHTML);
    }
    return { html: parts.join('\n'), charset: document.characterSet };
};

V.selectionText = function () {
    const s = getSelection();
    return s ? s.toString() : '';
};

V.paste = function (html) {
    return edit(function () {
        const b = document.body;
        const s = getSelection();
        let r = s && s.rangeCount ? s.getRangeAt(0) : null;
        if (!r || !b.contains(r.commonAncestorContainer)) {
            r = document.createRange();
            r.selectNodeContents(b);
            r.collapse(true);
        }
        r.deleteContents();
        const fragment = r.createContextualFragment(String(html));
        const last = fragment.lastChild;
        r.insertNode(fragment);
        if (last && last.parentNode) {
            const caret = document.createRange();
            caret.setStartAfter(last);
            caret.collapse(true);
            s.removeAllRanges();
            s.addRange(caret);
        }
        return true;
    });
};

V.bodyAttr = function (name) {
    return document.body ? document.body.getAttribute(name) : null;
};
V.setBodyAttr = function (name, value) {
    return edit(function () { document.body.setAttribute(name, String(value)); return true; });
};
V.removeBodyAttr = function (name) {
    return edit(function () { document.body.removeAttribute(name); return true; });
};

function hexColor(v) {
    const m = /^rgba?\((\d+),\s*(\d+),\s*(\d+)(?:,\s*1)?\)$/.exec(v);
    if (!m) return v;
    return '#' + [m[1], m[2], m[3]].map(function (x) {
        return (+x).toString(16).padStart(2, '0');
    }).join('').toUpperCase();
}
V.bodyStyle = function (prop) {
    const b = document.body;
    if (!b) return null;
    const v = b.style[prop];
    if (typeof v !== 'string') return null;
    return /color$/i.test(prop) ? hexColor(v) : v;
};
V.setBodyStyle = function (prop, value) {
    return edit(function () {
        const b = document.body;
        let v = String(value).trim();
        if (/^margin/.test(prop) && /^-?\d+(\.\d+)?$/.test(v)) v += 'px';
        b.style[prop] = v;
        if (b.getAttribute('style') === '') b.removeAttribute('style');
        return true;
    });
};

V.exec = function (cmd) {
    switch (cmd) {
    case 'undo': return undo();
    case 'redo': return redo();
    case 'selectAll': return document.execCommand('selectAll');
    case 'copy': return document.execCommand('copy');
    case 'delete':
        return edit(function () {
            return document.execCommand(getSelection().isCollapsed ? 'forwardDelete' : 'delete');
        });
    default:
        return edit(function () { return document.execCommand(cmd); });
    }
};

V.status = function (cmd) {
    const b = document.body;
    const s = getSelection();
    const inBody = !!(b && s && s.rangeCount && b.contains(s.getRangeAt(0).commonAncestorContainer));
    const ranged = inBody && !s.isCollapsed;
    switch (cmd) {
    case 'undo': return editable && undoStack.length ? 3 : 0;
    case 'redo': return editable && redoStack.length ? 3 : 0;
    case 'selectAll': return b ? 3 : 0;
    case 'copy': return ranged ? 3 : 0;
    case 'cut': return editable && ranged ? 3 : 0;
    case 'delete': return editable && inBody ? 3 : 0;
    case 'paste': return editable && inBody ? 3 : 0;
    default:
        if (!editable) return 0;
        try {
            if (!document.queryCommandEnabled(cmd)) return 0;
            return document.queryCommandState(cmd) ? 7 : 3;
        } catch (e) {
            return 0;
        }
    }
};

// Content too big for a data: URL is written into the page in pieces.
V.beginWrite = function () { document.open(); return true; };
V.write = function (text) { document.write(text); return true; };
V.endWrite = function () { document.close(); return true; };
})();
)JS";

QString pageScriptSource()
{
    static const QString source = [] {
        QString channel;
        QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
        if (file.open(QIODevice::ReadOnly))
            channel = QString::fromUtf8(file.readAll());
        return channel + QLatin1Char('\n') + QString::fromUtf8(kPageScript);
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

void WebDesignView::ensurePage()
{
    if (m_page)
        return;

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
                if (status != QWebEnginePage::NormalTerminationStatus)
                    m_loaded = false;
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

    m_bridge = new DesignBridge(m_page);
    connect(m_bridge, &DesignBridge::displayChanged, this, [this] {
        if (m_loadedMode == Mode::Design)
            Q_EMIT displayChanged();
    });
    connect(m_bridge, &DesignBridge::click, this, &WebDesignView::clicked);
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
    const QByteArray json = QJsonDocument(QJsonArray::fromVariantList(args)).toJson(QJsonDocument::Compact);
    const QString list = QString::fromUtf8(json.mid(1, json.size() - 2));
    return evaluate(QStringLiteral("window.__velvane ? window.__velvane.%1(%2) : null").arg(function, list), timeoutMs);
}

QVariant WebDesignView::EvaluateScript(const QString& script)
{
    return evaluate(script, kScriptTimeoutMs).value;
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
    const Reply reply = call(QStringLiteral("init"), {design, design && m_showBorders, design && m_showDetails});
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
    if (m_loadedMode == Mode::Preview) {
        // The preview cannot be edited: its document is what was loaded, not
        // what the page's scripts made of it.
        QString text;
        if (m_source.fromFile) {
            *charset = m_charset;
            QStringDecoder decoder(m_charset.toLatin1().constData());
            if (!decoder.isValid())
                decoder = QStringDecoder(QStringConverter::Utf8);
            text = decoder(m_source.bytes);
            if (m_bom && text.startsWith(QChar(0xFEFF)))
                text.remove(0, 1);
        } else {
            *charset = QStringLiteral("UTF-8");
            text = m_source.text;
        }
        return text;
    }
    const QString fallbackCharset = m_charset;
    const QString doctype = m_doctype;
    const Reply reply = call(QStringLiteral("html"), {}, kLongTimeoutMs);
    if (!reply.ok)
        return {};
    const QVariantMap map = reply.value.toMap();
    QString html = map.value(QStringLiteral("html")).toString();
    if (html.isNull())
        return {};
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

// The page's name for each command we handle.
QString commandName(int command)
{
    switch (command) {
    case 5000: return QStringLiteral("bold");
    case 5002: return QStringLiteral("copy");
    case 5003: return QStringLiteral("cut");
    case 5004: return QStringLiteral("delete");
    case 5023: return QStringLiteral("italic");
    case 5032: return QStringLiteral("paste");
    case 5033: return QStringLiteral("redo");
    case 5035: return QStringLiteral("selectAll");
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
    return call(QStringLiteral("exec"), {name}).value.toBool();
}

int WebDesignView::QueryStatus(int command)
{
    if (command == 5008)
        return m_page && m_loaded ? 3 : 0;
    const QString name = commandName(command);
    if (name.isEmpty() || !m_page || !m_loaded)
        return 0;
    const Reply reply = call(QStringLiteral("status"), {name});
    if (!reply.ok)
        return 0;
    const int status = reply.value.toInt();
    if (command == 5032 && status != 0) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data || (!data->hasText() && !data->hasHtml()))
            return 0;
    }
    return status;
}

} // namespace velvane

