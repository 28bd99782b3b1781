/*
 * Checks the HTML command catalogue: the toolbars with their buttons, the two menus with their
 * entries, and the Request each one produces in each view. Every button or item runs through
 * runToolbarButton or runMenuItem with a BuildContext made by Context. Each result is turned into
 * text with toJson, so expected and actual requests compare as strings. Context answers the colour
 * and file dialogs with fixed values, counts or records each question, and backs settings with a
 * SettingsStore in a temporary directory preloaded with six custom codes. Views 1, 2, 3 and 5 are
 * used as code, design, preview and no document, and the later tests pass Snippet requests to
 * planSnippet to check caret placement and line breaks.
 */
#include "core/app/settings_store.h"
#include "core/commands/html_catalogue.h"
#include "core/editor/insertion.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace velvane;
using namespace Qt::StringLiterals;

namespace {

// Default selection of every context. The wrap() rows expect it as the Snippet middle, so changing
// it changes every expected wrap result.
const QString Selection = u"abc"_s;
// Answer of the default colour dialog. The fontcolor and background rows spell the same literal
// out by hand, so both must change together.
const QString Colour = u"#102030"_s;
// Answer of the default file dialog. It is embedded by movie() and written literally in the
// linkcss row.
const QString ChosenFile = u"styly/a.css"_s;

// Expected result wherever a command does nothing: in a view that ignores it, without a document,
// or for an unknown key or name.
Request nothing()
{
    return request::Nothing{};
}

Request wrap(const QString& start, const QString& end)
{
    // The fields are start, middle, end, caretInside and caretInsideIfEmpty, as the planSnippet
    // calls below read them. The caret therefore lands between the tags only when the selection is
    // empty.
    return request::Snippet{start, Selection, end, false, true};
}

Request replace(const QString& text)
{
    // The whole text goes in start with an empty middle and end, so the selection is overwritten
    // rather than wrapped, and neither caret flag is set.
    return request::Snippet{text, QString(), QString(), false, false};
}

Request dialog(const QString& form, const QList<QPair<QString, QString>>& presets = {})
{
    // Presets are field and value pairs handed to the form in the given order. The default is
    // none.
    return request::Dialog{form, presets};
}

Request design(int command)
{
    // Expected design-view result for commands that the design view carries out by number instead
    // of by inserting text.
    return request::Design{command};
}

Request popup(const QString& menu)
{
    // Expected result for entries that open the named submenu.
    return request::Popup{menu};
}

// The end every frame layout shares.
const QString tail = u"\r\n\t<noframes>\r\n\t\tVáš prohlížeč nepodporuje rámy.\r\n\t</noframes>\r\n</frameset>"_s;

// Expected object and embed markup for the two movie buttons. Both the param and the embed point
// at ChosenFile, the size is fixed at 32 by 32, and the breaks are CRLF.
QString movie(const QString& classId, const QString& codebase, const QString& type)
{
    return u"<object classid=\""_s + classId + u"\" codebase=\""_s + codebase
        + u"\" width=\"32\" height=\"32\">\r\n<param name=\"src\" value=\""_s + ChosenFile + u"\">\r\n<embed src=\""_s
        + ChosenFile + u"\" pluginspage=\"https://www.adobe.com/shockwave/download/\" type=\""_s + type
        + u"\" width=\"32\" height=\"32\">\r\n</embed>\r\n</object>"_s;
}

QString storedCode(int n)
{
    // Both %1 markers take the same number, so for n = 3 the text is the tag line with 3, a CRLF,
    // a tab and the second line with 3. The constructor stores this text and button bn is expected
    // to return it.
    return u"<kód %1>\r\n\tč. %1"_s.arg(n);
}

// Inserts nothing in the preview: only dialogs and submenus remain there.
Request inPreview(const Request& inCodeView)
{
    // Dialog and popup requests pass through unchanged and every other kind becomes Nothing. The
    // preview result is checked against the code-view result mapped this way.
    if (std::holds_alternative<request::Dialog>(inCodeView) || std::holds_alternative<request::Popup>(inCodeView))
        return inCodeView;
    return request::Nothing{};
}

// A document window as the windows would describe it, with every dialog
// answered and every question recorded.
class Context {
public:
    // m_dir is declared before m_store, so it is constructed first and filePath already points
    // into a live temporary directory.
    Context()
        : m_store(std::make_unique<SettingsStore>(m_dir.filePath(u"velvane.conf"_s)))
    {
        // Stores Code1 to Code6 under CustomButtons so buttons b1 to b6 have something to return.
        for (int n = 1; n <= 6; ++n)
            m_store->Write(u"CustomButtons"_s, u"Code%1"_s.arg(n), storedCode(n));
    }

    // The dialog lambdas capture this, so a BuildContext must not outlive its Context. colour and
    // file are read when a dialog is asked, not when make runs, so changing them afterwards also
    // affects contexts that already exist.
    BuildContext make(int view, const QString& selection = Selection)
    {
        BuildContext ctx;
        ctx.view = view;
        ctx.selection = selection;
        ctx.settings = m_store.get();
        // Fixed clock, so the date entry has a predictable expected text.
        ctx.now = QDateTime(QDate(2005, 5, 7), QTime(0, 53, 12));
        ctx.pickColor = [this]() -> std::optional<QString> {
            // Counted even when colour is nullopt, so a cancelled dialog still shows as asked.
            ++colourDialogs;
            return colour;
        };
        ctx.browseFile = [this](const QString& filter) -> std::optional<QString> {
            // The filter is recorded before the answer is returned, so a cancelled choice still
            // leaves its filter behind.
            filters << filter;
            return file;
        };
        return ctx;
    }

    // Gives tests access to rewrite a stored code after construction.
    SettingsStore& store() { return *m_store; }

