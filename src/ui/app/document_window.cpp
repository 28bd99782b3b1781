/*
 * A document window whose code editor holds the master copy of the text. Design and preview views
 * are created on first use and read the page from a working copy on disk. Switching views runs
 * asynchronously through switchView, handOver, continueSwitch and enterHtmlView. While m_switching
 * is set, the editors are disabled, and a design view's serialized page is merged back by patching
 * the original source, on a single worker thread for large pages. The window also keeps a file
 * stamp for outside changes, saves with the format the file was read in, and feeds a recovery
 * journal on timers, dropping the entry when the caption's '*' mark is removed or the window
 * closes.
 */
#include "ui/app/document_window.h"

#include "core/app/document_rules.h"
#include "core/app/paths.h"
#include "core/app/recovery_journal.h"
#include "core/app/settings_keys.h"
#include "core/app/temp_copies.h"
#include "core/editor/text_splice.h"
#include "core/html/source_patch.h"
#include "ui/app/app_context.h"
#include "ui/app/lazy_icon.h"
#include "ui/commands/design_view.h"
#include "ui/editor/appearance_settings.h"
#include "ui/editor/code_editor.h"
#include "ui/editor/editor_settings_dialog.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStackedLayout>
#include <QToolBar>
#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>

namespace velvane {

namespace {

// These values are shared by every window and set through setJournalTiming. The pause is how long
// typing must stop before the journal is written. The limit caps how long a continuous run of
// edits waits. A negative pause turns journalling off.
int journalPauseMs = 2000;
int journalLimitMs = 30000;

} // namespace

DocumentWindow::DocumentWindow(AppContext& ctx, QWidget* parent) : QWidget(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("frmDoc"));
    // The window deletes itself once a close is accepted, and the destructor then drops its
    // journal entry.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 6);
    layout->setSpacing(4);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setIconSize(QSize(16, 16));
    m_viewGroup = new QActionGroup(this);
    m_viewGroup->setExclusive(true);
    const struct {
        const char* key;
        const char* caption;
        const char* tooltip;
        const char* icon;
    } buttons[] = {{"html", "HTML", "Zdrojový kód stránky", "text-html"},
                   {"design", "Návrh", "Úpravy stránky v návrhovém zobrazení", "document-edit"},
                   {"preview", "Náhled", "Náhled stránky, jak ji ukáže prohlížeč", "document-preview"}};
    // Each action's objectName is its key, which pressButton and refuseWhileSwitching use to find
    // the button again.
    for (const auto& b : buttons) {
        QAction* a = m_toolbar->addAction(lazyThemeIcon(QString::fromLatin1(b.icon)),
                                          QString::fromUtf8(b.caption));
        a->setObjectName(QString::fromLatin1(b.key));
        a->setToolTip(QString::fromUtf8(b.tooltip));
        a->setCheckable(true);
        m_viewGroup->addAction(a);
        const QString key = QString::fromLatin1(b.key);
        connect(a, &QAction::triggered, this, [this, key] { switchView(key); });
    }
    // The HTML button starts checked, matching the code editor as the only page.
    m_viewGroup->actions().constFirst()->setChecked(true);
    layout->addWidget(m_toolbar);

    m_stack = new QStackedLayout;
    m_codeMax = new CodeEditor(this);
    m_codeMax->setObjectName(QStringLiteral("CodeMax"));
    m_stack->addWidget(m_codeMax);
    layout->addLayout(m_stack, 1);

    AttachEditorSettingsDialog(*m_codeMax, *m_ctx.prompts);
    // The editor's settings are read here and written back in closeEvent.
    ReadSettings(*m_codeMax, *m_ctx.settings);
    connect(m_codeMax, &CodeEditor::selectionChangedEvent, this, &DocumentWindow::onSelectionChanged);
    // The pause timer restarts with every edit, while the limit timer starts only once per run of
    // edits. With the defaults, typing nonstop from 0 s writes at 30 s, and a single keystroke
    // writes 2 s later.
    m_journalPause = new QTimer(this);
    m_journalPause->setSingleShot(true);
    m_journalLimit = new QTimer(this);
    m_journalLimit->setSingleShot(true);
    connect(m_journalPause, &QTimer::timeout, this, &DocumentWindow::writeJournal);
    connect(m_journalLimit, &QTimer::timeout, this, &DocumentWindow::writeJournal);
    connect(m_codeMax, &QsciScintilla::textChanged, this, &DocumentWindow::journalChanged);
    connect(m_codeMax, &CodeEditor::mouseButtonEvent, this, [this](int button, const QPoint& pos) {
        if (button == 2)
            Q_EMIT contextMenuRequested(m_codeMax->mapToGlobal(pos));
    });
}

