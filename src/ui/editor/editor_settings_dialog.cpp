/*
 * Builds the editor settings dialog and edits a working copy of the target's appearance, plus a
 * separate whitespace flag, rather than the target itself. showAll and showElement copy that state
 * into the controls with m_showing set, so the controls' change signals do not write it back. User
 * edits flow through takeControls or the per-element lambdas into m_working, and each edit ends in
 * refreshPreview, which shows the copy on a read-only preview editor. Only apply, reached from the
 * Apply and OK buttons, gives the copy to the target, so Cancel discards only what was not yet
 * applied.
 */
#include "ui/editor/editor_settings_dialog.h"

#include "core/app/prompts.h"
#include "ui/editor/appearance_settings.h"
#include "ui/editor/code_editor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace velvane {

namespace {

// HTML sample with a doctype, a comment, tags, attributes, entities, a script with keywords,
// numbers, operators and strings, so most display elements appear in the preview.
const char* const kPreviewText =
    "<!DOCTYPE html>\n"
    "<html lang=\"cs\">\n"
    "<!-- ukázka barev -->\n"
    "<p class=\"info\">Příliš žluťoučký kůň&nbsp;&amp; spol.</p>\n"
    "<script>\n"
    "  if (pocet > 10) { alert(\"Hodně\"); } // komentář\n"
    "</script>\n";

// A swatch of the colour, or a crossed square for "no colour of its own".
QIcon swatch(int colour)
{
    // The 14×14 fill and drawRect(1, 1, 13, 13) cover the same square, since a one-pixel pen
    // outline spans width plus one. The cross lines stay inside that border.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    if (colour >= 0) {
        p.fillRect(1, 1, 14, 14, CodeEditor::ToQColor(colour));
        p.drawRect(1, 1, 13, 13);
    } else {
        p.fillRect(1, 1, 14, 14, Qt::white);
        p.drawRect(1, 1, 13, 13);
        p.drawLine(2, 2, 13, 13);
        p.drawLine(13, 2, 2, 13);
    }
    return QIcon(pixmap);
}

