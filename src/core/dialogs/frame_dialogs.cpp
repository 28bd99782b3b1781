/*
 * Registers four dialogs that emit frame, inline frame and script markup. Each declares its
 * fields, several grouped under shared frame captions, and on ok() builds a tag with
 * appendAttribute and the checkbox flags before returning it through insertion(). FrameSetDialog
 * and FrameDialog share the kBorderOn attribute. IframeDialog turns the border setting around so
 * that only a cleared box writes an attribute. IframeDialog wraps the current selection, while
 * ScriptDialog loads the selection into its code field and emits the code inside the element.
 */
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// Added by both FrameSetDialog and FrameDialog when their border box is checked.
const QString kBorderOn = QStringLiteral(" frameborder=\"1\"");

// "Sestavení rámů".
class FrameSetDialog : public DialogModel {
public:
    explicit FrameSetDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        // The spin values are written straight into cols and rows.
        declareSpin(frmFrameSet::Columns, QStringLiteral("Sloupcových rámů:"), 0, 32767).frame =
            QStringLiteral("Počet rámů:");
        declareSpin(frmFrameSet::Rows, QStringLiteral("Řádkových rámů:"), 0, 32767).frame =
            QStringLiteral("Počet rámů:");
        declareSpin(frmFrameSet::Spacing, QStringLiteral("Mezera mezi rámy:"), 0, 32767);
        declare(frmFrameSet::ShowBorder, Kind::Check, QStringLiteral("Zobrazit rámeček:"), QStringLiteral("0"))
            .frame = QStringLiteral("Rámeček:");
        // Border width stays within 0–100, unlike the other spins, which go up to 32767.
        declareSpin(frmFrameSet::BorderWidth, QStringLiteral("Tloušťka rámečku:"), 0, 100).frame =
            QStringLiteral("Rámeček:");
        declare(frmFrameSet::BorderColour, Kind::Colour, QStringLiteral("Barva rámečku:")).frame =
            QStringLiteral("Rámeček:");
    }
    QString name() const override { return QStringLiteral("frmFrameSet"); }
    QString caption() const override { return QStringLiteral("Sestavení rámů"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<frameset");
        appendAttribute(tag, QStringLiteral("cols"), field(frmFrameSet::Columns));
        appendAttribute(tag, QStringLiteral("rows"), field(frmFrameSet::Rows));
        appendAttribute(tag, QStringLiteral("framespacing"), field(frmFrameSet::Spacing));
        if (checked(frmFrameSet::ShowBorder))
            tag += kBorderOn;
        // border and bordercolor are passed to appendAttribute whether or not the border box is
        // checked.
        appendAttribute(tag, QStringLiteral("border"), field(frmFrameSet::BorderWidth));
        appendAttribute(tag, QStringLiteral("bordercolor"), field(frmFrameSet::BorderColour));
        // The frameset is emitted with an empty body: the opening tag, a line break, and then the
        // closing tag.
        tag += QStringLiteral(">\r\n</frameset>");
        return insertion({tag, QString(), QString(), true, false});
    }
};

