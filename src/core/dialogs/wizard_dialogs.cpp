/*
 * Defines the two-page page wizard and registers it under "frmWizard". The constructor declares
 * every field with its caption and the frame that groups it. press turns pages by enabling cmdBack
 * and renaming cmdNext, hands the row buttons to pressMetaRowButton and leaves every other control
 * to DialogModel. ok reads the fields and assembles a whole HTML document, head then body, joined
 * with CR LF, and returns it as a request for a new html document. Which page shows is kept only
 * in the Back button's enabled flag and the Next button's caption.
 */
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// Every line break of the generated page is CR LF, whatever the platform.
const QString kCrLf = QStringLiteral("\r\n");

// "Průvodce vytvořením stránky": two pages of choices that become a new page.
// OK is Finish, from whichever page; cmdNext on the first page turns to the
// second.
class WizardDialog : public DialogModel {
public:
    explicit WizardDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        const QString docType = QStringLiteral("Typ dokumentu");
        const QString head = QStringLiteral("Hlavička dokumentu:");
        // The chosen or typed declaration is written as the page's very first line, exactly as it
        // stands.
        Field& doctype = declare(frmWizard::Doctype, Kind::EditableList, QStringLiteral("Doctype:"));
        doctype.items = doctypeDeclarations();
        doctype.frame = docType;
        declare(frmWizard::Title, Kind::Text, QStringLiteral("Titulek:")).frame = head;
        // The kind, equivalent and value fields are what pressMetaRowButton is given; ok then
        // writes each row of MetaRows as its own line in the head.
        Field& kind = declare(frmWizard::MetaName, Kind::EditableList, QStringLiteral("Druh:"));
        kind.items = QStringList{QStringLiteral("author"), QStringLiteral("description"), QStringLiteral("generator"),
                                 QStringLiteral("keywords")};
        kind.frame = head;
        Field& equiv = declare(frmWizard::HttpEquiv, Kind::EditableList, QStringLiteral("Ekvivalent:"));
        equiv.items = QStringList{QStringLiteral("content-type"), QStringLiteral("refresh")};
        equiv.frame = head;
        declare(frmWizard::Content, Kind::Text, QStringLiteral("Hodnota:")).frame = head;
        declare(frmWizard::Add, Kind::Button, QStringLiteral("Přidat")).frame = head;
        declare(frmWizard::Remove, Kind::Button, QStringLiteral("Smazat")).frame = head;
        declare(frmWizard::MetaRows, Kind::ListBox).frame = head;

        const QString background = QStringLiteral("Pozadí:");
        const QString colour = QStringLiteral("Barva:");
        const QString margins = QStringLiteral("Okraje:");
        Field& picture = declare(frmWizard::BackgroundImage, Kind::Text, QStringLiteral("Obrázek:"));
        picture.filter = filters::imagesAlt();
        picture.frame = background;
        declare(frmWizard::BackgroundColour, Kind::Colour, QStringLiteral("Barva:")).frame = background;
        // The fourth argument "0" is the field's starting value; when the box is checked, ok adds
        // bgproperties="fixed" to the body tag.
        declare(frmWizard::FixedBackground, Kind::Check, QStringLiteral("Fixní"), QStringLiteral("0")).frame =
            background;
        // One table for the four text and link colours. The captions are UTF-8 byte strings, hence
        // fromUtf8 in the loop.
        const std::pair<FieldName, const char*> colours[] = {{frmWizard::TextColour, "Textu:"},
                                                             {frmWizard::LinkColour, "Odkazu:"},
                                                             {frmWizard::ActiveLinkColour, "Aktuálního odkazu:"},
                                                             {frmWizard::VisitedLinkColour, "Navštíveného odkazu:"}};
        for (const auto& [control, caption] : colours)
            declare(control, Kind::Colour, QString::fromUtf8(caption)).frame = colour;
        // Both margins accept 0 to 5000; ok writes them as the leftmargin and topmargin
        // attributes.
        declareSpin(frmWizard::LeftMargin, QStringLiteral("Levý:"), 0, 5000).frame = margins;
        declareSpin(frmWizard::TopMargin, QStringLiteral("Horní:"), 0, 5000).frame = margins;