    // Set to nullopt to cancel the colour dialog.
    std::optional<QString> colour = Colour;
    // Set to nullopt to cancel the file dialog, or to an empty string for an empty choice.
    std::optional<QString> file = ChosenFile;
    int colourDialogs = 0;
    QStringList filters;

private:
    // Must stay declared above m_store. Otherwise the store would be built from a path inside a
    // directory not yet created.
    QTemporaryDir m_dir;
    std::unique_ptr<SettingsStore> m_store;
};

QString json(const Request& r)
{
    // Comparing text instead of variants lets QCOMPARE print both sides when they differ.
    return toJson(r);
}

QString keysOf(const HtmlToolbar& t)
{
    // Separators show as "|" so a toolbar's layout reads as one line of keys.
    QStringList keys;
    for (const HtmlToolbarButton& b : t.buttons)
        keys << (b.isSeparator() ? u"|"_s : b.key);
    return keys.join(u' ');
}

QString entriesOf(const QString& parent)
{
    QStringList names;
    // htmlMenuEntries gives pointers into the menu table. Separators are written as "|" just as in
    // keysOf.
    for (const HtmlMenuItem* item : htmlMenuEntries(parent))
        names << (item->isSeparator() ? u"|"_s : item->objectName);
    return names.join(u' ');
}

} // namespace

class TestHtmlCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each toolbar must sit at the position given by its own index, with the expected caption and
    // key order, separators included.
    void toolbarLayout()
    {
        const QList<QPair<QString, QString>> expected{
            {u"Základní"_s, u"body head meta picture hypertext anchor mail table bold italic underline sound hr comment"_s},
            {u"Text"_s, u"font heading bold italic underline strike small big pre fontcolor background sup sub"_s},
            {u"Zarovnání"_s, u"left center right justify br nbsp paragraf odsadit"_s},
            {u"Obrázky"_s, u"picture clickmap hover"_s},
            {u"Tabulka"_s, u"table fasttable | td tr col headtd caption head body foot | sloucit rozdelit deltd deltr delcol"_s},
            {u"Seznamy"_s, u"list ul ol li dl dt dd menu"_s},
            {u"Rámy"_s, u"frameset frame iframe noframes | horni dolni hornialevy dolnialevy horniapravy dolniapravy "
                        u"levy pravy levyahorni levyadolni pravyahorni pravyadolni horniadolni levyapravy"_s},
            {u"Formulář"_s, u"form check option frame combo text pass hidden browse image rtf send reset button"_s},
            {u"CSS"_s, u"css linkcss scroll"_s},
            {u"Skripty"_s, u"script noscript js vbs | vykricnik otazka"_s},
            {u"Média"_s, u"activex shockwave flash"_s},
            {u"Vlastní"_s, u"nastaveni b1 b2 b3 b4 b5 b6"_s},
        };
        // Guards the loop below, which indexes expected by the same count.
        QCOMPARE(htmlToolbars().size(), HtmlToolbarCount);
        for (int i = 0; i < HtmlToolbarCount; ++i) {
            const HtmlToolbar& t = htmlToolbars()[i];
            QCOMPARE(t.index, i);
            QCOMPARE(t.caption, expected[i].first);
            QCOMPARE(keysOf(t), expected[i].second);
        }
    }

    // Every row written out again, apart from the catalogue's own table, so
    // that a slip in either shows.
    void toolbarButtons_data()
    {
        QTest::addColumn<int>("toolbar");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("inCode");
        QTest::addColumn<QString>("inDesign");
        // inDesign defaults to inCode. Only commands whose design view differs pass a second
        // request.
        auto row = [](int toolbar, const char* key, const QString& tooltip, const Request& inCode,
                      std::optional<Request> inDesign = std::nullopt) {
            // Keys repeat across toolbars, for example bold, table or frame, so the row name joins
            // the toolbar number with the key to stay unique.
            QTest::addRow("%d %s", toolbar, key)
                << toolbar << QString::fromUtf8(key) << tooltip << json(inCode) << json(inDesign.value_or(inCode));
        };
        row(0, "body", u"Tělo dokumentu"_s, dialog(u"frmBody"_s));
        row(0, "head", u"Hlavička dokumentu"_s, dialog(u"frmHead"_s));
        row(0, "meta", u"Meta tag"_s, dialog(u"frmMeta"_s));
        row(0, "picture", u"Obrázek"_s, dialog(u"frmImage"_s));
        row(0, "hypertext", u"Hypertextový odkaz"_s, dialog(u"frmHyperlink"_s, {{u"sMail"_s, u"False"_s}}));
        row(0, "anchor", u"Kotva"_s, dialog(u"frmAnchor"_s));
        row(0, "mail", u"Odkaz na mail"_s, dialog(u"frmHyperlink"_s, {{u"sMail"_s, u"True"_s}}));
        row(0, "table", u"Tabulka"_s, dialog(u"frmTable"_s));
        // The design command numbers are checked as given. The same three numbers reappear for the
        // bold, italic and underline menu entries.
        row(0, "bold", u"Tučný text"_s, wrap(u"<b>"_s, u"</b>"_s), design(5000));
        row(0, "italic", u"Text kurzívou"_s, wrap(u"<i>"_s, u"</i>"_s), design(5023));
        row(0, "underline", u"Podtržený text"_s, wrap(u"<u>"_s, u"</u>"_s), design(5048));
        row(0, "sound", u"Zvuk na pozadí"_s, dialog(u"frmBgSound"_s));
        row(0, "hr", u"Vodorovná čára"_s, dialog(u"frmHR"_s));
        row(0, "comment", u"Komentář"_s, wrap(u"<!--"_s, u"-->"_s));
        row(1, "font", u"Písmo"_s, dialog(u"frmFont"_s));
        row(1, "heading", u"Velikost nadpisu"_s, popup(u"mnuFormatHeading"_s));
        row(1, "bold", u"Tučný text"_s, wrap(u"<b>"_s, u"</b>"_s), design(5000));
        row(1, "italic", u"Text kurzívou"_s, wrap(u"<i>"_s, u"</i>"_s), design(5023));
        row(1, "underline", u"Podtržený text"_s, wrap(u"<u>"_s, u"</u>"_s), design(5048));
        row(1, "strike", u"Přeškrtnutý text"_s, wrap(u"<strike>"_s, u"</strike>"_s));
        row(1, "small", u"Zmenšit text"_s, wrap(u"<font size=\"-1\">"_s, u"</font>"_s));
        row(1, "big", u"Zvětšit text"_s, wrap(u"<font size=\"+1\">"_s, u"</font>"_s));
        row(1, "pre", u"Předformátovaný text"_s, wrap(u"<pre>"_s, u"</pre>"_s));
        // The colour in these two rows is the literal of Colour. It is what the default pickColor
        // returns.
        row(1, "fontcolor", u"Barva písma"_s, wrap(u"<font color=\"#102030\">"_s, u"</font>"_s));
        row(1, "background", u"Pozadí písma"_s, wrap(u"<font style=\"background-color:#102030;\">"_s, u"</font>"_s));
        row(1, "sup", u"Horní index"_s, wrap(u"<sup>"_s, u"</sup>"_s));
        row(1, "sub", u"Dolní index"_s, wrap(u"<sub>"_s, u"</sub>"_s));
        row(2, "left", u"Zarovnat vlevo"_s, wrap(u"<div align=\"left\">"_s, u"</div>"_s));
        row(2, "center", u"Zarovnat na střed"_s, wrap(u"<div align=\"center\">"_s, u"</div>"_s));
        row(2, "right", u"Zarovnat vpravo"_s, wrap(u"<div align=\"right\">"_s, u"</div>"_s));
        row(2, "justify", u"Zarovnat do bloku"_s, wrap(u"<div align=\"justify\">"_s, u"</div>"_s));
        row(2, "br", u"Odřádkovat"_s, replace(u"<br>"_s));
        row(2, "nbsp", u"Nedělitelná mezera"_s, replace(u"&nbsp;"_s));
        row(2, "paragraf", u"Vložit odstavec"_s, wrap(u"<p>"_s, u"</p>"_s));
        row(2, "odsadit", u"Odsazení"_s, wrap(u"<blockquote>"_s, u"</blockquote>"_s));
        row(3, "picture", u"Obrázek"_s, dialog(u"frmImage"_s));
        row(3, "clickmap", u"Vytvořit klikací mapu"_s, dialog(u"frmImageMap"_s));
        row(3, "hover", u"Změna obrázku po najetí"_s, dialog(u"frmImageHover"_s));
        row(4, "table", u"Vložit tabulku"_s, dialog(u"frmTable"_s));
        row(4, "fasttable", u"Rychlá tabulka"_s, dialog(u"frmFastTable"_s));
        row(4, "td", u"Buňka"_s, wrap(u"<td>"_s, u"</td>"_s), design(5019));
        row(4, "tr", u"Řádek"_s, wrap(u"<tr>"_s, u"</tr>"_s), design(5021));
        // col and the merge, split and delete buttons below insert nothing in the code view and
        // act only in design.
        row(4, "col", u"Sloupec"_s, nothing(), design(5020));
        row(4, "headtd", u"Hlavičková buňka"_s, wrap(u"<th>"_s, u"</th>"_s));
        row(4, "caption", u"Nadpis tabulky"_s, wrap(u"<caption>"_s, u"</caption>"_s));
        row(4, "head", u"Hlavička"_s, wrap(u"<thead>"_s, u"</thead>"_s));
        row(4, "body", u"Tělo"_s, wrap(u"<tbody>"_s, u"</tbody>"_s));
        row(4, "foot", u"Patička"_s, wrap(u"<tfoot>"_s, u"</tfoot>"_s));
        row(4, "sloucit", u"Sloučit buňky"_s, nothing(), design(5029));
        row(4, "rozdelit", u"Rozdělit buňky"_s, nothing(), design(5047));
        row(4, "deltd", u"Odstranit buňku"_s, nothing(), design(5005));
        row(4, "deltr", u"Odstranit řádek"_s, nothing(), design(5007));
        row(4, "delcol", u"Odstranit sloupec"_s, nothing(), design(5006));
        row(5, "list", u"Vytvořit seznam"_s, dialog(u"frmList"_s));
        row(5, "ul", u"Nečíslovaný seznam"_s, wrap(u"<ul>"_s, u"</ul>"_s));
        row(5, "ol", u"Číslovaný seznam"_s, wrap(u"<ol>"_s, u"</ol>"_s));
        row(5, "li", u"Položka seznamu"_s, wrap(u"<li>"_s, u"</li>"_s));
        row(5, "dl", u"Definice"_s, wrap(u"<dl>"_s, u"</dl>"_s));
        row(5, "dt", u"Název definice"_s, wrap(u"<dt>"_s, u"</dt>"_s));
        row(5, "dd", u"Text definice"_s, wrap(u"<dd>"_s, u"</dd>"_s));
        row(5, "menu", u"Menu"_s, wrap(u"<menu>"_s, u"</menu>"_s));
        row(6, "frameset", u"Sestava rámů"_s, dialog(u"frmFrameSet"_s));
        row(6, "frame", u"Nastavení rámu"_s, dialog(u"frmFrame"_s));
        row(6, "iframe", u"Vložený rám"_s, dialog(u"frmIframe"_s));
        row(6, "noframes", u"Bez rámů"_s, wrap(u"<noframes>"_s, u"</noframes>"_s));
        // Each frame layout ends with the shared tail. Nested layouts add an empty line between
        // the outer frame and the inner frameset.
        row(6, "horni", u"Horní rám"_s,
            replace(u"<frameset rows=\"80,*\">\r\n\t<frame name=\"top\">\r\n"
                u"\t<frame name=\"main\">\r\n"_s + tail));
        row(6, "dolni", u"Dolní rám"_s,
            replace(u"<frameset rows=\"*,80\">\r\n\t<frame name=\"main\">\r\n"
                u"\t<frame name=\"bottom\">\r\n"_s + tail));
        row(6, "hornialevy", u"Horní a levý rám"_s,
            replace(u"<frameset rows=\"80,*\">\r\n\t<frame name=\"top\">\r\n\r\n"
                u"\t<frameset cols=\"80,*\">\r\n\t\t<frame name=\"left\">\r\n"
                u"\t\t<frame name=\"main\">\r\n\t</frameset>\r\n"_s + tail));
        row(6, "dolnialevy", u"Dolní a levý rám"_s,
            replace(u"<frameset rows=\"*,80\">\r\n\t<frameset cols=\"80,*\">\r\n"
                u"\t\t<frame name=\"left\">\r\n\t\t<frame name=\"main\">\r\n\t</frameset>\r\n"
                u"\t<frame name=\"bottom\">\r\n"_s + tail));
        row(6, "horniapravy", u"Horní a pravý ram"_s,
            replace(u"<frameset rows=\"80,*\">\r\n\t<frame name=\"top\">\r\n\r\n"
                u"\t<frameset cols=\"*,80\">\r\n\t\t<frame name=\"main\">\r\n"
                u"\t\t<frame name=\"right\">\r\n\t</frameset>\r\n"_s + tail));
        row(6, "dolniapravy", u"Dolní a pravý rám"_s,
            replace(u"<frameset rows=\"*,80\">\r\n\t<frameset cols=\"*,80\">\r\n"
                u"\t\t<frame name=\"main\">\r\n\t\t<frame name=\"right\">\r\n\t</frameset>\r\n"
                u"\t<frame name=\"bottom\">\r\n"_s + tail));
        row(6, "levy", u"Levý rám"_s,
            replace(u"<frameset cols=\"80,*\">\r\n\t<frame name=\"left\">\r\n"
                u"\t<frame name=\"main\">\r\n"_s + tail));
        row(6, "pravy", u"Pravý rám"_s,
            replace(u"<frameset cols=\"*,80\">\r\n\t<frame name=\"main\">\r\n"
                u"\t<frame name=\"right\">\r\n"_s + tail));
        row(6, "levyahorni", u"Levý a horní rám"_s,
            replace(u"<frameset cols=\"80,*\">\r\n\t<frame name=\"left\">\r\n\r\n"
                u"\t<frameset rows=\"80,*\">\r\n\t\t<frame name=\"top\">\r\n"
                u"\t\t<frame name=\"main\">\r\n\t</frameset>\r\n"_s + tail));
        row(6, "levyadolni", u"Levý a dolní"_s,
            replace(u"<frameset cols=\"80,*\">\r\n\t<frame name=\"left\">\r\n\r\n"
                u"\t<frameset rows=\"*,80\">\r\n\t\t<frame name=\"main\">\r\n"
                u"\t\t<frame name=\"bottom\">\r\n\t</frameset>\r\n"_s + tail));
        row(6, "pravyahorni", u"Pravý a horní rám"_s,
            replace(u"<frameset cols=\"*,80\">\r\n\t<frameset rows=\"80,*\">\r\n"
                u"\t\t<frame name=\"top\">\r\n\t\t<frame name=\"main\">\r\n\t</frameset>\r\n\r\n"
                u"\t<frame name=\"right\">\r\n"_s + tail));
        row(6, "pravyadolni", QString(),
            replace(u"<frameset cols=\"*,80\">\r\n\t<frameset rows=\"*,80\">\r\n"
                u"\t\t<frame name=\"main\">\r\n\t\t<frame name=\"bottom\">\r\n\t</frameset>\r\n"
                u"\r\n\t<frame name=\"right\">\r\n"_s + tail));
        row(6, "horniadolni", u"Horní a dolní rám"_s,
            replace(u"<frameset rows=\"80,*,80\">\r\n\t<frame name=\"top\">\r\n"
                u"\t<frame name=\"main\">\r\n\t<frame name=\"bottom\">\r\n"_s + tail));
        row(6, "levyapravy", u"Levý a pravý rám"_s,
            replace(u"<frameset cols=\"80,*,80\">\r\n\t<frame name=\"left\">\r\n"
                u"\t<frame name=\"main\">\r\n\t<frame name=\"right\">\r\n"_s + tail));
        row(7, "form", u"Formulář"_s, dialog(u"frmForm"_s));
        // The same form is opened for seven kinds of input, chosen by the Combo1 preset from 0 to
        // 6.
        row(7, "check", u"Zaškrtávací políčko"_s, dialog(u"frmInput"_s, {{u"Combo1"_s, u"0"_s}}));
        row(7, "option", u"Přepínač"_s, dialog(u"frmInput"_s, {{u"Combo1"_s, u"1"_s}}));
        // Unlike wrap and replace, this snippet sets caretInside and clears caretInsideIfEmpty.
        row(7, "frame", u"Skupinový rámeček"_s,
            request::Snippet{u"<fieldset>\r\n\t<legend>Nadpis rámečku</legend>\r\n</fieldset>"_s, {}, {}, true, false});
        row(7, "combo", u"Rozbalovací seznam"_s, dialog(u"frmSelect"_s));
        row(7, "text", u"Textové pole"_s, dialog(u"frmInput"_s, {{u"Combo1"_s, u"2"_s}}));
        row(7, "pass", u"Pole pro heslo"_s, dialog(u"frmInput"_s, {{u"Combo1"_s, u"3"_s}}));
        row(7, "hidden", u"Skryté pole"_s, dialog(u"frmInput"_s, {{u"Combo1"_s, u"4"_s}}));
        row(7, "browse", u"Textové pole s tlačítkem procházet"_s, dialog(u"frmInput"_s, {{u"Combo1"_s, u"5"_s}}));
        row(7, "image", u"Obrázek"_s, dialog(u"frmInput"_s, {{u"Combo1"_s, u"6"_s}}));
        row(7, "rtf", u"Textová oblast"_s, dialog(u"frmTextArea"_s));
        row(7, "send", u"Tlačítko odeslat"_s, dialog(u"frmButton"_s, {{u"Combo1"_s, u"submit"_s}}));
        row(7, "reset", u"Tlačítko reset"_s, dialog(u"frmButton"_s, {{u"Combo1"_s, u"reset"_s}}));
        row(7, "button", u"Tlačítko"_s, dialog(u"frmButton"_s, {{u"Combo1"_s, u"button"_s}}));
        row(8, "css", u"Editor kaskádových stylů"_s, dialog(u"frmCSSEditor"_s));
        // The first text is the line to add inside an existing head and the second a whole head
        // block, both built from the chosen file. The design view still asks for the file but
        // inserts nothing, as styleSheetLink checks.
        row(8, "linkcss", u"Odkaz na soubor se styly"_s,
            request::Head{u"\t<link rel=\"stylesheet\" type=\"text/css\" href=\"styly/a.css\">"_s,
                          u"<head>\r\n\t<link rel=\"stylesheet\" type=\"text/css\" href=\"styly/a.css\">\r\n</head>"_s},
            nothing());
        row(8, "scroll", u"Nastavení barev posuvníku"_s, dialog(u"frmScrollbar"_s));
        row(9, "script", u"Definovat skript"_s, dialog(u"frmScript"_s));
        row(9, "noscript", u"Bez skriptů"_s, wrap(u"<noscript>"_s, u"</noscript>"_s));
        row(9, "js", u"JavaScript"_s,
            wrap(u"<script language=\"JavaScript\" type=\"text/javascript\">"_s, u"</script>"_s));
        row(9, "vbs", u"VBScript"_s, wrap(u"<script language=\"VBScript\" type=\"text/vbscript\">"_s, u"</script>"_s));
        row(9, "vykricnik", u"Varování"_s,
            replace(u"<script language=\"javascript\">\r\nalert(\"Varování!\");\r\n</script>"_s));
        row(9, "otazka", u"Otázka"_s,
            replace(u"<script language=\"javascript\">\r\nconfirm(\"Otázka?\");\r\n</script>"_s));
        row(10, "activex", u"Vložit ActiveX"_s, wrap(u"<object id=\"\" classid=\"\" data=\"\">"_s, u"</object>"_s));
        row(10, "shockwave", u"Objekt Macromedia Shockwave"_s,
            replace(movie(u"clsid:166b1bca-3f9c-11cf-8075-444553540000"_s,
                          u"https://download.macromedia.com/director/cabs/sw.cab#version=6,0,1,0"_s,
                          u"application/x-director"_s)));
        row(10, "flash", u"Objekt Macromedia Flash"_s,
            replace(movie(u"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000"_s,
                          u"https://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#3,0,0,0"_s,
                          u"application/x-shockwave-flash"_s)));
        row(11, "nastaveni", u"Nastavení tlačítek"_s, dialog(u"frmCustomButtons"_s));
        // Expects exactly the text the Context constructor stored for each number.
        for (int n = 1; n <= 6; ++n)
            row(11, qPrintable(u"b%1"_s.arg(n)), u"Vlastní tlačítko %1"_s.arg(n), replace(storedCode(n)));
    }

    // Each button in the code and design views with "abc" selected, a colour
    // and a file chosen; the preview keeps only dialogs and submenus; without
    // a document nothing happens and nothing is asked.
    void toolbarButtons()
    {
        QFETCH(int, toolbar);
        QFETCH(QString, key);
        QFETCH(QString, tooltip);
        QFETCH(QString, inCode);
        QFETCH(QString, inDesign);

        // The button must exist before its result is checked, so a wrong key fails here rather
        // than comparing against Nothing.
        const HtmlToolbarButton* b = findToolbarButton(toolbar, key);
        QVERIFY(b);
        QCOMPARE(b->tooltip, tooltip);

        // A fresh Context per row, so dialog counts and recorded filters start from zero.
        Context c;
        BuildContext code = c.make(1);
        QCOMPARE(json(runToolbarButton(toolbar, key, code)), inCode);
        BuildContext designView = c.make(2);
        QCOMPARE(json(runToolbarButton(toolbar, key, designView)), inDesign);
        BuildContext preview = c.make(3);
        // A separate code-view context feeds the expected preview result, so the preview run and
        // the mapped code-view run are built the same way.
        BuildContext codeAgain = c.make(1);
        QCOMPARE(json(runToolbarButton(toolbar, key, preview)),
                 json(inPreview(runToolbarButton(toolbar, key, codeAgain))));

        // A second Context keeps the no-document counters apart from the runs above. View 5 must
        // neither insert nor ask any dialog.
        Context none;
        BuildContext noDocument = none.make(5);
        QCOMPARE(json(runToolbarButton(toolbar, key, noDocument)), json(nothing()));
        QCOMPARE(none.colourDialogs, 0);
        QVERIFY(none.filters.isEmpty());
    }

    void menuLayout()
    {
        // Exactly two top-level menus, with their object names and captions.
        QCOMPARE(htmlMenus().size(), 2);
        QCOMPARE(htmlMenus()[0].objectName, u"mnuPaste"_s);
        QCOMPARE(htmlMenus()[0].caption, u"Vložit"_s);
        QCOMPARE(htmlMenus()[1].objectName, u"mnuFormat"_s);
        QCOMPARE(htmlMenus()[1].caption, u"Formát"_s);

        QCOMPARE(entriesOf(u"mnuPaste"_s),
                 u"mnuPasteHypertext mnuPastePicture mnuPasteTable mnuPasteHR mnuPasteList mnuPasteComment | "
                 u"mnuPasteBR mnuPasteNBSP | mnuPasteDate mnuPasteText mnuPasteSpecial"_s);
        QCOMPARE(entriesOf(u"mnuPasteBR"_s),
                 u"mnuPasteBRBR | mnuPasteBRLeft mnuPasteBRRight mnuPasteBRAll mnuPasteBRNoBR"_s);
        QCOMPARE(entriesOf(u"mnuFormat"_s),
                 u"mnuFormatFont mnuFormatP | mnuFormatBold mnuFormatItalic mnuFormatUnderline | "
                 u"mnuFormatHeading | mnuFormatPrechod"_s);
        QCOMPARE(entriesOf(u"mnuFormatP"_s),
                 u"mnuFormatPP | mnuFormatPLeft mnuFormatPCenter mnuFormatPRight mnuFormatPJustify"_s);
        QCOMPARE(entriesOf(u"mnuFormatHeading"_s),
                 u"mnuFormatHeading1 mnuFormatHeading2 mnuFormatHeading3 mnuFormatHeading4 mnuFormatHeading5 "
                 u"mnuFormatHeading6"_s);

        // Every entry hangs under a menu or a submenu of the table.
        for (const HtmlMenuItem& item : htmlMenuItems()) {
            // Only the two menus themselves count as top level. Any other parent must be an entry
            // of the table that is itself a submenu.
            const bool topLevel = item.parent == u"mnuPaste"_s || item.parent == u"mnuFormat"_s;
            QVERIFY2(topLevel || (findMenuItem(item.parent) && findMenuItem(item.parent)->isSubmenu()),
                     qPrintable(item.objectName));
        }
    }

    void menuItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("inCode");
        QTest::addColumn<QString>("inDesign");
        auto item = [](const char* name, const QString& caption, const char* shortcut, const Request& inCode,
                       std::optional<Request> inDesign = std::nullopt) {
            // Object names are unique, so they serve directly as row names.
            QTest::newRow(name) << QString::fromUtf8(name) << caption << QString::fromUtf8(shortcut) << json(inCode)
                                << json(inDesign.value_or(inCode));
        };
        item("mnuPasteHypertext", u"Hypertextový odkaz"_s, "", dialog(u"frmHyperlink"_s, {{u"sMail"_s, u"False"_s}}));
        item("mnuPastePicture", u"Obrázek"_s, "", dialog(u"frmImage"_s));
        item("mnuPasteTable", u"Tabulka"_s, "", dialog(u"frmTable"_s));
        item("mnuPasteHR", u"Vodorovná čára"_s, "", dialog(u"frmHR"_s));
        item("mnuPasteList", u"Seznam"_s, "", dialog(u"frmList"_s));
        item("mnuPasteComment", u"Komentář"_s, "", wrap(u"<!--"_s, u"-->"_s));
        item("mnuPasteBR", u"Odřádkování"_s, "", popup(u"mnuPasteBR"_s));
        item("mnuPasteBRBR", u"<br>"_s, "", replace(u"<br>"_s));
        item("mnuPasteBRLeft", u"<br clear=\"left\">"_s, "", replace(u"<br clear=\"left\">"_s));
        item("mnuPasteBRRight", u"<br clear=\"right\">"_s, "", replace(u"<br clear=\"right\">"_s));
        item("mnuPasteBRAll", u"<br clear=\"all\">"_s, "", replace(u"<br clear=\"all\">"_s));
        item("mnuPasteBRNoBR", u"<nobr>"_s, "", wrap(u"<nobr>"_s, u"</nobr>"_s));
        item("mnuPasteNBSP", u"Nedělitelná mezera"_s, "", replace(u"&nbsp;"_s));
        // This expected text follows from the fixed clock set in make. It has two spaces between
        // date and time and an unpadded hour.
        item("mnuPasteDate", u"Datum a čas"_s, "F5", replace(u"7.5.2005  0:53:12"_s));
        item("mnuPasteText", u"Text ze souboru..."_s, "", dialog(u"frmTextFromFile"_s));
        item("mnuPasteSpecial", u"Speciální znak"_s, "", dialog(u"frmSpecialChar"_s));
        item("mnuFormatFont", u"Písmo..."_s, "", dialog(u"frmFont"_s));
        item("mnuFormatP", u"Odstavec"_s, "", popup(u"mnuFormatP"_s));
        item("mnuFormatPP", u"<p> </p>"_s, "", wrap(u"<p>"_s, u"</p>"_s));
        item("mnuFormatPLeft", u"<p align=\"left\"> </p>"_s, "", wrap(u"<p align=\"left\">"_s, u"</p>"_s));
        item("mnuFormatPCenter", u"<p align=\"center\"> </p>"_s, "", wrap(u"<p align=\"center\">"_s, u"</p>"_s));
        item("mnuFormatPRight", u"<p align=\"right\"> </p>"_s, "", wrap(u"<p align=\"right\">"_s, u"</p>"_s));
        item("mnuFormatPJustify", u"<p align=\"justify\"> </p>"_s, "", wrap(u"<p align=\"justify\">"_s, u"</p>"_s));
        // Only these three entries and the date entry carry shortcuts. Every other row expects an
        // empty shortcut.
        item("mnuFormatBold", u"Tučné písmo"_s, "Ctrl+B", wrap(u"<b>"_s, u"</b>"_s), design(5000));
        item("mnuFormatItalic", u"Text kurzívou"_s, "Ctrl+I", wrap(u"<i>"_s, u"</i>"_s), design(5023));
        item("mnuFormatUnderline", u"Podtržené písmo"_s, "Ctrl+U", wrap(u"<u>"_s, u"</u>"_s), design(5048));
        item("mnuFormatHeading", u"Velikost nadpisu"_s, "", popup(u"mnuFormatHeading"_s));
        // Builds the six heading entries, entry n wrapping with h tags of the same number.
        for (int n = 1; n <= 6; ++n)
            item(qPrintable(u"mnuFormatHeading%1"_s.arg(n)), u"Nadpis číslo %1"_s.arg(n), "",
                 wrap(u"<h%1>"_s.arg(n), u"</h%1>"_s.arg(n)));
        item("mnuFormatPrechod", u"Přechod stránky"_s, "", dialog(u"frmPrechod"_s));    }

    void menuItems()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, inCode);
        QFETCH(QString, inDesign);

        // The entry must exist before its caption, shortcut and results are checked.
        const HtmlMenuItem* item = findMenuItem(name);
        QVERIFY(item);
        QCOMPARE(item->caption, caption);
        QCOMPARE(item->shortcut, shortcut);

        // One Context serves every view here, including no document, so dialog counts are not
        // checked in this test.
        Context c;
        BuildContext code = c.make(1);
        QCOMPARE(json(runMenuItem(name, code)), inCode);
        BuildContext designView = c.make(2);
        QCOMPARE(json(runMenuItem(name, designView)), inDesign);
        BuildContext preview = c.make(3);
        // The expected preview result is the code-view result mapped by inPreview, reusing the
        // code context.
        QCOMPARE(json(runMenuItem(name, preview)), json(inPreview(runMenuItem(name, code))));
        BuildContext noDocument = c.make(5);
        QCOMPARE(json(runMenuItem(name, noDocument)), json(nothing()));
    }

    // Every row does something in the code or the design view, and nothing
    // refuses; unknown keys and items do nothing.
    void everyRowIsDefined()
    {
        int buttons = 0;
        for (const HtmlToolbar& t : htmlToolbars()) {
            for (const HtmlToolbarButton& b : t.buttons) {
                // A separator must have an empty key, so no key lookup can land on it.
                if (b.isSeparator()) {
                    QVERIFY(b.key.isEmpty());
                    continue;
                }
                ++buttons;
                // Lookup must return the very element in the table, not an equal copy, so keys are
                // unique within a toolbar.
                QCOMPARE(findToolbarButton(t.index, b.key), &b);
                Context c;
                bool acts = false;
                for (int view : {1, 2, 3}) {
                    BuildContext ctx = c.make(view);
                    const Request r = runToolbarButton(t.index, b.key, ctx);
                    QVERIFY(!std::holds_alternative<request::Refusal>(r));
                    // A Refusal is never allowed in any view, but only the code and design views
                    // count as acting, because the preview drops insertions.
                    acts = acts || (view != 3 && !std::holds_alternative<request::Nothing>(r));
                }
                QVERIFY2(acts, qPrintable(u"%1 %2"_s.arg(t.index).arg(b.key)));
            }
        }
        // Non-separator buttons over all toolbars.
        QCOMPARE(buttons, 112);

        int items = 0;
        for (const HtmlMenuItem& item : htmlMenuItems()) {
            if (item.isSeparator())
                continue;
            ++items;
            Context c;
            BuildContext ctx = c.make(1);
            const Request r = runMenuItem(item.objectName, ctx);
            // Every entry, submenu headers included, must produce something in the code view.
            QVERIFY2(!std::holds_alternative<request::Nothing>(r), qPrintable(item.objectName));
        }
        // Counts the header entries as well. The paste tree gives 11 entries plus 5 in its
        // submenu, and the format tree 7 plus 5 plus 6.
        QCOMPARE(items, 16 + 18);

        Context c;
        BuildContext ctx = c.make(1);
        // An unknown key, toolbar numbers 12 and -1 and an empty key all fall through to Nothing.
        QCOMPARE(json(runToolbarButton(4, u"nosuch"_s, ctx)), json(nothing()));
        QCOMPARE(json(runToolbarButton(12, u"body"_s, ctx)), json(nothing()));
        QCOMPARE(json(runToolbarButton(-1, u"body"_s, ctx)), json(nothing()));
        QCOMPARE(json(runToolbarButton(4, QString(), ctx)), json(nothing()));
        QCOMPARE(json(runMenuItem(u"mnuFileSave"_s, ctx)), json(nothing()));
        QCOMPARE(json(runMenuItem(QString(), ctx)), json(nothing()));
    }

    // An empty selection at position 2, 4 leaves the caret inside. Its column is the starting
    // column 4 plus the 4 characters of the opening tag, so 8.
    void commentWithAndWithoutSelection()
    {
        Context c;
        BuildContext empty = c.make(1, QString());
        const auto s = std::get<request::Snippet>(runToolbarButton(0, u"comment"_s, empty));
        SnippetPlan plan = planSnippet(s.start, s.middle, s.end, s.caretInside, s.caretInsideIfEmpty, 2, 4,
                                       QString(), u"\n"_s);
        QCOMPARE(plan.replacement, u"<!---->"_s);
        QVERIFY(plan.caretInside);
        QCOMPARE(plan.caretColumn, 4 + 4);

        BuildContext selected = c.make(1, u"abc"_s);
        const auto t = std::get<request::Snippet>(runToolbarButton(0, u"comment"_s, selected));
        // With text selected the comment wraps it and the caret is not placed inside.
        plan = planSnippet(t.start, t.middle, t.end, t.caretInside, t.caretInsideIfEmpty, 0, 0, u"abc"_s, u"\n"_s);
        QCOMPARE(plan.replacement, u"<!--abc-->"_s);
        QVERIFY(!plan.caretInside);
    }

    void brReplacesTheSelection()
    {
        Context c;
        BuildContext ctx = c.make(1, u"abc"_s);
        // br is a replace snippet, so the selection "abc" disappears instead of being wrapped.
        const auto s = std::get<request::Snippet>(runToolbarButton(2, u"br"_s, ctx));
        const SnippetPlan plan = planSnippet(s.start, s.middle, s.end, s.caretInside, s.caretInsideIfEmpty, 0, 0,
                                             u"abc"_s, u"\n"_s);
        QCOMPARE(plan.replacement, u"<br>"_s);
        QVERIFY(!plan.caretInside);
    }

    // Four lines of frames, then the tail's leading CRLF adds an empty line at index 4, followed
    // by three noframes lines and the closing tag at index 8.
    void levyapravyIsNineLines()
    {
        Context c;
        BuildContext ctx = c.make(1, QString());
        const auto s = std::get<request::Snippet>(runToolbarButton(6, u"levyapravy"_s, ctx));
        const QStringList lines = s.start.split(u"\r\n"_s);
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[0], u"<frameset cols=\"80,*,80\">"_s);
        QCOMPARE(lines[4], QString());
        QCOMPARE(lines[8], u"</frameset>"_s);
        // Rejects any LF without a CR before it and any CR without an LF after it, so every break
        // in the layout text is CRLF.
        QVERIFY(!s.start.contains(QRegularExpression(u"[^\r]\n|\r[^\n]"_s)));
        // Inserted into a document with LF breaks, the text takes them.
        const SnippetPlan plan = planSnippet(s.start, s.middle, s.end, s.caretInside, s.caretInsideIfEmpty, 3, 0,
                                             QString(), u"\n"_s);
        // Nine lines joined by eight breaks. planSnippet converts each CRLF into the document's
        // LF.
        QCOMPARE(plan.replacement.count(u'\n'), 8);
        QVERIFY(!plan.replacement.contains(u'\r'));
        QVERIFY(plan.replacement.endsWith(u"</frameset>"_s));
    }

    void customButtons()
    {
        Context c;
        // Write must succeed. The overwritten Code2 keeps its CRLF and comes back unchanged.
        QVERIFY(c.store().Write(u"CustomButtons"_s, u"Code2"_s, u"řádek 1\r\nřádek 2"_s));
        BuildContext ctx = c.make(1);
        QCOMPARE(json(runToolbarButton(11, u"b2"_s, ctx)), json(replace(u"řádek 1\r\nřádek 2"_s)));

        // No stored code: the selection is deleted.
        QTemporaryDir dir;
        // An empty store has no Code3, and a null settings pointer behaves the same way: both give
        // an empty replace that deletes the selection.
        SettingsStore fresh(dir.filePath(u"fresh.conf"_s));
        ctx.settings = &fresh;
        QCOMPARE(json(runToolbarButton(11, u"b3"_s, ctx)), json(replace(QString())));
        ctx.settings = nullptr;
        QCOMPARE(json(runToolbarButton(11, u"b3"_s, ctx)), json(replace(QString())));
    }

    void styleSheetLink()
    {
        Context c;
        BuildContext code = c.make(1);
        // The head request is only checked by kind here. Its texts are compared row by row in
        // toolbarButtons.
        QVERIFY(std::holds_alternative<request::Head>(runToolbarButton(8, u"linkcss"_s, code)));
        // Exactly one file question is asked, with the filter given as alternating description and
        // pattern separated by "|".
        QCOMPARE(c.filters, QStringList{u"Kaskádové styly (*.css)|*.css|Všechny soubory|*.*"_s});

        // In the design view the file is chosen, then nothing happens.
        BuildContext designView = c.make(2);
        QCOMPARE(json(runToolbarButton(8, u"linkcss"_s, designView)), json(nothing()));
        // The design view still asks for a file, so a second filter is recorded.
        QCOMPARE(c.filters.size(), 2);

        // A cancelled dialog and an empty choice both insert nothing.
        c.file = std::nullopt;
        BuildContext cancelled = c.make(1);
        QCOMPARE(json(runToolbarButton(8, u"linkcss"_s, cancelled)), json(nothing()));
        c.file = QString();
        BuildContext emptyChoice = c.make(1);
        QCOMPARE(json(runToolbarButton(8, u"linkcss"_s, emptyChoice)), json(nothing()));
    }

    void movies()
    {
        // A cancelled file dialog gives Nothing for either movie button, after one question with
        // the SWF filter.
        for (const QString& key : {u"flash"_s, u"shockwave"_s}) {
            Context c;
            c.file = std::nullopt;
            BuildContext ctx = c.make(1);
            QCOMPARE(json(runToolbarButton(10, key, ctx)), json(nothing()));
            QCOMPARE(c.filters, QStringList{u"SWF soubory (*.swf)|*.swf|Všechny soubory (*.*)|*.*"_s});
        }
        // Reads the addresses straight from each button's action, apart from the markup built by
        // movie().
        const MovieObject& flash = findToolbarButton(10, u"flash"_s)->action.movie;
        const MovieObject& shockwave = findToolbarButton(10, u"shockwave"_s)->action.movie;
        QVERIFY(flash.codebase.endsWith(u"/pub/shockwave/cabs/flash/swflash.cab#3,0,0,0"_s));
        QVERIFY(shockwave.codebase.endsWith(u"/director/cabs/sw.cab#version=6,0,1,0"_s));
        QVERIFY(flash.pluginsPage.endsWith(u"/shockwave/download/"_s));
        QCOMPARE(shockwave.pluginsPage, flash.pluginsPage);
        // Each address must parse as an https URL with a host.
        for (const QString& address : {flash.codebase, shockwave.codebase, flash.pluginsPage}) {
            const QUrl url(address);
            QVERIFY2(url.isValid() && url.scheme() == u"https"_s && !url.host().isEmpty(), qPrintable(address));
        }
    }

    void colourWraps()
    {
        Context c;
        // The colour is asked first; the selection is read after the dialog.
        BuildContext ctx = c.make(1, u"před"_s);
        // The replacement dialog changes the selection while it is open. The expected middle "po"
        // shows the selection is read after the colour is chosen.
        BuildContext* live = &ctx;
        // This lambda replaces the one from make, so c.colourDialogs does not count this call.
        ctx.pickColor = [live]() -> std::optional<QString> {
            live->selection = u"po"_s;
            return u"#FF0A00"_s;
        };
        QCOMPARE(json(runToolbarButton(1, u"fontcolor"_s, ctx)),
                 json(request::Snippet{u"<font color=\"#FF0A00\">"_s, u"po"_s, u"</font>"_s, false, true}));

        c.colour = std::nullopt;
        BuildContext cancelled = c.make(1);
        // A cancelled colour gives Nothing. The count of 1 comes from this run alone.
        QCOMPARE(json(runToolbarButton(1, u"background"_s, cancelled)), json(nothing()));
        QCOMPARE(c.colourDialogs, 1);

        // The preview still shows the colour dialog but inserts nothing.
        c.colour = Colour;
        BuildContext preview = c.make(3);
        // The preview asks for the colour and then drops the snippet, so the count rises to 2.
        QCOMPARE(json(runToolbarButton(1, u"fontcolor"_s, preview)), json(nothing()));
        QCOMPARE(c.colourDialogs, 2);
    }

    void dateAndTime_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        QTest::newRow("7 May 2005") << QDateTime(QDate(2005, 5, 7), QTime(0, 53, 12)) << u"7.5.2005  0:53:12"_s;
        // Checks that minutes and seconds keep two digits and that a two-digit day and month
        // appear unchanged.
        QTest::newRow("two digits") << QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9)) << u"31.12.2024  23:05:09"_s;
    }

    void dateAndTime()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        // Czech formatting is passed explicitly, so the expected text does not depend on the
        // machine's locale.
        const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
        QCOMPARE(pasteDateText(now, czech), text);
        Context c;
        BuildContext ctx = c.make(1);
        // Overrides the fixed clock so the menu entry uses this row's time.
        ctx.now = now;
        QCOMPARE(json(runMenuItem(u"mnuPasteDate"_s, ctx)), json(replace(text)));

        // Other locales keep the short date with the whole year and the
        // seconds, and no time zone.
        const QString english = pasteDateText(now, QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(english.contains(QString::number(now.date().year())), qPrintable(english));
        QVERIFY2(english.contains(now.time().toString(u"mm:ss"_s)), qPrintable(english));
        QVERIFY2(!english.contains(u"UTC"_s) && !english.contains(u"GMT"_s), qPrintable(english));
    }

    void headingButtonPopsUpTheSubmenu()
    {
        const HtmlMenuItem* heading = findMenuItem(u"mnuFormatHeading"_s);
        QVERIFY(heading && heading->isSubmenu());
        // The toolbar button that pops up the heading submenu shares its tooltip with the menu
        // entry's caption.
        QCOMPARE(heading->caption, findToolbarButton(1, u"heading"_s)->tooltip);
    }
};

// No GUI application is created. The moc include is needed because the Q_OBJECT class is defined
// in this source file.
QTEST_GUILESS_MAIN(TestHtmlCatalogue)
#include "tst_html_catalogue.moc"
