#pragma once

#include "support/main_window_fixture.h"
#include "ui/app/document_window.h"
#include "ui/commands/design_engine.h"
#include "ui/commands/design_view.h"

#include <QFile>
#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

namespace velvane::test {

// A design engine whose answers the test decides.
struct FakePage {
    int queries = 0;             // state() calls
    int queriesInMessage = 0;    // of those, made while a page message was handled
    bool inMessage = false;
    enum class Answer { Text, Nothing, Dies } answer = Answer::Text;
    QString loaded;  // the copy's text as the engine read it
    QString edited;  // what the page gives back; the loaded text when empty
    DesignEngine::Events events;
    // While set, loads and hand-overs wait until release(): a switch that
    // takes its time.
    bool hold = false;
    QList<std::function<void()>> held;
    void release()
    {
        hold = false;
        for (const auto& answer : std::exchange(held, {}))
            answer();
    }
    void answerLater(std::function<void()> answer)
    {
        if (hold)
            held.append(std::move(answer));
        else
            answer();
    }
};

class FakeEngine : public DesignEngine {
public:
    FakeEngine(FakePage& page, QWidget* parent, const Events& events) : m_page(page), m_widget(new QWidget(parent))
    {
        m_page.events = events;
    }
    // An engine that goes answers nothing more.
    ~FakeEngine() override { m_page.held.clear(); }
    QWidget* widget() override { return m_widget; }
    void setPreview(bool) override {}
    bool isWebEngineCreated() const override { return true; }
    void loadFile(const QString& path, Done loaded) override
    {
        QFile f(path);
        const bool read = f.open(QIODevice::ReadOnly);
        const QString text = read ? QString::fromUtf8(f.readAll()) : QString();
        m_page.answerLater([this, read, text, loaded] {
            if (read) {
                m_page.loaded = text;
                if (m_page.loaded.startsWith(QChar(0xFEFF)))
                    m_page.loaded.remove(0, 1);
            }
            loaded(read);
        });
    }
    void loadHtml(const QString&, const QUrl&, Done loaded) override { loaded(true); }
    void reload(Done loaded) override { loaded(true); }
    void serialize(Serialized done) override
    {
        m_page.answerLater([this, done] {
            switch (m_page.answer) {
            case FakePage::Answer::Text: done(m_page.edited.isEmpty() ? m_page.loaded : m_page.edited); return;
            case FakePage::Answer::Dies:
                if (m_page.events.died)
                    m_page.events.died();
                done(std::nullopt);
                return;
            case FakePage::Answer::Nothing: done(std::nullopt); return;
            }
        });
    }
    void execCommand(const QString&, Done done) override { done(false); }
    QVariantMap state() override
    {
        ++m_page.queries;
        m_page.queriesInMessage += m_page.inMessage;
        return {};
    }
    void pasteHtml(const QString&, Done done) override { done(false); }
    void setBodyAttribute(const QString&, const QString&, Done done) override { done(false); }
    void setBodyStyle(const QString&, const QString&, Done done) override { done(false); }
    void find(const QString&, bool, bool, Done done) override { done(false); }
    void setDisplayAids(bool, bool, bool, int, int) override {}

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
