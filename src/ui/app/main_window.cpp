/*
 * Builds and runs the main window: the main and design toolbars, a tabbed strip of HTML toolbars,
 * a side panel with its own tab pages, an MDI area whose sub-windows are mirrored by a tab bar,
 * the menus, and the status bar panels. The constructor builds the areas before the menus and
 * status bar, and only then lets the command objects fill the toolbars they need. Each change of
 * the active sub-window refreshes the tab bar, the commands and the status panels, and each
 * document keeps its own status-bar word as a dynamic property. load() and storeLayout() read and
 * write the layout in settings, sizes in twips. Closing asks about every modified document, and a
 * save that finishes later starts the close again.
 */
#include "ui/app/main_window.h"
#include "ui/tools/tools_menu.h"

#include "core/app/document_rules.h"
#include "core/app/paths.h"
#include "core/app/settings_keys.h"
#include "core/app/startup_rules.h"
#include "ui/app/about_dialog.h"
#include "ui/app/document_window.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/status_panel.h"
#include "ui/commands/design_view.h"
#include "ui/commands/editing_commands.h"
#include "ui/commands/html_commands.h"
#include "ui/dialogs/tag_dialog.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/language_ui.h"
#include "ui/panel/full_screen_window.h"
#include "ui/panel/side_panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace velvane {

namespace {

// One caption per HTML toolbar page, in page order; the array size ties the count to
// kHtmlToolbars.
const char* const kHtmlTabs[MainWindow::kHtmlToolbars] = {
    "Základní", "Text", "Zarovnání", "Obrázky", "Tabulka", "Seznamy",
    "Rámy", "Form", "CSS", "Skripty", "Média", "Vlastní"};
const char* const kPanelTabs[MainWindow::kPanelPages] = {"Soubory", "Barvy", "Tagy", "Skripty"};
// The name of the dynamic property under which each document keeps the text of status panel 2.
const char kStatusWord[] = "velvaneStatusWord";

// "Zavřít" and the platform's key for closing the active window.
QList<QKeySequence> closeKeys()
{
    // Used both for the "Zavřít" menu item and for the action that closes a picture window, so the
    // two always share keys.
    return {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)};
}

// The window's command keys reach their commands from the document views
// too: the code editor and the web page would take keys they know
// themselves (select all, undo, lower case, Delete, ...). A key no enabled
// command takes stays with the view.
class ViewShortcutKeeper : public QObject {
public:
    explicit ViewShortcutKeeper(QMainWindow* window) : QObject(window), m_window(window) {}

    // The filter is installed on the whole application and sees ShortcutOverride before the
    // focused view does. Consuming the event after ignoring it keeps the view from claiming the
    // key, so Qt's shortcut handling then delivers it to the command.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is dropped so a keypad key matches a shortcut written without it.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        // Typed text is never a command key; this keeps typing cheap.
        if (!(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !key->text().isEmpty()
            && key->text().front().isPrint())
            return false;
        // Only keys bound for a code editor or design view of this window are taken away from
        // them; other widgets keep their own behaviour.
        if (!inDocumentView(QApplication::focusWidget()))
            return false;
        // Any key that no enabled command would take is left to the view, for its own use.
        if (!commandTakes(QKeySequence(QKeyCombination(mods, Qt::Key(key->key())))))
            return false;
        event->ignore();
        return true;
    }

private:
    bool inDocumentView(QWidget* w) const
    {
        if (!w || w->window() != m_window)
            return false;
        // Walks up from the focus widget toward the main window; any CodeEditor or DesignView on
        // the way counts.
        for (; w && w != m_window; w = w->parentWidget())
            if (qobject_cast<CodeEditor*>(w) || qobject_cast<DesignView*>(w))
                return true;
        return false;
    }
    // An action answers its keys only while it and the menus holding it are enabled.
    static bool answers(const QAction* a)
    {
        if (!a->isEnabled())
            return false;
        // Checks each menu holding the action, and recursively the menus holding that menu, so an
        // action inside a disabled submenu does not count.
        for (const QObject* o : a->associatedObjects())
            if (auto* menu = qobject_cast<const QMenu*>(o))
                if (!menu->isEnabled() || !answers(menu->menuAction()))
                    return false;
        return true;
    }
    bool commandTakes(const QKeySequence& pressed) const
    {
        const auto actions = m_window->findChildren<QAction*>();
        for (const QAction* a : actions)
            if (a->shortcutContext() != Qt::WidgetShortcut && a->shortcuts().contains(pressed) && answers(a))
                return true;
        const auto shortcuts = m_window->findChildren<QShortcut*>();
        for (const QShortcut* sc : shortcuts)
            if (sc->isEnabled() && sc->keys().contains(pressed))
                return true;
        return false;
    }

    QMainWindow* m_window;
};

// Lock-key state as the kernel's keyboard LEDs show it; none when unknown.
bool lockLedOn(const char* suffix)
{
    // Looks for LED entries whose names end in "::capslock" or "::numlock"; any entry with a
    // brightness other than "0" means the lock is on. No entry or an unreadable one gives false.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + QLatin1String(suffix)},
                                             QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QFile f(leds.filePath(name) + QStringLiteral("/brightness"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() != "0")
            return true;
    }
    return false;
}