        // The wizard opens on the first page, so Back starts disabled; turnTo uses this flag to
        // mark which page shows.
        declare(frmWizard::Back, Kind::Button, QStringLiteral("< Zpět")).enabled = false;
        declare(frmWizard::Next, Kind::Button, QStringLiteral("Další >"));
    }
    QString name() const override { return QStringLiteral("frmWizard"); }
    QString caption() const override { return QStringLiteral("Průvodce vytvořením stránky"); }

    bool press(const QString& control) override
    {
        // Next always goes to page 2, even when page 2 already shows.
        if (control == frmWizard::Next) {
            // On the last page the window finishes through OK.
            turnTo(2);
            return true;
        }
        if (control == frmWizard::Back) {
            turnTo(1);
            return true;
        }
        // The row buttons are tried before the base class, so it only sees controls that neither
        // step nor row handling claimed.
        if (pressMetaRowButton(control, frmWizard::MetaName, frmWizard::HttpEquiv, frmWizard::Content))
            return true;
        return DialogModel::press(control);
    }

    DialogOutcome ok() override
    {
        const QString tab = QStringLiteral("\t");
        // The head starts here; each following head line is indented with one tab.
        QString page = field(frmWizard::Doctype) + kCrLf + QStringLiteral("<html>") + kCrLf
                       + QStringLiteral("<head>") + kCrLf;
        page += tab + QStringLiteral("<title>") + field(frmWizard::Title) + QStringLiteral("</title>") + kCrLf;
        page += tab + QStringLiteral("<meta name=\"GENERATOR\" content=\"Velvane 2005\">") + kCrLf;
        // This line ends without CR LF because each meta row, and the closing head tag after them,
        // brings its own leading break.
        page += tab + QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">");
        for (const QString& row : fieldInfo(frmWizard::MetaRows)->items)
            page += kCrLf + tab + row;
        page += kCrLf + QStringLiteral("</head>") + kCrLf + QStringLiteral("<body");
        // The body attributes go through appendAttribute in a fixed order: background, bgcolor,
        // the optional bgproperties, text, link, alink, vlink, then the two margins.
        appendAttribute(page, QStringLiteral("background"), field(frmWizard::BackgroundImage));
        appendAttribute(page, QStringLiteral("bgcolor"), field(frmWizard::BackgroundColour));
        if (checked(frmWizard::FixedBackground))
            page += QStringLiteral(" bgproperties=\"fixed\"");
        appendAttribute(page, QStringLiteral("text"), field(frmWizard::TextColour));
        appendAttribute(page, QStringLiteral("link"), field(frmWizard::LinkColour));
        appendAttribute(page, QStringLiteral("alink"), field(frmWizard::ActiveLinkColour));
        appendAttribute(page, QStringLiteral("vlink"), field(frmWizard::VisitedLinkColour));
        appendAttribute(page, QStringLiteral("leftmargin"), field(frmWizard::LeftMargin));
        appendAttribute(page, QStringLiteral("topmargin"), field(frmWizard::TopMargin));
        // The body is left empty, with one blank line between its tags.
        page += QLatin1Char('>') + kCrLf + kCrLf + QStringLiteral("</body>") + kCrLf + QStringLiteral("</html>");
        DialogOutcome out;
        // The request carries the page text and "html" as the kind of the new document.
        out.request = request::NewDocument{page, QStringLiteral("html")};
        return out;
    }

private:
    // The window shows the second page while cmdBack is enabled.
    void turnTo(int page)
    {
        // Back is enabled only on page 2, and Next reads "Dokončit" there; turnTo(1) restores
        // both.
        setEnabled(frmWizard::Back, page == 2);
        mutableField(frmWizard::Next)->caption =
            page == 2 ? QStringLiteral("Dokončit") : QStringLiteral("Další >");
    }
};

} // namespace

void registerWizardDialog(DialogRegistry& r)
{
    // The factory makes a fresh dialog for each build context it is given.
    r.add(QStringLiteral("frmWizard"), [](BuildContext& ctx) { return std::make_unique<WizardDialog>(ctx); });
}

} // namespace velvane
