#pragma once

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QTimer;
class QWebEngineProfile;
class QWebEngineView;
class QShowEvent;

namespace velvane {

class DesignPage;
class DesignRequestInterceptor;

// The channel between our page script and the program; only our script's
// world can reach it. Calls go to the page as a signal and come back as
// replies by number, so that nothing here ever waits for the page.
class DesignBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public Q_SLOTS:
    void ready() { Q_EMIT pageReady(); }
    void changed() { Q_EMIT displayChanged(); }
    void clicked() { Q_EMIT click(); }
    void state(const QVariantMap& state) { Q_EMIT stateSent(state); }
    void reply(int id, bool ok, const QVariant& value, const QVariant& state)
    {
        Q_EMIT replied(id, ok, value, state);
    }

Q_SIGNALS:
    // To the page: run the named function of our script.
    void call(int id, int serial, const QString& name, const QVariantList& args);

    void pageReady();
    void displayChanged();
    void click();
    void stateSent(const QVariantMap& state);
    void replied(int id, bool ok, const QVariant& value, const QVariant& state);
};

// The HTML design component: a Qt WebEngine page that is either edited
// (design mode, document.designMode on, the page's own scripts off) or only
// shown as a browser would show it (preview mode, for the preview, the picture
// window and the dialog previews).
//
// No Qt WebEngine object exists until the view is first shown or first asked
// to load something. Nothing waits for the page: loads, the page's text and
// edits answer through callbacks, which are called once, later, and never
// after the view is gone. What the page shows (command states, selection,
// the body) it pushes by itself; state() holds the latest.
class WebDesignView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Design, Preview };
    using Done = std::function<void(bool)>;

    explicit WebDesignView(Mode mode = Mode::Design, QWidget* parent = nullptr);
    ~WebDesignView() override;

    Mode mode() const { return m_mode; }
    // Takes effect with the next document loaded.
    void setMode(Mode mode);

    // True once the WebEngine view, page and profile exist.
    bool isWebEngineCreated() const { return m_view != nullptr; }
    // The inner view; null until created.
    QWebEngineView* webView() const { return m_view; }

    // Loads a UTF-8 text file (a byte-order mark allowed) that the program
    // wrote; relative references resolve against its folder, the only folder
    // the page may read from. A load started before this one ends answers
    // false.
    void loadFile(const QString& path, Done loaded);
    // Sets the whole document from a string; baseUrl (a file or a folder URL
    // ending in "/") gives the folder relative references resolve against.
    void loadHtml(const QString& html, const QUrl& baseUrl, Done loaded);
    // Loads the last document again.
    void reload(Done loaded);
    // True from the start of a load until its answer.
    bool isLoading() const { return bool(m_loadDone); }

    // The whole document, document type line included: the source as it was
    // loaded while unchanged (always in preview mode), else the page as it
    // now is. Nothing when there is no document or the page goes away.
    void serialize(std::function<void(std::optional<QString>)> done);

    // Commands by the page script's name (bold, undo, mergeCells, ...); each
    // edit is one undo step. Answers whether it was done.
    void execCommand(const QString& name, Done done);
    // Replaces the selection with exactly the given HTML; one undo step.
    void pasteHtml(const QString& html, Done done);
    // A null value removes the attribute.
    void setBodyAttribute(const QString& name, const QString& value, Done done);
    // The body's inline style property (a CSSStyleDeclaration name); a bare
    // number written to a margin means pixels.
    void setBodyStyle(const QString& property, const QString& value, Done done);
    // Selects the next (or previous) occurrence of the text after the
    // selection, wrapping round, and scrolls to it; false when there is none
    // (the selection then stays as it was).
    void find(const QString& text, bool backwards, bool matchCase, Done done);

    // The page's state as it last sent it: "status" (command states by name:
    // 3 available, 7 on, 0 otherwise), "selection" (plain text), "body"
    // ("attrs" and "style" maps; colours as "#RRGGBB"), "modified". Empty
    // while no document is loaded.
    const QVariantMap& state() const { return m_state; }
    // Asks the page for its state now rather than when it next sends it.
    void requestState(Done done);

    // Display aids; they are drawn over the page and never saved. An
    // absolutely positioned element dragged with the mouse lands on
    // multiples of the grid steps (pixels) while the grid is on.
    void setDisplayAids(bool borders, bool details, bool snap, int gridX, int gridY);

Q_SIGNALS:
    // The user or a command changed the document (design mode only).
    void displayChanged();
    void contextMenuRequested(const QPoint& globalPos);
    void clicked();
    // A navigation we did not start was refused (a clicked link, a script).
    void navigationBlocked(const QUrl& url);
    // The page sent a new state.
    void stateChanged();
    // The page's render process ended abnormally; the page answers nothing
    // until a document is loaded again.
    void renderProcessDied();

protected:
    void showEvent(QShowEvent* event) override;

private:
    using Reply = std::function<void(bool ok, const QVariant& value)>;
    struct Source {
        bool given = false;
        bool fromFile = false;
        QString path;
        QString text; // the text given, or the file's text once it is needed
        QUrl base;
    };

    void ensurePage();
    void applyMode();
    void startLoad(const Source& source, Done loaded);
    void onLoadFinished(bool ok);
    void onPageReady();
    void continueLoad();
    void writeLarge(const QString& html);
    void finishLoad(bool ok);
    // Sends a call; `changing` marks one that may change the page.
    void call(const QString& function, const QVariantList& args, bool changing, Reply reply);
    void failPending();
    QString sourceText();
    QString adjustSerialized(QString html);
    static QString restoreAspBlocks(const QString& html);
    void takeState(const QVariantMap& state);

    Mode m_mode;
    Mode m_loadedMode;
    QWebEngineProfile* m_profile = nullptr;
    DesignRequestInterceptor* m_interceptor = nullptr;
    DesignPage* m_page = nullptr;
    DesignBridge* m_bridge = nullptr;
    QWebEngineView* m_view = nullptr;
    QTimer* m_watchdog = nullptr;

    Source m_source;
    bool m_loaded = false;
    // Of the load under way: its answer, whether the page has loaded and
    // whether our script's channel is up.
    Done m_loadDone;
    bool m_pageLoaded = false;
    bool m_pageReady = false;
    int m_navigations = 0; // started and not yet finished
    QString m_pendingWrite; // a large text to write into the page once it is up
    bool m_crlf = false;
    QString m_doctype; // the source's document type line as written

    int m_nextCall = 0;
    int m_serial = 0; // of the last call that may have changed the page
    QHash<int, Reply> m_pending;
    QVariantMap m_state;

    bool m_showBorders = false;
    bool m_showDetails = false;
    bool m_snapToGrid = false;
    int m_snapToGridX = 50;
    int m_snapToGridY = 50;
};

} // namespace velvane