int readIntSetting(SettingsStore& s, const QString& key, int fallback)
{
    // A missing or unparsable value gives the fallback.
    return SettingsStore::toInt(s.Read(settings::Data, key)).value_or(fallback);
}

bool readBoolSetting(SettingsStore& s, const QString& key, bool fallback)
{
    return SettingsStore::toBool(s.Read(settings::Data, key)).value_or(fallback);
}

} // namespace

MainWindow::MainWindow(AppContext& ctx, QWidget* parent) : QMainWindow(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Velvane 2005"));
    setWindowIcon(lazyIcon(QStringLiteral(":/icons/velvane.svg")));
    setAcceptDrops(false); // files dropped on the main window are not opened

    // Created before the areas and menus because buildMenus() hands the menu bar to it, and the
    // toolbars it fills are built just below.
    m_editing = new EditingCommands(*this);
    buildAreas();
    buildMenus();
    buildStatusBar();
    m_editing->buildMainToolbar(m_mainToolbar);
    m_editing->buildDesignToolbar(m_designToolbar);
    // The commands start in the state used when no document is open.
    m_editing->refresh(CommandEvent::DocumentClosed);
    m_htmlCommands = new HtmlCommands(*this);
    // The HTML and tools menus are inserted before the window menu's action, so "Okna" and
    // "Nápověda" stay last.
    m_htmlCommands->buildMenus(menuBar(), m_windowMenu->menuAction());
    buildToolsMenu(*this, menuBar(), m_windowMenu->menuAction());
    m_htmlCommands->buildToolbars(m_htmlToolbars);

    // Every second the date and time panels follow the clock and the lock panels follow the
    // keyboard LEDs.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, [this] {
        updateClockPanels();
        updateLockPanels();
    });
    m_clockTimer->start();

    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setObjectName(QStringLiteral("helpKey"));
    // Application-wide, so F1 also works from dialogs and other top-level windows.
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, this, &MainWindow::showHelp);

    // The same keys close a picture window, for which "Zavřít" is off.
    m_closePicture = new QAction(this);
    m_closePicture->setObjectName(QStringLiteral("closePicture"));
    m_closePicture->setShortcuts(closeKeys());
    // Stays disabled until a window that is not a document becomes active; see the sub-window
    // activation handler.
    m_closePicture->setEnabled(false);
    addAction(m_closePicture);
    connect(m_closePicture, &QAction::triggered, this, [this] { closeWindowRequest(m_mdiArea->currentSubWindow()); });

    // The filter is parented to this window, and nothing in the shown code removes it from the
    // application.
    qApp->installEventFilter(new ViewShortcutKeeper(this));
}

MainWindow::~MainWindow() = default;