DocumentWindow::~DocumentWindow()
{
    // The journal entry goes with the window.
    discardJournal();
}

void DocumentWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    // captionChanged is emitted even if the title did not change.
    Q_EMIT captionChanged();
}

// A trailing '*' on the caption is the modified mark. Adding the mark schedules a journal write,
// and removing it drops the journal entry. Every branch emits captionChanged, directly or through
// setCaption, even when the mark was already right.
void DocumentWindow::pZmenitTitulekOkna(bool add)
{
    if (add)
        journalChanged();
    else
        discardJournal();
    const QString caption = Caption();
    if (add && !caption.endsWith(QLatin1Char('*')))
        setCaption(caption + QLatin1Char('*'));
    else if (!add && caption.endsWith(QLatin1Char('*')))
        setCaption(caption.chopped(1));
    else
        Q_EMIT captionChanged();
}

void DocumentWindow::onSelectionChanged()
{
    // This applies only in the code view. Design edits arrive through displayChanged instead.
    if (m_view == CodeView && m_codeMax->Modified()) {
        Q_EMIT statusWord(QStringLiteral("Změněno"));
        // Once the caption says so, a key only tells the journal.
        if (isMarkedModified())
            journalChanged();
        else
            pZmenitTitulekOkna(true);
    }
    const SelectionRange sel = m_codeMax->GetSel(true);
    Q_EMIT caretMoved(sel.endLine, sel.endCol);
}

bool DocumentWindow::isHtmlDocument() const
{
    // The extension comes from the file path, or for an untitled document from the caption without
    // its '*'. startsWith("htm") accepts both htm and html.
    const QString ext = extensionOf(m_tag.isEmpty() ? Caption().remove(QLatin1Char('*')) : m_tag);
    return ext.startsWith(QLatin1String("htm")) || ext == QLatin1String("php") || ext == QLatin1String("asp")
           || ext == QLatin1String("xhtml") || m_codeMax->IsLanguage(QStringLiteral("html"));
}

// For a saved document the working copy lives next to the file, and for an untitled one in the
// temp folder under the caption. It is named with number 1.
QString DocumentWindow::tempCopyPath() const
{
    QString folder;
    QString name;
    if (!m_tag.isEmpty()) {
        const QFileInfo info(m_tag);
        folder = info.absolutePath();
        name = info.fileName();
    } else {
        folder = paths::tempDir();
        name = Caption();
        if (name.endsWith(QLatin1Char('*')))
            name.chop(1);
    }
    const QString first = paths::addSeparator(folder) + temporaryCopyName(name, 1);
    // While this window owns a copy made for the same first choice, that copy's path is returned,
    // which may carry a higher number.
    return m_ownsTempCopy && first == m_tempCopyFirstChoice ? m_tempCopyPath : first;
}

