#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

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
        Field& doctype = declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Doctype:"));
        doctype.items = doctypeDeclarations();
        doctype.frame = docType;
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Titulek:")).frame = head;
        Field& kind = declare(QStringLiteral("Combo3"), Kind::EditableList, QStringLiteral("Druh:"));
        kind.items = QStringList{QStringLiteral("author"), QStringLiteral("description"), QStringLiteral("generator"),
                                 QStringLiteral("keywords")};
        kind.frame = head;
        Field& equiv = declare(QStringLiteral("Combo2"), Kind::EditableList, QStringLiteral("Ekvivalent:"));
        equiv.items = QStringList{QStringLiteral("content-type"), QStringLiteral("refresh")};
        equiv.frame = head;
        declare(QStringLiteral("Text2"), Kind::Text, QStringLiteral("Hodnota:")).frame = head;
        declare(QStringLiteral("cmdAdd"), Kind::Button, QStringLiteral("Přidat")).frame = head;
        declare(QStringLiteral("cmdRemove"), Kind::Button, QStringLiteral("Smazat")).frame = head;
        declare(QStringLiteral("List1"), Kind::ListBox).frame = head;

        const QString background = QStringLiteral("Pozadí:");
        const QString colour = QStringLiteral("Barva:");
        const QString margins = QStringLiteral("Okraje:");
        Field& picture = declare(QStringLiteral("Text4"), Kind::Text, QStringLiteral("Obrázek:"));
        picture.filter = filters::imagesAlt();
        picture.frame = background;
        declare(QStringLiteral("tColor(0)"), Kind::Colour, QStringLiteral("Barva:")).frame = background;
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Fixní"), QStringLiteral("0")).frame = background;
        const char* colourCaptions[] = {"Textu:", "Odkazu:", "Aktuálního odkazu:", "Navštíveného odkazu:"};
        for (int i = 1; i <= 4; ++i)
            declare(QStringLiteral("tColor(%1)").arg(i), Kind::Colour, QString::fromUtf8(colourCaptions[i - 1])).frame =
                colour;
        declareSpin(QStringLiteral("Text5"), QStringLiteral("Levý:"), 0, 5000).frame = margins;
        declareSpin(QStringLiteral("Text3"), QStringLiteral("Horní:"), 0, 5000).frame = margins;

        declare(QStringLiteral("cmdBack"), Kind::Button, QStringLiteral("< Zpět")).enabled = false;
        declare(QStringLiteral("cmdNext"), Kind::Button, QStringLiteral("Další >"));
    }
    QString name() const override { return QStringLiteral("frmWizard"); }
    QString caption() const override { return QStringLiteral("Průvodce vytvořením stránky"); }

    bool press(const QString& control) override
    {
        if (control == QLatin1String("cmdNext")) {
            // On the last page the window finishes through OK.
            turnTo(2);
            return true;
        }
        if (control == QLatin1String("cmdBack")) {
            turnTo(1);
            return true;
        }
        if (pressMetaRowButton(control, QStringLiteral("Combo3"), QStringLiteral("Combo2"), QStringLiteral("Text2")))
            return true;
        return DialogModel::press(control);
    }

    DialogOutcome ok() override
    {
        const QString tab = QStringLiteral("\t");
        QString page = field(QStringLiteral("Combo1")) + kCrLf + QStringLiteral("<html>") + kCrLf
                       + QStringLiteral("<head>") + kCrLf;
        page += tab + QStringLiteral("<title>") + field(QStringLiteral("Text1")) + QStringLiteral("</title>") + kCrLf;
        page += tab + QStringLiteral("<meta name=\"GENERATOR\" content=\"Velvane 2005\">") + kCrLf;
        page += tab + QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">");
        for (const QString& row : fieldInfo(QStringLiteral("List1"))->items)
            page += kCrLf + tab + row;
        page += kCrLf + QStringLiteral("</head>") + kCrLf + QStringLiteral("<body");
        appendAttribute(page, QStringLiteral("background"), field(QStringLiteral("Text4")));
        appendAttribute(page, QStringLiteral("bgcolor"), field(QStringLiteral("tColor(0)")));
        if (checked(QStringLiteral("Check1")))
            page += QStringLiteral(" bgproperties=\"fixed\"");
        appendAttribute(page, QStringLiteral("text"), field(QStringLiteral("tColor(1)")));
        appendAttribute(page, QStringLiteral("link"), field(QStringLiteral("tColor(2)")));
        appendAttribute(page, QStringLiteral("alink"), field(QStringLiteral("tColor(3)")));
        appendAttribute(page, QStringLiteral("vlink"), field(QStringLiteral("tColor(4)")));
        appendAttribute(page, QStringLiteral("leftmargin"), field(QStringLiteral("Text5")));
        appendAttribute(page, QStringLiteral("topmargin"), field(QStringLiteral("Text3")));
        page += QLatin1Char('>') + kCrLf + kCrLf + QStringLiteral("</body>") + kCrLf + QStringLiteral("</html>");
        DialogOutcome out;
        out.request = request::NewDocument{page, QStringLiteral("html")};
        return out;
    }

private:
    // The window shows the second page while cmdBack is enabled.
    void turnTo(int page)
    {
        setEnabled(QStringLiteral("cmdBack"), page == 2);
        mutableField(QStringLiteral("cmdNext"))->caption =
            page == 2 ? QStringLiteral("Dokončit") : QStringLiteral("Další >");
    }
};

} // namespace

void registerWizardDialog(DialogRegistry& r)
{
    r.add(QStringLiteral("frmWizard"), [](BuildContext& ctx) { return std::make_unique<WizardDialog>(ctx); });
}

} // namespace velvane