void MainWindow::buildAreas()
{
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_picHolder = new QWidget(central);
    m_picHolder->setObjectName(QStringLiteral("picHolder"));
    auto* holder = new QVBoxLayout(m_picHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->setSpacing(0);
    m_mainToolbar = new QToolBar(m_picHolder);
    m_mainToolbar->setObjectName(QStringLiteral("MainToolbar"));
    m_designToolbar = new QToolBar(m_picHolder);
    m_designToolbar->setObjectName(QStringLiteral("Toolbar"));
    auto* toolbars = new QHBoxLayout;
    toolbars->setContentsMargins(0, 0, 0, 0);
    toolbars->addWidget(m_mainToolbar);
    toolbars->addWidget(m_designToolbar, 1);
    holder->addLayout(toolbars);
    column->addWidget(m_picHolder);

    m_htmlToolbarArea = new QWidget(central);
    m_htmlToolbarArea->setObjectName(QStringLiteral("pBack"));
    auto* back = new QVBoxLayout(m_htmlToolbarArea);
    back->setContentsMargins(6, 4, 6, 2);
    back->setSpacing(0);
    m_htmlToolbarTabs = new QTabBar(m_htmlToolbarArea);
    m_htmlToolbarTabs->setObjectName(QStringLiteral("TabStrip"));
    m_htmlToolbarTabs->setExpanding(false);
    m_htmlToolbarTabs->setDrawBase(true);
    m_htmlPages = new QStackedWidget(m_htmlToolbarArea);
    m_htmlPages->setObjectName(QStringLiteral("pTabStripBack"));
    for (int i = 0; i < kHtmlToolbars; ++i) {
        m_htmlToolbarTabs->addTab(QString::fromUtf8(kHtmlTabs[i]));
        auto* tb = new QToolBar(m_htmlPages);
        tb->setObjectName(QStringLiteral("ToolbarHTML(%1)").arg(i));
        tb->setIconSize(QSize(20, 20));
        m_htmlPages->addWidget(tb);
        m_htmlToolbars.append(tb);
    }
    connect(m_htmlToolbarTabs, &QTabBar::currentChanged, m_htmlPages, &QStackedWidget::setCurrentIndex);
    back->addWidget(m_htmlToolbarTabs);
    back->addWidget(m_htmlPages);
    column->addWidget(m_htmlToolbarArea);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("splitMain"));
    m_sidePanelArea = new QWidget(splitter);
    m_sidePanelArea->setObjectName(QStringLiteral("picBackLeft"));
    auto* left = new QVBoxLayout(m_sidePanelArea);
    left->setContentsMargins(4, 4, 4, 4);
    left->setSpacing(0);
    m_sidePanelTabs = new QTabBar(m_sidePanelArea);
    m_sidePanelTabs->setObjectName(QStringLiteral("TabStrip1"));
    m_sidePanelTabs->setExpanding(false);
    m_panelPages = new QStackedWidget(m_sidePanelArea);
    for (int i = 0; i < kPanelPages; ++i) {
        m_sidePanelTabs->addTab(QString::fromUtf8(kPanelTabs[i]));
        auto* page = new QWidget(m_panelPages);
        page->setObjectName(QStringLiteral("pPic(%1)").arg(i + 1));
        m_panelPages->addWidget(page);
    }
    connect(m_sidePanelTabs, &QTabBar::currentChanged, m_panelPages, &QStackedWidget::setCurrentIndex);
    m_sidePanel = new SidePanel(*this, m_panelPages);
    left->addWidget(m_sidePanelTabs);
    left->addWidget(m_panelPages, 1);

    auto* docArea = new QWidget(splitter);
    auto* docColumn = new QVBoxLayout(docArea);
    docColumn->setContentsMargins(0, 0, 0, 0);
    docColumn->setSpacing(0);
    m_mdiTabs = new QTabBar(docArea);
    m_mdiTabs->setObjectName(QStringLiteral("m_cMDITabs"));
    m_mdiTabs->setTabsClosable(true);
    m_mdiTabs->setExpanding(false);
    m_mdiTabs->setDocumentMode(true);
    m_mdiArea = new QMdiArea(docArea);
    m_mdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_mdiArea->setViewMode(QMdiArea::SubWindowView);
    docColumn->addWidget(m_mdiTabs);
    docColumn->addWidget(m_mdiArea, 1);
    m_docColumn = docColumn;

    splitter->addWidget(m_sidePanelArea);
    splitter->addWidget(docArea);
    splitter->setStretchFactor(1, 1);
    // The side panel starts 3465 twips wide; the document area's 800 is only a starting share,
    // since stretch gives it the rest.
    splitter->setSizes({twipsToPixels(3465), 800});
    splitter->setChildrenCollapsible(false);
    m_splitMain = splitter;
    column->addWidget(splitter, 1);
    setCentralWidget(central);

    // Tab i stands for sub-window i in the MDI area's list; the guard keeps refreshTabs() from
    // activating windows while it sets the current tab itself.
    connect(m_mdiTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (m_refreshingTabs || index < 0)
            return;
        const auto windows = m_mdiArea->subWindowList();
        if (index < windows.size())
            m_mdiArea->setActiveSubWindow(windows[index]);
    });
    connect(m_mdiTabs, &QTabBar::tabCloseRequested, this, [this](int index) {
        const auto windows = m_mdiArea->subWindowList();
        if (index >= 0 && index < windows.size())
            closeWindowRequest(windows[index]);
    });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        refreshTabs();
        // Clearing the system menu's shortcuts leaves Ctrl+W and Ctrl+F4 to the main window's
        // actions.
        if (w && w->systemMenu()) {
            // The window's own "Close" would share the keys of "Zavřít".
            for (QAction* a : w->systemMenu()->actions())
                a->setShortcuts({});
        }
        DocumentWindow* doc = activeDocument();
        // The refresh reflects what became active: a document, a window that is not one (a
        // picture), or nothing left open; with no active window while others remain, the commands
        // are not refreshed.
        if (doc)
            m_editing->refresh(CommandEvent::DocumentActivated);
        else if (w)
            m_editing->refresh(CommandEvent::PictureActivated);
        else if (m_mdiArea->subWindowList().isEmpty())
            m_editing->refresh(CommandEvent::DocumentClosed);
        m_closePicture->setEnabled(!doc && m_mdiArea->currentSubWindow());
        // UniqueConnection keeps repeated activations of the same document from stacking
        // connections.
        if (doc)
            connect(doc, &DocumentWindow::viewChanged, this, &MainWindow::showDocumentState, Qt::UniqueConnection);
        showDocumentState();
    });
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&Soubor"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QMenu* fileNew = file->addMenu(lazyThemeIcon(QStringLiteral("document-new")), QStringLiteral("&Nový"));
    fileNew->setObjectName(QStringLiteral("mnuFileNew"));
    // Every item gets a lazily loaded theme icon and an object name; an empty key sets no
    // shortcut.
    auto addItem = [this](QMenu* menu, const char* name, const QString& caption, const QString& icon,
                          const QKeySequence& key, auto slot) {
        QAction* a = menu->addAction(lazyThemeIcon(icon), caption);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    auto newOf = [this](const QString& text, const QString& kind) {
        // Each "new" item needs its own starting text and document kind, captured by value.
        return [this, text, kind] { pNewDocument(text, kind); };
    };
    addItem(fileNew, "mnuFileNewNew", QStringLiteral("Nový"), QStringLiteral("document-new"),
            QKeySequence(Qt::CTRL | Qt::Key_N), [this] { showNewDialog(); });
    addItem(fileNew, "mnuFileNewWizard", QStringLiteral("Průvodce stránkou"), QStringLiteral("tools-wizard"), {},
            [this] {
                // One wizard at a time; a second click brings it forward.
                if (!m_wizard)
                    m_wizard = TagDialog::openModeless(*this, request::Dialog{QStringLiteral("frmWizard"), {}});
                if (m_wizard) {
                    m_wizard->raise();
                    m_wizard->activateWindow();
                }
            });
    fileNew->addSeparator();
    addItem(fileNew, "mnuFileNewHTML", QStringLiteral("HTM soubor"), QStringLiteral("text-html"), {}, [this] {
        // The starting page is built from the Doctype setting at the moment the item is used, so a
        // changed setting takes effect at once.
        pNewDocument(newHtmlPageText(m_ctx.settings->Read(settings::Data, QStringLiteral("Doctype"))),
                     QStringLiteral("html"));
    });
    addItem(fileNew, "mnuFileNewCSS", QStringLiteral("CSS soubor"), QStringLiteral("text-css"), {},
            newOf({}, QStringLiteral("css")));
    addItem(fileNew, "mnuFileNewPHP", QStringLiteral("PHP soubor"), QStringLiteral("application-x-php"), {},
            newOf(QStringLiteral("<?\r\n\r\n?>"), QStringLiteral("php")));
    addItem(fileNew, "mnuFileNewJS", QStringLiteral("JavaScript soubor"),
            QStringLiteral("application-javascript"), {}, newOf({}, QStringLiteral("JavaScript")));
    addItem(fileNew, "mnuFileNewVBS", QStringLiteral("VBScript soubor"), QStringLiteral("text-x-script"), {},
            newOf({}, QStringLiteral("VBScript")));
    addItem(fileNew, "mnuFileNewText", QStringLiteral("Textový soubor"), QStringLiteral("text-plain"), {},
            newOf({}, QString()));
    addItem(file, "mnuFileOpen", QStringLiteral("&Otevřít"), QStringLiteral("document-open"),
            QKeySequence(Qt::CTRL | Qt::Key_O), [this] { pOpenFile(QString()); });
    addItem(file, "mnuFileSave", QStringLiteral("&Uložit"), QStringLiteral("document-save"),
            QKeySequence(Qt::CTRL | Qt::Key_S), [this] { pSaveDocument(); });
    addItem(file, "mnuFileSaveAs", QStringLiteral("Uložit &jako..."), QStringLiteral("document-save-as"), {},
            [this] { pSaveDocumentAs(); });
    QAction* closeItem = addItem(file, "mnuFileClose", QStringLiteral("&Zavřít"), QStringLiteral("document-close"),
                                 QKeySequence(Qt::CTRL | Qt::Key_W), [this] {
                                     if (DocumentWindow* doc = activeDocument())
                                         closeWindowRequest(subWindowOf(doc));
                                     refreshTabs();
                                 });
    // Replaces the single shortcut set by addItem with both close keys.
    closeItem->setShortcuts(closeKeys());
    file->addSeparator();
    addItem(file, "mnuFileProperties", QStringLiteral("&Vlastnosti"), QStringLiteral("document-properties"), {},
            [this] { showProperties(); });
    addItem(file, "mnuFilePreview", QStringLiteral("&Náhled v prohlížeči"), QStringLiteral("internet-web-browser"),
            {}, [this] { previewInBrowser(); });
    addItem(file, "mnuFilePrint", QStringLiteral("&Tisk"), QStringLiteral("document-print"),
            QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printDocument(); });
    file->addSeparator();
    addItem(file, "mnuFileEnd", QStringLiteral("&Konec"), QStringLiteral("application-exit"), {},
            [this] { close(); });

    m_editing->buildMenus(bar);
    m_editMenu = m_editing->editMenu();

    QMenu* view = bar->addMenu(QStringLiteral("&Zobrazit"));
    view->setObjectName(QStringLiteral("mnuView"));
    QMenu* panels = view->addMenu(QStringLiteral("Panely"));
    panels->setObjectName(QStringLiteral("mnuViewPanels"));
    m_viewToolbarAction = panels->addAction(QStringLiteral("Panel nástrojů"));
    m_viewToolbarAction->setObjectName(QStringLiteral("mnuViewPanelsToolbar"));
    m_viewToolbarAction->setCheckable(true);
    connect(m_viewToolbarAction, &QAction::triggered, this, [this] {
        // isVisibleTo(this) reads the area's own state, so the toggle is correct even while the
        // main window itself is hidden.
        m_htmlToolbarArea->setVisible(!m_htmlToolbarArea->isVisibleTo(this));
        updateViewChecks();
    });
    m_viewLeftPanelAction = panels->addAction(QStringLiteral("Levý panel"));
    m_viewLeftPanelAction->setObjectName(QStringLiteral("mnuViewPanelsLeftPanel"));
    m_viewLeftPanelAction->setCheckable(true);
    connect(m_viewLeftPanelAction, &QAction::triggered, this, [this] {
        m_sidePanelArea->setVisible(!m_sidePanelArea->isVisibleTo(this));
        updateViewChecks();
    });
    addItem(view, "mnuViewFullScreen", QStringLiteral("Celá obrazovka"), QStringLiteral("view-fullscreen"),
            QKeySequence(Qt::Key_F11), [this] { enterFullScreen(); });

    view->addSeparator();
    // The callback finds the active document's editor when it is needed, giving null when no
    // document is active.
    AddEditorViewItems(*view, [this]() -> CodeEditor* {
        DocumentWindow* d = activeDocument();
        return d ? d->CodeMax() : nullptr;
    });
    view->addSeparator();
    addItem(view, "mnuViewSettings", QStringLiteral("Nastavení programu"), QStringLiteral("configure"), {},
            [this] { TagDialog::open(*this, request::Dialog{QStringLiteral("frmSettings"), {}}); });

    m_windowMenu = bar->addMenu(QStringLiteral("&Okna"));
    m_windowMenu->setObjectName(QStringLiteral("mnuWindow"));
    connect(m_windowMenu, &QMenu::aboutToShow, this, [this] {
        // Rebuilt each time the menu opens, so the window list always matches the open
        // sub-windows; entries are numbered from 1 for their keyboard accelerators and the current
        // one is checked.
        m_windowMenu->clear();
        QAction* cascade = m_windowMenu->addAction(lazyThemeIcon(QStringLiteral("window-duplicate")),
                                                   QStringLiteral("Na sebe"));
        cascade->setObjectName(QStringLiteral("mnuWindowCascade"));
        connect(cascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
        QAction* h = m_windowMenu->addAction(QStringLiteral("Nad sebe vodorovně"));
        h->setObjectName(QStringLiteral("munWindowH"));
        // Qt::Vertical in tileWindows() stacks the windows one above another, which matches this
        // item's caption.
        connect(h, &QAction::triggered, this, [this] { tileWindows(Qt::Vertical); });
        QAction* v = m_windowMenu->addAction(QStringLiteral("Vedle sebe svisle"));
        v->setObjectName(QStringLiteral("mnuWindowV"));
        connect(v, &QAction::triggered, this, [this] { tileWindows(Qt::Horizontal); });
        const auto windows = m_mdiArea->subWindowList();
        if (!windows.isEmpty())
            m_windowMenu->addSeparator();
        for (int i = 0; i < windows.size(); ++i) {
            QMdiSubWindow* w = windows[i];
            QAction* a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(w->windowTitle()));
            a->setCheckable(true);
            a->setChecked(w == m_mdiArea->currentSubWindow());
            connect(a, &QAction::triggered, this, [this, w] { m_mdiArea->setActiveSubWindow(w); });
        }
    });

    QMenu* help = bar->addMenu(QStringLiteral("&Nápověda"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction* helpEE = addItem(help, "mnuHelpEE", QStringLiteral("Nápověda pro Velvane"),
                              QStringLiteral("help-contents"), {}, [this] {
                                  Prompts::Message m;
                                  m.text = QStringLiteral("Pro zobrazení nápovědy stiskněte klávesu F1.");
                                  m.icon = Prompts::Icon::Information;
                                  m_ctx.prompts->message(m);
                              });
    // Keeps the item's shortcut out of context menus.
    helpEE->setShortcutVisibleInContextMenu(false);
    addItem(help, "mnuHelpEENet", QStringLiteral("Velvane na internetu"), QStringLiteral("internet-web-browser"),
            {}, [this] { m_ctx.prompts->openUrl(QUrl(m_ctx.settings->Read(settings::Data, QStringLiteral("WebAddress")))); });
    help->addSeparator();
    addItem(help, "mnuHelpAbout", QStringLiteral("O aplikaci Velvane"), QStringLiteral("help-about"), {}, [this] {
        AboutDialog about(m_ctx, this);
        about.exec();
    });
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    for (int i = 0; i < kStatusPanels; ++i) {
        // The caret's panel changes on every key (status_panel.h).
        QLabel* label = i == 0 ? new StatusPanel(bar) : new QLabel(bar);
        label->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 0, 4, 0);
        m_panels[i] = label;
        label->installEventFilter(this);
        // The first two panels sit on the left, the second stretching to take the free space; the
        // others are permanent panels on the right.
        if (i <= 1)
            bar->addWidget(label, i == 0 ? 0 : 1);
        else
            bar->addPermanentWidget(label);
    }
    m_panels[0]->setMinimumWidth(160);
    static_cast<StatusPanel*>(m_panels[0])->setPanelText(QStringLiteral("  Řádek 0, Sloupec 0"));
    m_panels[2]->setText(QStringLiteral("CAPS"));
    m_panels[3]->setText(QStringLiteral("INS"));
    m_panels[4]->setText(QStringLiteral("NUM"));
    updateClockPanels();
    updateLockPanels();
}

