/*
 * Routes generated text into the active document window. Each function that touches the document
 * first finds the current MDI subwindow's DocumentWindow, then branches on its view mode: mode 1
 * edits the CodeEditor and mode 2 pastes HTML into the DesignView. pInsertIntoHead builds on
 * pInsertSnippet by moving the caret first. buildContext bundles the mode, selection, settings,
 * clock and dialog callbacks for text builders. Without a document, the functions that need one do
 * nothing or return empty text.
 */
#include "ui/editor/insertion_primitives.h"

#include "core/app/settings_keys.h"
#include "core/editor/insertion.h"
#include "ui/app/document_window.h"
#include "ui/app/main_window.h"
#include "ui/commands/design_view.h"
#include "ui/editor/code_editor.h"

#include <QFontDatabase>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace velvane {

namespace {

// Null when no subwindow is current or when its widget is not a DocumentWindow.
DocumentWindow* activeDocument(MainWindow& main)
{
    QMdiSubWindow* sub = main.mdiArea()->currentSubWindow();
    return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

} // namespace

int ActiveMode(MainWindow& main)
{
    DocumentWindow* doc = activeDocument(main);
    if (!doc)
        return 5;
    const int view = doc->viewMode();
    // Only views 1 to 3 pass through; any other value the window reports becomes 5, so callers
    // switch on four cases.
    return view >= 1 && view <= 3 ? view : 5;
}

void pInsertSnippet(MainWindow& main, const QString& start, const QString& middle, const QString& end,
                    bool caretInside, bool caretInsideIfEmpty)
{
    DocumentWindow* doc = activeDocument(main);
    if (!doc)
        return;
    switch (ActiveMode(main)) {
    case 1: {
        CodeEditor* editor = doc->CodeMax();
        const SelectionRange sel = editor->GetSel(false);
        // planSnippet gets the selection start, the selected text and the editor's end-of-line
        // string, and returns the replacement plus the caret position to use when the caret
        // belongs inside.
        const SnippetPlan plan = planSnippet(start, middle, end, caretInside, caretInsideIfEmpty, sel.startLine,
                                             sel.startCol, editor->SelText(), editor->EolString());
        editor->SetSelText(plan.replacement);
        if (plan.caretInside)
            editor->SetCaretPos(plan.caretLine, plan.caretColumn);
        else
            editor->ExecuteCmd(229);
        editor->setFocus();
        break;
    }
    case 2:
        // In the design view the three parts are simply joined and pasted as HTML; both caret
        // flags are ignored, and a missing design view does nothing.
        if (DesignView* design = doc->DHTMLEdit())
            design->PasteHtml(start + middle + end);
        break;
    // Preview (3) and no document (5) insert nothing.
    default: break;
    }
}

QString GetSelectedText(MainWindow& main)
{
    DocumentWindow* doc = activeDocument(main);
    if (!doc)
        return {};
    switch (ActiveMode(main)) {
    case 1: return doc->CodeMax()->SelText();
    case 2: return doc->DHTMLEdit() ? doc->DHTMLEdit()->SelectionText() : QString();
    default: return {};
    }
}

void pInsertIntoHead(MainWindow& main, const QString& text, const QString& fallback)
{
    DocumentWindow* doc = activeDocument(main);
    if (!doc)
        return;
    CodeEditor* editor = doc->CodeMax();
    const SelectionRange sel = editor->GetSel(true);
    // The caret status is updated before the mode check, so it happens in every view that has a
    // document.
    main.pUpdateCaretStatus(sel.endLine, sel.endCol);
    if (ActiveMode(main) != 1)
        return;
    // Searching from the top finds the document's first <head>; reading the selection back tells a
    // match from no match.
    editor->SetCaretPos(0, 0);
    editor->SetFindText(QStringLiteral("<head>"));
    editor->ExecuteCmd(176);
    const QString found = editor->SelText();
    editor->ExecuteCmd(229);
    // A match inserts text preceded by CR LF; otherwise fallback goes in at the document's start,
    // because the caret is put back at 0,0 first.
    if (found == QLatin1String("<head>")) {
        pInsertSnippet(main, QStringLiteral("\r\n") + text, QString(), QString(), false, false);
    } else {
        editor->SetCaretPos(0, 0);
        pInsertSnippet(main, fallback, QString(), QString(), false, false);
    }
}

QString pBrowseFile(MainWindow& main, const QString& filter, const QString& current)
{
    Prompts::FileDialog d;
    d.filter = filter;
    const auto answer = main.context().prompts->openFile(d);
    if (!answer || answer->path.isEmpty())
        return current;
    return pathForStyle(main.context().settings->Read(settings::Data, QStringLiteral("PastePathStyle")),
                        answer->path);
}

QString pPickColor(MainWindow& main, bool asNumber)
{
    // The dialog opens on white; an invalid colour counts as cancelling.
    const auto chosen = main.context().prompts->color(Qt::white);
    if (!chosen || !chosen->isValid())
        return {};
    const QColor c = *chosen;
    // Red is the low byte: pure red gives 255, pure blue (0,0,255) gives 255*65536 = 16711680.
    if (asNumber)
        return QString::number(c.red() + c.green() * 256 + c.blue() * 65536);
    return pColorToHex(c.red(), c.green(), c.blue());
}

BuildContext buildContext(MainWindow& main)
{
    BuildContext ctx;
    ctx.view = ActiveMode(main);
    ctx.selection = GetSelectedText(main);
    ctx.settings = main.context().settings;
    ctx.now = main.context().clock->now();
    // The callbacks capture main by reference, so the returned context must not outlive the
    // window.
    ctx.pickColor = [&main]() -> std::optional<QString> {
        const QString c = pPickColor(main, false);
        if (c.isEmpty())
            return std::nullopt;
        return c;
    };
    ctx.browseFile = [&main](const QString& filter) -> std::optional<QString> {
        // current is passed empty, so a cancelled dialog also comes back empty and becomes
        // nullopt.
        const QString path = pBrowseFile(main, filter, QString());
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
    ctx.pictureSize = [](const QString& path) -> std::optional<QSize> {
        const QSize size = QImageReader(path).size();
        // A file that cannot be read as an image gives an invalid size, and so nullopt.
        if (!size.isValid())
            return std::nullopt;
        return size;
    };
    ctx.fontNames = [] { return QFontDatabase::families(); };
    return ctx;
}

} // namespace velvane
