/*
 * The find and replace bar: a find row and a separate replace row are built once in the
 * constructor, and their buttons and the Return key call findNext, replaceOne and replaceAll.
 * Every action first asks searchedEditor for the active document's editor through the callback
 * given at construction, and stops when there is none or the find text is empty. Searching goes
 * through the editor's own find state, while replaceAll rewrites the whole text in one target
 * replacement. Results go out through the message signal.
 */
#include "ui/commands/find_bar.h"

#include "ui/app/lazy_icon.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace velvane {

FindBar::FindBar(EditorSource activeEditor, QWidget* parent) : QWidget(parent), m_activeEditor(std::move(activeEditor))
{
    setObjectName(QStringLiteral("findBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* findRow = new QHBoxLayout;
    auto* findLabel = new QLabel(QStringLiteral("&Hledat:"), this);
    m_findText = new QLineEdit(this);
    m_findText->setObjectName(QStringLiteral("txtFind"));
    findLabel->setBuddy(m_findText);
    m_matchCase = new QCheckBox(QStringLiteral("&Rozlišovat velikost písmen"), this);
    m_matchCase->setObjectName(QStringLiteral("chkMatchCase"));
    // Makes a tool button owned by the bar, with a theme icon, a tooltip and an object name given
    // as Latin-1 literals.
    auto toolButton = [this](const char* name, const char* icon, const QString& tooltip) {
        auto* b = new QToolButton(this);
        b->setIcon(lazyThemeIcon(QString::fromLatin1(icon)));
        b->setToolTip(tooltip);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QToolButton* next = toolButton("cmdFindNext", "go-down-search", QStringLiteral("Najít další (F3)"));
    QToolButton* previous = toolButton("cmdFindPrevious", "go-up-search", QStringLiteral("Najít předchozí (Ctrl+F3)"));
    QToolButton* close = toolButton("cmdFindClose", "window-close", QStringLiteral("Zavřít hledání (Esc)"));
    findRow->addWidget(findLabel);
    findRow->addWidget(m_findText, 1);
    findRow->addWidget(previous);
    findRow->addWidget(next);
    findRow->addWidget(m_matchCase);
    findRow->addWidget(close);
    layout->addLayout(findRow);

    // The replace row is one widget of its own, so open() can show or hide all of it with a single
    // setVisible call.
    m_replaceRow = new QWidget(this);
    auto* replaceRow = new QHBoxLayout(m_replaceRow);
    replaceRow->setContentsMargins(0, 0, 0, 0);
    auto* replaceLabel = new QLabel(QStringLiteral("&Nahradit:"), m_replaceRow);
    m_replaceText = new QLineEdit(m_replaceRow);
    m_replaceText->setObjectName(QStringLiteral("txtReplace"));
    replaceLabel->setBuddy(m_replaceText);
    const QIcon replaceIcon = lazyThemeIcon(QStringLiteral("edit-find-replace"));
    auto* one = new QPushButton(replaceIcon, QStringLiteral("Nahradit"), m_replaceRow);
    one->setObjectName(QStringLiteral("cmdReplace"));
    auto* all = new QPushButton(replaceIcon, QStringLiteral("Nahradit vše"), m_replaceRow);
    all->setObjectName(QStringLiteral("cmdReplaceAll"));
    replaceRow->addWidget(replaceLabel);
    replaceRow->addWidget(m_replaceText, 1);
    replaceRow->addWidget(one);
    replaceRow->addWidget(all);
    layout->addWidget(m_replaceRow);

    connect(m_findText, &QLineEdit::returnPressed, this, [this] { findNext(false); });
    connect(next, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(previous, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(one, &QPushButton::clicked, this, &FindBar::replaceOne);
    connect(all, &QPushButton::clicked, this, &FindBar::replaceAll);
    // Closing with the button only hides the bar; Escape below also gives focus back to the
    // editor.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // WidgetWithChildrenShortcut makes Escape fire only while focus is inside the bar or its line
    // edits, so Escape in the editor is not taken.
    escape->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(escape);
    connect(escape, &QAction::triggered, this, [this] {
        hide();
        if (CodeEditor* e = m_activeEditor())
            e->setFocus();
    });
}

void FindBar::open(bool replace)
{
    if (CodeEditor* e = m_activeEditor()) {
        const QString selected = e->SelText();
        // A selection that spans lines cannot go into the one-line field, and an empty selection
        // keeps the previous find text.
        if (!selected.isEmpty() && !selected.contains(QLatin1Char('\n')))
            m_findText->setText(selected);
    }
    m_replaceRow->setVisible(replace);
    show();
    m_findText->setFocus();
    // Selecting all the find text lets the user type over it straight away.
    m_findText->selectAll();
}

CodeEditor* FindBar::searchedEditor() const
{
    // An empty find text yields null, so every action returns early without searching.
    return m_findText->text().isEmpty() ? nullptr : m_activeEditor();
}

Qt::CaseSensitivity FindBar::caseSensitivity() const
{
    return m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool FindBar::findNext(bool backwards)
{
    CodeEditor* e = searchedEditor();
    if (!e)
        return false;
    // The text and case flag are set on the editor before every search, so the editor's own
    // next-match command repeats this search later.
    e->SetFindText(m_findText->text());
    e->SetFindMatchCase(m_matchCase->isChecked());
    const bool found = backwards ? e->FindPrevious() : e->FindNext();
    // An empty message when something was found clears an earlier "not found" notice.
    Q_EMIT message(found ? QString() : QStringLiteral("Text „%1“ nebyl nalezen.").arg(m_findText->text()));
    return found;
}

void FindBar::replaceOne()
{
    CodeEditor* e = searchedEditor();
    if (!e)
        return;
    // The selection is replaced only when it is a match under the bar's case rule, as after a
    // findNext. Otherwise the first click just finds the next match.
    if (e->SelText().compare(m_findText->text(), caseSensitivity()) == 0)
        e->SetSelText(m_replaceText->text());
    findNext(false);
}

int FindBar::replaceAll()
{
    CodeEditor* e = searchedEditor();
    if (!e)
        return 0;
    const Qt::CaseSensitivity cs = caseSensitivity();
    QString text = e->Text();
    // The count uses the same case rule as the replacement. For example, "ab" in "abXAB" gives 1
    // with match case and 2 without.
    const int count = int(text.count(m_findText->text(), cs));
    if (count > 0) {
        text.replace(m_findText->text(), m_replaceText->text(), cs);
        // Scintilla works in bytes, so the new text is sent as UTF-8 with its byte length.
        const QByteArray bytes = text.toUtf8();
        // The whole replacement is one step of the undo history.
        e->beginUndoAction();
        // The target spans the whole document, from 0 to its current byte length, so one
        // REPLACETARGET swaps in all the new text.
        e->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, 0L, e->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
        e->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(bytes.size()), bytes.constData());
        e->endUndoAction();
    }
    Q_EMIT message(QStringLiteral("Nahrazeno výskytů: %1").arg(count));
    return count;
}

} // namespace velvane