QString MainWindow::panelText(int panel) const
{
    // Panels are numbered from 1, as setPanelText() uses them; a number out of range gives empty
    // text.
    return panel >= 1 && panel <= kStatusPanels ? m_panels[panel - 1]->text() : QString();
}

void MainWindow::setPanelText(int panel, const QString& text)
{
    if (panel < 1 || panel > kStatusPanels)
        return;
    // Other panels are set only when their text changes, to avoid relayouts on every call.
    if (panel == 1)
        static_cast<StatusPanel*>(m_panels[0])->setPanelText(text);
    else if (m_panels[panel - 1]->text() != text)
        m_panels[panel - 1]->setText(text);
    // The text of panel 2 is also stored on the active document so it returns with it;
    // m_statusOwned records whether the text now shown belongs to a document.
    if (panel == 2) {
        DocumentWindow* doc = activeDocument();
        if (doc)
            doc->setProperty(kStatusWord, text);
        m_statusOwned = doc != nullptr;
    }
}

void MainWindow::showDocumentState()
{
    DocumentWindow* doc = activeDocument();
    // Only the code view has a caret to report; the design view and preview clear panel 1.
    if (doc && doc->viewMode() == DocumentWindow::CodeView) {
        const SelectionRange sel = doc->CodeMax()->GetSel(true);
        pUpdateCaretStatus(sel.endLine, sel.endCol);
    } else {
        setPanelText(1, QString());
    }
    if (doc) {
        // A text written while no document was active (a problem found while
        // opening one) stays, as the word of the document now active.
        const bool unowned = !m_statusOwned && !panelText(2).isEmpty();
        setPanelText(2, unowned ? panelText(2) : doc->property(kStatusWord).toString());
    } else if (m_statusOwned) {
        setPanelText(2, QString());
    }
}

