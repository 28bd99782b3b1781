/*
 * Runs the body dialog. The constructor declares the fields, load copies the design-view body's
 * attributes into them, and ok picks one of four builders by view and the style check box. In the
 * code view the builders return text to insert: a body tag with a closing tag, or a style block.
 * In the design view they return DOM changes for the existing body. Fields left empty are skipped
 * by every builder. Any view other than 1 or 2 yields an empty outcome. registerBodyDialog makes
 * the dialog available under its control name.
 */
#include "core/dialogs/body_dialog.h"
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// Windows line endings, placed between every line the code-view builders emit.
const QString kCrLf = QStringLiteral("\r\n");

// Builds a change that drops the named attribute; the value member stays null.
DomChange remove(const QString& name)
{
    return DomChange{DomChange::RemoveAttribute, name, QString()};
}

} // namespace

BodyDialog::BodyDialog(BuildContext& ctx) : DialogModel(ctx)
{
    // The image field offers the image filter, and both check boxes start with "0", unchecked.
    declare(frmBody::BackgroundImage, Kind::Text, QStringLiteral("Obrázek:")).filter = filters::images();
    declare(frmBody::BackgroundColour, Kind::Colour, QStringLiteral("Barva:"));
    declare(frmBody::FixedBackground, Kind::Check, QStringLiteral("Fixní"), QStringLiteral("0"));
    declare(frmBody::TextColour, Kind::Colour, QStringLiteral("Textu:"));
    declare(frmBody::LinkColour, Kind::Colour, QStringLiteral("Odkazu:"));
    declare(frmBody::ActiveLinkColour, Kind::Colour, QStringLiteral("Aktuálního odkazu:"));
    declare(frmBody::VisitedLinkColour, Kind::Colour, QStringLiteral("Navštíveného odkazu:"));
    // Both margins are spin fields limited to 0..5000.
    for (const auto& [control, caption] : {std::pair{frmBody::LeftMargin, QStringLiteral("Levý:")},
                                           std::pair{frmBody::TopMargin, QStringLiteral("Horní:")}}) {
        Field& margin = declare(control, Kind::Spin, caption);
        margin.min = 0;
        margin.max = 5000;
    }
    declare(frmBody::AsStyles, Kind::Check, QStringLiteral("Vložit jako kaskádové styly"), QStringLiteral("0"));
}

