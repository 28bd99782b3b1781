// Creating, opening and saving documents.
#include "ui/app/main_window.h"

#include "core/app/document_rules.h"
#include "core/app/recovery_journal.h"
#include "core/app/settings_keys.h"
#include "ui/app/document_window.h"
#include "ui/app/file_properties_dialog.h"
#include "ui/app/new_dialog.h"
#include "ui/app/picture_window.h"
#include "ui/commands/editing_commands.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/language_ui.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

namespace velvane {

namespace {

// Saves the document; a file made read-only, or changed by another program
// since the document read it, is replaced only when the user says so. The
// failure's reason, empty when it was saved or not replaced.
bool writeDocument(DocumentWindow& doc, const QString& path, Prompts& prompts, QString* problem)
{
    // The outside-change question is asked only when writing back to the file the document came
    // from. Save As to another path goes straight to the write.
    if (path == doc.Tag() && doc.outsideChange() == DiskChange::Changed) {
        Prompts::Message m;
        m.text = QStringLiteral("Soubor %1 byl mezitím změněn jiným programem.\r\n\r\n"
                                "Chcete jej přesto přepsat?")
                     .arg(QDir::toNativeSeparators(path));
        m.icon = Prompts::Icon::Warning;
        m.buttons = Prompts::Buttons::OkCancel;
        m.defaultButton = 1;
        if (prompts.message(m) != Prompts::Answer::Ok) {
            // A refusal leaves the problem empty. saveWhenHandedOver reports only a non-empty
            // problem, so declining shows no failure box.
            problem->clear();
            return false;
        }
    }
    // The first write has no options. Only a read-only failure leads to the question and a second
    // write with replaceReadOnly set.
    WriteResult written = doc.saveTo(path);
    if (written.failure == WriteFailure::ReadOnlyFile) {
        Prompts::Message m;
        m.text = QStringLiteral("Soubor %1 je jen pro čtení.\r\n\r\nChcete jej přesto přepsat?")
                     .arg(QDir::toNativeSeparators(path));
        m.icon = Prompts::Icon::Warning;
        m.buttons = Prompts::Buttons::YesNo;
        m.defaultButton = 1;
        if (prompts.message(m) != Prompts::Answer::Yes) {
            problem->clear();
            return false;
        }
        WriteOptions options;
        options.replaceReadOnly = true;
        written = doc.saveTo(path, options);
    }
    *problem = written.message;
    return written.ok;
}

// Another program changed or removed the document's file: an unmodified
// document offers to read it again, a modified one whether to give up the
// edits for it; a removed file leaves the text, marked as unsaved.
void askAboutOutsideChange(MainWindow& main, DocumentWindow& doc, Prompts& prompts)
{
    // A call that arrives while the question is on screen, for example from an activation during
    // it, returns at once instead of asking a second time.
    static bool asking = false;
    if (asking)
        return;
    FileStamp now;
    const DiskChange change = doc.outsideChange(&now);
    // The answer is tied to the file stamp seen now. Declining a reload is not asked again on
    // every activation, only after the file changes once more.
    if (change == DiskChange::None || doc.alreadyAnswered(now))
        return;
    // The stamp is marked answered before anything is shown, so a removal, a "No" and a "Yes" all
    // count as answered.
    doc.setAnswered(now);
    const QString path = QDir::toNativeSeparators(doc.Tag());
    if (change == DiskChange::Removed) {
        doc.pZmenitTitulekOkna(true);
        main.setPanelText(2, QStringLiteral("Soubor %1 byl smazán jiným programem; text zůstává v okně.").arg(path));
        return;
    }
    Prompts::Message m;
    m.text = doc.isMarkedModified()
                 ? QStringLiteral("Soubor %1 byl změněn jiným programem.\r\n\r\n"
                                  "Načíst jej znovu? Vaše neuložené změny se ztratí.")
                       .arg(path)
                 : QStringLiteral("Soubor %1 byl změněn jiným programem. Načíst znovu?").arg(path);
    m.icon = Prompts::Icon::Question;
    m.buttons = Prompts::Buttons::YesNo;
    // When unsaved edits would be lost, the default moves from the first button to the second.
    m.defaultButton = doc.isMarkedModified() ? 1 : 0;
    asking = true;
    const bool reload = prompts.message(m) == Prompts::Answer::Yes;
    asking = false;
    if (!reload)
        return;
    QString problem;
    // A failed reload and a reload that still reports a problem both write that problem to panel
    // 2.
    if (!doc.reloadFromDisk(&problem) || !problem.isEmpty())
        main.setPanelText(2, problem);
}

// A design view or preview hands its text over before the document is saved
// from the code view's text; `go` runs once it has (at once when it could at
// once), told whether it could and whether that came only after this call
// returned. False while it has not answered yet.
bool whenHandedOver(DocumentWindow* doc, const std::function<void(DocumentWindow&, bool ok, bool late)>& go)
{
    // The flags are shared with the callback because it may run after this call has returned.
    // answered shows whether it ran during handOver. returned turns true only after handOver is
    // back, so a callback run inside handOver gets late = false and a later one gets late = true.
    auto answered = std::make_shared<bool>(false);
    auto returned = std::make_shared<bool>(false);
    // If the window is destroyed before the answer arrives, go is not called, but answered is
    // still set.
    QPointer<DocumentWindow> guard(doc);
    doc->handOver([guard, go, answered, returned](bool ok) {
        *answered = true;
        if (guard)
            go(*guard, ok, *returned);
    });
    *returned = true;
    // A view that hands over at once runs go inside handOver, and this returns true. A view that
    // answers later makes this return false, and go runs afterwards with late true.
    return *answered;
}

QString handOverFailure(const DocumentWindow& doc, const QString& path)
{
    return QStringLiteral("Soubor „%1“ nebyl uložen: změny z návrhového zobrazení nelze převzít (%2). "
                          "Přepněte do zobrazení HTML a uložte znovu.")
        .arg(QDir::toNativeSeparators(path), doc.handOverProblem());
}

// Shown in panel 2 while a save waits for the design view's text.
const QString kSaveWaits =
    QStringLiteral("Probíhá převzetí změn z návrhového zobrazení; dokument se uloží, jakmile budou převzaty.");

} // namespace

// Every child window is deleted when closed. Its destruction schedules refreshTabs for the next
// event-loop turn, so the tab strip is rebuilt after the destruction has finished rather than
// during it.
QMdiSubWindow* MainWindow::addChildWindow(QWidget* child)
{
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(child->windowIcon());
    connect(sub, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, &MainWindow::refreshTabs); });
    return sub;
}

