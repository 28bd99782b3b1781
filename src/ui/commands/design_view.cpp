/*
 * DesignView puts off creating its HTML engine until engine() first runs, from showEvent or from
 * any call that needs the page. That first run uses a factory set for tests or else one resolved
 * from a shared library, and it either wires the engine's events to the view's signals or shows a
 * label giving the reason. Every load goes through startLoad, which numbers it so that only the
 * newest load's answer sets m_loaded. Calls that may change the page bump m_changes, and
 * serializeFrom compares that counter to fetch the text again. Readers answer from the engine's
 * last state only while a page is loaded.
 */
#include "ui/commands/design_view.h"

#include "core/commands/command_ids.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QMimeData>
#include <QPointer>
#include <QVBoxLayout>

namespace velvane {

namespace {

// Qt WebEngine shares OpenGL contexts with the application; the attribute
// must be set before the application object exists, and the engine itself is
// only loaded later.
const bool kShareContexts = [] {
    // Runs during static initialisation of this file, which comes before main creates the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// One factory shared by every view; while it is empty, engine() falls back to the library search.
DesignView::EngineFactory& factoryOverride()
{
    static DesignView::EngineFactory factory;
    return factory;
}

// Tries the candidates in order: the VELVANE_WEB_MODULE path, two paths next to the executable's
// folder, then the build-time folder if one was defined. A resolved factory is kept in a static,
// so later calls return it at once. A failure is not cached, so each later call searches again. On
// failure the reason goes to *problem and the result is null.
CreateDesignEngine loadFactory(QString* problem)
{
    static CreateDesignEngine factory = nullptr;
    static QString lastProblem;
    if (factory)
        return factory;
    QStringList candidates;
    const QString own = qEnvironmentVariable("VELVANE_WEB_MODULE");
    if (!own.isEmpty())
        candidates << own;
    const QString appDir = QCoreApplication::applicationDirPath();
    candidates << appDir + QStringLiteral("/../lib/velvane/libvelvane_web.so")
               << appDir + QStringLiteral("/../lib/libvelvane_web.so");
#ifdef VELVANE_WEB_MODULE_DIR
    candidates << QStringLiteral(VELVANE_WEB_MODULE_DIR "/libvelvane_web.so");
#endif
    for (const QString& path : candidates) {
        // A missing file is skipped silently, so lastProblem only ever holds a load or symbol
        // error.
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        // Loads the library with its symbols exported globally (RTLD_GLOBAL on Unix), so libraries
        // it loads in turn can resolve against it.
        library.setLoadHints(QLibrary::ExportExternalSymbolsHint);
        factory = reinterpret_cast<CreateDesignEngine>(library.resolve(kCreateDesignEngineSymbol));
        if (factory)
            return factory;
        // The error is remembered and the next candidate is tried; a later success returns before
        // it is reported.
        lastProblem = library.errorString();
    }
    // Empty here means no candidate file existed on this or any earlier call, since lastProblem is
    // static and keeps an error from an earlier search.
    if (lastProblem.isEmpty())
        lastProblem = QStringLiteral("knihovna libvelvane_web.so nebyla nalezena");
    *problem = lastProblem;
    return nullptr;
}

} // namespace

// The table, positioning and layer commands are our own code in the page
// script, the others mostly the browser's editing commands.
QString DesignView::commandName(int command)
{
    // Find has no case here and comes out empty like any unknown number; ExecCommand and
    // QueryStatus handle it before calling this.
    switch (static_cast<DesignCommand>(command)) {
    case DesignCommand::Bold: return QStringLiteral("bold");
    case DesignCommand::Copy: return QStringLiteral("copy");
    case DesignCommand::Cut: return QStringLiteral("cut");
    case DesignCommand::Delete: return QStringLiteral("delete");
    case DesignCommand::DeleteCells: return QStringLiteral("deleteCells");
    case DesignCommand::DeleteColumns: return QStringLiteral("deleteColumns");
    case DesignCommand::DeleteRows: return QStringLiteral("deleteRows");
    case DesignCommand::InsertCell: return QStringLiteral("insertCell");
    case DesignCommand::InsertColumn: return QStringLiteral("insertColumn");
    case DesignCommand::InsertRow: return QStringLiteral("insertRow");
    case DesignCommand::Italic: return QStringLiteral("italic");
    case DesignCommand::Lock: return QStringLiteral("lock");
    case DesignCommand::Absolute: return QStringLiteral("absolute");
    case DesignCommand::MergeCells: return QStringLiteral("mergeCells");
    case DesignCommand::Paste: return QStringLiteral("paste");
    case DesignCommand::Redo: return QStringLiteral("redo");
    case DesignCommand::SelectAll: return QStringLiteral("selectAll");
    case DesignCommand::Backward: return QStringLiteral("backward");
    case DesignCommand::Forward: return QStringLiteral("forward");
    case DesignCommand::ToBack: return QStringLiteral("toBack");
    case DesignCommand::ToFront: return QStringLiteral("toFront");
    case DesignCommand::SplitCell: return QStringLiteral("splitCell");
    case DesignCommand::Underline: return QStringLiteral("underline");
    case DesignCommand::Undo: return QStringLiteral("undo");
    default: return {};
    }
}

namespace {

// Edits sent while the text was on its way are fetched again, a few times
// at most.
constexpr int kSerializeTries = 4;

} // namespace

// Only an empty, margin-free layout is made here; the engine or the problem label is added to it
// later by engine().
DesignView::DesignView(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    // Refers to the otherwise unread constant so it draws no unused warning; the attribute was
    // already set when it was initialised.
    Q_UNUSED(kShareContexts);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

DesignView::~DesignView()
{
    // The engine's widget is our child; it goes with us, the adapter first.
    // Callbacks still waiting in it are dropped unanswered.
    m_engine.reset();
}

// The m_engineTried flag allows one attempt per view. After a failure every later call returns
// null without searching again, and the label is added only once.
DesignEngine* DesignView::engine()
{
    if (m_engine || m_engineTried)
        return m_engine.get();
    m_engineTried = true;
    DesignView::EngineFactory create = factoryOverride();
    if (!create)
        create = loadFactory(&m_engineProblem);
    if (create) {
        DesignEngine::Events events;
        events.displayChanged = [this] { Q_EMIT displayChanged(); };
        events.contextMenuRequested = [this](const QPoint& p) { Q_EMIT contextMenuRequested(p); };
        events.clicked = [this] { Q_EMIT clicked(); };
        events.navigationBlocked = [this](const QUrl& u) { Q_EMIT navigationBlocked(u); };
        events.stateChanged = [this] { Q_EMIT stateChanged(); };
        // Clearing m_loaded makes state() empty and makes the commands refuse until the next load
        // resets m_died and starts over.
        events.died = [this] {
            m_died = true;
            m_loaded = false;
            Q_EMIT engineDied();
        };
        m_engine.reset(create(m_mode == Mode::Preview, this, events));
    }
    // A factory override that returns null leaves m_engineProblem unset, so the label then gives
    // no reason.
    if (!m_engine) {
        m_problemLabel = new QLabel(QStringLiteral("Návrhové zobrazení není k dispozici: %1").arg(m_engineProblem),
                                    this);
        m_problemLabel->setWordWrap(true);
        m_problemLabel->setAlignment(Qt::AlignCenter);
        layout()->addWidget(m_problemLabel);
        return nullptr;
    }
    layout()->addWidget(m_engine->widget());
    // As focus proxy, giving the view focus gives it to the engine's widget.
    setFocusProxy(m_engine->widget());
    // Shown with us, not a turn later: input and focus go to it at once.
    if (isVisible())
        m_engine->widget()->show();
    // Sends the aids set before the engine existed, so SetShowBorders and the others are not lost.
    pushAids();
    return m_engine.get();
}

void DesignView::showEvent(QShowEvent* event)
{
    // Creates the engine before the base handler runs, so its widget is already in the layout when
    // the view appears.
    engine();
    QWidget::showEvent(event);
}

void DesignView::setMode(Mode mode)
{
    m_mode = mode;
    // Without an engine only the field changes; engine() later passes the mode to the factory.
    if (m_engine)
        m_engine->setPreview(mode == Mode::Preview);
}

void DesignView::setEngineFactory(EngineFactory factory)
{
    factoryOverride() = std::move(factory);
}

// m_died and m_loaded are cleared at the start, so readers stop answering from the old page at
// once. For example, with loads 1 and 2 in flight, load 1's answer leaves m_loaded false and its
// callback hears false. Only load 2's answer sets m_loaded. The QPointer drops answers that arrive
// after the view is gone.
void DesignView::startLoad(const std::function<void(Done)>& start, Done loaded)
{
    m_died = false;
    m_loaded = false;
    ++m_loading;
    const quint64 number = ++m_loadNumber;
    QPointer<DesignView> self(this);
    start([self, number, loaded](bool ok) {
        if (!self)
            return;
        // Every answer counts down, so isLoading stays true until all started loads have answered,
        // not just the newest.
        --self->m_loading;
        // Only the last load started decides what the view shows.
        if (number == self->m_loadNumber)
            self->m_loaded = ok;
        if (loaded)
            loaded(ok && number == self->m_loadNumber);
    });
}

bool DesignView::LoadDocument(const QString& path, Done loaded)
{
    DesignEngine* e = engine();
    if (!e)
        return false;
    // Leaves DocumentHtml null until serialize brings the file's text.
    m_lastText = QString();
    startLoad([e, path](Done done) { e->loadFile(path, std::move(done)); }, std::move(loaded));
    return true;
}

bool DesignView::SetDocumentHtml(const QString& html, const QUrl& baseUrl, Done loaded)
{
    DesignEngine* e = engine();
    if (!e)
        return false;
    // A null html is stored as empty, so after any SetDocumentHtml the text is never null.
    m_lastText = html.isNull() ? QLatin1String("") : html;
    startLoad([e, html, baseUrl](Done done) { e->loadHtml(html, baseUrl, std::move(done)); }, std::move(loaded));
    return true;
}

bool DesignView::Refresh(Done loaded)
{
    DesignEngine* e = engine();
    if (!e)
        return false;
    // Refresh keeps m_lastText, the text last given or serialised.
    startLoad([e](Done done) { e->reload(std::move(done)); }, std::move(loaded));
    return true;
}

void DesignView::serialize(std::function<void(std::optional<QString>)> done)
{
    // Without an engine the answer comes at once, as nothing.
    if (!engine()) {
        done(std::nullopt);
        return;
    }
    // Takes a snapshot of the change counter, so edits sent from here on can be detected.
    serializeFrom(m_changes, kSerializeTries, std::move(done));
}

// Example: the text is asked for at changes 5 with 4 tries. A PasteHtml then bumps the count to 6
// before the answer, so the text is asked for again at 6 with 3 tries. On the last try the text is
// passed on even if the count moved. A failed fetch is never retried, and only real text updates
// m_lastText.
void DesignView::serializeFrom(quint64 changes, int tries, std::function<void(std::optional<QString>)> done)
{
    QPointer<DesignView> self(this);
    m_engine->serialize([self, changes, tries, done](std::optional<QString> text) {
        if (!self)
            return;
        // An edit sent after the text was asked for is not in it yet.
        if (text && self->m_changes != changes && tries > 1) {
            self->serializeFrom(self->m_changes, tries - 1, done);
            return;
        }
        if (text)
            self->m_lastText = *text;
        done(std::move(text));
    });
}

QVariantMap DesignView::state() const
{
    // An empty map while nothing is loaded makes every reader below answer empty or 0.
    return m_engine && m_loaded ? m_engine->state() : QVariantMap();
}

QString DesignView::SelectionText() const
{
    return state().value(QStringLiteral("selection")).toString();
}

bool DesignView::PasteHtml(const QString& html, Done done)
{
    DesignEngine* e = engine();
    // changing() comes before the call is sent, so a serialize already on its way sees the count
    // move and fetches again.
    if (!e || !m_loaded)
        return false;
    changing();
    e->pasteHtml(html, std::move(done));
    return true;
}

QString DesignView::BodyAttribute(const QString& name) const
{
    const QVariantMap attrs =
        state().value(QStringLiteral("body")).toMap().value(QStringLiteral("attrs")).toMap();
    // The name is lower-cased before lookup, so "LINK" and "link" read the same entry; a missing
    // one gives a null string.
    const auto it = attrs.constFind(name.toLower());
    return it == attrs.constEnd() ? QString() : it->toString();
}

bool DesignView::SetBodyAttribute(const QString& name, const QString& value, Done done)
{
    DesignEngine* e = engine();
    if (!e || !m_loaded)
        return false;
    changing();
    // A null value would mean removal to the engine, so it is sent as empty; only
    // RemoveBodyAttribute passes a null string.
    e->setBodyAttribute(name, value.isNull() ? QLatin1String("") : value, std::move(done));
    return true;
}

bool DesignView::RemoveBodyAttribute(const QString& name, Done done)
{
    DesignEngine* e = engine();
    if (!e || !m_loaded)
        return false;
    changing();
    e->setBodyAttribute(name, QString(), std::move(done));
    return true;
}

QString DesignView::bodyStyle(const QString& property) const
{
    // A null string while not loaded, an empty one for a property the page did not send.
    if (!m_loaded)
        return {};
    const QVariantMap style =
        state().value(QStringLiteral("body")).toMap().value(QStringLiteral("style")).toMap();
    return style.value(property, QLatin1String("")).toString();
}

bool DesignView::setBodyStyle(const QString& property, const QString& value, Done done)
{
    DesignEngine* e = engine();
    if (!e || !m_loaded)
        return false;
    changing();
    e->setBodyStyle(property, value, std::move(done));
    return true;
}

void DesignView::SetShowBorders(bool on)
{
    // Each of these setters stores the value whether or not an engine exists, and pushAids sends
    // the whole set. Grid steps are passed on as given.
    m_showBorders = on;
    pushAids();
}

void DesignView::SetShowDetails(bool on)
{
    m_showDetails = on;
    pushAids();
}

void DesignView::SetSnapToGrid(bool on)
{
    m_snapToGrid = on;
    pushAids();
}

void DesignView::SetSnapToGridX(int step)
{
    m_snapToGridX = step;
    pushAids();
}

void DesignView::SetSnapToGridY(int step)
{
    m_snapToGridY = step;
    pushAids();
}

void DesignView::pushAids()
{
    if (m_engine)
        m_engine->setDisplayAids(m_showBorders, m_showDetails, m_snapToGrid, m_snapToGridX, m_snapToGridY);
}

bool DesignView::ExecCommand(int command, Done done)
{
    DesignEngine* e = engine();
    if (!e || !m_loaded)
        return false;
    // Find never reaches the page. It emits findRequested and reports success at once, but still
    // needs an engine and a loaded page.
    if (command == commandNumber(DesignCommand::Find)) {
        Q_EMIT findRequested();
        if (done)
            done(true);
        return true;
    }
    const QString name = commandName(command);
    if (name.isEmpty())
        return false;
    // Copy and SelectAll leave the page unchanged, so only they skip the change count; every other
    // command counts.
    if (command != commandNumber(DesignCommand::Copy) && command != commandNumber(DesignCommand::SelectAll))
        changing();
    e->execCommand(name, std::move(done));
    return true;
}

int DesignView::QueryStatus(int command) const
{
    // Find reports available whenever a page is loaded.
    if (!m_loaded)
        return 0;
    if (command == commandNumber(DesignCommand::Find))
        return DesignStatusAvailable;
    const QString name = commandName(command);
    if (name.isEmpty())
        return 0;
    const int status = state().value(QStringLiteral("status")).toMap().value(name).toInt();
    // Paste also needs text or HTML on the clipboard; without either it reads 0 even when the page
    // says available.
    if (command == commandNumber(DesignCommand::Paste) && status != 0) {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data || (!data->hasText() && !data->hasHtml()))
            return 0;
    }
    return status;
}

bool DesignView::FindText(const QString& text, bool backwards, bool matchCase, Done done)
{
    DesignEngine* e = engine();
    // An empty search text is refused, and a search is not counted as a change.
    if (!e || !m_loaded || text.isEmpty())
        return false;
    e->find(text, backwards, matchCase, std::move(done));
    return true;
}

} // namespace velvane
