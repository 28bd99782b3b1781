// The engine library's entry point: a WebDesignView behind the DesignEngine
// interface.
#include "ui/commands/design_engine.h"
#include "ui/web/web_design_view.h"

namespace velvane {
namespace {

class WebDesignEngine : public DesignEngine {
public:
    WebDesignEngine(bool preview, QWidget* parent, const Events& events)
        : m_view(new WebDesignView(preview ? WebDesignView::Mode::Preview : WebDesignView::Mode::Design, parent))
    {
        if (events.displayChanged)
            QObject::connect(m_view, &WebDesignView::displayChanged, m_view, events.displayChanged);
        if (events.contextMenuRequested)
            QObject::connect(m_view, &WebDesignView::contextMenuRequested, m_view, events.contextMenuRequested);
        if (events.clicked)
            QObject::connect(m_view, &WebDesignView::clicked, m_view, events.clicked);
        if (events.findRequested)
            QObject::connect(m_view, &WebDesignView::findRequested, m_view, events.findRequested);
        if (events.navigationBlocked)
            QObject::connect(m_view, &WebDesignView::navigationBlocked, m_view, events.navigationBlocked);
        if (events.died)
            QObject::connect(m_view, &WebDesignView::renderProcessDied, m_view, events.died);
    }
    // The view belongs to its parent widget, which deletes it.

    QWidget* widget() override { return m_view; }
    void setPreview(bool preview) override
    {
        m_view->setMode(preview ? WebDesignView::Mode::Preview : WebDesignView::Mode::Design);
    }
    bool isWebEngineCreated() const override { return m_view->isWebEngineCreated(); }
    bool LoadDocument(const QString& path) override { return m_view->LoadDocument(path); }
    bool SetDocumentHtml(const QString& html, const QUrl& baseUrl) override
    {
        return m_view->SetDocumentHtml(html, baseUrl);
    }
    bool Refresh() override { return m_view->Refresh(); }
    bool SaveDocument(const QString& path) override { return m_view->SaveDocument(path); }
    QString DocumentHtml() override { return m_view->DocumentHtml(); }
    QString SelectionText() override { return m_view->SelectionText(); }
    bool PasteHtml(const QString& html) override { return m_view->PasteHtml(html); }
    QString BodyAttribute(const QString& name) override { return m_view->BodyAttribute(name); }
    bool SetBodyAttribute(const QString& name, const QString& value) override
    {
        return m_view->SetBodyAttribute(name, value);
    }
    bool RemoveBodyAttribute(const QString& name) override { return m_view->RemoveBodyAttribute(name); }
    QString BodyStyle(const QString& property) override { return m_view->bodyStyle(property); }
    bool SetBodyStyle(const QString& property, const QString& value) override
    {
        return m_view->setBodyStyle(property, value);
    }
    void SetShowBorders(bool on) override { m_view->SetShowBorders(on); }
    void SetShowDetails(bool on) override { m_view->SetShowDetails(on); }
    void SetSnapToGrid(bool on, int stepX, int stepY) override
    {
        m_view->SetSnapToGridX(stepX);
        m_view->SetSnapToGridY(stepY);
        m_view->SetSnapToGrid(on);
    }
    bool ExecCommand(int command) override { return m_view->ExecCommand(command); }
    int QueryStatus(int command) override { return m_view->QueryStatus(command); }
    QVariant EvaluateScript(const QString& script) override { return m_view->EvaluateScript(script); }
    bool FindText(const QString& text, bool backwards, bool matchCase) override
    {
        return m_view->FindText(text, backwards, matchCase);
    }

private:
    WebDesignView* m_view;
};

} // namespace
} // namespace velvane

extern "C" Q_DECL_EXPORT velvane::DesignEngine* velvane_create_design_engine(bool preview, QWidget* parent,
                                                                           const velvane::DesignEngine::Events& events)
{
    return new velvane::WebDesignEngine(preview, parent, events);
}
