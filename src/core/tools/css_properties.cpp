/*
 * Holds the table of the 54 style properties the editor shows, each with its name, field control,
 * field kind, suggested values, label, tooltip, tab page and, for the two image paths, a browse
 * control, along with lookups derived from it. The table is built once on first use and kept for
 * the run, so pointers into it stay valid. cssClearOrder lists every property once for emptying
 * the fields, and cssFieldForName ties a property name or a control suffix to its row.
 */
#include "core/tools/css_properties.h"

namespace velvane {

namespace {

using Kind = CssProperty::Kind;

// The strings are read as UTF-8, so the Czech labels and captions decode intact.
QStringList words(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* w : list)
        out << QString::fromUtf8(w);
    return out;
}

// An empty browse means the row has no browse control; only the two image rows set one.
CssProperty row(const char* name, const char* control, Kind kind, QStringList suggestions, const char* label,
                const char* tooltip, int page, const char* browse = "")
{
    return CssProperty{QString::fromUtf8(name),  QString::fromUtf8(control), kind, std::move(suggestions),
                       QString::fromUtf8(label), QString::fromUtf8(tooltip), page, QString::fromUtf8(browse)};
}

// The row order matters: the editor declares its fields in it, and a save puts newly set
// properties into a rule in it. page runs 1 to 6 and picks the tab caption at page − 1.
QList<CssProperty> makeTable()
{
    // Shared by the five border-style rows.
    const QStringList borderStyles =
        words({"none", "dotted", "dashed", "solid", "double", "groove", "ridge", "inset", "outset"});
    const QStringList none;
    QList<CssProperty> t;
    // Písmo
    t << row("font-family", "cFontFamily", Kind::List, none, "Font-family:", "Rodina písma", 1);
    // A List row becomes an editable list showing its suggestions, so other values can still be
    // typed; Text and Path rows get none.
    t << row("font-size", "cFontSize", Kind::List,
             words({"10px", "11px", "1em", "8pt", "10pt", "12pt", "14pt", "18pt", "20pt", "24pt", "36pt"}),
             "Font-size:", "Velikost písma", 1);
    t << row("font-weight", "cFontWeight", Kind::List, words({"normal", "bold", "50", "100", "200", "300", "400"}),
             "Font-weight:", "Duktus písma", 1);
    t << row("font-style", "cFontStyle", Kind::List, words({"normal", "italic", "oblique"}), "Font-style:",
             "Styl písma", 1);
    t << row("text-decoration", "cTextDecoration", Kind::List,
             words({"none", "underline", "overline", "line-through ", "blink"}), "Text-decoration:", "Dekorace textu",
             1);
    // Odstavec
    t << row("text-align", "cTextAlign", Kind::List, words({"left", "right", "center", "justify"}), "Text-align:",
             "Zarovnání textu", 2);
    t << row("vertical-align", "cVerticalAlign", Kind::List,
             words({"baseline", "sub", "super", "top", "text-top", "middle", "bottom", "text-bottom"}),
             "Vertical-align:", "Vertikální zarovnání", 2);
    t << row("text-indent", "cTextIndent", Kind::Text, none, "Text-indent:", "Odsazení prvního řádku odstavce", 2);
    t << row("letter-spacing", "cLetterSpacing", Kind::Text, none, "Letter-spacing:", "Mezera mezi znaky", 2);
    t << row("word-spacing", "cWordSpacing", Kind::Text, none, "Word-spacing:", "Mezera mezi slovy", 2);
    t << row("line-height", "cLineHeight", Kind::Text, none, "Line-height:", "Výška řádku", 2);
    t << row("margin-top", "cMarginTop", Kind::Text, none, "Margin-top:", "Vnější horní okraj", 2);
    t << row("margin-bottom", "cMarginBottom", Kind::Text, none, "Margin-bottom:", "Vnější dolní okraj", 2);
    t << row("margin", "cMargin", Kind::Text, none, "Margin:", "Vnější okraj", 2);
    t << row("margin-left", "cMarginLeft", Kind::Text, none, "Margin-left:", "Vnější levý okraj", 2);
    t << row("margin-right", "cMarginRight", Kind::Text, none, "Margin-right:", "Vnější pravý okraj", 2);
    t << row("padding-top", "cPaddingTop", Kind::Text, none, "Padding-top:", "Vnitřní horní okraj", 2);
    t << row("padding-bottom", "cPaddingBottom", Kind::Text, none, "Padding-bottom:", "Vnitřní dolní okraj", 2);
    t << row("padding", "cPadding", Kind::Text, none, "Padding:", "Vnitřní okraj", 2);
    t << row("padding-left", "cPaddingLeft", Kind::Text, none, "Padding-left:", "Vnitřní levý okraj", 2);
    t << row("padding-right", "cPaddingRight", Kind::Text, none, "Padding-right:", "Vnitřní pravý okraj", 2);
    // Ohraničení
    t << row("border-style", "cBorderStyle", Kind::List, borderStyles, "Border-style:", "Styl rámečku", 3);
    t << row("border-color", "cBorderColor", Kind::Colour, none, "Border-color:", "Barva rámečku", 3);
    t << row("border-width", "cBorderWidth", Kind::Text, none, "Border-width:", "Tloušťka rámečku", 3);
    t << row("border-top-style", "cBorderTopStyle", Kind::List, borderStyles, "Border-top-style:",
             "Styl horního rámečku", 3);
    t << row("border-top-color", "cBorderTopColor", Kind::Colour, none, "Border-top-color:",
             "Barva horního rámečku", 3);
    t << row("border-top-width", "cBorderTopWidth", Kind::Text, none, "Border-top-width:",
             "Tloušťka horního rámečku", 3);
    t << row("border-bottom-style", "cBorderBottomStyle", Kind::List, borderStyles, "Border-bottom-style:",
             "Styl dolního rámečku", 3);
    t << row("border-bottom-color", "cBorderBottomColor", Kind::Colour, none, "Border-bottom-color:",
             "Barva spodního rámečku", 3);
    t << row("border-bottom-width", "cBorderBottomWidth", Kind::Text, none, "Border-bottom-width:",
             "Tloušťka dolního rámečku", 3);
    t << row("border-left-style", "cBorderLeftStyle", Kind::List, borderStyles, "Border-left-style:",
             "Styl levého rámečku", 3);
    t << row("border-left-color", "cBorderLeftColor", Kind::Colour, none, "Border-left-color:",
             "Barva levého rámečku", 3);
    t << row("border-left-width", "cBorderLeftWidth", Kind::Text, none, "Border-left-width:",
             "Tloušťka levého rámečku", 3);
    t << row("border-right-style", "cBorderRightStyle", Kind::List, borderStyles, "Border-right-style:",
             "Styl pravého rámečku", 3);
    t << row("border-right-color", "cBorderRightColor", Kind::Colour, none, "Border-right-color:",
             "Barva pravého rámečku", 3);
    t << row("border-right-width", "cBorderRightWidth", Kind::Text, none, "Border-right-width:",
             "Tloušťka pravého rámečku", 3);
    // Barvy a pozadí
    t << row("color", "cColor", Kind::Text, none, "Color:", "Barva", 4);
    t << row("background-color", "cBackgroundColor", Kind::Colour, none, "Background-color:", "Barva pozadí", 4);
    // A Path row's browse control fills the field with a chosen image file.
    t << row("background-image", "cBackgroundImage", Kind::Path, none, "Background- image:", "Obrázek na pozadí", 4,
             "Image1");
    t << row("background-repeat", "cBackgroundRepeat", Kind::List,
             words({"repeat", "repeat-x", "repeat-y", "no-repeat"}), "Background-repeat:", "Směr opakování pozadí", 4);
    t << row("background-attachment", "cBackgroundAttachment", Kind::List, words({"scroll", "fixed"}),
             "Background-attachment:", "Připevnění obrázku", 4);
    t << row("background-position", "cBackgroundPosition", Kind::List,
             words({"top", "center", "bottom", "left", "center", "right"}), "Background-position:",
             "Umístění obrázku na pozadí", 4);
    // Odrážky a číslování
    t << row("display", "cDisplay", Kind::List, words({"block", "inline", "list-item", "none"}), "Display:",
             "Druh elementu", 5);
    t << row("white-space", "cWhiteSpace", Kind::List, words({"normal", "pre", "nowrap"}), "White-space:", "Mezery",
             5);
    t << row("list-style-image", "cListStyleImage", Kind::Path, none, "List-style-image:", "Obrázek odrážky seznamu",
             5, "Image2");
    t << row("list-style-type", "cListStyleType", Kind::List,
             words({"disc", "circle", "square", "decimal", "decimal-leading-zero", "lower-roman", "upper-roman",
                    "lower-greek", "lower-alpha", "upper-alpha"}),
             "List-style-type:", "Typ odrážky seznamu", 5);
    t << row("list-style-position", "cListStylePosition", Kind::List, words({"inside", "outside"}),
             "List-style-position:", "Umístění odrážky seznamu", 5);
    // Pozicování
    t << row("float", "cFloat", Kind::List, words({"left", "right", "none"}), "Float:", "Plovoucí objekt", 6);
    t << row("position", "cPosition", Kind::List, words({"static", "relative", "absolute", "fixed"}), "Position:",
             "Umístění elementu", 6);
    // cssFieldForName compares the whole control, so "top" finds cTop and not any border-top row.
    t << row("top", "cTop", Kind::Text, none, "Top:", "Pozice odshora", 6);
    t << row("left", "cLeft", Kind::Text, none, "Left:", "Pozice zleva", 6);
    t << row("z-index", "cZIndex", Kind::Text, none, "Z-Index:", "Umístění elementu na ose Z", 6);
    t << row("width", "cWidth", Kind::Text, none, "Width:", "Šířka", 6);
    // The control is spelt "cheight"; lookups ignore case, so cssFieldForName("height") still
    // finds this row.
    t << row("height", "cheight", Kind::Text, none, "Height:", "Výška", 6);
    return t;
}

} // namespace