void MainWindow::pUpdateCaretStatus(int line, int column)
{
    setPanelText(1, QStringLiteral("  Řádek %1, Sloupec %2").arg(line + 1).arg(column + 1));
}

void MainWindow::updateClockPanels()
{
    const QDateTime now = m_ctx.clock->now();
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // Panels 6 and 7 hold the short date and the time as hours and minutes, both in the Czech
    // locale, from the context's clock.
    setPanelText(6, czech.toString(now.date(), QLocale::ShortFormat));
    setPanelText(7, czech.toString(now.time(), QStringLiteral("H:mm")));
}

void MainWindow::updateLockPanels()
{
    m_panels[2]->setEnabled(lockLedOn("capslock"));
    m_panels[4]->setEnabled(lockLedOn("numlock"));
    DocumentWindow* doc = activeDocument();
    // The insert panel is dimmed while the active document's editor overwrites, and it stays lit
    // when no document is active.
    m_panels[3]->setEnabled(!doc || !doc->CodeMax()->overwriteMode());
}

void MainWindow::updateViewChecks()
{
    m_viewToolbarAction->setChecked(m_htmlToolbarArea->isVisibleTo(this));
    m_viewLeftPanelAction->setChecked(m_sidePanelArea->isVisibleTo(this));
}

void MainWindow::tileWindows(Qt::Orientation stacking)
{
    // One above the other (Vertical) or side by side (Horizontal), each
    // window getting an equal share of the area.
    const QList<QMdiSubWindow*> windows = m_mdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    const QRect area = m_mdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        // Restored first, since a maximised sub-window would not take the new geometry.
        w->showNormal();
        if (stacking == Qt::Vertical) {
            // The last window takes the remainder of the division; three windows in a 400-pixel
            // height get 133, 133 and 134.
            const int h = area.height() / n;
            w->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            const int wd = area.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? area.width() - i * wd : wd, area.height());
        }
    }
}

