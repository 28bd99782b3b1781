#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

const QString kBorderOn = QStringLiteral(" frameborder=\"1\"");

// "Sestavení rámů".
class FrameSetDialog : public DialogModel {
public:
    explicit FrameSetDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declareSpin(QStringLiteral("Text1"), QStringLiteral("Sloupcových rámů:"), 0, 32767).frame =
            QStringLiteral("Počet rámů:");
        declareSpin(QStringLiteral("Text2"), QStringLiteral("Řádkových rámů:"), 0, 32767).frame =
            QStringLiteral("Počet rámů:");
        declareSpin(QStringLiteral("Text3"), QStringLiteral("Mezera mezi rámy:"), 0, 32767);
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Zobrazit rámeček:"), QStringLiteral("0")).frame =
            QStringLiteral("Rámeček:");
        declareSpin(QStringLiteral("Text4"), QStringLiteral("Tloušťka rámečku:"), 0, 100).frame =
            QStringLiteral("Rámeček:");
        declare(QStringLiteral("Text5"), Kind::Colour, QStringLiteral("Barva rámečku:")).frame =
            QStringLiteral("Rámeček:");
    }
    QString name() const override { return QStringLiteral("frmFrameSet"); }
    QString caption() const override { return QStringLiteral("Sestavení rámů"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<frameset");
        appendAttribute(tag, QStringLiteral("cols"), field(QStringLiteral("Text1")));
        appendAttribute(tag, QStringLiteral("rows"), field(QStringLiteral("Text2")));
        appendAttribute(tag, QStringLiteral("framespacing"), field(QStringLiteral("Text3")));
        if (checked(QStringLiteral("Check1")))
            tag += kBorderOn;
        appendAttribute(tag, QStringLiteral("border"), field(QStringLiteral("Text4")));
        appendAttribute(tag, QStringLiteral("bordercolor"), field(QStringLiteral("Text5")));
        tag += QStringLiteral(">\r\n</frameset>");
        return insertion({tag, QString(), QString(), true, false});
    }
};