// Ensures this window owns a working-copy file for its current name by trying numbers 1 to 100
// until claimNewFile creates one. For example, if numbers 1 and 2 exist, the copy becomes number
// 3, and m_tempCopyFirstChoice keeps the number-1 path so that tempCopyPath still resolves to it.
bool DocumentWindow::claimTempCopy(QString* why)
{
    const QString first = tempCopyPath();
    // The copy for this name already exists and is ours.
    if (m_ownsTempCopy && first == m_tempCopyPath)
        return true;
    // A file of that name that we did not make is somebody's own: the copy
    // takes the next free name instead.
    const QFileInfo info(first);
    const QString folder = paths::addSeparator(info.absolutePath());
    const QString name = info.fileName().mid(2); // without ".$"
    for (int n = 1; n <= 100; ++n) {
        const QString candidate = folder + temporaryCopyName(name, n);
        // Returns 0 when it created the file and an errno value otherwise. EEXIST moves on to the
        // next number.
        const int error = claimNewFile(candidate);
        if (error == 0) {
            // The document moved (Save As): the copy under its old name is ours
            // and nothing reads it any more.
            if (m_ownsTempCopy)
                removeTempCopy();
            // The path is registered with temp_copies here and unregistered in removeTempCopy.
            temp_copies::add(candidate);
            m_tempCopyPath = candidate;
            m_ownsTempCopy = true;
            m_tempCopyFirstChoice = first;
            return true;
        }
        if (error != EEXIST) {
            *why = systemReason(error);
            return false;
        }
    }
    *why = QStringLiteral("ve složce „%1“ není volný název pro pracovní kopii").arg(QDir::toNativeSeparators(folder));
    return false;
}

void DocumentWindow::removeTempCopy()
{
    // Deletes the file and its registration. m_tempCopyPath keeps the old path.
    QFile::remove(m_tempCopyPath);
    temp_copies::remove(m_tempCopyPath);
    m_ownsTempCopy = false;
}

bool DocumentWindow::writeTempCopy(const QString& text, QString* why)
{
    if (!claimTempCopy(why))
        return false;
    // The copy only carries text between our own views: UTF-8 with a
    // byte-order mark reads back the same whatever the page declares.
    WriteOptions options;
    // Octal 0600: read and write for the owner only.
    options.mode = 0600;
    const WriteResult written =
        writeFileSafely(m_tempCopyPath, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), options);
    if (!written.ok)
        *why = written.message;
    return written.ok;
}

QString DocumentWindow::currentText()
{
    return m_codeMax->Text();
}

// Loads the UTF-8 bytes directly when readTextFile kept them, and the decoded QString otherwise.
// It then sets the EOL mode and clears the modified flag. On success, problem receives the
// decoder's warning, which may be empty. decodedOut receives the format with the text fields
// cleared, so no second copy of the page is kept. On failure nothing is loaded and decodedOut is
// left untouched.
bool DocumentWindow::readIntoEditor(const QString& path, QString* problem, DecodedText* decodedOut)
{
    DecodedText decoded;
    QString error;
    if (!readTextFile(path, &decoded, &error, TextForm::Utf8BytesWhenPossible)) {
        if (problem)
            *problem = error;
        return false;
    }
    if (!decoded.utf8.isNull())
        m_codeMax->SetTextUtf8(decoded.utf8);
    else
        m_codeMax->SetText(decoded.text);
    applyLineBreak(decoded.lineBreak);
    m_codeMax->setModified(false);
    if (problem)
        *problem = decoded.warning;
    if (decodedOut) {
        decoded.text.clear();
        decoded.utf8.clear();
        *decodedOut = decoded;
    }
    return true;
}

void DocumentWindow::applyLineBreak(const QString& lineBreak)
{
    // "\r\n" gives Windows and "\r" gives Mac. Anything else, including an empty string, gives
    // Unix.
    m_codeMax->setEolMode(lineBreak == QLatin1String("\r\n") ? QsciScintilla::EolWindows
                          : lineBreak == QLatin1String("\r")  ? QsciScintilla::EolMac
                                                              : QsciScintilla::EolUnix);
}

void DocumentWindow::setNewText(const QString& text)
{
    // A new text has no encoding or BOM of its own, so the defaults of DecodedText apply.
    m_format = DecodedText();
    // New lines follow the ones the text brings (a template's CR LF), so
    // that no file mixes them.
    m_format.lineBreak = dominantLineBreak(text);
    m_codeMax->SetText(text);
    applyLineBreak(m_format.lineBreak);
    m_codeMax->setModified(false);
}