void MainWindow::placeFindBar(QWidget* bar)
{
    // The find bar goes into the document column below the MDI area, as its last item.
    m_docColumn->addWidget(bar);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Double-clicking the date panel (6) or the time panel (7) inserts that value into the
        // document.
        if (watched == m_panels[5])
            m_editing->insertDateOrTime(6);
        else if (watched == m_panels[6])
            m_editing->insertDateOrTime(7);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event)
{
    // The view menu's checks are brought in line with the areas' visibility each time the window
    // becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updateViewChecks();
    QMainWindow::changeEvent(event);
}

void MainWindow::load()
{
    SettingsStore& s = *m_ctx.settings;
    // The stored page numbers count from 1; a value out of range or unreadable falls back to the
    // first page.
    int html = readIntSetting(s, QStringLiteral("ActiveHTML"), 1);
    if (html < 1 || html > kHtmlToolbars)
        html = 1;
    int levy = readIntSetting(s, QStringLiteral("ActiveLevy"), 1);
    if (levy < 1 || levy > kPanelPages)
        levy = 1;
    m_htmlToolbarTabs->setCurrentIndex(html - 1);
    m_sidePanelTabs->setCurrentIndex(levy - 1);
    m_htmlToolbarArea->setVisible(readBoolSetting(s, QStringLiteral("ShowHTML"), true));
    m_sidePanelArea->setVisible(readBoolSetting(s, QStringLiteral("ShowLevy"), true));
    // The side panel's width is the user's (twips).
    const int levyWidth = readIntSetting(s, QStringLiteral("LevyWidth"), 3465);
    // The stored width is converted from twips to pixels and clamped to 60–2000 pixels, so a
    // damaged value cannot hide or swamp the panel.
    m_splitMain->setSizes({std::clamp(twipsToPixels(levyWidth), 60, 2000), 800});
    updateViewChecks();

    const int height = readIntSetting(s, QStringLiteral("MainHeight"), 7260);
    const int width = readIntSetting(s, QStringLiteral("MainWidth"), 8970);
    // The window is at least 200×150 pixels, no larger than the primary screen's free area, and
    // centred on it.
    QSize size(std::max(twipsToPixels(width), 200), std::max(twipsToPixels(height), 150));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    const QList<SettingsStore::Entry> recent = s.ReadAll(settings::RecentFiles);
    // An empty stored list leaves the recent files as they were.
    if (recent.isEmpty())
        return;
    m_recentFiles.clear();
    for (const SettingsStore::Entry& e : recent)
        m_recentFiles.append(e.second);
}

