#pragma once

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace velvane {

// The HTML engine behind DesignView. It lives in a library of its own that is
// loaded when a design view, preview or picture is first needed, so that
// starting the program never pays for Qt WebEngine.
//
// Only the primitives: nothing here waits for the page. Every call that has an
// answer gives it to its callback, once; an engine may answer at once or
// later, but never after it is destroyed.
class DesignEngine {
public:
    using Done = std::function<void(bool)>;
    using Serialized = std::function<void(std::optional<QString>)>;

    struct Events {
        std::function<void()> displayChanged;
        std::function<void(const QPoint&)> contextMenuRequested;
        std::function<void()> clicked;
        std::function<void(const QUrl&)> navigationBlocked;
        // The page sent a new state (see state()).
        std::function<void()> stateChanged;
        std::function<void()> died;
    };

    virtual ~DesignEngine() = default;

    virtual QWidget* widget() = 0;
    virtual void setPreview(bool preview) = 0;
    virtual bool isWebEngineCreated() const = 0;

    // A UTF-8 text file the program wrote (a byte-order mark allowed); its
    // folder is the page's.
    virtual void loadFile(const QString& path, Done loaded) = 0;
    virtual void loadHtml(const QString& html, const QUrl& baseUrl, Done loaded) = 0;
    virtual void reload(Done loaded) = 0;
    virtual void serialize(Serialized done) = 0;

    // By the page's command name: bold, italic, underline, copy, cut, delete,
    // paste, selectAll, undo, redo, the table commands (mergeCells, splitCell,
    // insertCell, insertColumn, insertRow, deleteCells, deleteColumns,
    // deleteRows), absolute, lock and the layer commands (backward, forward,
    // toBack, toFront).
    virtual void execCommand(const QString& name, Done done) = 0;
    // As the page last sent it: "status" (by command name), "selection",
    // "body" ("attrs", "style"), "modified".
    virtual QVariantMap state() = 0;
    virtual void pasteHtml(const QString& html, Done done) = 0;
    // A null value removes the attribute.
    virtual void setBodyAttribute(const QString& name, const QString& value, Done done) = 0;
    virtual void setBodyStyle(const QString& property, const QString& value, Done done) = 0;
    virtual void find(const QString& text, bool backwards, bool matchCase, Done done) = 0;
    virtual void setDisplayAids(bool borders, bool details, bool snap, int gridX, int gridY) = 0;
};

// The entry point the engine library exports.
using CreateDesignEngine = DesignEngine* (*)(bool preview, QWidget* parent, const DesignEngine::Events& events);
inline constexpr char kCreateDesignEngineSymbol[] = "velvane_create_design_engine";

} // namespace velvane