void BodyDialog::load()
{
    DesignDocumentAccess* page = m_ctx.designDocument;
    // Only the design view with a document can be read. Otherwise the fields keep their declared
    // defaults.
    if (m_ctx.view != 2 || !page)
        return;
    // An attribute the body does not have leaves its field as it is.
    auto read = [&](const QString& control, const QString& attribute, bool isColour = false) {
        // A null value means the attribute is absent. An attribute that is present but empty still
        // overwrites the field.
        const QString value = page->bodyAttribute(attribute);
        if (value.isNull())
            return;
        // A colour field trims a "#" text as it shows it.
        setOwn(control, isColour ? colourOfText(value).text : value);
    };
    read(frmBody::BackgroundImage, QStringLiteral("background"));

    // Pages written by this dialog mark a fixed background with
    // bgproperties="fixed"; a numeric "fixed" attribute is read as well.
    if (page->bodyAttribute(QStringLiteral("bgproperties")).compare(QLatin1String("fixed"), Qt::CaseInsensitive) == 0)
        setOwn(frmBody::FixedBackground, QStringLiteral("1"));
    // This is read after bgproperties and so wins when both exist. Values other than 0 or 1 are
    // ignored. For example, fixed=0 unchecks the box even when bgproperties said fixed.
    if (const auto fixed = readNumber(page->bodyAttribute(QStringLiteral("fixed")), m_ctx.locale)) {
        if (*fixed == 0 || *fixed == 1)
            setOwn(frmBody::FixedBackground, *fixed == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // The body attribute names for the five colour fields; each value goes through the colour
    // conversion in read.
    const std::pair<FieldName, const char*> colours[] = {
        {frmBody::BackgroundColour, "bgcolor"}, {frmBody::TextColour, "text"}, {frmBody::LinkColour, "link"},
        {frmBody::ActiveLinkColour, "alink"},   {frmBody::VisitedLinkColour, "vlink"}};
    for (const auto& [control, attribute] : colours)
        read(control, QLatin1String(attribute), true);
    // Margins are copied as written, without any numeric check.
    read(frmBody::LeftMargin, QStringLiteral("leftmargin"));
    read(frmBody::TopMargin, QStringLiteral("topmargin"));
}

DialogOutcome BodyDialog::ok()
{
    const bool styles = checked(frmBody::AsStyles);
    // Views follow BuildContext: 1 is code and 2 is design.
    switch (m_ctx.view) {
    case 1: return styles ? codeStyles() : codeAttributes();
    case 2: return styles ? designStyles() : designAttributes();
    default: return DialogOutcome{}; // other views: the dialog only closes
    }
}

DialogOutcome BodyDialog::codeAttributes() const
{
    // Attributes are appended in this order. The fixed flag is written directly instead of going
    // through appendAttribute.
    QString tag = QStringLiteral("<body");
    appendAttribute(tag, QStringLiteral("bgcolor"), field(frmBody::BackgroundColour));
    appendAttribute(tag, QStringLiteral("text"), field(frmBody::TextColour));
    appendAttribute(tag, QStringLiteral("link"), field(frmBody::LinkColour));
    appendAttribute(tag, QStringLiteral("alink"), field(frmBody::ActiveLinkColour));
    appendAttribute(tag, QStringLiteral("vlink"), field(frmBody::VisitedLinkColour));
    appendAttribute(tag, QStringLiteral("background"), field(frmBody::BackgroundImage));
    if (checked(frmBody::FixedBackground))
        tag += QStringLiteral(" bgproperties=\"fixed\"");
    appendAttribute(tag, QStringLiteral("leftmargin"), field(frmBody::LeftMargin));
    appendAttribute(tag, QStringLiteral("topmargin"), field(frmBody::TopMargin));
    tag += QLatin1Char('>');
    // In Snippet order, the tag is the start and "\r\n</body>" is the end. The caret is not forced
    // inside, but caretInsideIfEmpty is set.
    return insertion({tag, QString(), kCrLf + QStringLiteral("</body>"), false, true});
}

DialogOutcome BodyDialog::codeStyles() const
{
    // With only a background colour red and a visited colour blue, this yields "<style>\r\n  body
    // {background-color: red;}\r\n  a:visited {color: blue;}\r\n</style>". Only the first
    // declaration lacks a leading space.
    QString block = QStringLiteral("<style>") + kCrLf + QStringLiteral("  body {");
    auto declaration = [&](const QString& control, const QString& before, const QString& after) {
        const QString value = field(control);
        if (!value.isEmpty())
            block += before + value + after;
    };
    declaration(frmBody::BackgroundColour, QStringLiteral("background-color: "), QStringLiteral(";"));
    declaration(frmBody::TextColour, QStringLiteral(" color: "), QStringLiteral(";"));
    // The image path goes inside URL( ) as it stands, without quotes.
    declaration(frmBody::BackgroundImage, QStringLiteral(" background-image: URL("), QStringLiteral(");"));
    declaration(frmBody::LeftMargin, QStringLiteral(" margin-left: "), QStringLiteral(";"));
    declaration(frmBody::TopMargin, QStringLiteral(" margin-top: "), QStringLiteral(";"));
    if (checked(frmBody::FixedBackground))
        block += QStringLiteral(" background-attachment: fixed;");
    block += QLatin1Char('}');
    // The link rules come after the body rule is closed, each as its own one-line rule.
    declaration(frmBody::LinkColour, kCrLf + QStringLiteral("  a:link {color: "), QStringLiteral(";}"));
    declaration(frmBody::ActiveLinkColour, kCrLf + QStringLiteral("  a:active {color: "), QStringLiteral(";}"));
    declaration(frmBody::VisitedLinkColour, kCrLf + QStringLiteral("  a:visited {color: "), QStringLiteral(";}"));
    block += kCrLf + QStringLiteral("</style>");
    // The whole block is the start text, with no middle or end.
    return insertion({block, QString(), QString(), false, true});
}

DialogOutcome BodyDialog::designAttributes() const
{
    DialogOutcome out;
    // An empty field removes the attribute, except the link colours, which
    // stay as the page has them.
    auto attribute = [&](const QString& name, const QString& control) {
        out.dom << remove(name);
        const QString value = field(control);
        if (!value.isEmpty())
            out.dom << DomChange{DomChange::SetAttribute, name, value};
    };
    // Link colours go to document properties and are only ever set, so an emptied field leaves the
    // page's colour unchanged.
    auto document = [&](const QString& property, const QString& control) {
        const QString value = field(control);
        if (!value.isEmpty())
            out.dom << DomChange{DomChange::Document, property, value};
    };
    attribute(QStringLiteral("bgcolor"), frmBody::BackgroundColour);
    attribute(QStringLiteral("text"), frmBody::TextColour);
    document(QStringLiteral("linkColor"), frmBody::LinkColour);
    document(QStringLiteral("alinkColor"), frmBody::ActiveLinkColour);
    document(QStringLiteral("vlinkColor"), frmBody::VisitedLinkColour);
    attribute(QStringLiteral("background"), frmBody::BackgroundImage);
    attribute(QStringLiteral("leftmargin"), frmBody::LeftMargin);
    attribute(QStringLiteral("topmargin"), frmBody::TopMargin);
    return out;
}

DialogOutcome BodyDialog::designStyles() const
{
    DialogOutcome out;
    // Only non-empty fields produce a Style change and nothing is removed, so a cleared field
    // leaves that style as it was.
    auto style = [&](const QString& property, const QString& control) {
        const QString value = field(control);
        if (!value.isEmpty())
            out.dom << DomChange{DomChange::Style, property, value};
    };
    style(QStringLiteral("backgroundColor"), frmBody::BackgroundColour);
    style(QStringLiteral("color"), frmBody::TextColour);
    // The image field's text becomes the background property unchanged.
    style(QStringLiteral("background"), frmBody::BackgroundImage);
    style(QStringLiteral("marginLeft"), frmBody::LeftMargin);
    style(QStringLiteral("marginTop"), frmBody::TopMargin);
    return out;
}

void registerBodyDialog(DialogRegistry& r)
{
    // The factory builds a new dialog bound to the caller's context on each call.
    r.add(QStringLiteral("frmBody"), [](BuildContext& ctx) { return std::make_unique<BodyDialog>(ctx); });
}

} // namespace velvane