void MainWindow::enterFullScreen()
{
    showMaximized();
    // The panels and both toolbars are hidden behind the full-screen window; it is made on first
    // use and reused on later entries.
    m_sidePanelArea->hide();
    m_htmlToolbarArea->hide();
    m_picHolder->hide();
    if (!m_fullScreen) {
        m_fullScreen = new FullScreenWindow(this);
        connect(m_fullScreen, &FullScreenWindow::closed, this, &MainWindow::leaveFullScreen);
    }
    m_fullScreen->show();
    m_fullScreen->raise();
}

void MainWindow::leaveFullScreen()
{
    showNormal();
    m_picHolder->show();
    m_sidePanelArea->show();
    m_htmlToolbarArea->show();
    if (m_fullScreen) {
        // The pointer is cleared and the window disconnected before closing it, so its closed
        // signal cannot call leaveFullScreen() again; the next entry makes a new one.
        FullScreenWindow* small = m_fullScreen;
        m_fullScreen = nullptr;
        small->disconnect(this);
        small->close();
    }
}

void MainWindow::showHtmlToolbar(int index)
{
    // An index outside the HTML toolbar pages is ignored.
    if (index >= 0 && index < kHtmlToolbars)
        m_htmlToolbarTabs->setCurrentIndex(index);
}

int MainWindow::activeHtmlToolbar() const
{
    return m_htmlToolbarTabs->currentIndex();
}

int MainWindow::activePanelTab() const
{
    return m_sidePanelTabs->currentIndex();
}

void MainWindow::addRecentFile(const QString& path)
{
    // Added at the end of the list; storeLayout() writes it in this order.
    m_recentFiles.append(path);
}

void MainWindow::showHelp()
{
    const QString page = paths::dataFile(QStringLiteral("help"), QStringLiteral("index.html"));
    // An empty path means the help page was not found among the data files, and the user gets a
    // warning instead.
    if (page.isEmpty()) {
        Prompts::Message m;
        m.text = QStringLiteral("Soubor nápovědy nebyl nalezen.");
        m.icon = Prompts::Icon::Warning;
        m_ctx.prompts->message(m);
        return;
    }
    m_ctx.prompts->openUrl(QUrl::fromLocalFile(page));
}

QList<DocumentWindow*> MainWindow::documentWindows() const
{
    QList<DocumentWindow*> docs;
    // Picture windows and other sub-windows that are not documents are left out.
    for (QMdiSubWindow* w : m_mdiArea->subWindowList())
        if (auto* doc = qobject_cast<DocumentWindow*>(w->widget()))
            docs << doc;
    return docs;
}

DocumentWindow* MainWindow::activeDocument() const
{
    QMdiSubWindow* w = m_mdiArea->currentSubWindow();
    return w ? qobject_cast<DocumentWindow*>(w->widget()) : nullptr;
}

QMdiSubWindow* MainWindow::subWindowOf(DocumentWindow* doc) const
{
    for (QMdiSubWindow* w : m_mdiArea->subWindowList())
        if (w->widget() == doc)
            return w;
    return nullptr;
}

void MainWindow::refreshTabs()
{
    m_refreshingTabs = true;
    const auto windows = m_mdiArea->subWindowList();
    // Extra tabs are removed from the end, and missing ones are added in the loop below, so tab i
    // always stands for sub-window i.
    while (m_mdiTabs->count() > windows.size())
        m_mdiTabs->removeTab(m_mdiTabs->count() - 1);
    for (int i = 0; i < windows.size(); ++i) {
        const QString title = windows[i]->widget() ? windows[i]->widget()->windowTitle() : QString();
        // Every key refreshes the tabs; the tab bar lays itself out again
        // even for the same text, so only changes are handed to it.
        if (i >= m_mdiTabs->count())
            m_mdiTabs->addTab(title);
        else if (m_mdiTabs->tabText(i) != title)
            m_mdiTabs->setTabText(i, title);
        auto* doc = qobject_cast<DocumentWindow*>(windows[i]->widget());
        const QString tip = doc ? doc->Tag() : QString();
        if (m_mdiTabs->tabToolTip(i) != tip)
            m_mdiTabs->setTabToolTip(i, tip);
    }
    // Gives -1 when no window is current, which leaves no tab selected.
    const int current = int(windows.indexOf(m_mdiArea->currentSubWindow()));
    if (m_mdiTabs->currentIndex() != current)
        m_mdiTabs->setCurrentIndex(current);
    // The tab bar is hidden when no window is open.
    m_mdiTabs->setVisible(!windows.isEmpty());
    m_refreshingTabs = false;
}

