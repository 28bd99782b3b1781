// The rows of the HTML toolbars and of the Format and Paste menus. Every text
// here is inserted character for character; keep CR LF and TAB as written.

#include "core/commands/command_ids.h"
#include "core/commands/html_catalogue.h"

namespace velvane {

using namespace Qt::StringLiterals;

namespace {

using Kind = CatalogueActionKind;
using Presets = QList<QPair<QString, QString>>;

// A default CatalogueAction already has kind Separator and empty fields, so this row does nothing
// when run.
CatalogueAction separator()
{
    return {};
}

// Wrap rows put start before the selection and end after it; runCatalogueAction passes them to
// snippet with caretInsideIfEmpty set.
CatalogueAction wrap(const QString& start, const QString& end)
{
    CatalogueAction a;
    a.kind = Kind::Wrap;
    a.start = start;
    a.end = end;
    return a;
}

// The text is kept in start, the field runCatalogueAction hands to replace for Replace rows.
// caretInside is false unless a row sets it, as the fieldset row does.
CatalogueAction replace(const QString& text, bool caretInside = false)
{
    CatalogueAction a;
    a.kind = Kind::Replace;
    a.start = text;
    a.caretInside = caretInside;
    return a;
}

// form lands in target, and presets are copied as given and returned with the Dialog request, e.g.
// sMail set to True for the mail button.
CatalogueAction dialog(const QString& form, const Presets& presets = {})
{
    CatalogueAction a;
    a.kind = Kind::Dialog;
    a.target = form;
    a.presets = presets;
    return a;
}

// The row is resolved by objectName at click time through runMenuItem. A button pointing at
// mnuFormatBold therefore behaves exactly like that menu item, including its design command in the
// design view. A target with no menu item yields nothing.
CatalogueAction menu(const QString& item)
{
    CatalogueAction a;
    a.kind = Kind::Menu;
    a.target = item;
    return a;
}

// Stores commandNumber of the command as a plain int in design; designCommand sends it only in the
// design view.
CatalogueAction design(DesignCommand command)
{
    CatalogueAction a;
    a.kind = Kind::Design;
    a.design = commandNumber(command);
    return a;
}

// Reuses wrap for start and end and then overrides the kind. The code view then wraps the
// selection, while the design view gets the design command instead.
CatalogueAction codeOrDesign(const QString& start, const QString& end, DesignCommand command)
{
    CatalogueAction a = wrap(start, end);
    a.kind = Kind::CodeOrDesign;
    a.design = commandNumber(command);
    return a;
}

// The end tag is always </font>, and the colour picked at click time goes between start and
// startTail. For the font-colour button a picked colour C gives <font color="C"> before the
// selection.
CatalogueAction colourWrap(const QString& start, const QString& startTail)
{
    CatalogueAction a = wrap(start, u"</font>"_s);
    a.kind = Kind::ColourWrap;
    a.startTail = startTail;
    return a;
}

// Only names a menu; the Popup request carries that objectName so the window can open the submenu.
CatalogueAction popup(const QString& menuName)
{
    CatalogueAction a;
    a.kind = Kind::Popup;
    a.target = menuName;
    return a;
}

// A submenu entry names itself as target, so clicking it yields a Popup of its own objectName.
CatalogueAction submenu(const QString& self)
{
    CatalogueAction a;
    a.kind = Kind::Submenu;
    a.target = self;
    return a;
}

// The filter holds label|pattern pairs joined by bars and is handed to browseFile as it is.
CatalogueAction styleSheetLinkAction()
{
    CatalogueAction a;
    a.kind = Kind::StyleSheetLink;
    a.filter = u"Kaskádové styly (*.css)|*.css|Všechny soubory|*.*"_s;
    return a;
}

// The plug-in vendor's addresses; only the hosts are ours to choose.
const QString FlashCodebase = u"https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#3,0,0,0"_s;
// Each movie row takes one of the two codebases, while PluginsPage is shared by both.
const QString ShockwaveCodebase = u"https://download.macromedia.com/director/cabs/sw.cab#version=6,0,1,0"_s;
const QString PluginsPage = u"https://www.adobe.com/shockwave/download/"_s;

// classId, codebase and mimeType vary per row, but the plug-ins page and the file filter are the
// same for every movie row. movieObjectText writes the four MovieObject fields into the object and
// embed tags.
CatalogueAction movie(const QString& classId, const QString& codebase, const QString& mimeType)
{
    CatalogueAction a;
    a.kind = Kind::Movie;
    a.filter = u"SWF soubory (*.swf)|*.swf|Všechny soubory (*.*)|*.*"_s;
    a.movie = {classId, codebase, PluginsPage, mimeType};
    return a;
}

// n selects the stored code: runCatalogueAction reads settings key Code<n>, so the six custom
// buttons map to Code1 through Code6.
CatalogueAction customButton(int n)
{
    CatalogueAction a;
    a.kind = Kind::CustomButton;
    a.number = n;
    return a;
}

// Needs no fields, because the date and time are taken when the row runs.
CatalogueAction dateTime()
{
    CatalogueAction a;
    a.kind = Kind::DateTime;
    return a;
}

// Braced initialisation follows HtmlToolbarButton's field order: key, tooltip, action.
HtmlToolbarButton button(const QString& key, const QString& tooltip, const CatalogueAction& action)
{
    return {key, tooltip, action};
}

// The empty key keeps separators out of findToolbarButton, which refuses empty keys before
// searching.
HtmlToolbarButton buttonSeparator()
{
    return {QString(), QString(), separator()};
}

// Every frame layout ends alike: a blank line, the noframes block, and no
// line break after the last tag.
const QString FrameTail =
    u"\r\n\t<noframes>\r\n\t\tVáš prohlížeč nepodporuje rámy.\r\n\t</noframes>\r\n</frameset>"_s;

// Toolbars are appended in index order, and findToolbarButton picks a toolbar by list position, so
// each index field must equal its position in t. Keys need to be unique only within one toolbar;
// body and head appear on both toolbars 0 and 4 with different actions.
QList<HtmlToolbar> buildToolbars()
{
    // Links and mail use the same hyperlink form; only the sMail preset differs.
    const Presets link{{u"sMail"_s, u"False"_s}};
    const Presets mail{{u"sMail"_s, u"True"_s}};
    // frmInput opens with Combo1 preset to an input type index, from 0 for the check box to 6 for
    // the image field on the form toolbar.
    auto input = [](int index) { return dialog(u"frmInput"_s, {{u"Combo1"_s, QString::number(index)}}); };
    // frmButton's Combo1 is preset to the button type text: submit, reset or button.
    auto formButton = [](const QString& type) { return dialog(u"frmButton"_s, {{u"Combo1"_s, type}}); };

    QList<HtmlToolbar> t;

    // Bold, italic and underline go through the Format menu items instead of wrapping here. They
    // therefore share those rows' code-or-design behaviour.
    t.append({0, u"Základní"_s, {
        button(u"body"_s, u"Tělo dokumentu"_s, dialog(u"frmBody"_s)),
        button(u"head"_s, u"Hlavička dokumentu"_s, dialog(u"frmHead"_s)),
        button(u"meta"_s, u"Meta tag"_s, dialog(u"frmMeta"_s)),
        button(u"picture"_s, u"Obrázek"_s, dialog(u"frmImage"_s)),
        button(u"hypertext"_s, u"Hypertextový odkaz"_s, dialog(u"frmHyperlink"_s, link)),
        button(u"anchor"_s, u"Kotva"_s, dialog(u"frmAnchor"_s)),
        button(u"mail"_s, u"Odkaz na mail"_s, dialog(u"frmHyperlink"_s, mail)),
        button(u"table"_s, u"Tabulka"_s, dialog(u"frmTable"_s)),
        button(u"bold"_s, u"Tučný text"_s, menu(u"mnuFormatBold"_s)),
        button(u"italic"_s, u"Text kurzívou"_s, menu(u"mnuFormatItalic"_s)),
        button(u"underline"_s, u"Podtržený text"_s, menu(u"mnuFormatUnderline"_s)),
        button(u"sound"_s, u"Zvuk na pozadí"_s, dialog(u"frmBgSound"_s)),
        button(u"hr"_s, u"Vodorovná čára"_s, dialog(u"frmHR"_s)),
        button(u"comment"_s, u"Komentář"_s, wrap(u"<!--"_s, u"-->"_s)),
    }});

    // The heading button opens the mnuFormatHeading submenu built in buildMenuItems, whose six
    // entries wrap h1 to h6. The two colour buttons both end in </font> and differ only in start
    // and startTail.
    t.append({1, u"Text"_s, {
        button(u"font"_s, u"Písmo"_s, dialog(u"frmFont"_s)),
        button(u"heading"_s, u"Velikost nadpisu"_s, popup(u"mnuFormatHeading"_s)),
        button(u"bold"_s, u"Tučný text"_s, menu(u"mnuFormatBold"_s)),
        button(u"italic"_s, u"Text kurzívou"_s, menu(u"mnuFormatItalic"_s)),
        button(u"underline"_s, u"Podtržený text"_s, menu(u"mnuFormatUnderline"_s)),
        button(u"strike"_s, u"Přeškrtnutý text"_s, wrap(u"<strike>"_s, u"</strike>"_s)),
        button(u"small"_s, u"Zmenšit text"_s, wrap(u"<font size=\"-1\">"_s, u"</font>"_s)),
        button(u"big"_s, u"Zvětšit text"_s, wrap(u"<font size=\"+1\">"_s, u"</font>"_s)),
        button(u"pre"_s, u"Předformátovaný text"_s, wrap(u"<pre>"_s, u"</pre>"_s)),
        button(u"fontcolor"_s, u"Barva písma"_s, colourWrap(u"<font color=\""_s, u"\">"_s)),
        button(u"background"_s, u"Pozadí písma"_s, colourWrap(u"<font style=\"background-color:"_s, u";\">"_s)),
        button(u"sup"_s, u"Horní index"_s, wrap(u"<sup>"_s, u"</sup>"_s)),
        button(u"sub"_s, u"Dolní index"_s, wrap(u"<sub>"_s, u"</sub>"_s)),
    }});

    // br and nbsp replace the selection; the other six wrap it.
    t.append({2, u"Zarovnání"_s, {
        button(u"left"_s, u"Zarovnat vlevo"_s, wrap(u"<div align=\"left\">"_s, u"</div>"_s)),
        button(u"center"_s, u"Zarovnat na střed"_s, wrap(u"<div align=\"center\">"_s, u"</div>"_s)),
        button(u"right"_s, u"Zarovnat vpravo"_s, wrap(u"<div align=\"right\">"_s, u"</div>"_s)),
        button(u"justify"_s, u"Zarovnat do bloku"_s, wrap(u"<div align=\"justify\">"_s, u"</div>"_s)),
        button(u"br"_s, u"Odřádkovat"_s, replace(u"<br>"_s)),
        button(u"nbsp"_s, u"Nedělitelná mezera"_s, replace(u"&nbsp;"_s)),
        button(u"paragraf"_s, u"Vložit odstavec"_s, wrap(u"<p>"_s, u"</p>"_s)),
        button(u"odsadit"_s, u"Odsazení"_s, wrap(u"<blockquote>"_s, u"</blockquote>"_s)),
    }});

    t.append({3, u"Obrázky"_s, {
        button(u"picture"_s, u"Obrázek"_s, dialog(u"frmImage"_s)),
        button(u"clickmap"_s, u"Vytvořit klikací mapu"_s, dialog(u"frmImageMap"_s)),
        button(u"hover"_s, u"Změna obrázku po najetí"_s, dialog(u"frmImageHover"_s)),
    }});

    // td and tr wrap in the code view and run the design command in the design view. col and the
    // merge, split and delete buttons yield nothing outside the design view. The th, caption and
    // section wraps insert in either editing view.
    t.append({4, u"Tabulka"_s, {
        button(u"table"_s, u"Vložit tabulku"_s, dialog(u"frmTable"_s)),
        button(u"fasttable"_s, u"Rychlá tabulka"_s, dialog(u"frmFastTable"_s)),
        buttonSeparator(),
        button(u"td"_s, u"Buňka"_s, codeOrDesign(u"<td>"_s, u"</td>"_s, DesignCommand::InsertCell)),
        button(u"tr"_s, u"Řádek"_s, codeOrDesign(u"<tr>"_s, u"</tr>"_s, DesignCommand::InsertRow)),
        button(u"col"_s, u"Sloupec"_s, design(DesignCommand::InsertColumn)),
        button(u"headtd"_s, u"Hlavičková buňka"_s, wrap(u"<th>"_s, u"</th>"_s)),
        button(u"caption"_s, u"Nadpis tabulky"_s, wrap(u"<caption>"_s, u"</caption>"_s)),
        button(u"head"_s, u"Hlavička"_s, wrap(u"<thead>"_s, u"</thead>"_s)),
        button(u"body"_s, u"Tělo"_s, wrap(u"<tbody>"_s, u"</tbody>"_s)),
        button(u"foot"_s, u"Patička"_s, wrap(u"<tfoot>"_s, u"</tfoot>"_s)),
        buttonSeparator(),
        button(u"sloucit"_s, u"Sloučit buňky"_s, design(DesignCommand::MergeCells)),
        button(u"rozdelit"_s, u"Rozdělit buňky"_s, design(DesignCommand::SplitCell)),
        button(u"deltd"_s, u"Odstranit buňku"_s, design(DesignCommand::DeleteCells)),
        button(u"deltr"_s, u"Odstranit řádek"_s, design(DesignCommand::DeleteRows)),
        button(u"delcol"_s, u"Odstranit sloupec"_s, design(DesignCommand::DeleteColumns)),
    }});

    // Every button but list wraps the selection; list opens frmList.
    t.append({5, u"Seznamy"_s, {
        button(u"list"_s, u"Vytvořit seznam"_s, dialog(u"frmList"_s)),
        button(u"ul"_s, u"Nečíslovaný seznam"_s, wrap(u"<ul>"_s, u"</ul>"_s)),
        button(u"ol"_s, u"Číslovaný seznam"_s, wrap(u"<ol>"_s, u"</ol>"_s)),
        button(u"li"_s, u"Položka seznamu"_s, wrap(u"<li>"_s, u"</li>"_s)),
        button(u"dl"_s, u"Definice"_s, wrap(u"<dl>"_s, u"</dl>"_s)),
        button(u"dt"_s, u"Název definice"_s, wrap(u"<dt>"_s, u"</dt>"_s)),
        button(u"dd"_s, u"Text definice"_s, wrap(u"<dd>"_s, u"</dd>"_s)),
        button(u"menu"_s, u"Menu"_s, wrap(u"<menu>"_s, u"</menu>"_s)),
    }});

    // Each layout button replaces the selection with a complete frameset ending in FrameTail, so
    // no line break follows the closing tag. pravyadolni is the one row with an empty tooltip.
    t.append({6, u"Rámy"_s, {
        button(u"frameset"_s, u"Sestava rámů"_s, dialog(u"frmFrameSet"_s)),
        button(u"frame"_s, u"Nastavení rámu"_s, dialog(u"frmFrame"_s)),
        button(u"iframe"_s, u"Vložený rám"_s, dialog(u"frmIframe"_s)),
        button(u"noframes"_s, u"Bez rámů"_s, wrap(u"<noframes>"_s, u"</noframes>"_s)),
        buttonSeparator(),
        button(u"horni"_s, u"Horní rám"_s, replace(
            u"<frameset rows=\"80,*\">\r\n\t<frame name=\"top\">\r\n\t<frame name=\"main\">\r\n"_s + FrameTail)),
        button(u"dolni"_s, u"Dolní rám"_s, replace(
            u"<frameset rows=\"*,80\">\r\n\t<frame name=\"main\">\r\n\t<frame name=\"bottom\">\r\n"_s + FrameTail)),
        button(u"hornialevy"_s, u"Horní a levý rám"_s, replace(
            u"<frameset rows=\"80,*\">\r\n\t<frame name=\"top\">\r\n\r\n\t<frameset cols=\"80,*\">\r\n"
            u"\t\t<frame name=\"left\">\r\n\t\t<frame name=\"main\">\r\n\t</frameset>\r\n"_s + FrameTail)),
        button(u"dolnialevy"_s, u"Dolní a levý rám"_s, replace(
            u"<frameset rows=\"*,80\">\r\n\t<frameset cols=\"80,*\">\r\n\t\t<frame name=\"left\">\r\n"
            u"\t\t<frame name=\"main\">\r\n\t</frameset>\r\n\t<frame name=\"bottom\">\r\n"_s + FrameTail)),
        button(u"horniapravy"_s, u"Horní a pravý ram"_s, replace(
            u"<frameset rows=\"80,*\">\r\n\t<frame name=\"top\">\r\n\r\n\t<frameset cols=\"*,80\">\r\n"
            u"\t\t<frame name=\"main\">\r\n\t\t<frame name=\"right\">\r\n\t</frameset>\r\n"_s + FrameTail)),
        button(u"dolniapravy"_s, u"Dolní a pravý rám"_s, replace(
            u"<frameset rows=\"*,80\">\r\n\t<frameset cols=\"*,80\">\r\n\t\t<frame name=\"main\">\r\n"
            u"\t\t<frame name=\"right\">\r\n\t</frameset>\r\n\t<frame name=\"bottom\">\r\n"_s + FrameTail)),
        button(u"levy"_s, u"Levý rám"_s, replace(
            u"<frameset cols=\"80,*\">\r\n\t<frame name=\"left\">\r\n\t<frame name=\"main\">\r\n"_s + FrameTail)),
        button(u"pravy"_s, u"Pravý rám"_s, replace(
            u"<frameset cols=\"*,80\">\r\n\t<frame name=\"main\">\r\n\t<frame name=\"right\">\r\n"_s + FrameTail)),
        button(u"levyahorni"_s, u"Levý a horní rám"_s, replace(
            u"<frameset cols=\"80,*\">\r\n\t<frame name=\"left\">\r\n\r\n\t<frameset rows=\"80,*\">\r\n"
            u"\t\t<frame name=\"top\">\r\n\t\t<frame name=\"main\">\r\n\t</frameset>\r\n"_s + FrameTail)),
        button(u"levyadolni"_s, u"Levý a dolní"_s, replace(
            u"<frameset cols=\"80,*\">\r\n\t<frame name=\"left\">\r\n\r\n\t<frameset rows=\"*,80\">\r\n"
            u"\t\t<frame name=\"main\">\r\n\t\t<frame name=\"bottom\">\r\n\t</frameset>\r\n"_s + FrameTail)),
        button(u"pravyahorni"_s, u"Pravý a horní rám"_s, replace(
            u"<frameset cols=\"*,80\">\r\n\t<frameset rows=\"80,*\">\r\n\t\t<frame name=\"top\">\r\n"
            u"\t\t<frame name=\"main\">\r\n\t</frameset>\r\n\r\n\t<frame name=\"right\">\r\n"_s + FrameTail)),
        button(u"pravyadolni"_s, QString(), replace(
            u"<frameset cols=\"*,80\">\r\n\t<frameset rows=\"*,80\">\r\n\t\t<frame name=\"main\">\r\n"
            u"\t\t<frame name=\"bottom\">\r\n\t</frameset>\r\n\r\n\t<frame name=\"right\">\r\n"_s + FrameTail)),
        button(u"horniadolni"_s, u"Horní a dolní rám"_s, replace(
            u"<frameset rows=\"80,*,80\">\r\n\t<frame name=\"top\">\r\n\t<frame name=\"main\">\r\n"
            u"\t<frame name=\"bottom\">\r\n"_s + FrameTail)),
        button(u"levyapravy"_s, u"Levý a pravý rám"_s, replace(
            u"<frameset cols=\"80,*,80\">\r\n\t<frame name=\"left\">\r\n\t<frame name=\"main\">\r\n"
            u"\t<frame name=\"right\">\r\n"_s + FrameTail)),
    }});

    // The fieldset row is the only Replace here with caretInside set; the input rows preset
    // indices 0 to 6 in toolbar order, skipping the dialogs between them.
    t.append({7, u"Formulář"_s, {
        button(u"form"_s, u"Formulář"_s, dialog(u"frmForm"_s)),
        button(u"check"_s, u"Zaškrtávací políčko"_s, input(0)),
        button(u"option"_s, u"Přepínač"_s, input(1)),
        button(u"frame"_s, u"Skupinový rámeček"_s, replace(
            u"<fieldset>\r\n\t<legend>Nadpis rámečku</legend>\r\n</fieldset>"_s, true)),
        button(u"combo"_s, u"Rozbalovací seznam"_s, dialog(u"frmSelect"_s)),
        button(u"text"_s, u"Textové pole"_s, input(2)),
        button(u"pass"_s, u"Pole pro heslo"_s, input(3)),
        button(u"hidden"_s, u"Skryté pole"_s, input(4)),
        button(u"browse"_s, u"Textové pole s tlačítkem procházet"_s, input(5)),
        button(u"image"_s, u"Obrázek"_s, input(6)),
        button(u"rtf"_s, u"Textová oblast"_s, dialog(u"frmTextArea"_s)),
        button(u"send"_s, u"Tlačítko odeslat"_s, formButton(u"submit"_s)),
        button(u"reset"_s, u"Tlačítko reset"_s, formButton(u"reset"_s)),
        button(u"button"_s, u"Tlačítko"_s, formButton(u"button"_s)),
    }});

    // linkcss opens the file dialog in any document view but inserts the head link only in the
    // code view.
    t.append({8, u"CSS"_s, {
        button(u"css"_s, u"Editor kaskádových stylů"_s, dialog(u"frmCSSEditor"_s)),
        button(u"linkcss"_s, u"Odkaz na soubor se styly"_s, styleSheetLinkAction()),
        button(u"scroll"_s, u"Nastavení barev posuvníku"_s, dialog(u"frmScrollbar"_s)),
    }});

    // The two rows after the separator replace the selection with a whole script block; the others
    // wrap the selection or open frmScript.
    t.append({9, u"Skripty"_s, {
        button(u"script"_s, u"Definovat skript"_s, dialog(u"frmScript"_s)),
        button(u"noscript"_s, u"Bez skriptů"_s, wrap(u"<noscript>"_s, u"</noscript>"_s)),
        button(u"js"_s, u"JavaScript"_s,
               wrap(u"<script language=\"JavaScript\" type=\"text/javascript\">"_s, u"</script>"_s)),
        button(u"vbs"_s, u"VBScript"_s,
               wrap(u"<script language=\"VBScript\" type=\"text/vbscript\">"_s, u"</script>"_s)),
        buttonSeparator(),
        button(u"vykricnik"_s, u"Varování"_s,
               replace(u"<script language=\"javascript\">\r\nalert(\"Varování!\");\r\n</script>"_s)),
        button(u"otazka"_s, u"Otázka"_s,
               replace(u"<script language=\"javascript\">\r\nconfirm(\"Otázka?\");\r\n</script>"_s)),
    }});

    // activex wraps the selection with empty id, classid and data attributes. The two movie rows
    // open the file dialog and replace the selection with movieObjectText.
    t.append({10, u"Média"_s, {
        button(u"activex"_s, u"Vložit ActiveX"_s, wrap(u"<object id=\"\" classid=\"\" data=\"\">"_s, u"</object>"_s)),
        button(u"shockwave"_s, u"Objekt Macromedia Shockwave"_s,
               movie(u"clsid:166b1bca-3f9c-11cf-8075-444553540000"_s, ShockwaveCodebase, u"application/x-director"_s)),
        button(u"flash"_s, u"Objekt Macromedia Flash"_s,
               movie(u"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000"_s, FlashCodebase,
                     u"application/x-shockwave-flash"_s)),
    }});

    // The settings button comes first and b1 to b6 follow from the loop, so this toolbar holds
    // seven buttons.
    HtmlToolbar custom{11, u"Vlastní"_s, {button(u"nastaveni"_s, u"Nastavení tlačítek"_s, dialog(u"frmCustomButtons"_s))}};
    for (int n = 1; n <= 6; ++n)
        custom.buttons.append(button(u"b"_s + QString::number(n), u"Vlastní tlačítko "_s + QString::number(n),
                                     customButton(n)));
    t.append(custom);
    return t;
}

// Menu entries are one flat list, and htmlMenuEntries regroups them by parent in list order.
// Entries of the outer menu can therefore follow a submenu's children. For example, mnuPaste lists
// the comment, a gap, the mnuPasteBR submenu and then mnuPasteNBSP, while the rows between go to
// mnuPasteBR.
QList<HtmlMenuItem> buildMenuItems()
{
    const QString paste = u"mnuPaste"_s;
    const QString br = u"mnuPasteBR"_s;
    const QString format = u"mnuFormat"_s;
    const QString paragraph = u"mnuFormatP"_s;
    const QString heading = u"mnuFormatHeading"_s;
    // The parameters put shortcut last so it can default, while HtmlMenuItem's field order is
    // name, caption, shortcut, parent, action.
    auto item = [](const QString& name, const QString& caption, const QString& parent, const CatalogueAction& a,
                   const QString& shortcut = QString()) { return HtmlMenuItem{name, caption, shortcut, parent, a}; };
    // A gap has an empty objectName, so findMenuItem never returns it; only its parent places it.
    auto gap = [](const QString& parent) { return HtmlMenuItem{QString(), QString(), QString(), parent, separator()}; };

    // Paste entries come first, then Format. For htmlMenuEntries to find an entry, its parent must
    // be one of htmlMenus' objectNames or a submenu row's own objectName.
    QList<HtmlMenuItem> m{
        item(u"mnuPasteHypertext"_s, u"Hypertextový odkaz"_s, paste,
             dialog(u"frmHyperlink"_s, {{u"sMail"_s, u"False"_s}})),
        item(u"mnuPastePicture"_s, u"Obrázek"_s, paste, dialog(u"frmImage"_s)),
        item(u"mnuPasteTable"_s, u"Tabulka"_s, paste, dialog(u"frmTable"_s)),
        item(u"mnuPasteHR"_s, u"Vodorovná čára"_s, paste, dialog(u"frmHR"_s)),
        item(u"mnuPasteList"_s, u"Seznam"_s, paste, dialog(u"frmList"_s)),
        item(u"mnuPasteComment"_s, u"Komentář"_s, paste, wrap(u"<!--"_s, u"-->"_s)),
        gap(paste),
        item(br, u"Odřádkování"_s, paste, submenu(br)),
        item(u"mnuPasteBRBR"_s, u"<br>"_s, br, replace(u"<br>"_s)),
        gap(br),
        item(u"mnuPasteBRLeft"_s, u"<br clear=\"left\">"_s, br, replace(u"<br clear=\"left\">"_s)),
        item(u"mnuPasteBRRight"_s, u"<br clear=\"right\">"_s, br, replace(u"<br clear=\"right\">"_s)),
        item(u"mnuPasteBRAll"_s, u"<br clear=\"all\">"_s, br, replace(u"<br clear=\"all\">"_s)),
        item(u"mnuPasteBRNoBR"_s, u"<nobr>"_s, br, wrap(u"<nobr>"_s, u"</nobr>"_s)),
        item(u"mnuPasteNBSP"_s, u"Nedělitelná mezera"_s, paste, replace(u"&nbsp;"_s)),
        gap(paste),
        item(u"mnuPasteDate"_s, u"Datum a čas"_s, paste, dateTime(), u"F5"_s),
        item(u"mnuPasteText"_s, u"Text ze souboru..."_s, paste, dialog(u"frmTextFromFile"_s)),
        item(u"mnuPasteSpecial"_s, u"Speciální znak"_s, paste, dialog(u"frmSpecialChar"_s)),

        item(u"mnuFormatFont"_s, u"Písmo..."_s, format, dialog(u"frmFont"_s)),
        item(paragraph, u"Odstavec"_s, format, submenu(paragraph)),
        item(u"mnuFormatPP"_s, u"<p> </p>"_s, paragraph, wrap(u"<p>"_s, u"</p>"_s)),
        gap(paragraph),
        item(u"mnuFormatPLeft"_s, u"<p align=\"left\"> </p>"_s, paragraph, wrap(u"<p align=\"left\">"_s, u"</p>"_s)),
        item(u"mnuFormatPCenter"_s, u"<p align=\"center\"> </p>"_s, paragraph,
             wrap(u"<p align=\"center\">"_s, u"</p>"_s)),
        item(u"mnuFormatPRight"_s, u"<p align=\"right\"> </p>"_s, paragraph,
             wrap(u"<p align=\"right\">"_s, u"</p>"_s)),
        item(u"mnuFormatPJustify"_s, u"<p align=\"justify\"> </p>"_s, paragraph,
             wrap(u"<p align=\"justify\">"_s, u"</p>"_s)),
        gap(format),
        item(u"mnuFormatBold"_s, u"Tučné písmo"_s, format, codeOrDesign(u"<b>"_s, u"</b>"_s, DesignCommand::Bold), u"Ctrl+B"_s),
        item(u"mnuFormatItalic"_s, u"Text kurzívou"_s, format, codeOrDesign(u"<i>"_s, u"</i>"_s, DesignCommand::Italic), u"Ctrl+I"_s),
        item(u"mnuFormatUnderline"_s, u"Podtržené písmo"_s, format, codeOrDesign(u"<u>"_s, u"</u>"_s, DesignCommand::Underline),
             u"Ctrl+U"_s),
        gap(format),
        item(heading, u"Velikost nadpisu"_s, format, submenu(heading)),
    };
    // Builds mnuFormatHeading1 to mnuFormatHeading6. For n = 3 the row is captioned "Nadpis číslo
    // 3" and wraps the selection in <h3> and </h3>.
    for (int n = 1; n <= 6; ++n) {
        const QString d = QString::number(n);
        m.append(item(heading + d, u"Nadpis číslo "_s + d, heading, wrap(u"<h"_s + d + u'>', u"</h"_s + d + u'>')));
    }
    // Appended after the loop so the last gap and the transition dialog follow the heading submenu
    // in the Format menu.
    m.append(gap(format));
    m.append(item(u"mnuFormatPrechod"_s, u"Přechod stránky"_s, format, dialog(u"frmPrechod"_s)));
    return m;
}

} // namespace

const QList<HtmlToolbar>& htmlToolbars()
{
    // A function-local static, built once on first use and never changed afterwards, so pointers
    // returned by findToolbarButton stay valid for the program's life.
    static const QList<HtmlToolbar> toolbars = buildToolbars();
    return toolbars;
}

const QList<HtmlMenu>& htmlMenus()
{
    // Paste then Format; their objectNames are the parent values buildMenuItems gives to top-level
    // entries.
    static const QList<HtmlMenu> menus{{u"mnuPaste"_s, u"Vložit"_s}, {u"mnuFormat"_s, u"Formát"_s}};
    return menus;
}

const QList<HtmlMenuItem>& htmlMenuItems()
{
    // The same once-built table that findMenuItem and htmlMenuEntries return pointers into.
    static const QList<HtmlMenuItem> items = buildMenuItems();
    return items;
}

} // namespace velvane
