#include "ui/commands/design_view.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace velvane {

namespace {

// Qt WebEngine shares OpenGL contexts with the application; the attribute
// must be set before the application object exists, and the engine itself is
// only loaded later.
const bool kShareContexts = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

DesignView::EngineFactory& factoryOverride()
{
    static DesignView::EngineFactory factory;
    return factory;
}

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
        if (!QFileInfo::exists(path))
            continue;
        QLibrary library(path);
        library.setLoadHints(QLibrary::ExportExternalSymbolsHint);
        factory = reinterpret_cast<CreateDesignEngine>(library.resolve(kCreateDesignEngineSymbol));
        if (factory)
            return factory;
        lastProblem = library.errorString();
    }
    if (lastProblem.isEmpty())
        lastProblem = QStringLiteral("knihovna libvelvane_web.so nebyla nalezena");
    *problem = lastProblem;
    return nullptr;
}

} // namespace

DesignView::DesignView(Mode mode, QWidget* parent) : QWidget(parent), m_mode(mode)
{
    Q_UNUSED(kShareContexts);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

DesignView::~DesignView()
{
    // The engine's widget is our child; it goes with us, the adapter first.
    m_engine.reset();
}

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
        events.findRequested = [this] { Q_EMIT findRequested(); };
        events.navigationBlocked = [this](const QUrl& u) { Q_EMIT navigationBlocked(u); };
        events.died = [this] {
            m_died = true;
            Q_EMIT engineDied();
        };
        m_engine.reset(create(m_mode == Mode::Preview, this, events));
    }
    if (!m_engine) {
        m_problemLabel = new QLabel(QStringLiteral("Návrhové zobrazení není k dispozici: %1").arg(m_engineProblem),
                                    this);
        m_problemLabel->setWordWrap(true);
        m_problemLabel->setAlignment(Qt::AlignCenter);
        layout()->addWidget(m_problemLabel);
        return nullptr;
    }
    layout()->addWidget(m_engine->widget());
    m_engine->SetShowBorders(m_showBorders);
    m_engine->SetShowDetails(m_showDetails);
    pushGrid();
    return m_engine.get();
}

void DesignView::showEvent(QShowEvent* event)
{
    engine();
    QWidget::showEvent(event);
}

void DesignView::setMode(Mode mode)
{
    m_mode = mode;
    if (m_engine)
        m_engine->setPreview(mode == Mode::Preview);
}

void DesignView::setEngineFactory(EngineFactory factory)
{
    factoryOverride() = std::move(factory);
}

bool DesignView::LoadDocument(const QString& path)
{
    m_died = false;
    DesignEngine* e = engine();
    return e && e->LoadDocument(path);
}

bool DesignView::SetDocumentHtml(const QString& html, const QUrl& baseUrl)
{
    m_died = false;
    DesignEngine* e = engine();
    return e && e->SetDocumentHtml(html, baseUrl);
}

bool DesignView::Refresh()
{
    m_died = false;
    DesignEngine* e = engine();
    return e && e->Refresh();
}

bool DesignView::SaveDocument(const QString& path)
{
    DesignEngine* e = engine();
    return e && e->SaveDocument(path);
}

QString DesignView::DocumentHtml()
{
    DesignEngine* e = engine();
    return e ? e->DocumentHtml() : QString();
}

QString DesignView::SelectionText()
{
    DesignEngine* e = engine();
    return e ? e->SelectionText() : QString();
}

bool DesignView::PasteHtml(const QString& html)
{
    DesignEngine* e = engine();
    return e && e->PasteHtml(html);
}

QString DesignView::BodyAttribute(const QString& name)
{
    DesignEngine* e = engine();
    return e ? e->BodyAttribute(name) : QString();
}

bool DesignView::SetBodyAttribute(const QString& name, const QString& value)
{
    DesignEngine* e = engine();
    return e && e->SetBodyAttribute(name, value);
}

bool DesignView::RemoveBodyAttribute(const QString& name)
{
    DesignEngine* e = engine();
    return e && e->RemoveBodyAttribute(name);
}

QString DesignView::bodyStyle(const QString& property)
{
    DesignEngine* e = engine();
    return e ? e->BodyStyle(property) : QString();
}

bool DesignView::setBodyStyle(const QString& property, const QString& value)
{
    DesignEngine* e = engine();
    return e && e->SetBodyStyle(property, value);
}

void DesignView::SetShowBorders(bool on)
{
    m_showBorders = on;
    if (m_engine)
        m_engine->SetShowBorders(on);
}

void DesignView::SetShowDetails(bool on)
{
    m_showDetails = on;
    if (m_engine)
        m_engine->SetShowDetails(on);
}

void DesignView::SetSnapToGrid(bool on)
{
    m_snapToGrid = on;
    pushGrid();
}

void DesignView::SetSnapToGridX(int step)
{
    m_snapToGridX = step;
    pushGrid();
}

void DesignView::SetSnapToGridY(int step)
{
    m_snapToGridY = step;
    pushGrid();
}

void DesignView::pushGrid()
{
    if (m_engine)
        m_engine->SetSnapToGrid(m_snapToGrid, m_snapToGridX, m_snapToGridY);
}

bool DesignView::ExecCommand(int command)
{
    DesignEngine* e = engine();
    return e && e->ExecCommand(command);
}

int DesignView::QueryStatus(int command)
{
    DesignEngine* e = engine();
    return e ? e->QueryStatus(command) : 0;
}

QVariant DesignView::EvaluateScript(const QString& script)
{
    DesignEngine* e = engine();
    return e ? e->EvaluateScript(script) : QVariant();
}

bool DesignView::FindText(const QString& text, bool backwards, bool matchCase)
{
    DesignEngine* e = engine();
    return e && e->FindText(text, backwards, matchCase);
}

} // namespace velvane
