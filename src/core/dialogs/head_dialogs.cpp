/*
 * Registers five dialogs that write into the page head. Most of them return a request::Head
 * through intoHead: the text to add, plus a fallback that wraps the same text in a complete head
 * element. TransitionDialog instead places a meta tag at the caret as a snippet. MetaDialog builds
 * its rows in a list through button presses and emits them all on OK. HeadDialog and
 * TransitionDialog correct blank or invalid fields, store the corrected value and report it back
 * in out.fields.
 */
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHead = QStringLiteral("<head>");
const QString kHeadEnd = QStringLiteral("</head>");

// Callers build the fallback themselves, always as kHead + the same text + CRLF + kHeadEnd, with
// some variation in line breaks.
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
        declare(frmHead::Title, Kind::Text, QStringLiteral("Titulek stránky:"));
        declare(frmHead::Charset, Kind::EditableList, QStringLiteral("Kódování stránky:")).items =
            QStringList{QStringLiteral("windows-1250"), QStringLiteral(" iso-8859-2")};
        declare(frmHead::Sound, Kind::Text, QStringLiteral("Zdroj zvuku:")).filter = filters::sounds();
        // The loop spin also accepts -1, one below the usual lower bound of 0.
        declareSpin(frmHead::SoundLoop, QStringLiteral("Počet opakování:"), -1, 1000);
        // This list has no caption. Its value is put directly in front of the redirect address in
        // the Refresh meta tag.
        declare(frmHead::RedirectProtocol, Kind::EditableList).items =
            QStringList{QStringLiteral("http://"), QStringLiteral("ftp://"), QStringLiteral("file://"),
                        QStringLiteral("mailto:")};
        declare(frmHead::RedirectAddress, Kind::Text, QStringLiteral("Nová adresa stránky:")).filter =
            filters::documentsAlt();
        declareSpin(frmHead::RedirectDelay, QStringLiteral("Přesměrování za:"), 0, 1000);
    }
    QString name() const override { return QStringLiteral("frmHead"); }
    QString caption() const override { return QStringLiteral("Hlavička stránky"); }
    DialogOutcome ok() override
    {
        DialogOutcome out;
        if (m_ctx.view == 2)
            return out; // the design view has no head to write into: the dialog just closes
        // Each generated head line starts on a new line indented by one tab.
        const QString line = kCrLf + QLatin1Char('\t');
        QString text;
        // Only non-empty fields produce lines. When every field is empty, the text is empty and
        // the fallback is just an opening and a closing head tag on separate lines.
        if (const QString title = field(frmHead::Title); !title.isEmpty())
            text += line + QStringLiteral("<title>") + title + QStringLiteral("</title>");
        if (const QString charset = field(frmHead::Charset); !charset.isEmpty())
            text += line + QStringLiteral("<meta http-equiv=\"content-type\" content=\"text/html ;charset=") + charset
                    + QStringLiteral("\">");
        if (const QString sound = field(frmHead::Sound); !sound.isEmpty()) {
            text += line + QStringLiteral("<bgsound src=\"") + sound + QLatin1Char('"');
            // loop is appended after the src attribute's closing quote.
            appendAttribute(text, QStringLiteral("loop"), field(frmHead::SoundLoop));
            text += QLatin1Char('>');
        }
        if (const QString address = field(frmHead::RedirectAddress); !address.isEmpty()) {
            if (field(frmHead::RedirectDelay).isEmpty()) {
                setOwn(frmHead::RedirectDelay, QStringLiteral("10"));
                out.fields << qMakePair(QString(frmHead::RedirectDelay), QStringLiteral("10"));
            }
            text += line + QStringLiteral("<meta http-equiv=\"Refresh\" content=\"") + field(frmHead::RedirectDelay)
                    + QStringLiteral(";URL=") + field(frmHead::RedirectProtocol) + address + QStringLiteral("\">");
        }
        // The text already starts each entry with CRLF and a tab, so the fallback only adds the
        // line break before the closing tag.
        out.request = request::Head{text, kHead + text + kCrLf + kHeadEnd};
        return out;
    }
};