const QList<CssProperty>& cssProperties()
{
    // Built on the first call and kept for the run, so the pointers cssFieldForName returns stay
    // valid.
    static const QList<CssProperty> table = makeTable();
    return table;
}

QStringList cssPropertyNames()
{
    QStringList names;
    // In table order.
    for (const CssProperty& p : cssProperties())
        names << p.name;
    return names;
}

QStringList cssClearOrder()
{
    // Names 48 properties, including color, which is a Text row, and appends the six Colour rows
    // in table order: border-color, the four side colours, then background-color. Each of the 54
    // properties is thus named once, so loading a rule empties every field.
    static const QStringList order = [] {
        QStringList o = words({"font-family", "font-size", "text-decoration", "font-weight", "font-style",
                               "text-align", "vertical-align", "text-indent", "letter-spacing", "word-spacing",
                               "line-height", "margin-top", "margin-bottom", "margin", "margin-left", "margin-right",
                               "padding-top", "padding-bottom", "padding", "padding-left", "padding-right",
                               "border-style", "border-width", "border-top-style", "border-top-width",
                               "border-bottom-style", "border-bottom-width", "border-left-style",
                               "border-left-width", "border-right-style", "border-right-width", "color",
                               "background-image", "background-repeat", "background-attachment",
                               "background-position", "display", "white-space", "list-style-image",
                               "list-style-type", "list-style-position", "float", "position", "top", "left",
                               "z-index", "width", "height"});
        for (const CssProperty& p : cssProperties())
            if (p.kind == Kind::Colour)
                o << p.name;
        return o;
    }();
    return order;
}

const CssProperty* cssFieldForName(const QString& name)
{
    // "border-top-color" becomes "cbordertopcolor", matching cBorderTopColor, and "z-index"
    // matches cZIndex. Case and dashes are ignored, so "Font-Size" and "fontsize" find the same
    // row; unknown names give null.
    QString control = QStringLiteral("c") + name;
    control.remove(QLatin1Char('-'));
    for (const CssProperty& p : cssProperties())
        if (p.control.compare(control, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

QStringList cssTabCaptions()
{
    // One caption per page 1 to 6; the editor reads page − 1 with value, which gives an empty
    // caption outside that range.
    return words({"Písmo", "Odstavec", "Ohraničení", "Barvy a pozadí", "Odrážky a číslování", "Pozicování"});
}

QStringList cssPageNames()
{
    // Six names in the same order as the captions.
    return words({"pFont", "pP", "pBorder", "pColor", "pList", "pPosition"});
}

} // namespace velvane
