#pragma once

#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_engine.h"
#include "ui/commands/design_view.h"

#include <QFile>
#include <QWidget>

namespace velvane::test {

// A design engine whose answers the test decides.
struct FakePage {
    int queries = 0;             // QueryStatus calls
    int queriesInMessage = 0;    // of those, made while a page message was handled
    bool inMessage = false;
    enum class Answer { Text, Nothing, Dies } answer = Answer::Text;
    QString loaded;  // the copy's text as the engine read it
    QString edited;  // what the page gives back; the loaded text when empty
    DesignEngine::Events events;
};

class FakeEngine : public DesignEngine {
public:
    FakeEngine(FakePage& page, QWidget* parent, const Events& events) : m_page(page), m_widget(new QWidget(parent))
    {
        m_page.events = events;
    }
    QWidget* widget() override { return m_widget; }
    void setPreview(bool) override {}
    bool isWebEngineCreated() const override { return true; }
    bool LoadDocument(const QString& path) override
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        m_page.loaded = QString::fromUtf8(f.readAll());
        if (m_page.loaded.startsWith(QChar(0xFEFF)))
            m_page.loaded.remove(0, 1);
        return true;
    }
    bool SetDocumentHtml(const QString&, const QUrl&) override { return true; }
    bool Refresh() override { return true; }
    bool SaveDocument(const QString&) override { return false; }
    QString DocumentHtml() override
    {
        switch (m_page.answer) {
        case FakePage::Answer::Text: return m_page.edited.isEmpty() ? m_page.loaded : m_page.edited;
        case FakePage::Answer::Dies:
            if (m_page.events.died)
                m_page.events.died();
            return QString();
        case FakePage::Answer::Nothing: return QString();
        }
        return QString();
    }
    QString SelectionText() override { return {}; }
    bool PasteHtml(const QString&) override { return false; }
    QString BodyAttribute(const QString&) override { return {}; }
    bool SetBodyAttribute(const QString&, const QString&) override { return false; }
    bool RemoveBodyAttribute(const QString&) override { return false; }
    QString BodyStyle(const QString&) override { return {}; }
    bool SetBodyStyle(const QString&, const QString&) override { return false; }
    void SetShowBorders(bool) override {}
    void SetShowDetails(bool) override {}
    void SetSnapToGrid(bool, int, int) override {}
    bool ExecCommand(int) override { return false; }
    int QueryStatus(int) override
    {
        ++m_page.queries;
        m_page.queriesInMessage += m_page.inMessage;
        return 0;
    }
    QVariant EvaluateScript(const QString&) override { return {}; }
    bool FindText(const QString&, bool, bool) override { return false; }

private:
    FakePage& m_page;
    QWidget* m_widget;
};

// The main window with every design view on a fake engine.
struct FakeDesignFixture : MainWindowFixture {
    FakePage page;
    FakeDesignFixture()
    {
        DesignView::setEngineFactory([this](bool, QWidget* parent, const DesignEngine::Events& events) {
            return new FakeEngine(page, parent, events);
        });
    }
    ~FakeDesignFixture() { DesignView::setEngineFactory({}); }
    QString path(const QString& name) const { return env.root() + QLatin1Char('/') + name; }
    // The user changes the page to html.
    void edit(DocumentWindow* doc, const QString& html)
    {
        page.edited = html;
        Q_EMIT doc->DHTMLEdit()->displayChanged();
    }
};

// A click in the page, delivered as the page delivers it: inside its message.
inline void clickInPage(FakePage& page)
{
    page.inMessage = true;
    if (page.events.clicked)
        page.events.clicked();
    page.inMessage = false;
}

} // namespace velvane::test
