/*
 * Moves the code editor's look between a CodeEditor, an EditorAppearance value and the settings
 * store. Reading begins from a capture of the editor, so any value the store does not supply keeps
 * the editor's current setting. The result is then applied back to the editor. Writing captures
 * the editor and passes the set to writeAppearance inside one store batch. ApplyAppearance
 * brackets its setters with BeginLookChange and EndLookChange, so the whole set is shown in a
 * single pass.
 */
#include "ui/editor/appearance_settings.h"

#include "core/app/settings_store.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QPalette>

namespace velvane {

int ButtonFaceColour()
{
    // The colour is the active Button role of the application's palette, converted by
    // CodeEditor::FromQColor.
    return CodeEditor::FromQColor(QApplication::palette().color(QPalette::Active, QPalette::Button));
}

EditorAppearance CaptureAppearance(const CodeEditor& editor)
{
    EditorAppearance a;
    for (int i = 0; i < kElementColourCount; ++i)
        a.colours[size_t(i)] = editor.GetElementColor(i);
    for (int i = 0; i < kElementStyleCount; ++i)
        a.styles[size_t(i)] = editor.GetElementStyle(i);
    a.selBounds = editor.SelBounds();
    a.displayLeftMargin = editor.DisplayLeftMargin();
    a.lineNumbering = editor.LineNumbering();
    a.lineToolTips = editor.LineToolTips();
    a.lineNumberStyle = editor.LineNumberStyle();
    a.lineNumberStart = editor.LineNumberStart();
    a.fontBold = editor.FontBold();
    a.fontItalic = editor.FontItalic();
    a.fontSize = editor.FontSize();
    a.fontStrikethrough = editor.FontStrikethrough();
    a.fontUnderline = editor.FontUnderline();
    a.fontName = editor.FontName();
    a.colorSyntax = editor.ColorSyntax();
    a.language = editor.Language();
    return a;
}

void ApplyAppearance(CodeEditor& editor, const EditorAppearance& a)
{
    // Without the bracket, each setter below would redraw the look on its own.
    editor.BeginLookChange();
    for (int i = 0; i < kElementColourCount; ++i)
        editor.SetElementColor(i, a.colours[size_t(i)]);
    editor.SetSelBounds(a.selBounds);
    editor.SetDisplayLeftMargin(a.displayLeftMargin);
    editor.SetLineNumbering(a.lineNumbering);
    editor.SetLineToolTips(a.lineToolTips);
    editor.SetLineNumberStyle(a.lineNumberStyle);
    editor.SetLineNumberStart(a.lineNumberStart);
    editor.SetFontBold(a.fontBold);
    editor.SetFontItalic(a.fontItalic);
    editor.SetFontSize(a.fontSize);
    editor.SetFontStrikethrough(a.fontStrikethrough);
    editor.SetFontUnderline(a.fontUnderline);
    editor.SetFontName(a.fontName);
    // Setting colour syntax refreshes the lexer, so the call is skipped when the value is already
    // the same.
    if (editor.ColorSyntax() != a.colorSyntax)
        editor.SetColorSyntax(a.colorSyntax);
    for (int i = 0; i < kElementStyleCount; ++i)
        editor.SetElementStyle(i, a.styles[size_t(i)]);
    editor.EndLookChange();
}

bool ReadSettings(CodeEditor& editor, const SettingsStore& store)
{
    // The capture gives readAppearance its starting values for anything it does not reach.
    EditorAppearance a = CaptureAppearance(editor);
    // The set is applied even when reading stopped early; only the return value reports that it
    // was incomplete.
    const bool complete = readAppearance(store, ButtonFaceColour(), a);
    ApplyAppearance(editor, a);
    return complete;
}

bool WriteSettings(const CodeEditor& editor, SettingsStore& store)
{
    // One save for the whole set instead of one per key.
    SettingsStore::Batch batch(store);
    // The batch lives until the function returns, so it covers every write that writeAppearance
    // makes.
    return writeAppearance(store, CaptureAppearance(editor));
}

} // namespace velvane
