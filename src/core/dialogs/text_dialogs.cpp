#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// "Kotva": a named anchor around the selection.
class AnchorDialog : public DialogModel {
public:
    explicit AnchorDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Název kotvy:"));
    }
    QString name() const override { return QStringLiteral("frmAnchor"); }
    QString caption() const override { return QStringLiteral("Kotva"); }
    void load() override { setOwn(QStringLiteral("Text1"), m_ctx.selection); }
    DialogOutcome ok() override
    {
        QString start = QStringLiteral("<a");
        appendAttribute(start, QStringLiteral("name"), field(QStringLiteral("Text1")));
        start += QLatin1Char('>');
        DialogOutcome out;
        out.request = request::Snippet{start, m_ctx.selection, QStringLiteral("</a>"), true, false};
        return out;
    }
};

// "Vodorovná čára".
class HorizontalLineDialog : public DialogModel {
public:
    explicit HorizontalLineDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Zarovnání:")).items =
            QStringList{QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")};
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Šířka čáry:"));
        declareUnitOptions();
        Field& size = declare(QStringLiteral("Text2"), Kind::Spin, QStringLiteral("Velikost čáry:"), QStringLiteral("1"));
        size.min = 1;
        size.max = 100;
        declare(QStringLiteral("Text3"), Kind::Colour, QStringLiteral("Barva čáry:"));
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Zobrazit stín"), QStringLiteral("1"));
    }
    QString name() const override { return QStringLiteral("frmHR"); }
    QString caption() const override { return QStringLiteral("Vodorovná čára"); }
    DialogOutcome ok() override
    {
        QString start = QStringLiteral("<hr");
        appendAttribute(start, QStringLiteral("align"), field(QStringLiteral("Combo1")));
        appendAttribute(start, QStringLiteral("width"), widthWithUnit(QStringLiteral("Text1")));
        appendAttribute(start, QStringLiteral("size"), field(QStringLiteral("Text2")));
        appendAttribute(start, QStringLiteral("color"), field(QStringLiteral("Text3")));
        if (!checked(QStringLiteral("Check1")))
            start += QStringLiteral(" noshade");
        start += QLatin1Char('>');
        DialogOutcome out;
        out.request = request::Snippet{start, QString(), QString(), true, false};
        return out;
    }

protected:
    void changed(const QString& control) override
    {
        if (control == QLatin1String("Text1"))
            updateUnitOptions(QStringLiteral("Text1"));
    }
};

} // namespace

void registerTextDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmAnchor"), [](BuildContext& ctx) { return std::make_unique<AnchorDialog>(ctx); });
    r.add(QStringLiteral("frmHR"), [](BuildContext& ctx) { return std::make_unique<HorizontalLineDialog>(ctx); });
}

} // namespace velvane