// The theme's icon, or the style's own where no icon theme is installed.
QIcon themedIcon(const char* name, QStyle::StandardPixmap fallback)
{
    // fromTheme returns the fallback when the current icon theme has no icon of that name.
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QCheckBox* checkBox(const char* caption, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QPushButton* button(const char* caption, const char* name, const QIcon& icon, QWidget* parent)
{
    auto* b = new QPushButton(icon, QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Without this, the focused push button would become the dialog's default and take Enter; only
    // OK is made default below.
    b->setAutoDefault(false);
    return b;
}

} // namespace

const std::vector<EditorSettingsDialog::ElementRow>& EditorSettingsDialog::elementRows()
{
    // Each row maps a caption to indices into the appearance's colour and style arrays. For
    // example, "Text" edits colours 4 and 5 and style 0, "Okno" has only background colour 0, and
    // the divider rows have only a foreground colour. -1 disables the matching controls. The
    // function-local static is built once.
    static const std::vector<ElementRow> rows = {
        {"Text", 4, 5, 0},
        {"Čísla", 6, 7, 1},
        {"Klíčová slova", 8, 9, 2},
        {"Operátory", 10, 11, 3},
        {"Klíčová slova bloků", 12, 13, 4},
        {"Komentáře", 14, 15, 5},
        {"Řetězce", 16, 17, 6},
        {"Text mezi tagy", 18, 19, 7},
        {"Entity", 20, 21, 8},
        {"Názvy tagů", 22, 23, 9},
        {"Názvy atributů", 24, 25, 10},
        {"Čísla řádků", 26, 27, 11},
        {"Okno", -1, 0, -1},
        {"Levý okraj", -1, 1, -1},
        {"Záložky", 2, 3, -1},
        {"Zvýrazněný řádek", -1, 30, -1},
        {"Vodorovné dělicí čáry", 28, -1, -1},
        {"Svislé dělicí čáry", 29, -1, -1},
    };
    return rows;
}

// m_working is captured from the target here, and the target's whitespace display is read once, so
// later changes to the target while the dialog is open are not seen.
EditorSettingsDialog::EditorSettingsDialog(CodeEditor& target, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_target(target), m_prompts(prompts), m_working(CaptureAppearance(target)),
      m_whitespace(target.DisplayWhitespace())
{
    setObjectName(QStringLiteral("frmEditorSettings"));
    setWindowTitle(QStringLiteral("Nastavení editoru"));
    buildControls();
    // Selecting a row first gives showElement, which showAll ends with, an element to show.
    m_elements->setCurrentRow(0);
    showAll();
}

EditorSettingsDialog::~EditorSettingsDialog() = default;

void EditorSettingsDialog::buildControls()
{
    // ---- colours and font styles of the display elements
    auto* elementsBox = new QGroupBox(QStringLiteral("Barvy a styly písma"), this);
    m_elements = new QListWidget(elementsBox);
    m_elements->setObjectName(QStringLiteral("lstElements"));
    for (const ElementRow& row : elementRows())
        m_elements->addItem(QString::fromUtf8(row.caption));
    auto* elementsLabel = new QLabel(QStringLiteral("Prv&ek:"), elementsBox);
    elementsLabel->setBuddy(m_elements);

    // Placeholder icons; showElement replaces them with the selected element's swatches.
    m_foreColour = button("&Barva…", "cmdForeColor", swatch(-1), elementsBox);
    m_foreNone = button("Bez barv&y", "cmdForeNone", themedIcon("edit-clear", QStyle::SP_LineEditClearButton), elementsBox);
    m_backColour = button("Po&zadí…", "cmdBackColor", swatch(-1), elementsBox);
    m_backNone = button("Bez poza&dí", "cmdBackNone", themedIcon("edit-clear", QStyle::SP_LineEditClearButton), elementsBox);
    m_foreColour->setToolTip(QStringLiteral("Barva písma vybraného prvku"));
    m_foreNone->setToolTip(QStringLiteral("Prvek převezme barvu textu"));
    m_backColour->setToolTip(QStringLiteral("Barva pozadí vybraného prvku"));
    m_backNone->setToolTip(QStringLiteral("Prvek převezme pozadí textu"));
    m_elementBold = checkBox("&Tučné", "chkElementBold", elementsBox);
    m_elementItalic = checkBox("&Kurzíva", "chkElementItalic", elementsBox);
    m_elementUnderline = checkBox("&Podtržené", "chkElementUnderline", elementsBox);

    auto* elementsLayout = new QGridLayout(elementsBox);
    elementsLayout->addWidget(elementsLabel, 0, 0, 1, 2);
    elementsLayout->addWidget(m_elements, 1, 0, 1, 2);
    elementsLayout->addWidget(m_foreColour, 2, 0);
    elementsLayout->addWidget(m_foreNone, 2, 1);
    elementsLayout->addWidget(m_backColour, 3, 0);
    elementsLayout->addWidget(m_backNone, 3, 1);
    auto* styleRow = new QHBoxLayout;
    styleRow->addWidget(m_elementBold);
    styleRow->addWidget(m_elementItalic);
    styleRow->addWidget(m_elementUnderline);
    elementsLayout->addLayout(styleRow, 4, 0, 1, 2);

    // ---- font
    auto* fontBox = new QGroupBox(QStringLiteral("Písmo"), this);
    m_fontName = new QFontComboBox(fontBox);
    m_fontName->setObjectName(QStringLiteral("cboFontName"));
    m_fontSize = new QDoubleSpinBox(fontBox);
    m_fontSize->setObjectName(QStringLiteral("txtFontSize"));
    // Fractional sizes are allowed, to two decimals.
    m_fontSize->setRange(1, 400);
    m_fontSize->setDecimals(2);
    m_fontSize->setSingleStep(1);
    m_fontBold = checkBox("T&učné", "chkFontBold", fontBox);
    m_fontItalic = checkBox("Ku&rzíva", "chkFontItalic", fontBox);
    m_fontUnderline = checkBox("Podtrže&né", "chkFontUnderline", fontBox);
    m_fontStrikethrough = checkBox("Přeškrtnuté", "chkFontStrikethrough", fontBox);
    auto* fontForm = new QFormLayout(fontBox);
    fontForm->addRow(QStringLiteral("Pí&smo:"), m_fontName);
    fontForm->addRow(QStringLiteral("&Velikost:"), m_fontSize);
    auto* fontStyles = new QGridLayout;
    fontStyles->addWidget(m_fontBold, 0, 0);
    fontStyles->addWidget(m_fontItalic, 0, 1);
    fontStyles->addWidget(m_fontUnderline, 1, 0);
    fontStyles->addWidget(m_fontStrikethrough, 1, 1);
    fontForm->addRow(fontStyles);

    // ---- line numbers
    auto* numbersBox = new QGroupBox(QStringLiteral("Čísla řádků"), this);
    m_lineNumbering = checkBox("Čís&la řádků", "chkLineNumbering", numbersBox);
    m_lineNumberStyle = new QComboBox(numbersBox);
    m_lineNumberStyle->setObjectName(QStringLiteral("cboLineNumberStyle"));
    // The combo index plus LineNumbersDecimal gives the style code, so these items must stay in
    // the order of those codes (see showAll and takeControls).
    m_lineNumberStyle->addItems({QStringLiteral("desítkově"), QStringLiteral("šestnáctkově"),
                                 QStringLiteral("osmičkově"), QStringLiteral("dvojkově")});
    m_lineNumberStart = new QSpinBox(numbersBox);
    m_lineNumberStart->setObjectName(QStringLiteral("txtLineNumberStart"));
    // The first line's number may be negative or zero.
    m_lineNumberStart->setRange(-999999, 999999);
    auto* numbersForm = new QFormLayout(numbersBox);
    numbersForm->addRow(m_lineNumbering);
    numbersForm->addRow(QStringLiteral("Z&obrazení:"), m_lineNumberStyle);
    numbersForm->addRow(QStringLiteral("Z&ačínat od:"), m_lineNumberStart);

    // ---- options
    auto* optionsBox = new QGroupBox(QStringLiteral("Možnosti"), this);
    m_leftMargin = checkBox("Levý okra&j", "chkLeftMargin", optionsBox);
    m_colorSyntax = checkBox("Barevná synta&xe", "chkColorSyntax", optionsBox);
    m_whitespaceBox = checkBox("Zobrazit &mezery a tabulátory", "chkWhitespace", optionsBox);
    m_selBounds = checkBox("O&hraničit výběr", "chkSelBounds", optionsBox);
    m_lineToolTips = checkBox("Tipy s čísly řádků", "chkLineToolTips", optionsBox);
    auto* optionsLayout = new QVBoxLayout(optionsBox);
    for (QCheckBox* box : {m_leftMargin, m_colorSyntax, m_whitespaceBox, m_selBounds, m_lineToolTips})
        optionsLayout->addWidget(box);

    // ---- preview
    auto* previewBox = new QGroupBox(QStringLiteral("Ukázka"), this);
    // A full CodeEditor previews the look; ClickFocus keeps it out of the Tab chain set up below.
    m_preview = new CodeEditor(previewBox);
    m_preview->setObjectName(QStringLiteral("CodeMaxPreview"));
    m_preview->SetText(QString::fromUtf8(kPreviewText));
    m_preview->setReadOnly(true);
    m_preview->setFocusPolicy(Qt::ClickFocus);
    m_preview->setMinimumHeight(130);
    // Falls back to the target's language when no HTML language is found.
    const QString html = CodeEditorGlobals::FindLanguage(QStringLiteral("HTML"));
    m_preview->SetLanguage(html.isEmpty() ? m_target.Language() : html);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);

    // ---- buttons
    auto* defaults = button("Vý&chozí", "cmdDefaults", themedIcon("document-revert", QStyle::SP_DialogResetButton), this);
    defaults->setToolTip(QStringLiteral("Nastavení jako po instalaci"));
    auto* ok = button("OK", "cmdOK", themedIcon("dialog-ok", QStyle::SP_DialogOkButton), this);
    // OK alone answers Enter.
    ok->setAutoDefault(true);
    ok->setDefault(true);
    auto* applyButton = button("Použ&ít", "cmdApply", themedIcon("dialog-ok-apply", QStyle::SP_DialogApplyButton), this);
    auto* cancel = button("Storno", "cmdCancel", themedIcon("dialog-cancel", QStyle::SP_DialogCancelButton), this);

    auto* columns = new QHBoxLayout;
    columns->addWidget(elementsBox, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fontBox);
    right->addWidget(numbersBox);
    right->addWidget(optionsBox);
    right->addStretch(1);
    columns->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(applyButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(previewBox, 1);
    layout->addLayout(buttons);

    // The order the keyboard walks.
    QWidget* order[] = {m_elements,      m_foreColour,      m_foreNone,        m_backColour,    m_backNone,
                        m_elementBold,   m_elementItalic,   m_elementUnderline, m_fontName,     m_fontSize,
                        m_fontBold,      m_fontItalic,      m_fontUnderline,   m_fontStrikethrough,
                        m_lineNumbering, m_lineNumberStyle, m_lineNumberStart, m_leftMargin,    m_colorSyntax,
                        m_whitespaceBox, m_selBounds,       m_lineToolTips,    defaults,        ok,
                        applyButton,     cancel};
    // Chains each widget to the next, giving one continuous Tab order from the list to Cancel.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_elements, &QListWidget::currentRowChanged, this, [this] { showElement(); });
    connect(m_foreColour, &QPushButton::clicked, this, [this] { pickColour(false); });
    connect(m_backColour, &QPushButton::clicked, this, [this] { pickColour(true); });
    connect(m_foreNone, &QPushButton::clicked, this, [this] { clearColour(false); });
    connect(m_backNone, &QPushButton::clicked, this, [this] { clearColour(true); });
    for (QCheckBox* box : {m_elementBold, m_elementItalic, m_elementUnderline}) {
        // Any of the three boxes recomputes all three bits of the selected element's style code
        // from the boxes. For example, code 0 with only Bold checked becomes FontStyleBold. It
        // does nothing while controls are being shown, with no row selected, or for elements
        // without a style.
        connect(box, &QCheckBox::toggled, this, [this] {
            const int row = m_elements->currentRow();
            if (m_showing || row < 0 || elementRows()[size_t(row)].style < 0)
                return;
            int& code = m_working.styles[size_t(elementRows()[size_t(row)].style)];
            auto flag = [&](QCheckBox* b, int bit) { code = b->isChecked() ? (code | bit) : (code & ~bit); };
            flag(m_elementBold, CodeEditor::FontStyleBold);
            flag(m_elementItalic, CodeEditor::FontStyleItalic);
            flag(m_elementUnderline, CodeEditor::FontStyleUnderline);
            refreshPreview();
        });
    }
    // One handler for the remaining controls: takeControls rereads them all, so it does not matter
    // which one changed.
    auto take = [this] { takeControls(); };
    // Only a face the user picks is taken: a face missing here shows as
    // another one without replacing the stored name.
    connect(m_fontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        // An empty family is never stored as the font name.
        if (m_showing || font.family().isEmpty())
            return;
        m_working.fontName = font.family();
        refreshPreview();
    });
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this, take);
    connect(m_lineNumberStyle, &QComboBox::currentIndexChanged, this, take);
    connect(m_lineNumberStart, &QSpinBox::valueChanged, this, take);
    for (QCheckBox* box : {m_fontBold, m_fontItalic, m_fontUnderline, m_fontStrikethrough, m_lineNumbering,
                           m_leftMargin, m_colorSyntax, m_whitespaceBox, m_selBounds, m_lineToolTips})
        connect(box, &QCheckBox::toggled, this, take);
    connect(defaults, &QPushButton::clicked, this, &EditorSettingsDialog::restoreDefaults);
    // accept is overridden to apply the set before closing.
    connect(ok, &QPushButton::clicked, this, &EditorSettingsDialog::accept);
    connect(applyButton, &QPushButton::clicked, this, &EditorSettingsDialog::apply);
    connect(cancel, &QPushButton::clicked, this, &EditorSettingsDialog::reject);
}

// -1 when no row is selected or the element has no colour of that kind; callers then do nothing.
int EditorSettingsDialog::colourIndex(bool background) const
{
    const int row = m_elements->currentRow();
    if (row < 0)
        return -1;
    const ElementRow& r = elementRows()[size_t(row)];
    return background ? r.background : r.colour;
}

void EditorSettingsDialog::showElement()
{
    const int row = m_elements->currentRow();
    if (row < 0)
        return;
    const ElementRow& r = elementRows()[size_t(row)];
    // setEnabled and setChecked below emit toggled; the flag keeps those signals from writing back
    // into m_working.
    m_showing = true;
    m_foreColour->setEnabled(r.colour >= 0);
    m_foreNone->setEnabled(r.colour >= 0);
    m_foreColour->setIcon(swatch(r.colour >= 0 ? m_working.colours[size_t(r.colour)] : -1));
    m_backColour->setEnabled(r.background >= 0);
    m_backNone->setEnabled(r.background >= 0);
    m_backColour->setIcon(swatch(r.background >= 0 ? m_working.colours[size_t(r.background)] : -1));
    // Elements without a style show all three boxes unchecked and disabled.
    const int code = r.style >= 0 ? m_working.styles[size_t(r.style)] : 0;
    for (QCheckBox* box : {m_elementBold, m_elementItalic, m_elementUnderline})
        box->setEnabled(r.style >= 0);
    m_elementBold->setChecked(code & CodeEditor::FontStyleBold);
    m_elementItalic->setChecked(code & CodeEditor::FontStyleItalic);
    m_elementUnderline->setChecked(code & CodeEditor::FontStyleUnderline);
    m_showing = false;
}

void EditorSettingsDialog::showAll()
{
    // showElement is called only after the flag is cleared, because it clears the flag itself at
    // its end. The preview is refreshed once at the end, since the handlers skip that while the
    // flag is set.
    m_showing = true;
    // For a face that is not installed, the combo shows another one. Its signal arrives while
    // m_showing is set, so the stored name survives.
    m_fontName->setCurrentFont(QFont(m_working.fontName));
    m_fontSize->setValue(m_working.fontSize);
    m_fontBold->setChecked(m_working.fontBold);
    m_fontItalic->setChecked(m_working.fontItalic);
    m_fontUnderline->setChecked(m_working.fontUnderline);
    m_fontStrikethrough->setChecked(m_working.fontStrikethrough);
    m_lineNumbering->setChecked(m_working.lineNumbering);
    const int style = m_working.lineNumberStyle;
    // Codes outside decimal..binary are shown as decimal.
    if (style >= CodeEditor::LineNumbersDecimal && style <= CodeEditor::LineNumbersBinary)
        m_lineNumberStyle->setCurrentIndex(style - CodeEditor::LineNumbersDecimal);
    else
        m_lineNumberStyle->setCurrentIndex(0); // other codes show decimal numbers
    m_lineNumberStart->setValue(m_working.lineNumberStart);
    m_leftMargin->setChecked(m_working.displayLeftMargin);
    m_colorSyntax->setChecked(m_working.colorSyntax);
    m_whitespaceBox->setChecked(m_whitespace);
    m_selBounds->setChecked(m_working.selBounds);
    m_lineToolTips->setChecked(m_working.lineToolTips);
    m_showing = false;
    showElement();
    refreshPreview();
}

void EditorSettingsDialog::takeControls()
{
    if (m_showing)
        return;
    // Every control is read, changed or not, so a single handler serves them all.
    m_working.fontSize = m_fontSize->value();
    m_working.fontBold = m_fontBold->isChecked();
    m_working.fontItalic = m_fontItalic->isChecked();
    m_working.fontUnderline = m_fontUnderline->isChecked();
    m_working.fontStrikethrough = m_fontStrikethrough->isChecked();
    m_working.lineNumbering = m_lineNumbering->isChecked();
    const int shown = m_lineNumberStyle->currentIndex() + CodeEditor::LineNumbersDecimal;
    // An unknown stored code stays until another style is chosen.
    const bool unknown = m_working.lineNumberStyle < CodeEditor::LineNumbersDecimal
                         || m_working.lineNumberStyle > CodeEditor::LineNumbersBinary;
    // For example, a stored code outside the range shows as decimal. A later font size change then
    // gives shown == LineNumbersDecimal, and the stored code is kept. Picking hexadecimal gives
    // LineNumbersDecimal + 1, which replaces it.
    if (!(unknown && shown == CodeEditor::LineNumbersDecimal))
        m_working.lineNumberStyle = shown;
    m_working.lineNumberStart = m_lineNumberStart->value();
    m_working.displayLeftMargin = m_leftMargin->isChecked();
    m_working.colorSyntax = m_colorSyntax->isChecked();
    // Whitespace display is kept apart from m_working and given to editors through
    // SetDisplayWhitespace.
    m_whitespace = m_whitespaceBox->isChecked();
    m_working.selBounds = m_selBounds->isChecked();
    m_working.lineToolTips = m_lineToolTips->isChecked();
    refreshPreview();
}

void EditorSettingsDialog::pickColour(bool background)
{
    const int index = colourIndex(background);
    if (index < 0)
        return;
    const int current = m_working.colours[size_t(index)];
    // An element without its own colour (-1) opens the picker with an invalid QColor.
    const std::optional<QColor> chosen = m_prompts.color(current >= 0 ? CodeEditor::ToQColor(current) : QColor());
    // No answer or an invalid colour leaves the element unchanged.
    if (!chosen || !chosen->isValid())
        return;
    m_working.colours[size_t(index)] = CodeEditor::FromQColor(*chosen);
    // showElement redraws the swatch for the new colour.
    showElement();
    refreshPreview();
}

void EditorSettingsDialog::clearColour(bool background)
{
    const int index = colourIndex(background);
    if (index < 0)
        return;
    // -1 means no colour of its own; the swatch then shows the crossed square.
    m_working.colours[size_t(index)] = -1;
    showElement();
    refreshPreview();
}

void EditorSettingsDialog::refreshPreview()
{
    // The preview gets a copy with its language cleared, while m_working keeps its language for
    // the target.
    EditorAppearance shown = m_working;
    shown.language.clear();
    ApplyAppearance(*m_preview, shown);
    m_preview->SetDisplayWhitespace(m_whitespace);
}

void EditorSettingsDialog::apply()
{
    // Reads the controls once more before the target receives the set.
    takeControls();
    ApplyAppearance(m_target, m_working);
    m_target.SetDisplayWhitespace(m_whitespace);
}

void EditorSettingsDialog::restoreDefaults()
{
    // Defaults use the button-face colour and the system's fixed-pitch font, and whitespace
    // display is off. Only the dialog changes; the target waits for Apply or OK.
    m_working = defaultAppearance(ButtonFaceColour());
    m_working.fontName = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    m_whitespace = false;
    showAll();
}

void EditorSettingsDialog::accept()
{
    apply();
    // OK therefore means Apply and then close.
    QDialog::accept();
}

bool ShowEditorSettingsDialog(CodeEditor& editor, Prompts& prompts, QWidget* parent)
{
    // Without a parent, the dialog is owned by the editor's window. It lives on the stack for the
    // modal exec.
    EditorSettingsDialog dialog(editor, prompts, parent ? parent : editor.window());
    return dialog.exec() == QDialog::Accepted;
}

void AttachEditorSettingsDialog(CodeEditor& editor, Prompts& prompts)
{
    // The editor is the context object, so the connection ends with it. prompts is captured by
    // reference and must outlive the editor.
    QObject::connect(&editor, &CodeEditor::settingsDialogRequested, &editor,
                     [&editor, &prompts] { ShowEditorSettingsDialog(editor, prompts, nullptr); });
}

} // namespace velvane
