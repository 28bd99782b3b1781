#pragma once

#include "ui/app/app_context.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>

class QDialog;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class QVBoxLayout;
class QWidget;

namespace velvane {

namespace recovery {
struct Record;
}

class DocumentWindow;
class FullScreenWindow;
class SidePanel;
class HtmlCommands;
class EditingCommands;

// The program's main window: menus, toolbars, the side panel, the status bar
// and the document area with its tab strip.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kStatusPanels = 7;
    static constexpr int kHtmlToolbars = 12;
    static constexpr int kPanelPages = 4;

    explicit MainWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() { return m_ctx; }
    HtmlCommands* htmlCommands() const { return m_htmlCommands; }
    EditingCommands* editingCommands() const { return m_editing; }
    // Puts the find bar under the document area.
    void placeFindBar(QWidget* bar);

    // Restores the stored layout and the recent-files list.
    void load();

    // Status bar panels are numbered 1 to 7.
    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    void pUpdateCaretStatus(int line, int column);
    // Panels 1 and 2 for the active window: the caret of a document's code
    // view (the other views have no lines) and the last state word written
    // while that document was active.
    void showDocumentState();

    const QStringList& lstPosledniSoubory() const { return m_recentFiles; }
    void addRecentFile(const QString& path);

    QMdiArea* mdiArea() const { return m_mdiArea; }
    QTabBar* mdiTabs() const { return m_mdiTabs; }
    QList<DocumentWindow*> documentWindows() const;
    // The document window commands work on, or null.
    DocumentWindow* activeDocument() const;
    void refreshTabs();

    // Selects HTML toolbar page index (0 to 11).
    void showHtmlToolbar(int index);
    int activeHtmlToolbar() const;
    int activePanelTab() const;
    QWidget* htmlToolbarArea() const { return m_htmlToolbarArea; }
    QWidget* leftPanel() const { return m_sidePanelArea; }
    SidePanel* sidePanel() const { return m_sidePanel; }
    // "Celá obrazovka": maximised without the toolbars and the side panel,
    // left with "Zavřít režim" of frmCloseFullScreen.
    void enterFullScreen();
    void leaveFullScreen();

    // Documents.
    DocumentWindow* pNewDocument(const QString& text, const QString& kind);
    DocumentWindow* pOpenFile(const QString& path);
    // Opens a document kept by the recovery journal of an earlier run.
    DocumentWindow* restoreDocument(const recovery::Record& record);
    int pSaveDocument();
    int pSaveDocumentAs();
    int lSaveResult() const { return m_saveResult; }
    int lNewDocCount() const { return m_newDocCount; }

    // Opens the help page in the user's browser.
    void showHelp();
    void showProperties();
    void previewInBrowser();
    void printDocument();
    void showNewDialog();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildAreas();
    void buildStatusBar();
    void updateClockPanels();
    void updateLockPanels();
    void updateViewChecks();
    DocumentWindow* addDocumentWindow();
    QMdiSubWindow* addChildWindow(QWidget* child);
    void openPicture(const QString& path);
    void reportSaveFailure(const QString& path, const QString& problem);
    // Save and Save As; a save that can end only after they return (the
    // design view hands its text over first) runs `later` once it has
    // succeeded, so that what waited for it (closing) can go on.
    int saveDocument(const std::function<void()>& later);
    int saveDocumentAs(const std::function<void()>& later);
    void saveWhenHandedOver(DocumentWindow* doc, const QString& path,
                            const std::function<void(DocumentWindow&)>& renamed, const std::function<void()>& later);
    void tileWindows(Qt::Orientation stacking);
    bool queryClose();
    void storeLayout();
    void closeWindowRequest(QMdiSubWindow* window);
    QMdiSubWindow* subWindowOf(DocumentWindow* doc) const;

    AppContext& m_ctx;
    QMdiArea* m_mdiArea = nullptr;
    QTabBar* m_mdiTabs = nullptr;
    QWidget* m_picHolder = nullptr;
    QToolBar* m_mainToolbar = nullptr;
    QToolBar* m_designToolbar = nullptr;
    QWidget* m_htmlToolbarArea = nullptr;
    QTabBar* m_htmlToolbarTabs = nullptr;
    QStackedWidget* m_htmlPages = nullptr;
    QWidget* m_sidePanelArea = nullptr;
    QTabBar* m_sidePanelTabs = nullptr;
    QStackedWidget* m_panelPages = nullptr;
    SidePanel* m_sidePanel = nullptr;
    QSplitter* m_splitMain = nullptr;
    QPointer<FullScreenWindow> m_fullScreen;
    QLabel* m_panels[kStatusPanels] = {};
    QMenu* m_editMenu = nullptr;
    QMenu* m_windowMenu = nullptr;
    QAction* m_viewToolbarAction = nullptr;
    QAction* m_viewLeftPanelAction = nullptr;
    QAction* m_closePicture = nullptr;
    QTimer* m_clockTimer = nullptr;
    HtmlCommands* m_htmlCommands = nullptr;
    EditingCommands* m_editing = nullptr;
    QVBoxLayout* m_docColumn = nullptr;
    QList<QToolBar*> m_htmlToolbars;
    QPointer<QDialog> m_wizard;
    QStringList m_recentFiles;
    int m_newDocCount = 0;
    int m_saveResult = 0;
    int m_saveFilterIndex = 1;
    bool m_refreshingTabs = false;
    bool m_statusOwned = false; // panel 2 holds the active document's word
};

} // namespace velvane
