// The code editor's own settings dialog (command 224): colours and font
// styles per display element, the font, line numbers, the left margin and
// the options, applied to one editor.
#pragma once

#include "core/editor/appearance.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace velvane {

class CodeEditor;
class Prompts;

class EditorSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // Rows of the element list: a colour, a background colour and a font
    // style index each, -1 where the element has none.
    struct ElementRow {
        const char* caption;
        int colour;
        int background;
        int style;
    };
    static const std::vector<ElementRow>& elementRows();

    EditorSettingsDialog(CodeEditor& target, Prompts& prompts, QWidget* parent = nullptr);
    ~EditorSettingsDialog() override;

    // The set being edited, as the preview shows it.
    const EditorAppearance& appearance() const { return m_working; }
    bool displayWhitespace() const { return m_whitespace; }
    CodeEditor* preview() const { return m_preview; }

    // Gives the target editor the set being edited.
    void apply();
    // Back to the set of a fresh installation.
    void restoreDefaults();

    void accept() override;

private:
    void buildControls();
    void showElement();
    void showAll();
    void takeControls();
    void pickColour(bool background);
    void clearColour(bool background);
    void refreshPreview();
    int colourIndex(bool background) const;

    CodeEditor& m_target;
    Prompts& m_prompts;
    EditorAppearance m_working;
    bool m_whitespace = false;
    bool m_showing = false;

    QListWidget* m_elements = nullptr;
    QPushButton* m_foreColour = nullptr;
    QPushButton* m_foreNone = nullptr;
    QPushButton* m_backColour = nullptr;
    QPushButton* m_backNone = nullptr;
    QCheckBox* m_elementBold = nullptr;
    QCheckBox* m_elementItalic = nullptr;
    QCheckBox* m_elementUnderline = nullptr;
    QFontComboBox* m_fontName = nullptr;
    QDoubleSpinBox* m_fontSize = nullptr;
    QCheckBox* m_fontBold = nullptr;
    QCheckBox* m_fontItalic = nullptr;
    QCheckBox* m_fontUnderline = nullptr;
    QCheckBox* m_fontStrikethrough = nullptr;
    QCheckBox* m_lineNumbering = nullptr;
    QComboBox* m_lineNumberStyle = nullptr;
    QSpinBox* m_lineNumberStart = nullptr;
    QCheckBox* m_leftMargin = nullptr;
    QCheckBox* m_colorSyntax = nullptr;
    QCheckBox* m_whitespaceBox = nullptr;
    QCheckBox* m_selBounds = nullptr;
    QCheckBox* m_lineToolTips = nullptr;
    CodeEditor* m_preview = nullptr;
};

// Shows the dialog for editor, modally; true when it was closed with OK.
bool ShowEditorSettingsDialog(CodeEditor& editor, Prompts& prompts, QWidget* parent);
// Makes the editor's command 224 show the dialog.
void AttachEditorSettingsDialog(CodeEditor& editor, Prompts& prompts);

} // namespace velvane