// On a failed read m_format keeps its previous value, because readIntoEditor fills it only on
// success.
bool DocumentWindow::loadFile(const QString& path, QString* problem)
{
    const bool read = readIntoEditor(path, problem, &m_format);
    // A missing file is simply a new one; one that is there but unreadable
    // (too big, no permission, a folder) must not be written over by Save.
    const QFileInfo info(path);
    // For example, a missing path gives read false and exists false, so the flag stays false and
    // Save may create the file. An unreadable existing file sets the flag, and its stamp is left
    // empty.
    m_apartFromFile = !read && (info.exists() || info.isSymLink());
    m_stamp = m_apartFromFile ? FileStamp() : stampFile(path);
    m_answered = m_stamp;
    return read;
}

DiskChange DocumentWindow::outsideChange(FileStamp* now) const
{
    // Untitled documents and files kept apart never report a change.
    if (m_tag.isEmpty() || m_apartFromFile)
        return DiskChange::None;
    return diskChange(m_stamp, m_tag, now);
}

bool DocumentWindow::reloadFromDisk(QString* problem)
{
    // Loading replaces the editor's text, which the HTML views only show through the copy, so the
    // code view comes first.
    if (m_view != CodeView) {
        showCodeView();
        Q_EMIT viewChanged(m_view);
    }
    if (!loadFile(m_tag, problem))
        return false;
    // Clears the '*' mark and drops the journal entry.
    pZmenitTitulekOkna(false);
    return true;
}

WriteResult DocumentWindow::saveTo(const QString& path, const WriteOptions& options)
{
    const QString text = currentText();
    // A null text means the hand-over failed. The reason comes from handOverProblem, and nothing
    // is written.
    if (text.isNull()) {
        WriteResult r;
        r.failure = WriteFailure::Other;
        r.message = QStringLiteral("Soubor „%1“ nebyl uložen: změny z návrhového zobrazení nelze převzít (%2). "
                                   "Přepněte do zobrazení HTML a uložte znovu.")
                        .arg(QDir::toNativeSeparators(path), handOverProblem());
        return r;
    }
    // Encodes with the format the file was read in. A non-empty error means nothing is written.
    const EncodedText encoded = encodeText(text, m_format, isHtmlDocument());
    if (!encoded.error.isEmpty()) {
        WriteResult r;
        r.failure = WriteFailure::Other;
        r.message = encoded.error;
        return r;
    }
    const WriteResult written = writeFileSafely(path, encoded.bytes, options);
    if (!written.ok)
        return written;
    // What was written is what the file now is.
    m_format.encoding = encoded.encoding;
    m_format.bom = encoded.bom;
    m_format.declared = declaredCharset(text);
    m_apartFromFile = false;
    // The stamp is taken from the bytes just written.
    m_stamp = stampFile(path, &encoded.bytes);
    m_answered = m_stamp;
    // In an HTML view the editor's modified flag is left as it is.
    if (m_view == CodeView)
        m_codeMax->setModified(false);
    return written;
}

DesignView* DocumentWindow::ensureDesign(bool preview)
{
    // Each view is made once, on first use, and then kept in its member.
    DesignView*& view = preview ? m_preview : m_design;
    if (!view) {
        view = new DesignView(preview ? DesignView::Mode::Preview : DesignView::Mode::Design, this);
        view->setObjectName(preview ? QStringLiteral("DHTMLEditP") : QStringLiteral("DHTMLEdit"));
        if (!preview) {
            SettingsStore& s = *m_ctx.settings;
            auto flag = [&](const char* key) {
                return SettingsStore::toBool(s.Read(settings::Data, QString::fromLatin1(key))).value_or(false);
            };
            auto number = [&](const char* key) {
                // A missing or non-numeric value gives 50.
                return SettingsStore::toInt(s.Read(settings::Data, QString::fromLatin1(key))).value_or(50);
            };
            view->SetShowDetails(flag("ShowDetailsDHTML"));
            view->SetShowBorders(flag("ShowBorders"));
            view->SetSnapToGrid(flag("SnapToGrid"));
            view->SetSnapToGridX(number("SnapToGridX"));
            view->SetSnapToGridY(number("SnapToGridY"));
            // Design edits mark the document only while the design view is current.
            connect(view, &DesignView::displayChanged, this, [this] {
                if (m_view == DesignMode) {
                    Q_EMIT statusWord(QStringLiteral("Změněno"));
                    pZmenitTitulekOkna(true);
                }
            });
        }
        // A view whose engine died answers nothing more: the code view comes
        // back at once instead of at the next save or switch (a switch under
        // way hears of it itself).
        connect(view, &DesignView::engineDied, this, [this, view] {
            if (m_stack->currentWidget() == view)
                QTimer::singleShot(0, this, [this, view] {
                    if (m_stack->currentWidget() == view && view->hasDied() && !m_switching) {
                        handOverFailed();
                        Q_EMIT viewChanged(m_view);
                    }
                });
        });
        connect(view, &DesignView::contextMenuRequested, this, &DocumentWindow::contextMenuRequested);
        connect(view, &DesignView::clicked, this, &DocumentWindow::designClicked);
        // Only the visible view reports state.
        connect(view, &DesignView::stateChanged, this, [this, view] {
            if (m_stack->currentWidget() == view)
                Q_EMIT designStateChanged();
        });
        m_stack->addWidget(view);
    }
    return view;
}