DocumentWindow* MainWindow::addDocumentWindow()
{
    auto* doc = new DocumentWindow(m_ctx);
    QMdiSubWindow* sub = addChildWindow(doc);
    connect(doc, &DocumentWindow::captionChanged, this, [this, sub, doc] {
        sub->setWindowTitle(doc->Caption());
        refreshTabs();
    });
    // A status word from any document, active or not, goes to panel 2.
    connect(doc, &DocumentWindow::statusWord, this, [this](const QString& w) { setPanelText(2, w); });
    connect(doc, &DocumentWindow::caretMoved, this, [this, doc](int line, int column) {
        if (doc == activeDocument())
            pUpdateCaretStatus(line, column);
    });
    connect(doc, &DocumentWindow::contextMenuRequested, this,
            [this](const QPoint& pos) { m_editMenu->popup(pos); });
    // Only documents with a path enter the recent-files list when they close.
    connect(doc, &DocumentWindow::closing, this, [this](DocumentWindow* closing) {
        if (!closing->Tag().isEmpty())
            addRecentFile(closing->Tag());
    });
    // Any view that is neither design nor preview is reported as a switch to code.
    connect(doc, &DocumentWindow::viewChanged, this, [this](int view) {
        m_editing->refresh(view == DocumentWindow::DesignMode  ? CommandEvent::SwitchedToDesign
                           : view == DocumentWindow::PreviewMode ? CommandEvent::SwitchedToPreview
                                                                : CommandEvent::SwitchedToCode);
    });
    // This second handler on caretMoved refreshes the command states only for the active document,
    // and only while it shows its code view.
    connect(doc, &DocumentWindow::caretMoved, this, [this, doc] {
        if (doc == activeDocument() && doc->viewMode() == DocumentWindow::CodeView)
            m_editing->refresh(CommandEvent::CodeEditorChanged);
    });
    // Clicks and keys in the design view arrive inside the page's own
    // message; the command states ask the page, which cannot answer before
    // that message ends. They are asked on the next turn, once for a burst.
    auto* designRefresh = new QTimer(doc);
    // A zero-interval single-shot timer that each signal restarts. A burst of clicks or state
    // changes before the next turn gives one refresh.
    designRefresh->setSingleShot(true);
    designRefresh->setInterval(0);
    connect(designRefresh, &QTimer::timeout, this, [this, doc] {
        if (doc == activeDocument())
            m_editing->refresh(CommandEvent::DesignClicked);
    });
    connect(doc, &DocumentWindow::designClicked, designRefresh, qOverload<>(&QTimer::start));
    connect(doc, &DocumentWindow::designStateChanged, designRefresh, qOverload<>(&QTimer::start));
    // Whether another program changed the file is checked when the document
    // or the program becomes active, once the activation is over.
    auto* diskCheck = new QTimer(doc);
    diskCheck->setSingleShot(true);
    diskCheck->setInterval(0);
    connect(diskCheck, &QTimer::timeout, this, [this, doc] {
        if (doc == activeDocument())
            askAboutOutsideChange(*this, *doc, *m_ctx.prompts);
    });
    connect(m_mdiArea, &QMdiArea::subWindowActivated, diskCheck, [diskCheck, doc](QMdiSubWindow* w) {
        if (w && w->widget() == doc)
            diskCheck->start();
    });
    // Program activation starts the timer of every open document. Only the active document's timer
    // reaches the question, because of the check in its timeout.
    connect(qApp, &QGuiApplication::applicationStateChanged, diskCheck, [diskCheck](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            diskCheck->start();
    });
    // Each editor's find request goes to the main window's single find bar.
    connect(doc->CodeMax(), &CodeEditor::findDialogRequested, this, [this](bool replace) {
        m_editing->showFindBar(replace);
    });
    return doc;
}

