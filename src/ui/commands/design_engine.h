#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

namespace velvane {

// The HTML engine behind DesignView. It lives in a library of its own that is
// loaded when a design view, preview or picture is first needed, so that
// starting the program never pays for Qt WebEngine.
class DesignEngine {
public:
    struct Events {
        std::function<void()> displayChanged;
        std::function<void(const QPoint&)> contextMenuRequested;
        std::function<void()> clicked;
        std::function<void()> findRequested;
        std::function<void(const QUrl&)> navigationBlocked;
        std::function<void()> died;
    };

    virtual ~DesignEngine() = default;

    virtual QWidget* widget() = 0;
    virtual void setPreview(bool preview) = 0;
    virtual bool isWebEngineCreated() const = 0;

    virtual bool LoadDocument(const QString& path) = 0;
    virtual bool SetDocumentHtml(const QString& html, const QUrl& baseUrl) = 0;
    virtual bool Refresh() = 0;
    virtual bool SaveDocument(const QString& path) = 0;
    virtual QString DocumentHtml() = 0;
    virtual QString SelectionText() = 0;
    virtual bool PasteHtml(const QString& html) = 0;
    virtual QString BodyAttribute(const QString& name) = 0;
    virtual bool SetBodyAttribute(const QString& name, const QString& value) = 0;
    virtual bool RemoveBodyAttribute(const QString& name) = 0;
    virtual QString BodyStyle(const QString& property) = 0;
    virtual bool SetBodyStyle(const QString& property, const QString& value) = 0;
    virtual void SetShowBorders(bool on) = 0;
    virtual void SetShowDetails(bool on) = 0;
    virtual void SetSnapToGrid(bool on, int stepX, int stepY) = 0;
    virtual bool ExecCommand(int command) = 0;
    virtual int QueryStatus(int command) = 0;
    virtual QVariant EvaluateScript(const QString& script) = 0;
    virtual bool FindText(const QString& text, bool backwards, bool matchCase) = 0;
};

// The entry point the engine library exports.
using CreateDesignEngine = DesignEngine* (*)(bool preview, QWidget* parent, const DesignEngine::Events& events);
inline constexpr char kCreateDesignEngineSymbol[] = "velvane_create_design_engine";

} // namespace velvane
