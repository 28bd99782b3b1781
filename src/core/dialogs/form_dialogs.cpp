#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// "Formulář": wraps the selection.
class FormDialog : public DialogModel {
public:
    explicit FormDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Zdroj skriptu:")).filter = filters::all();
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Předávání dat:")).items =
            QStringList{QStringLiteral("get"), QStringLiteral("post")};
        declare(QStringLiteral("Text2"), Kind::Text, QStringLiteral("Název formuláře:"));
    }
    QString name() const override { return QStringLiteral("frmForm"); }
    QString caption() const override { return QStringLiteral("Formulář"); }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<form");
        appendAttribute(tag, QStringLiteral("action"), field(QStringLiteral("Text1")));
        appendAttribute(tag, QStringLiteral("method"), field(QStringLiteral("Combo1")));
        appendAttribute(tag, QStringLiteral("name"), field(QStringLiteral("Text2")));
        tag += QLatin1Char('>');
        return insertion({tag, m_ctx.selection, QStringLiteral("</form>"), false, true});
    }
};

// "Vstupní pole": the caller picks the kind of field by its position.
class InputDialog : public DialogModel {
public:
    explicit InputDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Druh pole:")).items =
            QStringList{QStringLiteral("checkbox"), QStringLiteral("radio"),  QStringLiteral("text"),
                        QStringLiteral("password"), QStringLiteral("hidden"), QStringLiteral("file"),
                        QStringLiteral("image"),    QStringLiteral("submit"), QStringLiteral("reset"),
                        QStringLiteral("button")};
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Jméno pole:"));
        declare(QStringLiteral("Text2"), Kind::Text, QStringLiteral("Hodnota:"));
        declare(QStringLiteral("Combo2"), Kind::EditableList, QStringLiteral("Zarovnání:")).items = alignments();
        declareSpin(QStringLiteral("Text3"), QStringLiteral("Velikost:"), 0, 32767);
        declareSpin(QStringLiteral("Text4"), QStringLiteral("Maximální délka:"), 0, 32767);
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Zablokovaný"), QStringLiteral("0"));
        declare(QStringLiteral("Check2"), Kind::Check, QStringLiteral("Pouze pro čtení"), QStringLiteral("0"));
        declare(QStringLiteral("Check3"), Kind::Check, QStringLiteral("Vybrané políčko"), QStringLiteral("0"));
    }
    QString name() const override { return QStringLiteral("frmInput"); }
    QString caption() const override { return QStringLiteral("Vstupní pole"); }
    // Combo1 comes as the item's position; an index out of range chooses nothing.
    void setPreset(const QString& name, const QString& value) override
    {
        if (name != QLatin1String("Combo1"))
            return DialogModel::setPreset(name, value);
        const QStringList& items = fieldInfo(name)->items;
        bool isIndex = false;
        const int index = value.toInt(&isIndex);
        setField(name, isIndex && index >= 0 && index < items.size() ? items[index] : QString());
    }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<input");
        appendAttribute(tag, QStringLiteral("type"), field(QStringLiteral("Combo1")));
        appendAttribute(tag, QStringLiteral("name"), field(QStringLiteral("Text1")));
        appendAttribute(tag, QStringLiteral("value"), field(QStringLiteral("Text2")));
        appendAttribute(tag, QStringLiteral("align"), field(QStringLiteral("Combo2")));
        appendAttribute(tag, QStringLiteral("size"), field(QStringLiteral("Text3")));
        appendAttribute(tag, QStringLiteral("maxlength"), field(QStringLiteral("Text4")));
        if (checked(QStringLiteral("Check1")))
            tag += QStringLiteral(" disabled");
        if (checked(QStringLiteral("Check2")))
            tag += QStringLiteral(" readonly");
        if (checked(QStringLiteral("Check3")))
            tag += QStringLiteral(" checked");
        tag += QLatin1Char('>');
        return insertion({tag, QString(), QString(), true, false});
    }
};

// "Tlačítko": the selection becomes the button's text.
class ButtonDialog : public DialogModel {
public:
    explicit ButtonDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Typ tlačítka:")).items =
            QStringList{QStringLiteral("(defaultní)"), QStringLiteral("submit"), QStringLiteral("reset"),
                        QStringLiteral("button")};
        declare(QStringLiteral("Text1"), Kind::MultiLineText, QStringLiteral("Text uvnitř tlačítka:"));
    }
    QString name() const override { return QStringLiteral("frmButton"); }
    QString caption() const override { return QStringLiteral("Tlačítko"); }
    void load() override { setField(QStringLiteral("Text1"), m_ctx.selection); }
    DialogOutcome ok() override
    {
        QString text = QStringLiteral("<button");
        if (const QString type = field(QStringLiteral("Combo1")); type != QStringLiteral("(defaultní)"))
            appendAttribute(text, QStringLiteral("type"), type);
        text += QLatin1Char('>') + field(QStringLiteral("Text1")) + QStringLiteral("</button>");
        return insertion({text, QString(), QString(), true, false});
    }
};