// The counter only grows during a run. With a count of 3 and an extension ".html", the caption is
// "nový3.html".
DocumentWindow* MainWindow::pNewDocument(const QString& text, const QString& kind)
{
    DocumentWindow* doc = addDocumentWindow();
    ++m_newDocCount;
    CodeEditor* editor = doc->CodeMax();
    doc->setNewText(text);
    editor->SetLanguage(kind);
    const NewDocumentKind k = newDocumentKind(kind);
    // The caret starts at the line the kind prescribes, in column 0.
    editor->SetCaretPos(k.caretLine, 0);
    doc->setCaption(QStringLiteral("nový%1%2").arg(m_newDocCount).arg(k.extension));
    if (QMdiSubWindow* sub = subWindowOf(doc))
        sub->showMaximized();
    editor->setFocus();
    refreshTabs();
    return doc;
}

DocumentWindow* MainWindow::restoreDocument(const recovery::Record& record)
{
    DocumentWindow* doc = addDocumentWindow();
    QString caption = record.caption;
    // A record without a path is an unsaved new document. Its leading "nový" and digits are
    // renumbered for this run: with the counter at 2, "nový7.css" becomes "nový3.css". A caption
    // without that prefix is left as it is.
    if (record.path.isEmpty()) {
        // A new document gets the next number of this run, its kind kept.
        ++m_newDocCount;
        static const QRegularExpression numbered(QStringLiteral("^nový\\d+"));
        caption.replace(numbered, QStringLiteral("nový%1").arg(m_newDocCount));
    } else {
        // A document that had a file takes its caption from the path, not from the stored caption.
        caption = fileNameOf(record.path);
    }
    doc->setCaption(caption);
    doc->restore(record);
    if (QMdiSubWindow* sub = subWindowOf(doc))
        sub->showMaximized();
    doc->CodeMax()->setFocus();
    refreshTabs();
    return doc;
}

void MainWindow::openPicture(const QString& path)
{
    auto* picture = new PictureWindow;
    QMdiSubWindow* sub = addChildWindow(picture);
    picture->setWindowTitle(fileNameOf(path));
    sub->setWindowTitle(picture->windowTitle());
    sub->showMaximized();
    picture->pZvolitCestuKObrazku(path);
}

