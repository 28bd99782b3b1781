#pragma once

#include "ui/commands/design_engine.h"

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QShowEvent;

namespace velvane {

// The HTML design component: an edited page (design mode: designMode on, the
// page's own scripts off) or a page shown as a browser shows it (preview mode:
// the preview, the picture window and the dialog previews).
//
// The HTML engine is loaded when the view is first shown or first asked for
// something; until then no Qt WebEngine object exists. Calls that answer
// something wait for the page and return an empty answer when it fails.
class DesignView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Design, Preview };

    explicit DesignView(Mode mode = Mode::Design, QWidget* parent = nullptr);
    using EngineFactory = std::function<DesignEngine*(bool preview, QWidget* parent, const DesignEngine::Events&)>;
    // Tests put an engine of their own in place of the web library; empty
    // restores it. Applies to views whose engine is not made yet.
    static void setEngineFactory(EngineFactory factory);
    ~DesignView() override;

    Mode mode() const { return m_mode; }
    // Takes effect with the next document loaded.
    void setMode(Mode mode);

    bool isWebEngineCreated() const { return m_engine && m_engine->isWebEngineCreated(); }
    // The engine's own widget; null until loaded.
    QWidget* engineWidget() const { return m_engine ? m_engine->widget() : nullptr; }
    // Why the engine could not be loaded; empty when it could or was not tried.
    const QString& engineProblem() const { return m_engineProblem; }

    bool LoadDocument(const QString& path);
    bool SetDocumentHtml(const QString& html, const QUrl& baseUrl = QUrl());
    bool Refresh();
    bool SaveDocument(const QString& path);
    // The document's text; a null string when the page could not give it (an
    // empty page gives an empty, not null, string).
    QString DocumentHtml();
    // The engine's process ended since the last load: the page answers
    // nothing until a document is loaded again.
    bool hasDied() const { return m_died; }

    QString SelectionText();
    // Replaces the selection with exactly the given HTML; one undo step.
    bool PasteHtml(const QString& html);

    QString BodyAttribute(const QString& name);
    bool SetBodyAttribute(const QString& name, const QString& value);
    bool RemoveBodyAttribute(const QString& name);
    // The body's inline style property (backgroundColor, marginLeft, ...).
    QString bodyStyle(const QString& property);
    bool setBodyStyle(const QString& property, const QString& value);
    QString BodyBackgroundColor() { return bodyStyle(QStringLiteral("backgroundColor")); }
    bool SetBodyBackgroundColor(const QString& v) { return setBodyStyle(QStringLiteral("backgroundColor"), v); }
    QString BodyBackground() { return bodyStyle(QStringLiteral("background")); }
    bool SetBodyBackground(const QString& v) { return setBodyStyle(QStringLiteral("background"), v); }
    QString BodyMarginLeft() { return bodyStyle(QStringLiteral("marginLeft")); }
    bool SetBodyMarginLeft(const QString& v) { return setBodyStyle(QStringLiteral("marginLeft"), v); }
    QString BodyMarginTop() { return bodyStyle(QStringLiteral("marginTop")); }
    bool SetBodyMarginTop(const QString& v) { return setBodyStyle(QStringLiteral("marginTop"), v); }
    // The document's link colours: the body's link, alink and vlink attributes.
    QString LinkColor() { return BodyAttribute(QStringLiteral("link")); }
    bool SetLinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("link"), v); }
    QString ALinkColor() { return BodyAttribute(QStringLiteral("alink")); }
    bool SetALinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("alink"), v); }
    QString VLinkColor() { return BodyAttribute(QStringLiteral("vlink")); }
    bool SetVLinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("vlink"), v); }

    // Display aids, drawn over the page and never saved.
    bool ShowBorders() const { return m_showBorders; }
    void SetShowBorders(bool on);
    bool ShowDetails() const { return m_showDetails; }
    void SetShowDetails(bool on);
    // Dragged elements land on multiples of the grid steps while on.
    bool SnapToGrid() const { return m_snapToGrid; }
    void SetSnapToGrid(bool on);
    int SnapToGridX() const { return m_snapToGridX; }
    void SetSnapToGridX(int step);
    int SnapToGridY() const { return m_snapToGridY; }
    void SetSnapToGridY(int step);

    bool ExecCommand(int command);
    // 3 available, 7 available and on, 0 otherwise.
    int QueryStatus(int command);
    QVariant EvaluateScript(const QString& script);
    // The component's own search: selects and shows the next (or previous)
    // occurrence, wrapping round; false when there is none.
    bool FindText(const QString& text, bool backwards = false, bool matchCase = false);

Q_SIGNALS:
    void displayChanged();
    void contextMenuRequested(const QPoint& globalPos);
    void clicked();
    void findRequested();
    void navigationBlocked(const QUrl& url);
    void engineDied();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DesignEngine* engine();
    void pushGrid();

    Mode m_mode;
    std::unique_ptr<DesignEngine> m_engine;
    bool m_engineTried = false;
    bool m_died = false;
    QString m_engineProblem;
    QLabel* m_problemLabel = nullptr;
    bool m_showBorders = false;
    bool m_showDetails = false;
    bool m_snapToGrid = false;
    int m_snapToGridX = 50;
    int m_snapToGridY = 50;
};

} // namespace velvane