// "Meta tag": rows collected in a list, all inserted on OK.
class MetaDialog : public DialogModel {
public:
    explicit MetaDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmMeta::MetaName, Kind::EditableList, QStringLiteral("Druh:")).items =
            QStringList{QStringLiteral("author"), QStringLiteral("description"), QStringLiteral("generator"),
                        QStringLiteral("keywords")};
        declare(frmMeta::HttpEquiv, Kind::EditableList, QStringLiteral("Ekvivalent:")).items =
            QStringList{QStringLiteral("content-type"), QStringLiteral("refresh")};
        declare(frmMeta::Content, Kind::Text, QStringLiteral("Hodnota:"));
        declare(frmMeta::Add, Kind::Button, QStringLiteral("Přidat"));
        declare(frmMeta::Remove, Kind::Button, QStringLiteral("Smazat"));
        declare(frmMeta::Rows, Kind::ListBox);
    }
    QString name() const override { return QStringLiteral("frmMeta"); }
    QString caption() const override { return QStringLiteral("Meta tag"); }
    bool press(const QString& control) override
    {
        // pressMetaRowButton is given the three source fields. Any control it does not claim falls
        // through to the base class.
        if (pressMetaRowButton(control, frmMeta::MetaName, frmMeta::HttpEquiv, frmMeta::Content))
            return true;
        return DialogModel::press(control);
    }
    DialogOutcome ok() override
    {
        QString rows;
        // Each stored row goes on its own tab-indented line. An empty list yields empty text.
        for (const QString& row : fieldInfo(frmMeta::Rows)->items)
            rows += kCrLf + QLatin1Char('\t') + row;
        return intoHead(rows, kHead + rows + kCrLf + kHeadEnd);
    }
};

// "Zvuk na pozadí".
class BgSoundDialog : public DialogModel {
public:
    explicit BgSoundDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmBgSound::Source, Kind::Text, QStringLiteral("Zdroj zvuku:")).filter = filters::sounds();
        declareSpin(frmBgSound::Loop, QStringLiteral("Počet opakování:"), -1, 1000);
    }
    QString name() const override { return QStringLiteral("frmBgSound"); }
    QString caption() const override { return QStringLiteral("Zvuk na pozadí"); }
    DialogOutcome ok() override
    {
        // The tab is part of the tag itself here, so the fallback adds a CRLF before it instead of
        // relying on a line prefix.
        QString tag = QStringLiteral("\t<bgsound");
        appendAttribute(tag, QStringLiteral("src"), field(frmBgSound::Source));
        appendAttribute(tag, QStringLiteral("loop"), field(frmBgSound::Loop));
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
        // Its items are filled in load().
        declare(frmPrechod::Effect, Kind::FixedList, QStringLiteral("Číslo efektu:"));
        declare(frmPrechod::Duration, Kind::Text, QStringLiteral("Délka efektu:"));
        declare(frmPrechod::When, Kind::FixedList, QStringLiteral("Zobrazit efekt při:")).items =
            QStringList{QStringLiteral("vstupu na stránku"), QStringLiteral("opuštění stránky")};
        declare(frmPrechod::Preview, Kind::Button, QStringLiteral("Náhled"));
        declare(frmPrechod::PreviewPage, Kind::Label);
    }
    QString name() const override { return QStringLiteral("frmPrechod"); }
    QString caption() const override { return QStringLiteral("Přechod stránky"); }
    // Effect numbers "1" to "24", as text.
    void load() override
    {
        QStringList effects;
        for (int n = 1; n <= 24; ++n)
            effects << QString::number(n);
        mutableField(frmPrechod::Effect)->items = effects;
    }
    bool press(const QString& control) override
    {
        // Only the preview button is handled here.
        if (control != frmPrechod::Preview)
            return DialogModel::press(control);
        // The duration is repaired first so the preview's meta tag always carries a number. The
        // preview always uses Page-Enter, whatever is chosen in the When list.
        repairDuration();
        setOwn(frmPrechod::PreviewPage, QStringLiteral("<html>") + meta(QStringLiteral("Page-Enter"))
                                                + QStringLiteral("<body bgcolor=#316AC5></body></html>"));
        return true;
    }
    DialogOutcome ok() override
    {
        DialogOutcome out;
        // A repaired duration is reported back as "1".
        if (repairDuration())
            out.fields << qMakePair(QString(frmPrechod::Duration), QStringLiteral("1"));
        QString when;
        // The When field is compared with "0" and "1", its item positions. Any other value leaves
        // when empty, which gives an empty http-equiv.
        if (field(frmPrechod::When) == QLatin1String("0"))
            when = QStringLiteral("Page-Enter");
        else if (field(frmPrechod::When) == QLatin1String("1"))
            when = QStringLiteral("Page-Exit");
        out.request = request::Snippet{meta(when), QString(), QString(), false, false};
        return out;
    }

