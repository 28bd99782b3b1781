#pragma once

#include "ui/commands/design_engine.h"

#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QShowEvent;

namespace velvane {

// The HTML design component: an edited page (design mode: designMode on, the
// page's own scripts off) or a page shown as a browser shows it (preview mode:
// the preview, the picture window and the dialog previews).
//
// The HTML engine is loaded when the view is first shown or first asked for
// something; until then no Qt WebEngine object exists. Nothing here waits for
// the page: a load and the page's text come to a callback; edits and commands
// are sent and their optional callback says whether they were done; what the
// page shows (command states, selection, the body's attributes and style) is
// answered at once from the state the page last sent. Calls that start
// something return false when there is no engine or page to start it.
class DesignView : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Design, Preview };
    using Done = std::function<void(bool)>;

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

    // Loads the program's UTF-8 copy of a document; its folder is the page's.
    bool LoadDocument(const QString& path, Done loaded = {});
    bool SetDocumentHtml(const QString& html, const QUrl& baseUrl = QUrl(), Done loaded = {});
    bool Refresh(Done loaded = {});
    // From the start of a load until its answer.
    bool isLoading() const { return m_loading > 0; }
    // True once a document is loaded, until the next load or the engine's end.
    bool isLoaded() const { return m_loaded; }
    // The document's text; nothing when the page could not give it (an empty
    // page gives an empty string). Edits sent before the text arrives are in
    // it.
    void serialize(std::function<void(std::optional<QString>)> done);
    // The text last given to SetDocumentHtml or serialised; a null string
    // before either. Never waits for the page.
    const QString& DocumentHtml() const { return m_lastText; }
    // The engine's process ended since the last load: the page answers
    // nothing until a document is loaded again.
    bool hasDied() const { return m_died; }

    QString SelectionText() const;
    // Replaces the selection with exactly the given HTML; one undo step.
    bool PasteHtml(const QString& html, Done done = {});

    QString BodyAttribute(const QString& name) const;
    bool SetBodyAttribute(const QString& name, const QString& value, Done done = {});
    bool RemoveBodyAttribute(const QString& name, Done done = {});
    // The body's inline style property (backgroundColor, marginLeft, ...).
    QString bodyStyle(const QString& property) const;
    bool setBodyStyle(const QString& property, const QString& value, Done done = {});
    QString BodyBackgroundColor() const { return bodyStyle(QStringLiteral("backgroundColor")); }
    bool SetBodyBackgroundColor(const QString& v) { return setBodyStyle(QStringLiteral("backgroundColor"), v); }
    QString BodyBackground() const { return bodyStyle(QStringLiteral("background")); }
    bool SetBodyBackground(const QString& v) { return setBodyStyle(QStringLiteral("background"), v); }
    QString BodyMarginLeft() const { return bodyStyle(QStringLiteral("marginLeft")); }
    bool SetBodyMarginLeft(const QString& v) { return setBodyStyle(QStringLiteral("marginLeft"), v); }
    QString BodyMarginTop() const { return bodyStyle(QStringLiteral("marginTop")); }
    bool SetBodyMarginTop(const QString& v) { return setBodyStyle(QStringLiteral("marginTop"), v); }
    // The document's link colours: the body's link, alink and vlink attributes.
    QString LinkColor() const { return BodyAttribute(QStringLiteral("link")); }
    bool SetLinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("link"), v); }
    QString ALinkColor() const { return BodyAttribute(QStringLiteral("alink")); }
    bool SetALinkColor(const QString& v) { return SetBodyAttribute(QStringLiteral("alink"), v); }
    QString VLinkColor() const { return BodyAttribute(QStringLiteral("vlink")); }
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

    // Commands by number: 5000 bold, 5002 copy, 5003 cut, 5004 delete,
    // 5005 delete table cells, 5006 delete table columns, 5007 delete table
    // rows, 5008 find, 5019 insert a table cell, 5020 insert a table column,
    // 5021 insert a table row, 5023 italic, 5027 lock the element's position
    // (toggle), 5028 absolute position (toggle), 5029 merge table cells,
    // 5032 paste, 5033 redo, 5035 select all, 5036 one layer back, 5037 one
    // layer forward, 5040 to the back, 5041 to the front, 5047 split a table
    // cell, 5048 underline, 5049 undo. Other numbers are not handled.
    bool ExecCommand(int command, Done done = {});
    // 3 available, 7 available and on, 0 otherwise, as the page last said.
    int QueryStatus(int command) const;
    // The page script's name of a command number; empty for numbers not handled.
    static QString commandName(int command);
    // The component's own search: selects and shows the next (or previous)
    // occurrence, wrapping round; the callback hears false when there is none.
    bool FindText(const QString& text, bool backwards = false, bool matchCase = false, Done done = {});

Q_SIGNALS:
    void displayChanged();
    // The page sent a new state: QueryStatus and the readers above may say
    // something else now.
    void stateChanged();
    void contextMenuRequested(const QPoint& globalPos);
    void clicked();
    void findRequested();
    void navigationBlocked(const QUrl& url);
    void engineDied();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DesignEngine* engine();
    void pushAids();
    QVariantMap state() const;
    // A call that may change the page was sent.
    void changing() { ++m_changes; }
    void startLoad(const std::function<void(Done)>& start, Done loaded);
    void serializeFrom(quint64 changes, int tries, std::function<void(std::optional<QString>)> done);

    Mode m_mode;
    std::unique_ptr<DesignEngine> m_engine;
    bool m_engineTried = false;
    bool m_died = false;
    bool m_loaded = false;
    int m_loading = 0;
    quint64 m_loadNumber = 0;
    quint64 m_changes = 0; // calls sent that may change the page
    QString m_lastText;
    QString m_engineProblem;
    QLabel* m_problemLabel = nullptr;
    bool m_showBorders = false;
    bool m_showDetails = false;
    bool m_snapToGrid = false;
    int m_snapToGridX = 50;
    int m_snapToGridY = 50;
};

} // namespace velvane
