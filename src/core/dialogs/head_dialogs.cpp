#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHead = QStringLiteral("<head>");
const QString kHeadEnd = QStringLiteral("</head>");

DialogOutcome intoHead(const QString& text, const QString& fallback)
{
    DialogOutcome out;
    out.request = request::Head{text, fallback};
    return out;
}

// "Hlavička stránky": title, character set, background sound and redirect.
class HeadDialog : public DialogModel {
public:
    explicit HeadDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Titulek stránky:"));
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Kódování stránky:")).items =
            QStringList{QStringLiteral("windows-1250"), QStringLiteral(" iso-8859-2")};
        declare(QStringLiteral("Text2"), Kind::Text, QStringLiteral("Zdroj zvuku:")).filter = filters::sounds();
        declareSpin(QStringLiteral("Text3"), QStringLiteral("Počet opakování:"), -1, 1000);
        declare(QStringLiteral("Combo2"), Kind::EditableList).items =
            QStringList{QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("file://"),
                        QStringLiteral("mailto:")};
        declare(QStringLiteral("Text4"), Kind::Text, QStringLiteral("Nová adresa stránky:")).filter =
            filters::documentsAlt();
        declareSpin(QStringLiteral("Text5"), QStringLiteral("Přesměrování za:"), 0, 1000);
    }
    QString name() const override { return QStringLiteral("frmHead"); }
    QString caption() const override { return QStringLiteral("Hlavička stránky"); }
    DialogOutcome ok() override
    {
        DialogOutcome out;
        if (m_ctx.view == 2)
            return out; // the design view has no head to write into: the dialog just closes
        const QString line = kCrLf + QLatin1Char('\t');
        QString text;
        if (const QString title = field(QStringLiteral("Text1")); !title.isEmpty())
            text += line + QStringLiteral("<title>") + title + QStringLiteral("</title>");
        if (const QString charset = field(QStringLiteral("Combo1")); !charset.isEmpty())
            text += line + QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html ;charset=") + charset
                    + QStringLiteral("\">");
        if (const QString sound = field(QStringLiteral("Text2")); !sound.isEmpty()) {
            text += line + QStringLiteral("<bgsound src=\"") + sound + QLatin1Char('"');
            appendAttribute(text, QStringLiteral("loop"), field(QStringLiteral("Text3")));
            text += QLatin1Char('>');
        }
        if (const QString address = field(QStringLiteral("Text4")); !address.isEmpty()) {
            if (field(QStringLiteral("Text5")).isEmpty()) {
                setOwn(QStringLiteral("Text5"), QStringLiteral("10"));
                out.fields << qMakePair(QStringLiteral("Text5"), QStringLiteral("10"));
            }
            text += line + QStringLiteral("<meta http-equiv=\"Refresh\" content=\"") + field(QStringLiteral("Text5"))
                    + QStringLiteral(";URL=") + field(QStringLiteral("Combo2")) + address + QStringLiteral("\">");
        }
        out.request = request::Head{text, kHead + text + kCrLf + kHeadEnd};
        return out;
    }
};

// "Meta tag": rows collected in a list, all inserted on OK.
class MetaDialog : public DialogModel {
public:
    explicit MetaDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Druh:")).items =
            QStringList{QStringLiteral("author"), QStringLiteral("description"), QStringLiteral("generator"),
                        QStringLiteral("keywords")};
        declare(QStringLiteral("Combo2"), Kind::EditableList, QStringLiteral("Ekvivalent:")).items =
            QStringList{QStringLiteral("content-type"), QStringLiteral("refresh")};
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Hodnota:"));
        declare(QStringLiteral("cmdAdd"), Kind::Button, QStringLiteral("Přidat"));
        declare(QStringLiteral("cmdRemove"), Kind::Button, QStringLiteral("Smazat"));
        declare(QStringLiteral("List1"), Kind::ListBox);
    }
    QString name() const override { return QStringLiteral("frmMeta"); }
    QString caption() const override { return QStringLiteral("Meta tag"); }
    bool press(const QString& control) override
    {
        if (pressMetaRowButton(control, QStringLiteral("Combo1"), QStringLiteral("Combo2"), QStringLiteral("Text1")))
            return true;
        return DialogModel::press(control);
    }
    DialogOutcome ok() override
    {
        QString rows;
        for (const QString& row : fieldInfo(QStringLiteral("List1"))->items)
            rows += kCrLf + QLatin1Char('\t') + row;
        return intoHead(rows, kHead + rows + kCrLf + kHeadEnd);
    }
};

// "Zvuk na pozadí".
class BgSoundDialog : public DialogModel {
public:
    explicit BgSoundDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Zdroj zvuku:")).filter = filters::sounds();
        declareSpin(QStringLiteral("Text2"), QStringLiteral("Počet opakování:"), -1, 1000);
    }
    QString name() const override { return QStringLiteral("frmBgSound"); }
    QString caption() const override { return QStringLiteral("Zvuk na pozadí"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("\t<bgsound");
        appendAttribute(tag, QStringLiteral("src"), field(QStringLiteral("Text1")));
        appendAttribute(tag, QStringLiteral("loop"), field(QStringLiteral("Text2")));
        tag += QLatin1Char('>');
        return intoHead(tag, kHead + kCrLf + tag + kCrLf + kHeadEnd);
    }
};