void DocumentWindow::pressButton(const QString& key)
{
    // setChecked does not emit triggered, so this never re-enters switchView. The exclusive group
    // unchecks the other buttons.
    for (QAction* a : m_viewGroup->actions())
        if (a->objectName() == key)
            a->setChecked(true);
}

void DocumentWindow::showCodeView()
{
    // Callers emit viewChanged themselves.
    m_stack->setCurrentWidget(m_codeMax);
    m_view = CodeView;
    pressButton(QStringLiteral("html"));
    m_codeMax->setFocus();
}

void DocumentWindow::enterCodeView()
{
    // The code view already holds the text last handed over.
    showCodeView();
}

// Pages up to this size are patched at once; a larger one's source is read
// and patched on a worker, one task after the other in the order given.
constexpr qsizetype patchAtOnceChars = 32 * 1024;

// The state is shared through shared_ptr, so a worker task keeps it alive after the window has
// replaced or dropped it.
struct DocumentWindow::PatchState {
    QString original;
    bool atOnce = true;
    std::unique_ptr<SourcePatcher> patcher; // read on first use

    PatchResult patch(const QString& serialized)
    {
        // For large pages, preparePatcher's task has built the patcher already. The single-thread
        // pool runs that task before any later patch task.
        if (!patcher)
            patcher = std::make_unique<SourcePatcher>(original);
        return patcher->patch(serialized);
    }
};

namespace {

QThreadPool& patchWorker()
{
    // Created once and parented to qApp. One thread makes the tasks run one at a time in the order
    // they were started.
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool(qApp);
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

} // namespace

void DocumentWindow::preparePatcher(const QString& original)
{
    auto state = std::make_shared<PatchState>();
    state->original = original;
    // 32 * 1024 = 32768, so a page of 32768 characters is patched on the GUI thread, and one of
    // 32769 on the worker.
    state->atOnce = original.size() <= patchAtOnceChars;
    // Earlier tasks keep the previous state, and only later hand-overs use this one.
    m_patch = state;
    if (!state->atOnce)
        patchWorker().start([state] { state->patcher = std::make_unique<SourcePatcher>(state->original); });
}

void DocumentWindow::takeDesignText(DesignView* from, const QString& serialized, std::function<void()> done)
{
    // An unchanged page hands back the text it was given.
    if (m_codeMax->Text() == serialized) {
        done();
        return;
    }
    // Only the design view's text is patched against the source it loaded. Preview text is applied
    // as it is.
    const std::shared_ptr<PatchState> state = from == m_design ? m_patch : nullptr;
    if (!state) {
        applyDesignText(serialized);
        done();
        return;
    }
    QPointer<DocumentWindow> self(this);
    // If the window is gone the result is dropped, and done is never called.
    auto take = [self, done](const PatchResult& result) {
        if (!self)
            return;
        self->applyDesignText(result.text);
        if (result.fallback)
            self->showStatus(wholePageRewrittenMessage());
        done();
    };
    if (state->atOnce) {
        take(state->patch(serialized));
        return;
    }
    patchWorker().start([state, serialized, take] {
        const PatchResult result = state->patch(serialized);
        // The functor runs in qApp's thread, which is the GUI thread.
        QMetaObject::invokeMethod(qApp, [take, result] { take(result); });
    });
}

void DocumentWindow::applyDesignText(const QString& text)
{
    // Only the changed part goes in, as one step the code view can undo; the
    // rest keeps its bookmarks, folds and place on screen.
    const TextSplice splice = utf8Splice(m_codeMax->TextUtf8(), text.toUtf8());
    if (splice.isEmpty())
        return;
    // Scintilla refuses changes to a read-only document, so the flag is lifted for the replace and
    // then restored.
    const bool readOnly = m_codeMax->isReadOnly();
    m_codeMax->setReadOnly(false);
    m_codeMax->SendScintilla(QsciScintillaBase::SCI_BEGINUNDOACTION);
    m_codeMax->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(splice.from),
                             static_cast<long>(splice.to));
    m_codeMax->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<unsigned long>(splice.with.size()),
                             splice.with.constData());
    m_codeMax->SendScintilla(QsciScintillaBase::SCI_ENDUNDOACTION);
    m_codeMax->setReadOnly(readOnly);
    applyLineBreak(dominantLineBreak(text));
    // After this the editor matches the design view's page.
    m_codeMax->setModified(false);
}

