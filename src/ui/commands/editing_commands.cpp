#include "ui/commands/editing_commands.h"

#include "core/commands/html_catalogue.h"
#include "core/editor/blank_lines.h"
#include "ui/app/document_window.h"
#include "ui/app/lazy_icon.h"
#include "ui/app/main_window.h"
#include "ui/commands/design_view.h"
#include "ui/commands/find_bar.h"
#include "ui/dialogs/tag_dialog.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/insertion_primitives.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>

namespace velvane {

namespace {

QIcon themeIcon(const char* name)
{
    return lazyThemeIcon(QString::fromLatin1(name));
}

} // namespace

EditingCommands::EditingCommands(MainWindow& main) : QObject(&main), m_main(main) {}

QAction* EditingCommands::item(QMenu* menu, const char* name, const QString& caption, const char* icon,
                               const QKeySequence& key)
{
    QAction* a = menu->addAction(themeIcon(icon), caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

void EditingCommands::codeOrDesign(const std::function<void(CodeEditor*)>& code, int designCommand,
                                   bool refreshClipboard)
{
    DocumentWindow* doc = m_main.activeDocument();
    if (!doc)
        return;
    if (doc->viewMode() == DocumentWindow::CodeView) {
        code(doc->CodeMax());
        if (refreshClipboard)
            refresh(CommandEvent::CodeEditorChanged);
    } else if (doc->viewMode() == DocumentWindow::DesignMode && designCommand && doc->DHTMLEdit()) {
        doc->DHTMLEdit()->ExecCommand(designCommand);
        if (designCommand == commandNumber(DesignCommand::Undo))
            noteDesign(doc->DHTMLEdit(), &DesignActivity::undone);
    }
}

void EditingCommands::replaceSelectionWith(const std::function<QString(const QString&)>& change)
{
    pInsertSnippet(m_main, change(GetSelectedText(m_main)), QString(), QString(), false, false);
}

void EditingCommands::addEditorCommands(QMenu* menu, std::initializer_list<EditorCommandItem> items)
{
    for (const EditorCommandItem& e : items) {
        const int command = e.command;
        connect(item(menu, e.name, QString::fromUtf8(e.caption), e.icon, {}), &QAction::triggered, this,
                [this, command] { codeOrDesign([command](CodeEditor* c) { c->ExecuteCmd(command); }, 0, false); });
    }
}

void EditingCommands::buildMenus(QMenuBar* bar)
{
    m_editMenu = bar->addMenu(QStringLiteral("Ú&pravy"));
    m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
    QMenu* e = m_editMenu;
    const struct {
        const char* name;
        const char* caption;
        const char* icon;
        QKeySequence key;
        std::function<void(CodeEditor*)> code;
        DesignCommand design;
        bool clipboard;
    } editItems[] = {
        {"mnuEditUndo", "Zpět", "edit-undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [](CodeEditor* c) { c->Undo(); }, DesignCommand::Undo, true},
        {"mnuEditRedo", "Opakovat", "edit-redo", QKeySequence(Qt::CTRL | Qt::Key_Y), [](CodeEditor* c) { c->Redo(); }, DesignCommand::Redo, true},
        {"mnuEditCut", "Vyjmout", "edit-cut", QKeySequence(Qt::CTRL | Qt::Key_X), [](CodeEditor* c) { c->Cut(); }, DesignCommand::Cut, true},
        {"mnuEditCopy", "Kopírovat", "edit-copy", QKeySequence(Qt::CTRL | Qt::Key_C), [](CodeEditor* c) { c->Copy(); }, DesignCommand::Copy, true},
        {"mnuEditPaste", "Vložit", "edit-paste", QKeySequence(Qt::CTRL | Qt::Key_V), [](CodeEditor* c) { c->Paste(); }, DesignCommand::Paste, true},
        {"mnuEditDelete", "Odstranit", "edit-delete", QKeySequence(Qt::Key_Delete), [](CodeEditor* c) { c->ExecuteCmd(EditorCommand::Delete); }, DesignCommand::Delete, false},
        {"mnuEditSelectAll", "Vybrat vše...", "edit-select-all", QKeySequence(Qt::CTRL | Qt::Key_A), [](CodeEditor* c) { c->ExecuteCmd(EditorCommand::SelectAll); }, DesignCommand::SelectAll, false},
    };
    for (const auto& i : editItems) {
        QAction* a = item(e, i.name, QString::fromUtf8(i.caption), i.icon, i.key);
        const auto code = i.code;
        const int design = commandNumber(i.design);
        const bool clipboard = i.clipboard;
        connect(a, &QAction::triggered, this, [this, code, design, clipboard] { codeOrDesign(code, design, clipboard); });
        if (qstrcmp(i.name, "mnuEditRedo") == 0 || qstrcmp(i.name, "mnuEditPaste") == 0)
            e->addSeparator();
    }
    QMenu* select = e->addMenu(QStringLiteral("Vybraný text"));
    select->setObjectName(QStringLiteral("mnuEditSelect"));
    // The code view converts with the editor's own command, the design view
    // by replacing the selected text.
    const struct {
        const char* name;
        const char* caption;
        const char* icon;
        EditorCommand command;
        QString (*change)(const QString&);
    } caseItems[] = {
        {"mnuEditSelectUpper", "Převést na VELKÁ písmena", "format-text-uppercase", EditorCommand::UpperCase,
         [](const QString& s) { return s.toUpper(); }},
        {"mnuEditSelectLower", "Převést na malá písmena", "format-text-lowercase", EditorCommand::LowerCase,
         [](const QString& s) { return s.toLower(); }},
    };
    for (const auto& c : caseItems) {
        const EditorCommand command = c.command;
        const auto change = c.change;
        connect(item(select, c.name, QString::fromUtf8(c.caption), c.icon, {}), &QAction::triggered, this,
                [this, command, change] {
                    DocumentWindow* doc = m_main.activeDocument();
                    if (doc && doc->viewMode() == DocumentWindow::CodeView)
                        doc->CodeMax()->ExecuteCmd(command);
                    else
                        replaceSelectionWith(change);
                });
    }
    connect(item(select, "mnuEditSelectQuote", QStringLiteral("Do \"uvozovek\""), "format-text-blockquote", {}),
            &QAction::triggered, this, [this] {
                replaceSelectionWith([](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); });
            });
    e->addSeparator();
    connect(item(e, "mnuEditIndent", QStringLiteral("Odsadit"), "format-indent-more", {}), &QAction::triggered, this,
            [this] { codeOrDesign([](CodeEditor* c) { c->ExecuteCmd(EditorCommand::Indent); }, 0, false); });
    connect(item(e, "mnuEditOutdent", QStringLiteral("Přisadit"), "format-indent-less", {}), &QAction::triggered, this,
            [this] { codeOrDesign([](CodeEditor* c) { c->ExecuteCmd(EditorCommand::Outdent); }, 0, false); });
    connect(item(e, "mnuEditDeleteLines", QStringLiteral("Odstranit prázdné řádky"), "edit-delete-remove", {}),
            &QAction::triggered, this, &EditingCommands::openRemoveLines);

    QMenu* find = bar->addMenu(QStringLiteral("&Hledat"));
    find->setObjectName(QStringLiteral("mnuFind"));
    connect(item(find, "mnuFindSearch", QStringLiteral("Najít..."), "edit-find", QKeySequence(Qt::CTRL | Qt::Key_F)),
            &QAction::triggered, this, [this] {
                DocumentWindow* doc = m_main.activeDocument();
                if (!doc)
                    return;
                if (doc->viewMode() == DocumentWindow::DesignMode && doc->DHTMLEdit())
                    doc->DHTMLEdit()->ExecCommand(commandNumber(DesignCommand::Find));
                else if (doc->viewMode() == DocumentWindow::CodeView)
                    showFindBar(false);
            });
    connect(item(find, "mnuFindSearchNext", QStringLiteral("Najít další"), "go-down-search", QKeySequence(Qt::Key_F3)),
            &QAction::triggered, this,
            [this] { codeOrDesign([](CodeEditor* c) { c->ExecuteCmd(EditorCommand::FindNext); }, 0, false); });
    connect(item(find, "mnuFindSearchPrevious", QStringLiteral("Najít předchozí"), "go-up-search",
                 QKeySequence(Qt::CTRL | Qt::Key_F3)),
            &QAction::triggered, this,
            [this] { codeOrDesign([](CodeEditor* c) { c->ExecuteCmd(EditorCommand::FindPrevious); }, 0, false); });
    connect(item(find, "mnuFindReplace", QStringLiteral("Nahradit"), "edit-find-replace", QKeySequence(Qt::CTRL | Qt::Key_R)),
            &QAction::triggered, this, [this] { codeOrDesign([this](CodeEditor*) { showFindBar(true); }, 0, false); });
    find->addSeparator();
    QMenu* go = find->addMenu(themeIcon("go-jump"), QStringLiteral("Přejít na..."));
    go->setObjectName(QStringLiteral("mnuFindGoto"));
    connect(item(go, "mnuEditGotoLine", QStringLiteral("Řádek"), "go-jump", {}), &QAction::triggered, this,
            &EditingCommands::openGotoLine);
    addEditorCommands(go, {{"mnuEditGotoLineNext", "Další řádek", "go-down", commandNumber(EditorCommand::LineDown)},
                           {"mnuEditGotoLinePrevious", "Předchozí řádek", "go-up", commandNumber(EditorCommand::LineUp)},
                           {"mnuEditGotoDocumentStart", "Začátek dokumentu", "go-top", commandNumber(EditorCommand::DocumentStart)},
                           {"mnuEditGotoDocumentEnd", "Konec dokumentu", "go-bottom", commandNumber(EditorCommand::DocumentEnd)}});

    QMenu* flags = bar->addMenu(QStringLiteral("&Záložky"));
    flags->setObjectName(QStringLiteral("mnuFlags"));
    addEditorCommands(flags, {{"mnuFlagsAdd", "Přidat / odebrat záložku", "bookmark-new", commandNumber(EditorCommand::BookmarkToggle)},
                              {"mnuFlagsDelete", "Odebrat všechny záložky", "bookmark-remove", commandNumber(EditorCommand::BookmarkClearAll)},
                              {"mnuFlagsNext", "Skoč na další záložku", "go-next", commandNumber(EditorCommand::BookmarkNext)},
                              {"mnuFlagsPrevious", "Skoč na přechozí záložku", "go-previous", commandNumber(EditorCommand::BookmarkPrevious)},
                              {"mnuFlagsFirst", "Skoč na první záložku", "go-first", commandNumber(EditorCommand::BookmarkFirst)},
                              {"mnuFlagsLast", "Skoč na poslední záložku", "go-last", commandNumber(EditorCommand::BookmarkLast)}});

    QMenu* macro = bar->addMenu(QStringLiteral("&Makra"));
    macro->setObjectName(QStringLiteral("mnuMacro"));
    connect(item(macro, "mnuMacroNew", QStringLiteral("Nové makro"), "media-record", {}), &QAction::triggered, this,
            [this] { codeOrDesign([](CodeEditor* c) { c->ExecuteCmd(EditorCommand::MacroRecord); }, 0, false); });
    macro->addSeparator();
    for (int n = 1; n <= 10; ++n) {
        const QByteArray name = "mnuMacro" + QByteArray::number(n);
        connect(item(macro, name.constData(), QStringLiteral("Makro %1").arg(n), "media-playback-start", {}),
                &QAction::triggered, this,
                [this, n] { codeOrDesign([n](CodeEditor* c) { c->ExecuteCmd(macroPlayCommand(n)); }, 0, false); });
    }
}

void EditingCommands::buildMainToolbar(QToolBar* toolbar)
{
    m_mainToolbar = toolbar;
    auto button = [&](const char* key, const char* tooltip, const char* icon, const char* menuItem) {
        QAction* a = toolbar->addAction(themeIcon(icon), QString::fromUtf8(tooltip));
        a->setObjectName(QString::fromLatin1(key));
        a->setToolTip(QString::fromUtf8(tooltip));
        const QString target = QString::fromLatin1(menuItem);
        connect(a, &QAction::triggered, this, [this, target] {
            if (QAction* m = m_main.findChild<QAction*>(target))
                m->trigger();
        });
    };
    button("new", "Nový dokument", "document-new", "mnuFileNewNew");
    button("open", "Otevřít", "document-open", "mnuFileOpen");
    button("save", "Uložit", "document-save", "mnuFileSave");
    toolbar->addSeparator();
    button("print", "Tisk", "document-print", "mnuFilePrint");
    button("preview", "Náhled v prohlížeči", "document-preview", "mnuFilePreview");
    toolbar->addSeparator();
    button("cut", "Vyjmout", "edit-cut", "mnuEditCut");
    button("copy", "Kopírovat", "edit-copy", "mnuEditCopy");
    button("paste", "Vložit", "edit-paste", "mnuEditPaste");
    button("find", "Najít...", "edit-find", "mnuFindSearch");
    toolbar->addSeparator();
    button("undo", "Zpět", "edit-undo", "mnuEditUndo");
    button("redo", "Opakovat", "edit-redo", "mnuEditRedo");
}

void EditingCommands::buildDesignToolbar(QToolBar* toolbar)
{
    m_designToolbar = toolbar;
    const struct {
        const char* key;
        const char* tooltip;
        const char* icon; // a theme icon, or one of our own under :/icons/design/
        bool toggle;
    } buttons[] = {
        {"outdent", "Přisadit", "format-indent-less", false},
        {"indent", "Odsadit", "format-indent-more", false},
        {nullptr, nullptr, nullptr, false},
        {"flag", "Přidat / odebrat záložku", "bookmark-new", false},
        {"nextflag", "Další záložka", ":nextflag", false},
        {"previousflag", "Předchozí záložka", ":previousflag", false},
        {"deleteflag", "Odstranit záložku", ":deleteflag", false},
        {nullptr, nullptr, nullptr, false},
        {"border", "Zobrazit ohraničení", ":border", true},
        {"detail", "Zobrazit netisknutelné znaky", ":detail", true},
        {"syntax", "Barevná syntaxe", ":syntax", true},
        {"", nullptr, nullptr, false}, // the language list
        {"radek", "Přejít na řádek", "go-jump", false},
        {nullptr, nullptr, nullptr, false},
        {"absolute", "Vytvořit objekt absolutním", ":absolute", true},
        {"lock", "Uzamknout objekt", "object-locked", true},
        {"prichytit", "Přichytit k mřížce", ":prichytit", true},
        {nullptr, nullptr, nullptr, false},
        {"dopredu", "Přesunout dopředu", "object-order-front", false},
        {"dozadu", "Poslat dozadu", "object-order-back", false},
        {"vpred", "Přednést vpřed", "object-order-raise", false},
        {"zpet", "Poslat zpět", "object-order-lower", false},
    };
    for (const auto& b : buttons) {
        if (!b.key) {
            toolbar->addSeparator();
            continue;
        }
        if (!*b.key) {
            m_languageBox = new QComboBox(toolbar);
            m_languageBox->setObjectName(QStringLiteral("cboLang"));
            m_languageBox->setToolTip(QStringLiteral("Barevná syntaxe jazyka"));
            m_languageBox->setMinimumContentsLength(12);
            toolbar->addWidget(m_languageBox);
            continue;
        }
        const QString icon = QString::fromLatin1(b.icon);
        const QIcon i = icon.startsWith(QLatin1Char(':')) ? lazyIcon(QStringLiteral(":/icons/design/") + icon.mid(1) + QStringLiteral(".svg"))
                                                           : lazyThemeIcon(icon);
        QAction* a = toolbar->addAction(i, QString::fromUtf8(b.tooltip));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromUtf8(b.tooltip));
        a->setCheckable(b.toggle);
        const QString key = QString::fromLatin1(b.key);
        connect(a, &QAction::triggered, this, [this, key] { designToolbarClicked(key); });
    }
}

void EditingCommands::designToolbarClicked(const QString& key)
{
    DocumentWindow* doc = m_main.activeDocument();
    if (!doc) {
        refresh(CommandEvent::DesignClicked);
        return;
    }
    CodeEditor* code = doc->CodeMax();
    DesignView* design = doc->DHTMLEdit();
    QAction* button = m_designToolbar->findChild<QAction*>(key);
    auto press = [button](bool on) {
        if (button)
            button->setChecked(on);
    };
    static const QHash<QString, EditorCommand> codeCommands = {{QStringLiteral("outdent"), EditorCommand::Outdent}, {QStringLiteral("indent"), EditorCommand::Indent},
                                                      {QStringLiteral("flag"), EditorCommand::BookmarkToggle}, {QStringLiteral("nextflag"), EditorCommand::BookmarkNext},
                                                      {QStringLiteral("previousflag"), EditorCommand::BookmarkPrevious},
                                                      {QStringLiteral("deleteflag"), EditorCommand::BookmarkClearAll}};
    static const QHash<QString, DesignCommand> designCommands = {{QStringLiteral("dopredu"), DesignCommand::ToFront}, {QStringLiteral("dozadu"), DesignCommand::ToBack},
                                                        {QStringLiteral("vpred"), DesignCommand::Forward}, {QStringLiteral("zpet"), DesignCommand::Backward}};
    if (codeCommands.contains(key)) {
        code->ExecuteCmd(codeCommands.value(key));
    } else if (designCommands.contains(key)) {
        if (design)
            design->ExecCommand(commandNumber(designCommands.value(key)));
    } else if (key == QLatin1String("border")) {
        if (design) {
            design->SetShowBorders(!design->ShowBorders());
            press(design->ShowBorders());
        }
    } else if (key == QLatin1String("detail")) {
        if (doc->viewMode() == DocumentWindow::CodeView) {
            code->SetDisplayWhitespace(!code->DisplayWhitespace());
            press(code->DisplayWhitespace());
        } else if (doc->viewMode() == DocumentWindow::DesignMode && design) {
            design->SetShowDetails(!design->ShowDetails());
            press(design->ShowDetails());
        }
    } else if (key == QLatin1String("syntax")) {
        code->SetColorSyntax(!code->ColorSyntax());
        press(code->ColorSyntax());
    } else if (key == QLatin1String("radek")) {
        openGotoLine();
    } else if (key == QLatin1String("absolute") || key == QLatin1String("lock")) {
        const int command = commandNumber(key == QLatin1String("absolute") ? DesignCommand::Absolute : DesignCommand::Lock);
        if (design) {
            // The button shows the state the command leaves, once the page says.
            QPointer<DesignView> view(design);
            QPointer<QAction> pressed(button);
            design->ExecCommand(command, [view, pressed, command](bool) {
                if (view && pressed && view->QueryStatus(command) == DesignStatusAvailable)
                    pressed->setChecked(false);
            });
        }
    } else if (key == QLatin1String("prichytit")) {
        if (design) {
            design->SetSnapToGrid(!design->SnapToGrid());
            press(design->SnapToGrid());
        }
    }
    refresh(CommandEvent::DesignClicked);
}

QWidget* EditingCommands::findBar() const
{
    return m_findBar;
}

void EditingCommands::showFindBar(bool replace)
{
    if (!m_findBar) {
        m_findBar = new FindBar([this]() -> CodeEditor* {
            DocumentWindow* doc = m_main.activeDocument();
            return doc ? doc->CodeMax() : nullptr;
        });
        connect(m_findBar, &FindBar::message, this, [this](const QString& text) { m_main.setPanelText(2, text); });
        m_main.placeFindBar(m_findBar);
    }
    m_findBar->open(replace);
}

bool EditingCommands::findNext(bool backwards)
{
    return m_findBar && m_findBar->findNext(backwards);
}

void EditingCommands::replaceOne()
{
    if (m_findBar)
        m_findBar->replaceOne();
}

int EditingCommands::replaceAll()
{
    return m_findBar ? m_findBar->replaceAll() : 0;
}

void EditingCommands::deleteEmptyLines(CodeEditor* editor)
{
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    const auto* p = static_cast<const char*>(editor->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    const QByteArray result = removeBlankLines(QByteArrayView(p, length));
    if (result.size() == length)
        return; // nothing was blank
    editor->beginUndoAction();
    editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0L, length);
    editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(result.size()), result.constData());
    editor->endUndoAction();
    editor->SetCaretPos(0, 0);
}

void EditingCommands::openGotoLine()
{
    DocumentWindow* doc = m_main.activeDocument();
    if (!doc)
        return;
    // The spin field goes up to the document's last line.
    TagDialog::open(m_main, request::Dialog{QStringLiteral("frmGotoLine"),
                                            {{QStringLiteral("LineCount"), QString::number(doc->CodeMax()->LineCount())}}});
}

void EditingCommands::openRemoveLines()
{
    if (m_main.activeDocument())
        TagDialog::open(m_main, request::Dialog{QStringLiteral("frmRemoveLines"), {}});
}

void EditingCommands::insertDateOrTime(int panel)
{
    const QString both = pasteDateText(m_main.context().clock->now(), QLocale(QLocale::Czech, QLocale::CzechRepublic));
    const QString text = panel == 6 ? both.section(QStringLiteral("  "), 0, 0) : both.section(QStringLiteral("  "), 1);
    pInsertSnippet(m_main, text, QString(), QString(), false, false);
}

ComponentStatus EditingCommands::status(bool positioning)
{
    ComponentStatus s;
    DocumentWindow* doc = m_main.activeDocument();
    if (!doc)
        return s;
    CodeEditor* e = doc->CodeMax();
    s.canCut = e->CanCut();
    s.canCopy = e->CanCopy();
    s.canPaste = e->CanPaste();
    s.canUndo = e->CanUndo();
    s.canRedo = e->CanRedo();
    s.displayWhitespace = e->DisplayWhitespace();
    s.colorSyntax = e->ColorSyntax();
    if (DesignView* d = doc->DHTMLEdit()) {
        s.showBorders = d->ShowBorders();
        s.showDetails = d->ShowDetails();
        if (doc->viewMode() == DocumentWindow::DesignMode)
            s.design = activityOf(d);
        if (doc->viewMode() == DocumentWindow::DesignMode && positioning) {
            s.absolute = d->QueryStatus(commandNumber(DesignCommand::Absolute));
            s.locked = d->QueryStatus(commandNumber(DesignCommand::Lock));
            s.toFront = d->QueryStatus(commandNumber(DesignCommand::ToFront));
            s.toBack = d->QueryStatus(commandNumber(DesignCommand::ToBack));
            s.forward = d->QueryStatus(commandNumber(DesignCommand::Forward));
            s.backward = d->QueryStatus(commandNumber(DesignCommand::Backward));
        }
    }
    return s;
}

DesignActivity& EditingCommands::activityOf(DesignView* view)
{
    auto it = m_designActivity.find(view);
    if (it == m_designActivity.end()) {
        it = m_designActivity.insert(view, DesignActivity{});
        connect(view, &QObject::destroyed, this, [this, view] { m_designActivity.remove(view); });
        connect(view, &DesignView::displayChanged, this, [this, view] { noteDesign(view, &DesignActivity::changed); });
        connect(view, &DesignView::clicked, this, [this, view] { noteDesign(view, &DesignActivity::clicked); });
    }
    return *it;
}

void EditingCommands::noteDesign(DesignView* view, bool DesignActivity::*what)
{
    activityOf(view).*what = true;
    DocumentWindow* doc = m_main.activeDocument();
    if (doc && doc->viewMode() == DocumentWindow::DesignMode && doc->DHTMLEdit() == view)
        refresh(CommandEvent::DesignChanged);
}

void EditingCommands::refresh(CommandEvent event)
{
    DocumentWindow* doc = m_main.activeDocument();
    const int view = doc ? doc->viewMode() : 5;
    // A design view that has just loaded its document has no history yet.
    if (event == CommandEvent::SwitchedToDesign && doc && doc->DHTMLEdit())
        activityOf(doc->DHTMLEdit()) = DesignActivity{};
    const bool positioning = event == CommandEvent::SwitchedToDesign || event == CommandEvent::DesignClicked;
    const ComponentStatus s = status(positioning);
    // Most keys change nothing the states depend on: they apply nothing.
    const bool editor = event == CommandEvent::CodeEditorChanged;
    if (editor && m_lastEditorRefresh && m_lastEditorRefresh->doc == doc && m_lastEditorRefresh->view == view
        && m_lastEditorRefresh->status == s)
        return;
    apply(commandStatesFor(event, view, s));
    if (editor)
        m_lastEditorRefresh = EditorRefresh{doc, view, s};
    if (event == CommandEvent::DocumentActivated && doc && m_languageBox) {
        // The language list shows the active editor's language.
        const int index = m_languageBox->findText(doc->CodeMax()->Language(), Qt::MatchFixedString);
        m_languageBox->setCurrentIndex(index);
    }
}

QObject* EditingCommands::stateTarget(const QString& name)
{
    // Every event applies a hundred states; searching the window tree for
    // each was most of the cost.
    if (QObject* known = m_stateTargets.value(name))
        return known;
    QObject* target = nullptr;
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon > 0) {
        if (QToolBar* t = m_main.findChild<QToolBar*>(name.left(colon)))
            target = t->findChild<QAction*>(name.mid(colon + 1));
    } else if (QMenu* m = m_main.findChild<QMenu*>(name)) {
        target = m;
    } else if (QAction* a = m_main.findChild<QAction*>(name)) {
        target = a;
    } else {
        target = m_main.findChild<QWidget*>(name);
    }
    if (target)
        m_stateTargets.insert(name, target);
    return target;
}

void EditingCommands::apply(const CommandStates& states)
{
    m_lastEditorRefresh.reset();
    for (const CommandState& st : states) {
        QObject* target = stateTarget(st.name);
        if (auto* m = qobject_cast<QMenu*>(target)) {
            // The menu itself too: a disabled menu's items take no shortcuts.
            if (st.what == CommandState::Enabled)
                m->setEnabled(st.on);
            target = m->menuAction();
        }
        if (auto* a = qobject_cast<QAction*>(target)) {
            if (st.what == CommandState::Enabled)
                a->setEnabled(st.on);
            else
                a->setChecked(st.on);
        } else if (auto* w = qobject_cast<QWidget*>(target)) {
            if (st.what == CommandState::Enabled)
                w->setEnabled(st.on);
        }
    }
}

} // namespace velvane
