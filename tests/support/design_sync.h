#pragma once

// A design view with the real engine that tests can drive step by step: each
// call waits (on the answer, never on a clock) for what the program would get
// in a callback. Only tests wait like this; the program never does.

#include "core/app/safe_file.h"
#include "core/app/text_file.h"
#include "ui/commands/design_view.h"
#include "ui/web/web_design_view.h"

#include <QFile>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QtTest>

#include <memory>
#include <optional>

namespace velvane::test {

// Long enough for a page of tens of megabytes on a loaded machine; only a
// hung page ever reaches it.
inline constexpr int kDesignAnswerMs = 300'000;

// Waits until the callback handed out by `start` has been called; its value
// or nothing when it was not called in time.
template <typename T, typename Start>
std::optional<T> waitForAnswer(Start start)
{
    auto answer = std::make_shared<std::optional<T>>();
    auto called = std::make_shared<bool>(false);
    start([answer, called](T value) {
        *answer = std::move(value);
        *called = true;
    });
    if (!*called)
        (void)QTest::qWaitFor([called] { return *called; }, kDesignAnswerMs);
    return *answer;
}

class SyncDesignView : public DesignView {
public:
    using DesignView::DesignView;

    WebDesignView* web() const { return qobject_cast<WebDesignView*>(engineWidget()); }
    QWebEngineView* webView() const { return web() ? web()->webView() : nullptr; }

    // Opens a document as the program does: decoded by the code path that
    // opens documents, handed to the page as the program's UTF-8 copy beside
    // it, and saved back in the document's own encoding.
    bool LoadDocument(const QString& path)
    {
        DecodedText decoded;
        QString error;
        if (!readTextFile(path, &decoded, &error))
            return false;
        const QFileInfo info(path);
        const QString copy = info.absolutePath() + QStringLiteral("/.~") + info.fileName();
        QFile out(copy);
        if (!out.open(QIODevice::WriteOnly)
            || out.write(QByteArray("\xEF\xBB\xBF") + decoded.text.toUtf8()) < 0)
            return false;
        out.close();
        decoded.text.clear();
        const std::optional<bool> ok =
            waitForAnswer<bool>([&](Done done) { DesignView::LoadDocument(copy, std::move(done)); });
        if (ok.value_or(false))
            m_format = decoded;
        return ok.value_or(false);
    }
    bool SetDocumentHtml(const QString& html, const QUrl& baseUrl = QUrl())
    {
        m_format = DecodedText();
        return waitForAnswer<bool>([&](Done done) { DesignView::SetDocumentHtml(html, baseUrl, std::move(done)); })
            .value_or(false);
    }
    bool Refresh()
    {
        return waitForAnswer<bool>([&](Done done) {
                   if (!DesignView::Refresh(done))
                       done(false);
               })
            .value_or(false);
    }
    // The document's text; a null string when the page gave none.
    QString DocumentHtml()
    {
        const auto text = waitForAnswer<std::optional<QString>>([&](auto done) { serialize(std::move(done)); });
        return text && *text ? **text : QString();
    }
    bool SaveDocument(const QString& path)
    {
        const QString text = DocumentHtml();
        if (text.isNull() || path.isEmpty())
            return false;
        const EncodedText encoded = encodeText(text, m_format, true);
        return encoded.error.isEmpty() && writeFileSafely(path, encoded.bytes).ok;
    }

    bool ExecCommand(int command) { return answer([&](Done done) { return DesignView::ExecCommand(command, done); }); }
    bool PasteHtml(const QString& html) { return answer([&](Done done) { return DesignView::PasteHtml(html, done); }); }
    bool SetBodyAttribute(const QString& name, const QString& value)
    {
        return answer([&](Done done) { return DesignView::SetBodyAttribute(name, value, done); });
    }
    bool RemoveBodyAttribute(const QString& name)
    {
        return answer([&](Done done) { return DesignView::RemoveBodyAttribute(name, done); });
    }
    bool setBodyStyle(const QString& property, const QString& value)
    {
        return answer([&](Done done) { return DesignView::setBodyStyle(property, value, done); });
    }
    bool FindText(const QString& text, bool backwards = false, bool matchCase = false)
    {
        return answer([&](Done done) { return DesignView::FindText(text, backwards, matchCase, done); });
    }
    bool SetLinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("link"), v); }
    bool SetALinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("alink"), v); }
    bool SetVLinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("vlink"), v); }
    bool SetBodyBackgroundColor(const QString& v) { return setBodyStyle(QStringLiteral("backgroundColor"), v); }
    bool SetBodyBackground(const QString& v) { return setBodyStyle(QStringLiteral("background"), v); }
    bool SetBodyMarginLeft(const QString& v) { return setBodyStyle(QStringLiteral("marginLeft"), v); }
    bool SetBodyMarginTop(const QString& v) { return setBodyStyle(QStringLiteral("marginTop"), v); }

    // What the page shows, as it is now: its state is asked for first.
    int QueryStatus(int command)
    {
        refreshState();
        return DesignView::QueryStatus(command);
    }
    QString SelectionText()
    {
        refreshState();
        return DesignView::SelectionText();
    }
    QString BodyAttribute(const QString& name)
    {
        refreshState();
        return DesignView::BodyAttribute(name);
    }
    QString bodyStyle(const QString& property)
    {
        refreshState();
        return DesignView::bodyStyle(property);
    }
    QString LinkColor() { return BodyAttribute(QStringLiteral("link")); }
    QString ALinkColor() { return BodyAttribute(QStringLiteral("alink")); }
    QString VLinkColor() { return BodyAttribute(QStringLiteral("vlink")); }
    QString BodyBackgroundColor() { return bodyStyle(QStringLiteral("backgroundColor")); }
    QString BodyBackground() { return bodyStyle(QStringLiteral("background")); }
    QString BodyMarginLeft() { return bodyStyle(QStringLiteral("marginLeft")); }
    QString BodyMarginTop() { return bodyStyle(QStringLiteral("marginTop")); }

    // Runs a script in our script's world (the page's own scripts may be
    // off); an invalid value when there is no page.
    QVariant EvaluateScript(const QString& script)
    {
        QWebEngineView* view = webView();
        if (!view)
            return {};
        QPointer<QWebEnginePage> page(view->page());
        return waitForAnswer<QVariant>([&](auto done) {
                   page->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
               })
            .value_or(QVariant());
    }

private:
    template <typename Start>
    bool answer(Start start)
    {
        return waitForAnswer<bool>([&](Done done) {
                   if (!start(done))
                       done(false);
               })
            .value_or(false);
    }
    void refreshState()
    {
        if (WebDesignView* w = web(); w && isLoaded())
            waitForAnswer<bool>([&](Done done) { w->requestState(std::move(done)); });
    }

    DecodedText m_format;
};

} // namespace velvane::test