void DocumentWindow::handOver(std::function<void(bool ok)> done)
{
    // In the code view there is nothing to take back, so done(true) is called at once. A view that
    // gives no text yields done(false).
    DesignView* view = m_view == DesignMode ? m_design : m_view == PreviewMode ? m_preview : nullptr;
    if (!view) {
        done(true);
        return;
    }
    QPointer<DocumentWindow> self(this);
    view->serialize([self, view, done](std::optional<QString> text) {
        if (!self)
            return;
        if (!text) {
            done(false);
            return;
        }
        self->takeDesignText(view, *text, [done] { done(true); });
    });
}

// The click has already checked another button in the exclusive group, so the button of the
// running switch is checked again.
bool DocumentWindow::refuseWhileSwitching()
{
    if (!m_switching)
        return false;
    showStatus(QStringLiteral("Probíhá přepnutí zobrazení; akce nebyla provedena, zopakujte ji po jeho dokončení."));
    pressButton(m_switchKey);
    return true;
}

void DocumentWindow::showStatus(const QString& text)
{
    Q_EMIT statusWord(text);
}

void DocumentWindow::enterHtmlView(bool preview)
{
    DesignView* view = ensureDesign(preview);
    // The code view stays in sight until the page is there; a command that
    // changed its text meanwhile makes the page load again.
    const QString taken = m_codeMax->Text();
    if (!preview)
        preparePatcher(taken);
    QPointer<DocumentWindow> self(this);
    const QString key = m_switchKey;
    const bool started = view->LoadDocument(m_tempCopyPath, [self, view, preview, taken, key](bool ok) {
        if (!self)
            return;
        // The editor changed while the page loaded, so the switch starts over: the copy is
        // rewritten and the page loads again.
        if (ok && self->m_codeMax->Text() != taken) {
            self->continueSwitch(key);
            return;
        }
        self->endSwitch();
        if (!ok) {
            self->returnToCodeAfterFailure();
        } else {
            self->m_stack->setCurrentWidget(view);
            self->m_view = preview ? PreviewMode : DesignMode;
            view->setFocus();
        }
        Q_EMIT self->viewChanged(self->m_view);
    });
    if (!started) {
        m_stack->setCurrentWidget(view); // it says why it cannot be
        endSwitch();
        returnToCodeAfterFailure();
        Q_EMIT viewChanged(m_view);
    }
}

void DocumentWindow::returnToCodeAfterFailure()
{
    Prompts::Message m;
    m.text = QStringLiteral("Při načítání souboru nastala chyba.\r\n\r\n"
                            "Kliknutím na tlačítko OK se vrátíte do HTML zobrazení.");
    m.icon = Prompts::Icon::Critical;
    m_ctx.prompts->message(m);
    // The copy the view failed on holds the text last handed over; the code
    // view takes it back, so nothing typed before is lost.
    m_view = CodeView;
    enterCodeView();
}

