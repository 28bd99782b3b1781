#pragma once

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>

class QWebEngineProfile;
class QWebEngineView;
class QShowEvent;

namespace velvane {

class DesignPage;
class DesignRequestInterceptor;

// What our page script reports through the web channel; only our script's
// world can reach it.
class DesignBridge : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

public Q_SLOTS:
    void changed() { Q_EMIT displayChanged(); }
    void clicked() { Q_EMIT click(); }
    void state(const QVariantMap& state) { Q_EMIT stateSent(state); }

Q_SIGNALS:
    void displayChanged();
    void click();
    void stateSent(const QVariantMap& state);
};

// The HTML design component: a Qt WebEngine page that is either edited
// (design mode, document.designMode on, the page's own scripts off) or only
// shown as a browser would show it (preview mode, for the preview, the picture
// window and the dialog previews).
//
// No Qt WebEngine object exists until the view is first shown or first asked
// to load something. Calls that answer something wait for the page with a
// local event loop (bounded by a timeout) and return an empty answer when the
// page does not answer or goes away meanwhile.
class WebDesignView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Design, Preview };

    explicit WebDesignView(Mode mode = Mode::Design, QWidget* parent = nullptr);
    ~WebDesignView() override;

    Mode mode() const { return m_mode; }
    // Takes effect with the next document loaded.
    void setMode(Mode mode);

    // True once the WebEngine view, page and profile exist.
    bool isWebEngineCreated() const { return m_view != nullptr; }
    // The inner view; null until created.
    QWebEngineView* webView() const { return m_view; }

    // Loads a document from a file; relative references resolve against its
    // folder, the only folder the page may read from. Waits for the load.
    bool LoadDocument(const QString& path);
    // Sets the whole document from a string; baseUrl (a file or a folder URL
    // ending in "/") gives the folder relative references resolve against.
    bool SetDocumentHtml(const QString& html, const QUrl& baseUrl = QUrl());
    // Loads the last document again.
    bool Refresh();
    // Writes the whole document, document type line included, atomically.
    // In preview mode that is the document as it was loaded.
    bool SaveDocument(const QString& path);
    // The text SaveDocument writes; empty when there is no document.
    QString DocumentHtml();

    // The selection as plain text.
    QString SelectionText();
    // Replaces the selection with exactly the given HTML; one undo step.
    bool PasteHtml(const QString& html);

    // Attributes of the body; a missing attribute reads as a null string.
    QString BodyAttribute(const QString& name);
    bool SetBodyAttribute(const QString& name, const QString& value);
    bool RemoveBodyAttribute(const QString& name);

    // The body's inline style; colours read as "#RRGGBB", a bare number
    // written to a margin means pixels.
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

    // Display aids; they are drawn over the page and never saved.
    bool ShowBorders() const { return m_showBorders; }
    void SetShowBorders(bool on);
    bool ShowDetails() const { return m_showDetails; }
    void SetShowDetails(bool on);
    bool SnapToGrid() const { return m_snapToGrid; }
    // An absolutely positioned element dragged with the mouse lands on
    // multiples of the grid steps (pixels) while SnapToGrid is on.
    void SetSnapToGrid(bool on);
    int SnapToGridX() const { return m_snapToGridX; }
    void SetSnapToGridX(int step);
    int SnapToGridY() const { return m_snapToGridY; }
    void SetSnapToGridY(int step);

    // Commands by number: 5000 bold, 5002 copy, 5003 cut, 5004 delete,
    // 5005 delete table cells, 5006 delete table columns, 5007 delete table
    // rows, 5008 find, 5019 insert a table cell, 5020 insert a table column,
    // 5021 insert a table row, 5023 italic, 5027 lock the element's position
    // (toggle), 5028 absolute position (toggle), 5029 merge table cells,
    // 5032 paste, 5033 redo, 5035 select all, 5036 one layer back, 5037 one
    // layer forward, 5040 to the back, 5041 to the front, 5047 split a table
    // cell, 5048 underline, 5049 undo. Other numbers are not handled.
    // Each edit is one undo step.
    bool ExecCommand(int command);
    // 3 available, 7 available and on, 0 otherwise. Answered from the state
    // the page last sent; the page is asked only after our own calls may
    // have changed it.
    int QueryStatus(int command);

    // Selects the next (or previous) occurrence of the text after the
    // selection, wrapping round, and scrolls to it; false when there is none
    // (the selection then stays as it was).
    bool FindText(const QString& text, bool backwards = false, bool matchCase = false);

    // Runs a script in our own script world (never the page's) and waits for
    // its value; an invalid value when there is no page or no answer.
    QVariant EvaluateScript(const QString& script);

    // The body's inline style property (a CSSStyleDeclaration name).
    QString bodyStyle(const QString& property);
    bool setBodyStyle(const QString& property, const QString& value);

Q_SIGNALS:
    // The user or a command changed the document (design mode only).
    void displayChanged();
    void contextMenuRequested(const QPoint& globalPos);
    void clicked();
    void findRequested();
    // A navigation we did not start was refused (a clicked link, a script).
    void navigationBlocked(const QUrl& url);
    // The page sent its command states; QueryStatus answers from them.
    void stateChanged();
    // The page's render process ended abnormally; the page answers nothing
    // until a document is loaded again.
    void renderProcessDied();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Reply {
        bool ok = false;
        QVariant value;
    };
    struct Source {
        bool given = false;
        bool fromFile = false;
        QString path;
        QByteArray bytes; // the file as read (preview mode saves it unchanged)
        QString text;     // the string given to SetDocumentHtml
        QUrl base;
    };

    void ensurePage();
    void applyMode();
    void pushDisplayAids();
    void pushGrid();
    bool loadSource(const Source& source);
    bool runLoad(const std::function<void()>& start);
    bool writeLarge(const QString& html, const QUrl& base);
    bool initDocument();
    Reply evaluate(const QString& script, int timeoutMs);
    Reply call(const QString& function, const QVariantList& args = {}, int timeoutMs = 0);
    bool sourceHasAspBlocks() const;
    static QString restoreAspBlocks(const QString& html);
    // The document as it was loaded, decoded.
    QString sourceText(QString* charset) const;
    QString currentHtml(QString* charset);
    void takeState(const QVariantMap& state);
    // Script that numbers a call which may change the page; the state known
    // before it is stale from now on.
    QString changingCall();
    bool fetchState();

    Mode m_mode;
    Mode m_loadedMode;
    QWebEngineProfile* m_profile = nullptr;
    DesignRequestInterceptor* m_interceptor = nullptr;
    DesignPage* m_page = nullptr;
    DesignBridge* m_bridge = nullptr;
    QWebEngineView* m_view = nullptr;

    Source m_source;
    bool m_loaded = false;
    bool m_crlf = false;
    bool m_bom = false;
    QString m_doctype; // the source's document type line as written
    QString m_charset; // the encoding the page was decoded with
    // Command states as the page last sent them, by the page's command name;
    // stale once we have called into the page since.
    QHash<QString, int> m_statuses;
    bool m_stateStale = true;
    qint64 m_serial = 0; // of the last call that may have changed the page

    bool m_showBorders = false;
    bool m_showDetails = false;
    bool m_snapToGrid = false;
    int m_snapToGridX = 50;
    int m_snapToGridY = 50;
};

} // namespace velvane
