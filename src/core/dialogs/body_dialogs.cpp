#include "core/dialogs/body_dialog.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString colour(int i)
{
    return QStringLiteral("tColor(%1)").arg(i);
}

DomChange remove(const QString& name)
{
    return DomChange{DomChange::RemoveAttribute, name, QString()};
}

} // namespace

BodyDialog::BodyDialog(BuildContext& ctx) : DialogModel(ctx)
{
    declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Obrázek:")).filter = filters::images();
    declare(colour(0), Kind::Colour, QStringLiteral("Barva:"));
    declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Fixní"), QStringLiteral("0"));
    declare(colour(1), Kind::Colour, QStringLiteral("Textu:"));
    declare(colour(2), Kind::Colour, QStringLiteral("Odkazu:"));
    declare(colour(3), Kind::Colour, QStringLiteral("Aktuálního odkazu:"));
    declare(colour(4), Kind::Colour, QStringLiteral("Navštíveného odkazu:"));
    for (const auto& [control, caption] : {std::pair{QStringLiteral("Text2"), QStringLiteral("Levý:")},
                                           std::pair{QStringLiteral("Text3"), QStringLiteral("Horní:")}}) {
        Field& margin = declare(control, Kind::Spin, caption);
        margin.min = 0;
        margin.max = 5000;
    }
    declare(QStringLiteral("chkCSS"), Kind::Check, QStringLiteral("Vložit jako kaskádové styly"), QStringLiteral("0"));
}

void BodyDialog::load()
{
    DesignDocumentAccess* page = m_ctx.designDocument;
    if (m_ctx.view != 2 || !page)
        return;
    // An attribute the body does not have leaves its field as it is.
    auto read = [&](const QString& control, const QString& attribute, bool isColour = false) {
        const QString value = page->bodyAttribute(attribute);
        if (value.isNull())
            return;
        // A colour field trims a "#" text as it shows it.
        setOwn(control, isColour ? colourOfText(value).text : value);
    };
    read(QStringLiteral("Text1"), QStringLiteral("background"));

    // Pages written by this dialog mark a fixed background with
    // bgproperties="fixed"; a numeric "fixed" attribute is read as well.
    if (page->bodyAttribute(QStringLiteral("bgproperties")).compare(QLatin1String("fixed"), Qt::CaseInsensitive) == 0)
        setOwn(QStringLiteral("Check1"), QStringLiteral("1"));
    if (const auto fixed = readNumber(page->bodyAttribute(QStringLiteral("fixed")), m_ctx.locale)) {
        if (*fixed == 0 || *fixed == 1)
            setOwn(QStringLiteral("Check1"), *fixed == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    }

    const QStringList colours{QStringLiteral("bgcolor"), QStringLiteral("text"), QStringLiteral("link"),
                              QStringLiteral("alink"), QStringLiteral("vlink")};
    for (int i = 0; i < colours.size(); ++i)
        read(colour(i), colours[i], true);
    read(QStringLiteral("Text2"), QStringLiteral("leftmargin"));
    read(QStringLiteral("Text3"), QStringLiteral("topmargin"));
}

DialogOutcome BodyDialog::ok()
{
    const bool styles = checked(QStringLiteral("chkCSS"));
    switch (m_ctx.view) {
    case 1: return styles ? codeStyles() : codeAttributes();
    case 2: return styles ? designStyles() : designAttributes();
    default: return DialogOutcome{}; // other views: the dialog only closes
    }
}

DialogOutcome BodyDialog::codeAttributes() const
{
    QString tag = QStringLiteral("<body");
    appendAttribute(tag, QStringLiteral("bgcolor"), field(colour(0)));
    appendAttribute(tag, QStringLiteral("text"), field(colour(1)));
    appendAttribute(tag, QStringLiteral("link"), field(colour(2)));
    appendAttribute(tag, QStringLiteral("alink"), field(colour(3)));
    appendAttribute(tag, QStringLiteral("vlink"), field(colour(4)));
    appendAttribute(tag, QStringLiteral("background"), field(QStringLiteral("Text1")));
    if (checked(QStringLiteral("Check1")))
        tag += QStringLiteral(" bgproperties=\"fixed\"");
    appendAttribute(tag, QStringLiteral("leftmargin"), field(QStringLiteral("Text2")));
    appendAttribute(tag, QStringLiteral("topmargin"), field(QStringLiteral("Text3")));
    tag += QLatin1Char('>');
    return insertion({tag, QString(), kCrLf + QStringLiteral("</body>"), false, true});
}

DialogOutcome BodyDialog::codeStyles() const
{
    QString block = QStringLiteral("<style>") + kCrLf + QStringLiteral("  body {");
    auto declaration = [&](const QString& control, const QString& before, const QString& after) {
        const QString value = field(control);
        if (!value.isEmpty())
            block += before + value + after;
    };
    declaration(colour(0), QStringLiteral("background-color: "), QStringLiteral(";"));
    declaration(colour(1), QStringLiteral(" color: "), QStringLiteral(";"));
    declaration(QStringLiteral("Text1"), QStringLiteral(" background-image: URL("), QStringLiteral(");"));
    declaration(QStringLiteral("Text2"), QStringLiteral(" margin-left: "), QStringLiteral(";"));
    declaration(QStringLiteral("Text3"), QStringLiteral(" margin-top: "), QStringLiteral(";"));
    if (checked(QStringLiteral("Check1")))
        block += QStringLiteral(" background-attachment: fixed;");
    block += QLatin1Char('}');
    declaration(colour(2), kCrLf + QStringLiteral("  a:link {color: "), QStringLiteral(";}"));
    declaration(colour(3), kCrLf + QStringLiteral("  a:active {color: "), QStringLiteral(";}"));
    declaration(colour(4), kCrLf + QStringLiteral("  a:visited {color: "), QStringLiteral(";}"));
    block += kCrLf + QStringLiteral("</style>");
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
    auto document = [&](const QString& property, const QString& control) {
        const QString value = field(control);
        if (!value.isEmpty())
            out.dom << DomChange{DomChange::Document, property, value};
    };
    attribute(QStringLiteral("bgcolor"), colour(0));
    attribute(QStringLiteral("text"), colour(1));
    document(QStringLiteral("linkColor"), colour(2));
    document(QStringLiteral("alinkColor"), colour(3));
    document(QStringLiteral("vlinkColor"), colour(4));
    attribute(QStringLiteral("background"), QStringLiteral("Text1"));
    attribute(QStringLiteral("leftmargin"), QStringLiteral("Text2"));
    attribute(QStringLiteral("topmargin"), QStringLiteral("Text3"));
    return out;
}

DialogOutcome BodyDialog::designStyles() const
{
    DialogOutcome out;
    auto style = [&](const QString& property, const QString& control) {
        const QString value = field(control);
        if (!value.isEmpty())
            out.dom << DomChange{DomChange::Style, property, value};
    };
    style(QStringLiteral("backgroundColor"), colour(0));
    style(QStringLiteral("color"), colour(1));
    style(QStringLiteral("background"), QStringLiteral("Text1"));
    style(QStringLiteral("marginLeft"), QStringLiteral("Text2"));
    style(QStringLiteral("marginTop"), QStringLiteral("Text3"));
    return out;
}

void registerBodyDialog(DialogRegistry& r)
{
    r.add(QStringLiteral("frmBody"), [](BuildContext& ctx) { return std::make_unique<BodyDialog>(ctx); });
}

} // namespace velvane