// An empty path opens the file dialog. A cancelled dialog or an empty answer returns null without
// making a window.
DocumentWindow* MainWindow::pOpenFile(const QString& path)
{
    QString chosen = path;
    bool fromDialog = false;
    if (chosen.isEmpty()) {
        Prompts::FileDialog d;
        d.filter = openFilter();
        const auto answer = m_ctx.prompts->openFile(d);
        if (!answer || answer->path.isEmpty())
            return nullptr;
        chosen = answer->path;
        fromDialog = true;
    }
    // A path from the dialog and a path from a caller are tested as pictures in different ways. A
    // picture opens in a PictureWindow, and null is returned because no document was made.
    if (fromDialog ? isPictureFromDialog(chosen) : isPictureFromCaller(chosen)) {
        openPicture(chosen);
        refreshTabs();
        return nullptr;
    }
    const QFileInfo info(chosen);
    // A name the system gave in another encoding than ours cannot be spelt
    // back: opening it would make an empty document under another name.
    if (!info.exists() && !info.isSymLink() && chosen.contains(QChar(QChar::ReplacementCharacter))) {
        Prompts::Message m;
        m.text = QStringLiteral("Soubor %1 nelze otevřít: jeho název není v kódování UTF-8. "
                                "Přejmenujte jej a otevřete znovu.")
                     .arg(QDir::toNativeSeparators(chosen));
        m.icon = Prompts::Icon::Critical;
        m_ctx.prompts->message(m);
        return nullptr;
    }
    // The document keeps its full path, whatever folder the program runs in.
    chosen = info.absoluteFilePath();
    DocumentWindow* doc = addDocumentWindow();
    QString problem;
    // A missing file still gives a window: it is empty, tagged with the path, and a save writes
    // the file there.
    if (info.exists() || info.isSymLink())
        doc->loadFile(chosen, &problem);
    doc->setTag(chosen);
    pSetLanguageByFileName(chosen, *doc->CodeMax());
    doc->setCaption(fileNameOf(chosen));
    // The flag is cleared after loading and setting the language, so a freshly opened file starts
    // unmodified.
    doc->CodeMax()->setModified(false);
    if (QMdiSubWindow* sub = subWindowOf(doc))
        sub->showMaximized();
    // A load problem is only shown in panel 2, and the window stays open.
    if (!problem.isEmpty())
        setPanelText(2, problem);
    refreshTabs();
    return doc;
}

void MainWindow::reportSaveFailure(const QString& path, const QString& problem)
{
    Prompts::Message m;
    // Without a reason the generic text shows the path as given, not in native separators.
    m.text = problem.isEmpty() ? QStringLiteral("Soubor %1 nelze uložit.").arg(path) : problem;
    m.icon = Prompts::Icon::Critical;
    m_ctx.prompts->message(m);
}

// Writes the document to path once its view has handed the text over;
// `renamed` runs after a successful write, before the document is unmarked.
void MainWindow::saveWhenHandedOver(DocumentWindow* doc, const QString& path,
                                    const std::function<void(DocumentWindow&)>& renamed,
                                    const std::function<void()>& later)
{
    // m_saveResult is 1 for a failed, declined or handed-over-failed save and 0 once the file is
    // written.
    const bool answered = whenHandedOver(doc, [this, path, renamed, later](DocumentWindow& saved, bool handedOver,
                                                                            bool late) {
        QString problem;
        if (!handedOver) {
            m_saveResult = 1;
            reportSaveFailure(path, handOverFailure(saved, path));
            return;
        }
        if (!writeDocument(saved, path, *m_ctx.prompts, &problem)) {
            m_saveResult = 1;
            if (!problem.isEmpty())
                reportSaveFailure(path, problem);
            return;
        }
        m_saveResult = 0;
        // renamed runs before the title is unmarked, so after Save As the new tag and caption are
        // in place when the window is marked saved.
        renamed(saved);
        setPanelText(2, QStringLiteral("Uloženo"));
        saved.pZmenitTitulekOkna(false);
        // later runs only for a save that finished after this call returned. When the save ends
        // inside the call, the caller sees the result in the return value instead.
        if (late && later)
            later();
    });
    // While the design view has not answered, panel 2 says the save is waiting.
    if (!answered)
        setPanelText(2, kSaveWaits);
}

