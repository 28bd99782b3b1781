// The fields of the tag dialogs by what they hold.
//
// Models, windows, velvane-gen and the settings address a field by its
// control name ("Text7"); these constants give each name a meaning, so that
// code can say frmTable::CellPadding. One namespace per dialog, named after
// its window.
#pragma once

#include <QLatin1String>

namespace velvane {

using FieldName = QLatin1String;

// "Tabulka"
namespace frmTable {
// Each name is a constexpr Latin-1 view of a literal, so it needs no allocation and compares
// directly with a QString. CustomButtonsDialog does this when a control changes.
inline constexpr FieldName Rows{"Text1"};
inline constexpr FieldName Columns{"Text2"};
inline constexpr FieldName Align{"Combo1"};
inline constexpr FieldName Width{"Text3"};
inline constexpr FieldName WidthInPercent{"Option1"};
inline constexpr FieldName WidthInPixels{"Option2"};
inline constexpr FieldName Height{"Text4"};
inline constexpr FieldName BorderWidth{"Text5"};
inline constexpr FieldName BorderColour{"Text6"};
inline constexpr FieldName CellPadding{"Text7"};
inline constexpr FieldName CellSpacing{"Text8"};
inline constexpr FieldName BackgroundImage{"Text9"};
inline constexpr FieldName BackgroundColour{"Text10"};
} // namespace frmTable

// "Rychlá tabulka"
namespace frmFastTable {
// Columns is Text1 and Rows is Text2 here, the reverse of frmTable. frmTextArea and frmFrameSet do
// the same, so a control name means something only inside its own namespace.
inline constexpr FieldName Columns{"Text1"};
inline constexpr FieldName Rows{"Text2"};
} // namespace frmFastTable

// "Odrážky"
namespace frmList {
inline constexpr FieldName ItemCount{"Text1"};
inline constexpr FieldName Numbered{"Option1"};
inline constexpr FieldName Bulleted{"Option2"};
inline constexpr FieldName ListType{"Combo1"};
} // namespace frmList

// "Obrázek"
namespace frmImage {
inline constexpr FieldName Source{"Text1"};
inline constexpr FieldName Browse{"Image2"};
inline constexpr FieldName Align{"Combo1"};
inline constexpr FieldName Border{"Text2"};
inline constexpr FieldName AltText{"Text3"};
inline constexpr FieldName Width{"Text4"};
inline constexpr FieldName Height{"Text5"};
inline constexpr FieldName HorizontalSpace{"Text6"};
inline constexpr FieldName VerticalSpace{"Text7"};
inline constexpr FieldName UseMap{"Text8"};
inline constexpr FieldName IsMap{"Check1"};
} // namespace frmImage

// "Změna obrázku při najetí"
namespace frmImageHover {
inline constexpr FieldName NormalPicture{"Text1"};
inline constexpr FieldName HoverPicture{"Text2"};
} // namespace frmImageHover

// "Tělo dokumentu"
namespace frmBody {
// BodyDialog declares each of these names. The image is a text field with an image filter, the
// tColor entries are colour fields, and the margins are spins limited to 0..5000.
inline constexpr FieldName BackgroundImage{"Text1"};
// The parenthesised index is part of the name: tColor(0) through tColor(4) are five distinct keys,
// compared as whole strings.
inline constexpr FieldName BackgroundColour{"tColor(0)"};
// Holds "1" when checked and "0" otherwise. BodyDialog::load sets it from bgproperties or from a
// numeric fixed attribute.
inline constexpr FieldName FixedBackground{"Check1"};
inline constexpr FieldName TextColour{"tColor(1)"};
inline constexpr FieldName LinkColour{"tColor(2)"};
inline constexpr FieldName ActiveLinkColour{"tColor(3)"};
inline constexpr FieldName VisitedLinkColour{"tColor(4)"};
inline constexpr FieldName LeftMargin{"Text2"};
inline constexpr FieldName TopMargin{"Text3"};
// BodyDialog::ok reads this in both views to choose between attribute output and style output.
inline constexpr FieldName AsStyles{"chkCSS"};
} // namespace frmBody

// "Formulář"
namespace frmForm {
inline constexpr FieldName Action{"Text1"};
inline constexpr FieldName Method{"Combo1"};
inline constexpr FieldName Name{"Text2"};
} // namespace frmForm

// "Vstupní pole"
namespace frmInput {
inline constexpr FieldName Type{"Combo1"};
inline constexpr FieldName Name{"Text1"};
inline constexpr FieldName Value{"Text2"};
inline constexpr FieldName Align{"Combo2"};
inline constexpr FieldName Size{"Text3"};
inline constexpr FieldName MaxLength{"Text4"};
inline constexpr FieldName Disabled{"Check1"};
inline constexpr FieldName ReadOnly{"Check2"};
inline constexpr FieldName Checked{"Check3"};
} // namespace frmInput

// "Tlačítko"
namespace frmButton {
inline constexpr FieldName Type{"Combo1"};
inline constexpr FieldName Content{"Text1"};
} // namespace frmButton

// "Rozbalovací seznam"
namespace frmSelect {
inline constexpr FieldName Name{"Text1"};
inline constexpr FieldName Size{"Text2"};
inline constexpr FieldName ItemCount{"Text3"};
inline constexpr FieldName Disabled{"Check1"};
inline constexpr FieldName Multiple{"Check2"};
inline constexpr FieldName WithValues{"Check3"};
} // namespace frmSelect

// "Textová oblast"
namespace frmTextArea {
inline constexpr FieldName Columns{"Text1"};
inline constexpr FieldName Rows{"Text2"};
inline constexpr FieldName Name{"Text3"};
inline constexpr FieldName Disabled{"Check1"};
inline constexpr FieldName ReadOnly{"Check2"};
inline constexpr FieldName Wrap{"Combo1"};
} // namespace frmTextArea

// "Písmo"
namespace frmFont {
inline constexpr FieldName Face{"Combo1"};
inline constexpr FieldName Size{"Text1"};
inline constexpr FieldName Colour{"Text2"};
} // namespace frmFont

// "Hypertextový odkaz"
namespace frmHyperlink {
inline constexpr FieldName Protocol{"Combo1"};
inline constexpr FieldName Source{"Text1"};
inline constexpr FieldName Target{"Combo2"};
inline constexpr FieldName AnchorName{"Text2"};
// Title is Text4 and LinkText is Text3. The constants follow what a field holds, not the control
// numbering, so a new name must come from its window rather than from its neighbours.
inline constexpr FieldName Title{"Text4"};
inline constexpr FieldName LinkText{"Text3"};
} // namespace frmHyperlink

// "Kotva"
namespace frmAnchor {
inline constexpr FieldName Name{"Text1"};
} // namespace frmAnchor

// "Vodorovná čára"
namespace frmHR {
inline constexpr FieldName Align{"Combo1"};
inline constexpr FieldName Width{"Text1"};
inline constexpr FieldName Size{"Text2"};
inline constexpr FieldName Colour{"Text3"};
inline constexpr FieldName Shade{"Check1"};
} // namespace frmHR

// "Mapa znaků"
namespace frmSpecialChar {
inline constexpr FieldName Chosen{"Text1"};
} // namespace frmSpecialChar

// "Text ze souboru"
namespace frmTextFromFile {
inline constexpr FieldName FileName{"Text1"};
inline constexpr FieldName Browse{"Image1"};
inline constexpr FieldName Content{"cText"};
} // namespace frmTextFromFile

// "Hlavička stránky"
namespace frmHead {
inline constexpr FieldName Title{"Text1"};
inline constexpr FieldName Charset{"Combo1"};
inline constexpr FieldName Sound{"Text2"};
inline constexpr FieldName SoundLoop{"Text3"};
inline constexpr FieldName RedirectProtocol{"Combo2"};
inline constexpr FieldName RedirectAddress{"Text4"};
inline constexpr FieldName RedirectDelay{"Text5"};
} // namespace frmHead

// "Meta tag"
namespace frmMeta {
inline constexpr FieldName MetaName{"Combo1"};
inline constexpr FieldName HttpEquiv{"Combo2"};
inline constexpr FieldName Content{"Text1"};
// Add, Remove and Rows use the same control names as the wizard's meta entries.
inline constexpr FieldName Add{"cmdAdd"};
inline constexpr FieldName Remove{"cmdRemove"};
inline constexpr FieldName Rows{"List1"};
} // namespace frmMeta

// "Zvuk na pozadí"
namespace frmBgSound {
inline constexpr FieldName Source{"Text1"};
inline constexpr FieldName Loop{"Text2"};
} // namespace frmBgSound

// "Přechod stránky"
namespace frmPrechod {
inline constexpr FieldName Effect{"cboEfect"};
inline constexpr FieldName Duration{"Text1"};
inline constexpr FieldName When{"cboShow"};
inline constexpr FieldName Preview{"Command1"};
inline constexpr FieldName PreviewPage{"DHTMLEdit"};
} // namespace frmPrechod

// "Sestavení rámů"
namespace frmFrameSet {
inline constexpr FieldName Columns{"Text1"};
inline constexpr FieldName Rows{"Text2"};
inline constexpr FieldName Spacing{"Text3"};
inline constexpr FieldName ShowBorder{"Check1"};
inline constexpr FieldName BorderWidth{"Text4"};
inline constexpr FieldName BorderColour{"Text5"};
} // namespace frmFrameSet

// "Rám"
namespace frmFrame {
inline constexpr FieldName Source{"Text1"};
inline constexpr FieldName Name{"Text2"};
inline constexpr FieldName Scrolling{"Combo1"};
inline constexpr FieldName MarginHeight{"Text3"};
inline constexpr FieldName MarginWidth{"Text4"};
inline constexpr FieldName NoResize{"Check2"};
inline constexpr FieldName ShowBorder{"Check1"};
inline constexpr FieldName BorderColour{"Text5"};
} // namespace frmFrame

// "Vložený rám"
namespace frmIframe {
inline constexpr FieldName Source{"Text1"};
inline constexpr FieldName Name{"Text2"};
inline constexpr FieldName Scrolling{"Combo1"};
inline constexpr FieldName Align{"Combo2"};
inline constexpr FieldName ShowBorder{"Check1"};
inline constexpr FieldName MarginHeight{"Text3"};
inline constexpr FieldName MarginWidth{"Text4"};
inline constexpr FieldName Height{"Text5"};
inline constexpr FieldName Width{"Text6"};
} // namespace frmIframe

// "Skript"
namespace frmScript {
inline constexpr FieldName Language{"Combo1"};
inline constexpr FieldName Type{"Combo2"};
inline constexpr FieldName Source{"Text1"};
inline constexpr FieldName Code{"Text2"};
} // namespace frmScript

// "Průvodce stránkou"
namespace frmWizard {
inline constexpr FieldName Doctype{"Combo1"};
inline constexpr FieldName Title{"Text1"};
// MetaName is Combo3 here but Combo1 in frmMeta, while HttpEquiv is Combo2 in both.
inline constexpr FieldName MetaName{"Combo3"};
inline constexpr FieldName HttpEquiv{"Combo2"};
inline constexpr FieldName Content{"Text2"};
inline constexpr FieldName Add{"cmdAdd"};
inline constexpr FieldName Remove{"cmdRemove"};
inline constexpr FieldName MetaRows{"List1"};
inline constexpr FieldName BackgroundImage{"Text4"};
// The wizard's colour and fixed-background names equal frmBody's. Its image and margins are Text4,
// Text5 and Text3, where frmBody uses Text1, Text2 and Text3. Code shared between the two dialogs
// must map names per dialog.
inline constexpr FieldName BackgroundColour{"tColor(0)"};
inline constexpr FieldName FixedBackground{"Check1"};
inline constexpr FieldName TextColour{"tColor(1)"};
inline constexpr FieldName LinkColour{"tColor(2)"};
inline constexpr FieldName ActiveLinkColour{"tColor(3)"};
inline constexpr FieldName VisitedLinkColour{"tColor(4)"};
inline constexpr FieldName LeftMargin{"Text5"};
inline constexpr FieldName TopMargin{"Text3"};
inline constexpr FieldName Back{"cmdBack"};
inline constexpr FieldName Next{"cmdNext"};
} // namespace frmWizard

// "Nastavení"
namespace frmSettings {
inline constexpr FieldName CreateNew{"Check1"};
inline constexpr FieldName ShowSplash{"Check2"};
inline constexpr FieldName FullPath{"Option1"};
inline constexpr FieldName FileNameOnly{"Option2"};
inline constexpr FieldName OwnPath{"Option3"};
inline constexpr FieldName OwnPathText{"Text1"};
inline constexpr FieldName Doctype{"Combo1"};
} // namespace frmSettings

// "Vlastní tlačítka"
namespace frmCustomButtons {
// Holds the selected tab's number as text, "1" to "6". When it changes to another valid tab,
// CustomButtonsDialog stores the shown button and loads the new one.
inline constexpr FieldName Buttons{"TabStrip1"};
// Title and Code show one button at a time and are saved under TitleN and CodeN in the
// custom-buttons settings group.
inline constexpr FieldName Title{"Text1"};
inline constexpr FieldName Code{"Text2"};
} // namespace frmCustomButtons

// "Přejít na řádek"
namespace frmGotoLine {
inline constexpr FieldName Line{"Text1"};
} // namespace frmGotoLine

// "Odstranit prázdné řádky"
namespace frmRemoveLines {
inline constexpr FieldName Warning{"Label1"};
} // namespace frmRemoveLines

// The image-map editor
namespace frmImageMap {
// These names use a txt prefix, so they never collide with the numbered Text controls that other
// dialogs use.
inline constexpr FieldName Name{"txtName"};
inline constexpr FieldName Areas{"List1"};
inline constexpr FieldName X{"txtX"};
inline constexpr FieldName Y{"txtY"};
inline constexpr FieldName Width{"txtW"};
inline constexpr FieldName Height{"txtH"};
inline constexpr FieldName Radius{"txtR"};
} // namespace frmImageMap

// The filter designer
namespace frmDHTML {
inline constexpr FieldName Filters{"List1"};
inline constexpr FieldName EachFilterApart{"Check1"};
} // namespace frmDHTML

} // namespace velvane