// "Rám".
class FrameDialog : public DialogModel {
public:
    explicit FrameDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmFrame::Source, Kind::Text, QStringLiteral("Zdroj rámu:")).filter = filters::documents();
        declare(frmFrame::Name, Kind::Text, QStringLiteral("Název rámu:"));
        declare(frmFrame::Scrolling, Kind::EditableList, QStringLiteral("Posuvník:")).items =
            QStringList{QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")};
        declareSpin(frmFrame::MarginHeight, QStringLiteral("Vertikální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declareSpin(frmFrame::MarginWidth, QStringLiteral("Horizontální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declare(frmFrame::NoResize, Kind::Check, QStringLiteral("Pevná velikost rámu"), QStringLiteral("0"));
        declare(frmFrame::ShowBorder, Kind::Check, QStringLiteral("Rámeček:"), QStringLiteral("0")).frame =
            QStringLiteral("Rámeček:");
        declare(frmFrame::BorderColour, Kind::Colour, QStringLiteral("Barva rámečku:")).frame =
            QStringLiteral("Rámeček:");
    }
    QString name() const override { return QStringLiteral("frmFrame"); }
    QString caption() const override { return QStringLiteral("Rám"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<frame");
        appendAttribute(tag, QStringLiteral("src"), field(frmFrame::Source));
        appendAttribute(tag, QStringLiteral("name"), field(frmFrame::Name));
        appendAttribute(tag, QStringLiteral("scrolling"), field(frmFrame::Scrolling));
        appendAttribute(tag, QStringLiteral("marginheight"), field(frmFrame::MarginHeight));
        appendAttribute(tag, QStringLiteral("marginwidth"), field(frmFrame::MarginWidth));
        if (checked(frmFrame::NoResize))
            tag += QStringLiteral(" noresize");
        // A cleared box writes no frameborder attribute at all, unlike IframeDialog, which writes
        // "0".
        if (checked(frmFrame::ShowBorder))
            tag += kBorderOn;
        appendAttribute(tag, QStringLiteral("bordercolor"), field(frmFrame::BorderColour));
        tag += QLatin1Char('>');
        return insertion({tag, QString(), QString(), true, false});
    }
};

// "Vložený rám": its border is shown unless the box is cleared.
class IframeDialog : public DialogModel {
public:
    explicit IframeDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmIframe::Source, Kind::Text, QStringLiteral("Zdroj rámu:")).filter = filters::documents();
        declare(frmIframe::Name, Kind::Text, QStringLiteral("Název rámu:"));
        declare(frmIframe::Scrolling, Kind::EditableList, QStringLiteral("Posuvník:")).items =
            QStringList{QStringLiteral("auto"), QStringLiteral("yes"), QStringLiteral("no")};
        declare(frmIframe::Align, Kind::EditableList, QStringLiteral("Zarovnání:")).items =
            alignments();
        // Starts checked ("1"), so the border shows unless the user clears the box.
        declare(frmIframe::ShowBorder, Kind::Check, QStringLiteral("Zobrazit rámeček"), QStringLiteral("1"));
        declareSpin(frmIframe::MarginHeight, QStringLiteral("Vertikální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declareSpin(frmIframe::MarginWidth, QStringLiteral("Horizontální okraj:"), 0, 32767).frame =
            QStringLiteral("Okraje rámů:");
        declareSpin(frmIframe::Height, QStringLiteral("Výška rámu:"), 0, 32767).frame =
            QStringLiteral("Rozměry:");
        declareSpin(frmIframe::Width, QStringLiteral("Šířka rámu:"), 0, 32767).frame =
            QStringLiteral("Rozměry:");
    }
    QString name() const override { return QStringLiteral("frmIframe"); }
    QString caption() const override { return QStringLiteral("Vložený rám"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<iframe");
        appendAttribute(tag, QStringLiteral("src"), field(frmIframe::Source));
        appendAttribute(tag, QStringLiteral("name"), field(frmIframe::Name));
        appendAttribute(tag, QStringLiteral("scrolling"), field(frmIframe::Scrolling));
        appendAttribute(tag, QStringLiteral("align"), field(frmIframe::Align));
        appendAttribute(tag, QStringLiteral("marginheight"), field(frmIframe::MarginHeight));
        appendAttribute(tag, QStringLiteral("marginwidth"), field(frmIframe::MarginWidth));
        // The border attribute appears only when the box is cleared, as frameborder="0"; a checked
        // box adds nothing.
        if (!checked(frmIframe::ShowBorder))
            tag += QStringLiteral(" frameborder=\"0\"");
        appendAttribute(tag, QStringLiteral("height"), field(frmIframe::Height));
        appendAttribute(tag, QStringLiteral("width"), field(frmIframe::Width));
        tag += QLatin1Char('>');
        // The selection is placed between the opening tag and the closing tag.
        return insertion({tag, m_ctx.selection, QStringLiteral("</iframe>"), true, false});
    }
};

// "Skript": the selection is taken into the code field and replaced by the
// whole element.
class ScriptDialog : public DialogModel {
public:
    explicit ScriptDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmScript::Language, Kind::EditableList, QStringLiteral("Jazyk skriptu:")).items =
            QStringList{QStringLiteral("Java"),    QStringLiteral("JavaScript 1.1"), QStringLiteral("JavaScript 1.2"),
                        QStringLiteral("JScript"), QStringLiteral("PHP"),            QStringLiteral("VBScript")};
        declare(frmScript::Type, Kind::EditableList, QStringLiteral("Typ obsahu:")).items =
            QStringList{QStringLiteral("text/javascript"), QStringLiteral("text/jscript"),
                        QStringLiteral("text/vbscript"), QStringLiteral("text/php")};
        declare(frmScript::Source, Kind::Text, QStringLiteral("Zdroj skriptu:")).filter = filters::all();
        declare(frmScript::Code, Kind::MultiLineText, QStringLiteral("Kód skriptu:"));
    }
    QString name() const override { return QStringLiteral("frmScript"); }
    QString caption() const override { return QStringLiteral("Skript"); }
    // The selection is copied into the code field so it can be edited before the element is built.
    void load() override { setField(frmScript::Code, m_ctx.selection); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<script");
        appendAttribute(tag, QStringLiteral("language"), field(frmScript::Language));
        appendAttribute(tag, QStringLiteral("type"), field(frmScript::Type));
        appendAttribute(tag, QStringLiteral("src"), field(frmScript::Source));
        // The code follows the closing bracket of the opening tag directly, with no line break.
        // The middle part passed below is empty, so the code comes only from the field and not
        // from the selection.
        tag += QLatin1Char('>') + field(frmScript::Code);
        return insertion({tag, QString(), QStringLiteral("</script>"), false, true});
    }
};

} // namespace

// Each key matches the name() of the dialog it creates.
void registerFrameDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmFrameSet"), [](BuildContext& ctx) { return std::make_unique<FrameSetDialog>(ctx); });
    r.add(QStringLiteral("frmFrame"), [](BuildContext& ctx) { return std::make_unique<FrameDialog>(ctx); });
    r.add(QStringLiteral("frmIframe"), [](BuildContext& ctx) { return std::make_unique<IframeDialog>(ctx); });
    r.add(QStringLiteral("frmScript"), [](BuildContext& ctx) { return std::make_unique<ScriptDialog>(ctx); });
}

} // namespace velvane
