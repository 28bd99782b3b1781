// The engine library's entry point: a WebDesignView behind the DesignEngine
// interface.
#include "ui/commands/design_engine.h"
#include "ui/web/web_design_view.h"

namespace velvane {
namespace {

// Adapts a WebDesignView to the DesignEngine interface. Each method forwards to the view and moves
// its callback through, and the view answers that callback later rather than during the call.
class WebDesignEngine : public DesignEngine {
public:
    // Preview starts the view in Preview mode, where page scripts run; otherwise it starts in
    // Design mode, where they are off.
    WebDesignEngine(bool preview, QWidget* parent, const Events& events)
        : m_view(new WebDesignView(preview ? WebDesignView::Mode::Preview : WebDesignView::Mode::Design, parent))
    {
        // Each handler in events is optional and is connected only when set. With m_view as the
        // context, the connections end when the view is deleted.
        if (events.displayChanged)
            QObject::connect(m_view, &WebDesignView::displayChanged, m_view, events.displayChanged);
        if (events.contextMenuRequested)
            QObject::connect(m_view, &WebDesignView::contextMenuRequested, m_view, events.contextMenuRequested);
        if (events.clicked)
            QObject::connect(m_view, &WebDesignView::clicked, m_view, events.clicked);
        if (events.navigationBlocked)
            QObject::connect(m_view, &WebDesignView::navigationBlocked, m_view, events.navigationBlocked);
        if (events.stateChanged)
            QObject::connect(m_view, &WebDesignView::stateChanged, m_view, events.stateChanged);
        // The view emits this only when the renderer exits abnormally, after every waiting call
        // has been failed.
        if (events.died)
            QObject::connect(m_view, &WebDesignView::renderProcessDied, m_view, events.died);
    }
    // The view belongs to its parent widget, which deletes it.

    QWidget* widget() override { return m_view; }
    // The new mode takes effect only at the next load or reload. The page already shown keeps the
    // mode it was loaded in.
    void setPreview(bool preview) override
    {
        m_view->setMode(preview ? WebDesignView::Mode::Preview : WebDesignView::Mode::Design);
    }
    bool isWebEngineCreated() const override { return m_view->isWebEngineCreated(); }
    void loadFile(const QString& path, Done loaded) override { m_view->loadFile(path, std::move(loaded)); }
    void loadHtml(const QString& html, const QUrl& baseUrl, Done loaded) override
    {
        m_view->loadHtml(html, baseUrl, std::move(loaded));
    }
    void reload(Done loaded) override { m_view->reload(std::move(loaded)); }
    void serialize(Serialized done) override { m_view->serialize(std::move(done)); }
    void execCommand(const QString& name, Done done) override { m_view->execCommand(name, std::move(done)); }
    QVariantMap state() override { return m_view->state(); }
    void pasteHtml(const QString& html, Done done) override { m_view->pasteHtml(html, std::move(done)); }
    void setBodyAttribute(const QString& name, const QString& value, Done done) override
    {
        m_view->setBodyAttribute(name, value, std::move(done));
    }
    void setBodyStyle(const QString& property, const QString& value, Done done) override
    {
        m_view->setBodyStyle(property, value, std::move(done));
    }
    void find(const QString& text, bool backwards, bool matchCase, Done done) override
    {
        m_view->find(text, backwards, matchCase, std::move(done));
    }
    // The values are stored even with no page loaded. A loaded page gets only the aids or grid
    // values that changed, and borders and details stay off outside Design mode.
    void setDisplayAids(bool borders, bool details, bool snap, int gridX, int gridY) override
    {
        m_view->setDisplayAids(borders, details, snap, gridX, gridY);
    }

private:
    WebDesignView* m_view;
};

} // namespace
} // namespace velvane

// Exported with C linkage so that it can be found by this unmangled name. The engine is allocated
// with new and not kept here.
extern "C" Q_DECL_EXPORT velvane::DesignEngine* velvane_create_design_engine(bool preview, QWidget* parent,
                                                                           const velvane::DesignEngine::Events& events)
{
    return new velvane::WebDesignEngine(preview, parent, events);
}
