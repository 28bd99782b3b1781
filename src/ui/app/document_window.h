#pragma once

#include "core/app/file_stamp.h"
#include "core/app/safe_file.h"
#include "core/app/text_file.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QTimer;
class QStackedLayout;
class QToolBar;

namespace velvane {

namespace recovery {
struct Record;
}
class CodeEditor;
class DesignView;
struct AppContext;

// One open text document inside the main window, with its code view, design
// view and preview. Text moves between the views through a temporary copy on
// disk: a hidden file beside the document (".$" + its name, or a free name
// like it), or in the private temporary folder for a document that was never
// saved.
class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    enum View { CodeView = 1, DesignMode = 2, PreviewMode = 3 };

    explicit DocumentWindow(AppContext& ctx, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    CodeEditor* CodeMax() const { return m_codeMax; }
    // Created when their view is first entered; null until then.
    DesignView* DHTMLEdit() const { return m_design; }
    DesignView* DHTMLEditP() const { return m_preview; }
    QToolBar* Toolbar() const { return m_toolbar; }

    QString Caption() const { return windowTitle(); }
    void setCaption(const QString& caption);
    QString Tag() const { return m_tag; }
    void setTag(const QString& path) { m_tag = path; }
    QString sAktivniMod() const { return QString::number(m_view); }
    int viewMode() const { return m_view; }
    QString sJmenoTempu() const { return m_tempCopyPath; }
    bool isMarkedModified() const { return Caption().endsWith(QLatin1Char('*')); }

    // Appends (true) or removes (false) the "*" that marks unsaved changes.
    void pZmenitTitulekOkna(bool add);

    // Runs the full view switch for the button with this key ("html",
    // "design", "preview"), also when that view is already shown. The switch
    // may end later (the page loads or hands its text over); meanwhile the
    // views take no input, viewMode() is the view switched from, and a
    // second switch is refused with the reason in the status bar.
    void switchView(const QString& key);
    bool isSwitching() const { return m_switching; }
    // Says in the status bar that the document is busy switching views; true
    // when it is (the caller then leaves its command undone).
    bool refuseWhileSwitching();
    // The design view or preview hands its text over to the code view (at
    // once in the code view); done hears whether it could. The document is
    // then saved from the code view's text.
    void handOver(std::function<void(bool ok)> done);
    // Why the active design view or preview gave no text, for messages.
    QString handOverProblem() const;
    // The temporary copy the current view would be written to.
    QString tempCopyPath() const;

    // Document text and file handling, in the document's own encoding.
    void setNewText(const QString& text);
    // Loads a file into the code view; false with a reason when it cannot.
    // A file that exists but cannot be read leaves the document apart from
    // it: saving then asks for a name instead of writing over that file.
    bool loadFile(const QString& path, QString* problem);
    // True while the document is not the file at Tag (it could not be read).
    bool isApartFromFile() const { return m_apartFromFile; }
    // Writes the active view's text to path.
    WriteResult saveTo(const QString& path, const WriteOptions& options = {});
    // How the document's file changed on disk since the document read or
    // wrote it; `now` gets its present stamp. None for a new document.
    DiskChange outsideChange(FileStamp* now = nullptr) const;
    // The user has answered about the file as it now is: no more questions
    // until it changes again.
    bool alreadyAnswered(const FileStamp& now) const { return now == m_answered; }
    void setAnswered(const FileStamp& now) { m_answered = now; }
    // Reads the file again into the code view; the document is then unmodified.
    bool reloadFromDisk(QString* problem);

    // The text as it would be saved: the code view's, which holds what the
    // design view or preview last handed over.
    QString currentText();
    const DecodedText& fileFormat() const { return m_format; }

    // Puts back a document from its recovery record: text, file, encoding,
    // line breaks and the file's stamp; the undo history starts here and the
    // document is marked modified.
    void restore(const recovery::Record& record);
    // While the document is modified its text goes to the recovery journal
    // `pauseMs` after typing stops and at least every `maxMs`; a negative
    // pause keeps documents out of the journal (benchmarks compare).
    static void setJournalTiming(int pauseMs, int maxMs);
    // The journal slot's file, for tests; empty before the first write.
    QString journalFile() const;
    bool isHtmlDocument() const;

Q_SIGNALS:
    void captionChanged();
    void statusWord(const QString& word);
    void caretMoved(int line, int column);
    void contextMenuRequested(const QPoint& globalPos);
    void viewChanged(int view);
    void designClicked();
    // The design view's page sent new command states.
    void designStateChanged();
    void closing(DocumentWindow* window);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onSelectionChanged();
    DesignView* ensureDesign(bool preview);
    void enterHtmlView(bool preview);
    void enterCodeView();
    // The one place where a design view's or preview's serialised page
    // becomes the document's text: the design view's as a patch of the text
    // it was loaded from, the code view taking only the changed part. done
    // comes when the text is in (later for a large page, whose patch is
    // worked out off the window's thread).
    void takeDesignText(DesignView* from, const QString& serialized, std::function<void()> done);
    void applyDesignText(const QString& text);
    // The text the design view loads, read for patching while it loads.
    void preparePatcher(const QString& original);
    void continueSwitch(const QString& key);
    void endSwitch();
    // Shows the code view as it is.
    void showCodeView();
    void returnToCodeAfterFailure();
    // The design view or preview could not hand its text over: the code view
    // comes back with the text last handed over, marked as changed.
    void handOverFailed();
    bool claimTempCopy(QString* why);
    void removeTempCopy();
    bool writeTempCopy(const QString& text, QString* why);
    void showStatus(const QString& text);
    void applyLineBreak(const QString& lineBreak);
    void pressButton(const QString& key);
    bool readIntoEditor(const QString& path, QString* problem, DecodedText* decodedOut);
    void journalChanged();
    void writeJournal();
    void discardJournal();

    AppContext& m_ctx;
    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_viewGroup = nullptr;
    QStackedLayout* m_stack = nullptr;
    CodeEditor* m_codeMax = nullptr;
    DesignView* m_design = nullptr;
    struct PatchState;
    std::shared_ptr<PatchState> m_patch; // for the text in m_design
    DesignView* m_preview = nullptr;
    QString m_tag;
    int m_view = CodeView;
    QString m_tempCopyPath;
    bool m_switching = false;
    QString m_switchKey;            // the button of the switch under way
    QTimer* m_busyDelay = nullptr;  // shows the busy label when a switch lasts
    QWidget* m_busy = nullptr;
    bool m_ownsTempCopy = false; // m_tempCopyPath is a file we made
    QString m_tempCopyFirstChoice; // what m_tempCopyPath was claimed for
    bool m_apartFromFile = false;
    FileStamp m_stamp;    // the file as the document last read or wrote it
    FileStamp m_answered; // the file as it was when the user was last asked
    DecodedText m_format;
    int m_journalSlot = 0;
    QTimer* m_journalPause = nullptr; // runs from the last change
    QTimer* m_journalLimit = nullptr; // runs from the first unjournaled change
    qint64 m_lastChange = 0;          // ms since the epoch, UTC
};

} // namespace velvane