// "Rám".
class FrameDialog : public DialogModel {
public:
    explicit FrameDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Zdroj rámu:")).filter = filters::documents();
        declare(QStringLiteral("Text2"), Kind::Text, QStringLiteral("Název rámu:"));
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Posuvník:")).items =
            QStringList{QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")};
        declareSpin(QStringLiteral("Text3"), QStringLiteral("Vertikální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declareSpin(QStringLiteral("Text4"), QStringLiteral("Horizontální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declare(QStringLiteral("Check2"), Kind::Check, QStringLiteral("Pevná velikost rámu"), QStringLiteral("0"));
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Rámeček:"), QStringLiteral("0")).frame =
            QStringLiteral("Rámeček:");
        declare(QStringLiteral("Text5"), Kind::Colour, QStringLiteral("Barva rámečku:")).frame =
            QStringLiteral("Rámeček:");
    }
    QString name() const override { return QStringLiteral("frmFrame"); }
    QString caption() const override { return QStringLiteral("Rám"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<frame");
        appendAttribute(tag, QStringLiteral("src"), field(QStringLiteral("Text1")));
        appendAttribute(tag, QStringLiteral("name"), field(QStringLiteral("Text2")));
        appendAttribute(tag, QStringLiteral("scrolling"), field(QStringLiteral("Combo1")));
        appendAttribute(tag, QStringLiteral("marginheight"), field(QStringLiteral("Text3")));
        appendAttribute(tag, QStringLiteral("marginwidth"), field(QStringLiteral("Text4")));
        if (checked(QStringLiteral("Check2")))
            tag += QStringLiteral(" noresize");
        if (checked(QStringLiteral("Check1")))
            tag += kBorderOn;
        appendAttribute(tag, QStringLiteral("bordercolor"), field(QStringLiteral("Text5")));
        tag += QLatin1Char('>');
        return insertion({tag, QString(), QString(), true, false});
    }
};

// "Vložený rám": its border is shown unless the box is cleared.
class IframeDialog : public DialogModel {
public:
    explicit IframeDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Zdroj rámu:")).filter = filters::documents();
        declare(QStringLiteral("Text2"), Kind::Text, QStringLiteral("Název rámu:"));
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Posuvník:")).items =
            QStringList{QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")};
        declare(QStringLiteral("Combo2"), Kind::EditableList, QStringLiteral("Zarovnání:")).items =
            alignments();
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Zobrazit rámeček"), QStringLiteral("1"));
        declareSpin(QStringLiteral("Text3"), QStringLiteral("Vertikální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declareSpin(QStringLiteral("Text4"), QStringLiteral("Horizontální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declareSpin(QStringLiteral("Text5"), QStringLiteral("Výška rámu:"), 0, 32767).frame =
            QStringLiteral("Rozměry:");
        declareSpin(QStringLiteral("Text6"), QStringLiteral("Šířka rámu:"), 0, 32767).frame =
            QStringLiteral("Rozměry:");
    }
    QString name() const override { return QStringLiteral("frmIframe"); }
    QString caption() const override { return QStringLiteral("Vložený rám"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<iframe");
        appendAttribute(tag, QStringLiteral("src"), field(QStringLiteral("Text1")));
        appendAttribute(tag, QStringLiteral("name"), field(QStringLiteral("Text2")));
        appendAttribute(tag, QStringLiteral("scrolling"), field(QStringLiteral("Combo1")));
        appendAttribute(tag, QStringLiteral("align"), field(QStringLiteral("Combo2")));
        appendAttribute(tag, QStringLiteral("marginheight"), field(QStringLiteral("Text3")));
        appendAttribute(tag, QStringLiteral("marginwidth"), field(QStringLiteral("Text4")));
        if (!checked(QStringLiteral("Check1")))
            tag += QStringLiteral(" frameborder=\"0\"");
        appendAttribute(tag, QStringLiteral("height"), field(QStringLiteral("Text5")));
        appendAttribute(tag, QStringLiteral("width"), field(QStringLiteral("Text6")));
        tag += QLatin1Char('>');
        return insertion({tag, m_ctx.selection, QStringLiteral("</iframe>"), true, false});
    }
};

// "Skript": the selection is taken into the code field and replaced by the
// whole element.
class ScriptDialog : public DialogModel {
public:
    explicit ScriptDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Jazyk skriptu:")).items =
            QStringList{QStringLiteral("Java"),    QStringLiteral("JavaScript 1.1"), QStringLiteral("JavaScript 1.2"),
                        QStringLiteral("JScript"), QStringLiteral("PHP"),            QStringLiteral("VBScript")};
        declare(QStringLiteral("Combo2"), Kind::EditableList, QStringLiteral("Typ obsahu:")).items =
            QStringList{QStringLiteral("text/javascript"), QStringLiteral("text/jscript"),
                        QStringLiteral("text/vbscript"), QStringLiteral("text/php")};
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Zdroj skriptu:")).filter = filters::all();
        declare(QStringLiteral("Text2"), Kind::MultiLineText, QStringLiteral("Kód skriptu:"));
    }
    QString name() const override { return QStringLiteral("frmScript"); }
    QString caption() const override { return QStringLiteral("Skript"); }
    void load() override { setField(QStringLiteral("Text2"), m_ctx.selection); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<script");
        appendAttribute(tag, QStringLiteral("language"), field(QStringLiteral("Combo1")));
        appendAttribute(tag, QStringLiteral("type"), field(QStringLiteral("Combo2")));
        appendAttribute(tag, QStringLiteral("src"), field(QStringLiteral("Text1")));
        tag += QLatin1Char('>') + field(QStringLiteral("Text2"));
        return insertion({tag, QString(), QStringLiteral("</script>"), false, true});
    }
};

} // namespace

void registerFrameDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmFrameSet"), [](BuildContext& ctx) { return std::make_unique<FrameSetDialog>(ctx); });
    r.add(QStringLiteral("frmFrame"), [](BuildContext& ctx) { return std::make_unique<FrameDialog>(ctx); });
    r.add(QStringLiteral("frmIframe"), [](BuildContext& ctx) { return std::make_unique<IframeDialog>(ctx); });
    r.add(QStringLiteral("frmScript"), [](BuildContext& ctx) { return std::make_unique<ScriptDialog>(ctx); });
}

} // namespace velvane