// "Přechod stránky": a revealTrans meta tag at the caret. DHTMLEdit holds
// the page the preview shows after "Náhled".
class TransitionDialog : public DialogModel {
public:
    explicit TransitionDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("cboEfect"), Kind::FixedList, QStringLiteral("Číslo efektu:"));
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Délka efektu:"));
        declare(QStringLiteral("cboShow"), Kind::FixedList, QStringLiteral("Zobrazit efekt při:")).items =
            QStringList{QStringLiteral("vstupu na stránku"), QStringLiteral("opuštění stránky")};
        declare(QStringLiteral("Command1"), Kind::Button, QStringLiteral("Náhled"));
        declare(QStringLiteral("DHTMLEdit"), Kind::Label);
    }
    QString name() const override { return QStringLiteral("frmPrechod"); }
    QString caption() const override { return QStringLiteral("Přechod stránky"); }
    void load() override
    {
        QStringList effects;
        for (int n = 1; n <= 24; ++n)
            effects << QString::number(n);
        mutableField(QStringLiteral("cboEfect"))->items = effects;
    }
    bool press(const QString& control) override
    {
        if (control != QLatin1String("Command1"))
            return DialogModel::press(control);
        repairDuration();
        setOwn(QStringLiteral("DHTMLEdit"), QStringLiteral("<html>") + meta(QStringLiteral("Page-Enter"))
                                                + QStringLiteral("<body bgcolor=#316AC5></body></html>"));
        return true;
    }
    DialogOutcome ok() override
    {
        DialogOutcome out;
        if (repairDuration())
            out.fields << qMakePair(QStringLiteral("Text1"), QStringLiteral("1"));
        QString when;
        if (field(QStringLiteral("cboShow")) == QLatin1String("0"))
            when = QStringLiteral("Page-Enter");
        else if (field(QStringLiteral("cboShow")) == QLatin1String("1"))
            when = QStringLiteral("Page-Exit");
        out.request = request::Snippet{meta(when), QString(), QString(), false, false};
        return out;
    }

private:
    // A duration that is not a number becomes 1; true when it did.
    bool repairDuration()
    {
        if (readNumber(field(QStringLiteral("Text1")), m_ctx.locale))
            return false;
        setOwn(QStringLiteral("Text1"), QStringLiteral("1"));
        return true;
    }
    QString meta(const QString& when) const
    {
        const QString effect = field(QStringLiteral("cboEfect"));
        const QString transition = effect.isEmpty() ? QStringLiteral("-1") : effect;
        return QStringLiteral("<meta http-equiv=\"") + when + QStringLiteral("\" content=\"revealTrans(Duration=")
               + field(QStringLiteral("Text1")) + QStringLiteral(",Transition=") + transition + QStringLiteral(")\">");
    }
};

// "Barvy posuvníku": the scroll-bar colours of the page as a style block.
class ScrollbarDialog : public DialogModel {
public:
    explicit ScrollbarDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        const QStringList captions{QStringLiteral("Arrow:"),  QStringLiteral("Face:"),       QStringLiteral("Highlight:"),
                                   QStringLiteral("3dlight:"), QStringLiteral("Shadow:"),    QStringLiteral("Darkshadow:"),
                                   QStringLiteral("Track:")};
        for (int i = 1; i <= 7; ++i)
            declare(QStringLiteral("tColor(%1)").arg(i), Kind::Colour, captions[i - 1]);
    }
    QString name() const override { return QStringLiteral("frmScrollbar"); }
    QString caption() const override { return QStringLiteral("Barvy posuvníku"); }
    DialogOutcome ok() override
    {
        static const char* const properties[] = {"arrow", "face", "highlight", "3dlight", "shadow", "darkshadow",
                                                 "track"};
        QString block = QStringLiteral("<style>") + kCrLf + QStringLiteral("body {") + kCrLf;
        for (int i = 1; i <= 7; ++i) {
            const QString value = field(QStringLiteral("tColor(%1)").arg(i));
            if (!value.isEmpty())
                block += QStringLiteral("\tscrollbar-") + QLatin1String(properties[i - 1])
                         + QStringLiteral("-color: ") + value + QLatin1Char(';') + kCrLf;
        }
        block += QLatin1Char('}') + kCrLf + QStringLiteral("</style>");
        return intoHead(block, kHead + kCrLf + block + kCrLf + kHeadEnd);
    }
};

} // namespace

void registerHeadDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmHead"), [](BuildContext& ctx) { return std::make_unique<HeadDialog>(ctx); });
    r.add(QStringLiteral("frmMeta"), [](BuildContext& ctx) { return std::make_unique<MetaDialog>(ctx); });
    r.add(QStringLiteral("frmBgSound"), [](BuildContext& ctx) { return std::make_unique<BgSoundDialog>(ctx); });
    r.add(QStringLiteral("frmPrechod"), [](BuildContext& ctx) { return std::make_unique<TransitionDialog>(ctx); });
    r.add(QStringLiteral("frmScrollbar"), [](BuildContext& ctx) { return std::make_unique<ScrollbarDialog>(ctx); });
}

} // namespace velvane