QString DocumentWindow::handOverProblem() const
{
    // The view is chosen the same way as in handOver.
    const DesignView* view = m_view == DesignMode ? m_design : m_view == PreviewMode ? m_preview : nullptr;
    return view && view->hasDied() ? QStringLiteral("jeho proces skončil") : QStringLiteral("neodpovědělo");
}

void DocumentWindow::handOverFailed()
{
    const QString why = handOverProblem();
    // The code view holds the text last handed over.
    showCodeView();
    // Edits made in the design view since may be gone: the document stays
    // marked so that closing it asks.
    pZmenitTitulekOkna(true);
    showStatus(QStringLiteral("Změny z návrhového zobrazení nelze převzít (%1); zobrazen je text "
                              "naposledy převzatý do zobrazení HTML.")
                   .arg(why));
}

void DocumentWindow::switchView(const QString& key)
{
    // Unknown keys are ignored.
    const bool toCode = key == QLatin1String("html");
    const bool toPreview = key == QLatin1String("preview");
    if (!toCode && !toPreview && key != QLatin1String("design"))
        return;
    if (refuseWhileSwitching())
        return;
    m_switching = true;
    m_switchKey = key;
    pressButton(key);
    // Nothing typed now may go where the text has already been taken from.
    for (QWidget* w : {static_cast<QWidget*>(m_codeMax), static_cast<QWidget*>(m_design),
                       static_cast<QWidget*>(m_preview)})
        if (w)
            w->setEnabled(false);
    if (!m_busyDelay) {
        m_busyDelay = new QTimer(this);
        m_busyDelay->setSingleShot(true);
        m_busyDelay->setInterval(300);
        // The label is made once and reused. It appears only if the switch lasts over 300 ms and
        // is centred over the stack.
        connect(m_busyDelay, &QTimer::timeout, this, [this] {
            if (!m_busy) {
                auto* label = new QLabel(QStringLiteral("Probíhá přepnutí zobrazení…"), this);
                label->setObjectName(QStringLiteral("lblSwitching"));
                label->setAlignment(Qt::AlignCenter);
                label->setFrameShape(QFrame::StyledPanel);
                label->setAutoFillBackground(true);
                label->setMargin(12);
                m_busy = label;
            }
            m_busy->adjustSize();
            const QRect area = m_stack->geometry();
            m_busy->move(area.center() - QPoint(m_busy->width() / 2, m_busy->height() / 2));
            m_busy->raise();
            m_busy->show();
        });
    }
    m_busyDelay->start();
    // The code view has no text to hand over.
    if (m_view == CodeView) {
        continueSwitch(key);
        return;
    }
    QPointer<DocumentWindow> self(this);
    handOver([self, key](bool ok) {
        if (!self)
            return;
        if (!ok) {
            self->endSwitch();
            self->handOverFailed();
            Q_EMIT self->viewChanged(self->m_view);
            return;
        }
        self->continueSwitch(key);
    });
}

void DocumentWindow::continueSwitch(const QString& key)
{
    QString why;
    // Every target, the HTML view included, first rewrites the working copy from the editor.
    if (!writeTempCopy(m_codeMax->Text(), &why)) {
        // The HTML views read only the copy; the code view holds the text,
        // so nothing is lost.
        endSwitch();
        showCodeView();
        showStatus(QStringLiteral("Pracovní kopii dokumentu nelze zapsat: %1").arg(why));
        Q_EMIT viewChanged(m_view);
    } else if (key == QLatin1String("html")) {
        endSwitch();
        enterCodeView();
        Q_EMIT viewChanged(m_view);
    } else {
        enterHtmlView(key == QLatin1String("preview"));
    }
}

void DocumentWindow::endSwitch()
{
    // Every path that ends a switch, successful or failed, calls this.
    m_switching = false;
    for (QWidget* w : {static_cast<QWidget*>(m_codeMax), static_cast<QWidget*>(m_design),
                       static_cast<QWidget*>(m_preview)})
        if (w)
            w->setEnabled(true);
    if (m_busyDelay)
        m_busyDelay->stop();
    if (m_busy)
        m_busy->hide();
}