int MainWindow::pSaveDocument()
{
    return saveDocument({});
}

int MainWindow::pSaveDocumentAs()
{
    return saveDocumentAs({});
}

int MainWindow::saveDocument(const std::function<void()>& later)
{
    DocumentWindow* doc = activeDocument();
    if (!doc) {
        m_saveResult = 1;
        return m_saveResult;
    }
    if (doc->refuseWhileSwitching()) {
        m_saveResult = 1;
        return m_saveResult;
    }
    // A file that could not be read is not what the window holds: it is
    // never written over unasked.
    if (doc->Tag().isEmpty() || doc->isApartFromFile())
        return saveDocumentAs(later);
    const QString path = doc->Tag();
    // The result starts at 1, so a save still waiting for the hand-over returns 1. Only a write
    // completed within this call has set it to 0 before the return.
    m_saveResult = 1;
    saveWhenHandedOver(doc, path, [](DocumentWindow&) {}, later);
    return m_saveResult;
}

int MainWindow::saveDocumentAs(const std::function<void()>& later)
{
    m_saveResult = 1;
    DocumentWindow* doc = activeDocument();
    if (!doc || doc->refuseWhileSwitching())
        return m_saveResult;
    // A trailing '*' in the caption marks unsaved text and is dropped from the suggested name.
    QString name = doc->Caption();
    if (name.endsWith(QLatin1Char('*')))
        name.chop(1);
    Prompts::FileDialog d;
    d.filter = saveFilter();
    d.fileName = name;
    if (!doc->Tag().isEmpty())
        d.directory = QFileInfo(doc->Tag()).absolutePath();
    // The text after the last dot picks the filter, and a name without a dot is used whole.
    // "nový1.css" looks up "css"; no match (0 or less) falls back to the last filter chosen.
    const int index = saveFilterIndexFor(name.mid(name.lastIndexOf(QLatin1Char('.')) + 1));
    d.filterIndex = index > 0 ? index : m_saveFilterIndex;
    const auto answer = m_ctx.prompts->saveFile(d);
    if (!answer || answer->path.isEmpty())
        return m_saveResult;
    // The chosen filter is remembered for the next Save As that finds no match by extension.
    m_saveFilterIndex = answer->filterIndex;
    const QString path = answer->path;
    saveWhenHandedOver(doc, path, [this, path](DocumentWindow& saved) {
        saved.setTag(path);
        saved.setCaption(fileNameOf(path));
        refreshTabs();
    }, later);
    return m_saveResult;
}

void MainWindow::showProperties()
{
    DocumentWindow* doc = activeDocument();
    if (!doc)
        return;
    if (doc->Tag().isEmpty()) {
        Prompts::Message m;
        m.text = QStringLiteral("Pro zobrazení vlastností musíte soubor nejdříve uložit.");
        m.icon = Prompts::Icon::Warning;
        m_ctx.prompts->message(m);
        return;
    }
    FilePropertiesDialog dialog(doc->Tag(), this);
    dialog.exec();
}

void MainWindow::previewInBrowser()
{
    DocumentWindow* doc = activeDocument();
    if (!doc)
        return;
    if (doc->Tag().isEmpty()) {
        Prompts::Message m;
        m.text = QStringLiteral("Pro zobrazení náhledu musíte soubor nejdříve uložit.");
        m.icon = Prompts::Icon::Warning;
        m_ctx.prompts->message(m);
        return;
    }
    // The browser is given the saved file, so unsaved edits do not appear in the preview.
    m_ctx.prompts->openUrl(QUrl::fromLocalFile(doc->Tag()));
}

void MainWindow::showNewDialog()
{
    NewDialog dialog(*this);
    dialog.exec();
}

void MainWindow::printDocument()
{
    // Printing goes through the code editor whichever view is shown.
    if (DocumentWindow* doc = activeDocument())
        doc->CodeMax()->PrintContents(0, 12);
}

} // namespace velvane