// "Rozbalovací seznam": empty option rows for the user to fill.
class SelectDialog : public DialogModel {
public:
    explicit SelectDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Text1"), Kind::Text, QStringLiteral("Název:"));
        declareSpin(QStringLiteral("Text2"), QStringLiteral("Velikost:"), 0, 32767);
        declareSpin(QStringLiteral("Text3"), QStringLiteral("Počet položek:"), 0, 1000);
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Zablokovaný seznam"), QStringLiteral("0"));
        declare(QStringLiteral("Check2"), Kind::Check, QStringLiteral("Vybíraní více položek"), QStringLiteral("0"));
        declare(QStringLiteral("Check3"), Kind::Check, QStringLiteral("Vkládat atribut 'value'"),
                QStringLiteral("0"));
    }
    QString name() const override { return QStringLiteral("frmSelect"); }
    QString caption() const override { return QStringLiteral("Rozbalovací seznam"); }
    DialogOutcome ok() override
    {
        const QString title = QStringLiteral("Velvane 2004");
        DialogOutcome out;
        if (field(QStringLiteral("Text3")).isEmpty()) {
            setOwn(QStringLiteral("Text3"), QStringLiteral("0"));
            out.fields << qMakePair(QStringLiteral("Text3"), QStringLiteral("0"));
        }
        const auto count = readCount(field(QStringLiteral("Text3")), m_ctx.locale);
        if (!count || *count > 1000) {
            DialogOutcome refused =
                refuse(count ? QStringLiteral("Maximální počet položek je 1000 !") : QStringLiteral("Chybný počet položek !"),
                       title);
            refused.fields = out.fields;
            return refused;
        }
        QString text = QStringLiteral("<select");
        appendAttribute(text, QStringLiteral("name"), field(QStringLiteral("Text1")));
        appendAttribute(text, QStringLiteral("size"), field(QStringLiteral("Text2")));
        if (checked(QStringLiteral("Check1")))
            text += QStringLiteral(" disabled");
        if (checked(QStringLiteral("Check2")))
            text += QStringLiteral(" multiple");
        text += QLatin1Char('>') + kCrLf;
        const QString option = QStringLiteral("   <option")
                               + (checked(QStringLiteral("Check3")) ? QStringLiteral(" value=\"\"") : QString())
                               + QStringLiteral("></option>") + kCrLf;
        for (long long i = 0; i < *count; ++i)
            text += option;
        text += QStringLiteral("</select>");
        out.request = request::Snippet{text, QString(), QString(), false, false};
        return out;
    }
};

// "Textová oblast": wraps the selection; 10 columns and 6 rows to start with.
class TextAreaDialog : public DialogModel {
public:
    explicit TextAreaDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declareSpin(QStringLiteral("Text1"), QStringLiteral("Šířka ve znacích:"), 0, 32767).frame =
            QStringLiteral("Velikost:");
        declareSpin(QStringLiteral("Text2"), QStringLiteral("Výška v řádcích:"), 0, 32767).frame =
            QStringLiteral("Velikost:");
        declare(QStringLiteral("Text3"), Kind::Text, QStringLiteral("Název:"));
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Zablokované pole"), QStringLiteral("0"));
        declare(QStringLiteral("Check2"), Kind::Check, QStringLiteral("Pole pouze pro čtení"), QStringLiteral("0"));
        declare(QStringLiteral("Combo1"), Kind::EditableList, QStringLiteral("Zalomení:")).items =
            QStringList{QStringLiteral("hard"), QStringLiteral("soft"), QStringLiteral("off")};
    }
    QString name() const override { return QStringLiteral("frmTextArea"); }
    QString caption() const override { return QStringLiteral("Textová oblast"); }
    void load() override
    {
        setField(QStringLiteral("Text1"), QStringLiteral("10"));
        setField(QStringLiteral("Text2"), QStringLiteral("6"));
    }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<textarea");
        appendAttribute(tag, QStringLiteral("cols"), field(QStringLiteral("Text1")));
        appendAttribute(tag, QStringLiteral("rows"), field(QStringLiteral("Text2")));
        appendAttribute(tag, QStringLiteral("name"), field(QStringLiteral("Text3")));
        if (checked(QStringLiteral("Check1")))
            tag += QStringLiteral(" disabled");
        if (checked(QStringLiteral("Check2")))
            tag += QStringLiteral(" readonly");
        appendAttribute(tag, QStringLiteral("wrap"), field(QStringLiteral("Combo1")));
        tag += QLatin1Char('>');
        return insertion({tag, m_ctx.selection, QStringLiteral("</textarea>"), false, true});
    }
};

} // namespace

void registerFormDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmForm"), [](BuildContext& ctx) { return std::make_unique<FormDialog>(ctx); });
    r.add(QStringLiteral("frmInput"), [](BuildContext& ctx) { return std::make_unique<InputDialog>(ctx); });
    r.add(QStringLiteral("frmButton"), [](BuildContext& ctx) { return std::make_unique<ButtonDialog>(ctx); });
    r.add(QStringLiteral("frmSelect"), [](BuildContext& ctx) { return std::make_unique<SelectDialog>(ctx); });
    r.add(QStringLiteral("frmTextArea"), [](BuildContext& ctx) { return std::make_unique<TextAreaDialog>(ctx); });
}

} // namespace velvane