void MainWindow::closeWindowRequest(QMdiSubWindow* window)
{
    // A window that is not a document is closed without asking, and so is an unmodified document.
    auto* doc = window ? qobject_cast<DocumentWindow*>(window->widget()) : nullptr;
    if (!doc) {
        if (window)
            window->close();
        refreshTabs();
        return;
    }
    if (!doc->isMarkedModified()) {
        window->close();
        refreshTabs();
        return;
    }
    Prompts::Message m;
    // chopped(1) drops the trailing "*" that marks the caption modified.
    m.text = QStringLiteral("Text souboru %1 se změnil.\r\n\r\nChcete změny uložit?").arg(doc->Caption().chopped(1));
    m.icon = Prompts::Icon::Question;
    m.buttons = Prompts::Buttons::YesNoCancel;
    switch (m_ctx.prompts->message(m)) {
    case Prompts::Answer::Yes: {
        // Activated first because saveDocument() works on the active document.
        m_mdiArea->setActiveSubWindow(window);
        QPointer<QMdiSubWindow> saved(window);
        const auto closeSaved = [this, saved] {
            if (saved) {
                saved->close();
                refreshTabs();
            }
        };
        // A result of 0 closes the window at once; otherwise it stays open here, and closeSaved
        // closes it if a save that finishes later calls back, unless the window is already gone.
        if (saveDocument(closeSaved) == 0)
            window->close();
        break;
    }
    case Prompts::Answer::No: window->close(); break;
    default: break;
    }
    refreshTabs();
}

bool MainWindow::queryClose()
{
    for (;;) {
        // Each pass closes every window that needs no question; any document left afterwards is
        // modified and is asked about below, one per pass.
        for (QMdiSubWindow* w : m_mdiArea->subWindowList()) {
            auto* doc = qobject_cast<DocumentWindow*>(w->widget());
            if (!doc || !doc->isMarkedModified())
                w->close();
        }
        refreshTabs();

        DocumentWindow* doc = activeDocument();
        if (!doc) {
            // Never leave unsaved work without asking, even when no window is current.
            const QList<DocumentWindow*> docs = documentWindows();
            if (docs.isEmpty())
                break;
            // With no active window, the first document is activated, so its question names the
            // right file and its save acts on it.
            doc = docs.constFirst();
            m_mdiArea->setActiveSubWindow(subWindowOf(doc));
        }
        if (!doc->isMarkedModified())
            break;

        Prompts::Message m;
        m.text = QStringLiteral("Text souboru %1 se změnil.\r\n\r\nChcete změny uložit?")
                     .arg(doc->Caption().chopped(1));
        m.icon = Prompts::Icon::Question;
        m.buttons = Prompts::Buttons::YesNoCancel;
        const Prompts::Answer answer = m_ctx.prompts->message(m);
        if (answer == Prompts::Answer::Yes) {
            // A save that ends later (from the design view) takes up the
            // closing again where it stopped.
            if (saveDocument([this] { QTimer::singleShot(0, this, [this] { close(); }); }) != 0)
                return false;
        } else if (answer == Prompts::Answer::No) {
            if (QMdiSubWindow* sub = subWindowOf(doc))
                sub->close();
        } else {
            // Cancel keeps the window and every document left open.
            return false;
        }
    }
    refreshTabs();
    return true;
}

void MainWindow::storeLayout()
{
    SettingsStore& s = *m_ctx.settings;
    // The batch groups the writes below into one store operation.
    SettingsStore::Batch batch(s);
    s.Write(settings::Data, QStringLiteral("ActiveHTML"), QString::number(m_htmlToolbarTabs->currentIndex() + 1));
    s.Write(settings::Data, QStringLiteral("ActiveLevy"), QString::number(m_sidePanelTabs->currentIndex() + 1));
    // True is written as "-1" and false as "0".
    s.Write(settings::Data, QStringLiteral("ShowHTML"), m_htmlToolbarArea->isVisibleTo(this) ? QStringLiteral("-1")
                                                                                   : QStringLiteral("0"));
    s.Write(settings::Data, QStringLiteral("ShowLevy"), m_sidePanelArea->isVisibleTo(this) ? QStringLiteral("-1")
                                                                                         : QStringLiteral("0"));
    // Only a panel on screen has the width the user gave it.
    if (m_sidePanelArea->isVisible() && m_sidePanelArea->width() > 0)
        s.Write(settings::Data, QStringLiteral("LevyWidth"), QString::number(pixelsToTwips(m_sidePanelArea->width())));
    // The size is kept only in the normal state, so a maximised, full-screen or minimised window
    // does not overwrite the user's normal size.
    if (!isMaximized() && !isFullScreen() && !isMinimized()) {
        s.Write(settings::Data, QStringLiteral("MainHeight"), QString::number(pixelsToTwips(height())));
        s.Write(settings::Data, QStringLiteral("MainWidth"), QString::number(pixelsToTwips(width())));
    }
    for (int i = 0; i < m_recentFiles.size(); ++i)
        s.Write(settings::RecentFiles, QString::number(i), m_recentFiles[i]);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // If the user cancels or a save is still under way, the close is refused and nothing is
    // stored.
    if (!queryClose()) {
        event->ignore();
        return;
    }
    storeLayout();
    // The clock is stopped only once the close goes ahead.
    m_clockTimer->stop();
    event->accept();
}

} // namespace velvane
