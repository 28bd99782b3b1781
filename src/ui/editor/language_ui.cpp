/*
 * Keeps the list of syntax languages and wires it to the interface. RegisterAllLanguages rebuilds
 * both CodeEditorGlobals' language table and a file-local name list; RegisteredLanguageNames and
 * FillLanguageCombo then read that list. pSetLanguageByFileName applies the core file-name rule to
 * one editor. AddEditorViewItems creates View menu actions whose handlers ask a callback for the
 * target editor each time they fire. No handler keeps an editor pointer between triggers.
 */
#include "ui/editor/language_ui.h"

#include "core/app/paths.h"
#include "core/editor/language_definition.h"
#include "core/editor/lexer.h"
#include "ui/app/lazy_icon.h"
#include "ui/editor/code_editor.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>

#include <algorithm>

namespace velvane {

namespace {

QStringList& registeredNames()
{
    // Function-local static created on first use; it holds the names in registration order until
    // the next RegisterAllLanguages.
    static QStringList names;
    return names;
}

} // namespace

QStringList RegisterAllLanguages()
{
    // The editor's table and the name list are both emptied first, so a rescan never keeps
    // languages from an earlier call.
    CodeEditorGlobals::RemoveAllLanguages();
    registeredNames().clear();
    const LanguageScan scan = scanLanguageFolder(paths::dataDir(QStringLiteral("Languages")));
    for (const RegisteredLanguage& lang : scan.languages) {
        // Each definition is compiled here, once, and stored in a QVariant under its name.
        CodeEditorGlobals::AddLanguage(lang.name, QVariant::fromValue(compileLanguage(lang.name, lang.definition)));
        registeredNames().append(lang.name);
    }
    // Returned by value, so callers hold a list that later registrations do not change.
    return registeredNames();
}

QStringList RegisteredLanguageNames()
{
    return registeredNames();
}

void pSetLanguageByFileName(const QString& fileName, CodeEditor& editor)
{
    const std::optional<LanguageChoice> choice = languageForFileName(fileName);
    if (!choice)
        return;
    editor.SetLanguage(choice->language);
    editor.SetColorSyntax(choice->colorSyntax);
}

void FillLanguageCombo(QComboBox& combo, ActiveEditorFunction codeViewEditor)
{
    combo.setObjectName(QStringLiteral("cboLang"));
    combo.setEditable(false);
    combo.setToolTip(QStringLiteral("Barevná syntaxe dokumentu"));
    // The old connection dies with its context object.
    delete combo.findChild<QObject*>(QStringLiteral("cboLangLink"), Qt::FindDirectChildrenOnly);
    auto* link = new QObject(&combo);
    link->setObjectName(QStringLiteral("cboLangLink"));

    QStringList names = RegisteredLanguageNames();
    // Case-insensitive order; stable_sort keeps duplicates, and names equal but for case, in
    // registration order.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    combo.clear();
    combo.addItems(names);
    // Index -1 leaves the box showing no entry until the user picks one.
    combo.setCurrentIndex(-1);
    // The lambda copies the callback and calls it at every activation; a null callback or a null
    // editor makes the choice do nothing.
    QObject::connect(&combo, &QComboBox::textActivated, link, [codeViewEditor](const QString& name) {
        if (CodeEditor* editor = codeViewEditor ? codeViewEditor() : nullptr)
            editor->SetLanguage(name);
    });
}

EditorViewActions AddEditorViewItems(QMenu& menu, ActiveEditorFunction activeEditor)
{
    EditorViewActions items;
    // An empty std::function counts as no editor.
    auto editorOf = [activeEditor] { return activeEditor ? activeEditor() : nullptr; };

    items.editorSettings = menu.addAction(lazyThemeIcon(QStringLiteral("configure")),
                                          QStringLiteral("Nastavení editoru"));
    items.editorSettings->setObjectName(QStringLiteral("mnuViewEditorSettings"));
    QObject::connect(items.editorSettings, &QAction::triggered, &menu, [editorOf] {
        if (CodeEditor* editor = editorOf())
            editor->ExecuteCmd(224);
    });

    // Toggles one option; the tick shows the editor's new value, and stays
    // as it was when there is no editor.
    auto toggle = [&](const char* name, const QString& caption, const char* icon, bool (CodeEditor::*get)() const,
                      void (CodeEditor::*set)(bool)) {
        QAction* a = menu.addAction(lazyThemeIcon(QString::fromLatin1(icon)), caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setCheckable(true);
        // Every toggle starts ticked, whatever the editor's current setting.
        a->setChecked(true);
        QObject::connect(a, &QAction::triggered, &menu, [a, editorOf, get, set](bool checked) {
            CodeEditor* editor = editorOf();
            if (!editor) {
                // Triggering has already flipped the tick; setting it to !checked restores the old
                // state.
                a->setChecked(!checked);
                return;
            }
            (editor->*set)(!(editor->*get)());
            a->setChecked((editor->*get)());
        });
        return a;
    };
    items.syntax = toggle("mnuViewSyntax", QStringLiteral("Barevná syntaxe"), "format-text-color",
                          &CodeEditor::ColorSyntax, &CodeEditor::SetColorSyntax);
    items.numbering = toggle("mnuViewNumbering", QStringLiteral("Číslovaní řádků"), "format-list-ordered",
                             &CodeEditor::LineNumbering, &CodeEditor::SetLineNumbering);
    items.leftMargin = toggle("mnuViewLeftMargin", QStringLiteral("Levý okraj"), "format-indent-more",
                              &CodeEditor::DisplayLeftMargin, &CodeEditor::SetDisplayLeftMargin);
    return items;
}

} // namespace velvane