// The window emits closing first. Then it drops any switch under way, discards the journal, saves
// the editor settings and removes its working copy. The event is always accepted.
void DocumentWindow::closeEvent(QCloseEvent* event)
{
    Q_EMIT closing(this);
    // A switch under way is dropped with its pages: no answer of theirs can
    // come to a closed window (the code view holds the document's text).
    if (m_switching) {
        endSwitch();
        delete m_design;
        m_design = nullptr;
        delete m_preview;
        m_preview = nullptr;
    }
    // Closed without saving: the user let the changes go.
    discardJournal();
    WriteSettings(*m_codeMax, *m_ctx.settings);
    if (m_ownsTempCopy)
        removeTempCopy();
    event->accept();
}

// ---- recovery journal ----------------------------------------------------------

void DocumentWindow::setJournalTiming(int pauseMs, int maxMs)
{
    // The new values apply from the next time the timers start, in every window.
    journalPauseMs = pauseMs;
    journalLimitMs = maxMs;
}

QString DocumentWindow::journalFile() const
{
    // This is empty until the first journal write obtains a slot.
    return m_journalSlot ? recovery::Journal::instance().fileOf(m_journalSlot) : QString();
}

// Called on every edit: only timers are touched here, the text is taken
// when they run out.
void DocumentWindow::journalChanged()
{
    if (journalPauseMs < 0)
        return;
    // The time of the last edit becomes the record's changed time.
    m_lastChange = QDateTime::currentMSecsSinceEpoch();
    m_journalPause->start(journalPauseMs);
    if (!m_journalLimit->isActive())
        m_journalLimit->start(journalLimitMs);
}

void DocumentWindow::writeJournal()
{
    m_journalPause->stop();
    m_journalLimit->stop();
    // The timers are stopped even when there is nothing to write.
    if (!isMarkedModified() && !m_codeMax->Modified())
        return;
    recovery::Record r;
    r.path = m_tag;
    r.caption = Caption();
    if (r.caption.endsWith(QLatin1Char('*')))
        r.caption.chop(1);
    r.language = m_codeMax->Language();
    r.encoding = m_format.encoding;
    r.bom = m_format.bom;
    r.lineBreak = m_format.lineBreak;
    r.stamp = m_stamp;
    // In UTC: the time of the last edit, or now if no edit was recorded.
    r.changed = QDateTime::fromMSecsSinceEpoch(m_lastChange ? m_lastChange : QDateTime::currentMSecsSinceEpoch(),
                                               Qt::UTC);
    // One copy here; encoding and writing happen on the journal's thread.
    r.text = m_codeMax->TextUtf8();
    // The slot is taken on the first write and then reused. 0 means none.
    if (!m_journalSlot)
        m_journalSlot = recovery::Journal::instance().newSlot();
    recovery::Journal::instance().write(m_journalSlot, std::move(r));
}

void DocumentWindow::discardJournal()
{
    if (m_journalPause) {
        m_journalPause->stop();
        m_journalLimit->stop();
    }
    // m_journalSlot stays set, so a later write uses the same slot.
    if (m_journalSlot)
        recovery::Journal::instance().remove(m_journalSlot);
}

// Rebuilds the document from a recovery record: format, UTF-8 text, the charset declared in the
// text, language if recorded, path and stamp. It is marked modified so closing asks.
void DocumentWindow::restore(const recovery::Record& record)
{
    m_format = DecodedText();
    m_format.encoding = record.encoding;
    m_format.bom = record.bom;
    m_format.lineBreak = record.lineBreak;
    m_codeMax->SetTextUtf8(record.text);
    m_format.declared = declaredCharset(m_codeMax->Text());
    applyLineBreak(m_format.lineBreak);
    if (!record.language.isEmpty())
        m_codeMax->SetLanguage(record.language);
    m_tag = record.path;
    m_apartFromFile = false;
    m_stamp = record.stamp;
    m_answered = m_stamp;
    pZmenitTitulekOkna(true);
    // Into this run's journal at once: the caller then lets the old file go.
    writeJournal();
}

} // namespace velvane