private:
    // A duration that is not a number becomes 1; true when it did.
    bool repairDuration()
    {
        // Any duration that readNumber accepts is kept exactly as typed.
        if (readNumber(field(frmPrechod::Duration), m_ctx.locale))
            return false;
        setOwn(frmPrechod::Duration, QStringLiteral("1"));
        return true;
    }
    QString meta(const QString& when) const
    {
        const QString effect = field(frmPrechod::Effect);
        // An empty effect becomes -1. Example: effect "5", duration "2", Page-Enter gives
        // content="revealTrans(Duration=2,Transition=5)".
        const QString transition = effect.isEmpty() ? QStringLiteral("-1") : effect;
        return QStringLiteral("<meta http-equiv=\"") + when + QStringLiteral("\" content=\"revealTrans(Duration=")
               + field(frmPrechod::Duration) + QStringLiteral(",Transition=") + transition + QStringLiteral(")\">");
    }
};

// "Barvy posuvníku": the scroll-bar colours of the page as a style block.
class ScrollbarDialog : public DialogModel {
public:
    explicit ScrollbarDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        // Fields are named tColor(1) to tColor(7). Position i-1 in these captions must match the
        // same position in the properties list in ok().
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
        // Same order as the captions, indexed by i-1.
        static const char* const properties[] = {"arrow", "face", "highlight", "3dlight", "shadow", "darkshadow",
                                                 "track"};
        QString block = QStringLiteral("<style>") + kCrLf + QStringLiteral("body {") + kCrLf;
        for (int i = 1; i <= 7; ++i) {
            const QString value = field(QStringLiteral("tColor(%1)").arg(i));
            // Empty colours are skipped. With all seven empty, the block contains only an empty
            // body rule.
            if (!value.isEmpty())
                block += QStringLiteral("\tscrollbar-") + QLatin1String(properties[i - 1])
                         + QStringLiteral("-color: ") + value + QLatin1Char(';') + kCrLf;
        }
        block += QLatin1Char('}') + kCrLf + QStringLiteral("</style>");
        // Unlike HeadDialog, the block is put on its own line in the fallback.
        return intoHead(block, kHead + kCrLf + block + kCrLf + kHeadEnd);
    }
};

} // namespace

// Each key matches the name() of the dialog it creates.
void registerHeadDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmHead"), [](BuildContext& ctx) { return std::make_unique<HeadDialog>(ctx); });
    r.add(QStringLiteral("frmMeta"), [](BuildContext& ctx) { return std::make_unique<MetaDialog>(ctx); });
    r.add(QStringLiteral("frmBgSound"), [](BuildContext& ctx) { return std::make_unique<BgSoundDialog>(ctx); });
    r.add(QStringLiteral("frmPrechod"), [](BuildContext& ctx) { return std::make_unique<TransitionDialog>(ctx); });
    r.add(QStringLiteral("frmScrollbar"), [](BuildContext& ctx) { return std::make_unique<ScrollbarDialog>(ctx); });
}

} // namespace velvane
