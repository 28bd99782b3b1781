/*
 * Registers five dialogs that build HTML form markup from their fields. Each dialog declares its
 * fields in the constructor, may fill some of them in load(), and on ok() assembles the element as
 * a string through appendAttribute, returning it as a DialogOutcome. FormDialog and TextAreaDialog
 * put the editor's current selection between their opening and closing tags, while ButtonDialog
 * copies the selection into its content field and emits the finished element in one piece.
 * InputDialog turns a numeric preset into a list item, and SelectDialog checks its option count
 * and may refuse the request instead of building markup.
 */
#include "core/dialogs/dialog_fields.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// Line ending placed after the opening select tag and after each generated option row.
const QString kCrLf = QStringLiteral("\r\n");

// "Formulář": wraps the selection.
class FormDialog : public DialogModel {
public:
    explicit FormDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmForm::Action, Kind::Text, QStringLiteral("Zdroj skriptu:")).filter = filters::all();
        declare(frmForm::Method, Kind::EditableList, QStringLiteral("Předávání dat:")).items =
            QStringList{QStringLiteral("get"), QStringLiteral("post")};
        declare(frmForm::Name, Kind::Text, QStringLiteral("Název formuláře:"));
    }
    QString name() const override { return QStringLiteral("frmForm"); }
    QString caption() const override { return QStringLiteral("Formulář"); }
    DialogOutcome ok() override
    {
        // Attributes go in a fixed order: action, method, then name.
        QString tag = QStringLiteral("<form");
        appendAttribute(tag, QStringLiteral("action"), field(frmForm::Action));
        appendAttribute(tag, QStringLiteral("method"), field(frmForm::Method));
        appendAttribute(tag, QStringLiteral("name"), field(frmForm::Name));
        tag += QLatin1Char('>');
        // The selection becomes the form's body, between the opening tag built above and the
        // closing tag.
        return insertion({tag, m_ctx.selection, QStringLiteral("</form>"), false, true});
    }
};

// "Vstupní pole": the caller picks the kind of field by its position.
class InputDialog : public DialogModel {
public:
    explicit InputDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmInput::Type, Kind::EditableList, QStringLiteral("Druh pole:")).items =
            QStringList{QStringLiteral("checkbox"), QStringLiteral("radio"),  QStringLiteral("text"),
                        QStringLiteral("password"), QStringLiteral("hidden"), QStringLiteral("file"),
                        QStringLiteral("image"),    QStringLiteral("submit"), QStringLiteral("reset"),
                        QStringLiteral("button")};
        declare(frmInput::Name, Kind::Text, QStringLiteral("Jméno pole:"));
        declare(frmInput::Value, Kind::Text, QStringLiteral("Hodnota:"));
        // The same alignments() list feeds the align field of IframeDialog.
        declare(frmInput::Align, Kind::EditableList, QStringLiteral("Zarovnání:")).items = alignments();
        declareSpin(frmInput::Size, QStringLiteral("Velikost:"), 0, 32767);
        declareSpin(frmInput::MaxLength, QStringLiteral("Maximální délka:"), 0, 32767);
        declare(frmInput::Disabled, Kind::Check, QStringLiteral("Zablokovaný"), QStringLiteral("0"));
        declare(frmInput::ReadOnly, Kind::Check, QStringLiteral("Pouze pro čtení"), QStringLiteral("0"));
        declare(frmInput::Checked, Kind::Check, QStringLiteral("Vybrané políčko"), QStringLiteral("0"));
    }
    QString name() const override { return QStringLiteral("frmInput"); }
    QString caption() const override { return QStringLiteral("Vstupní pole"); }
    // Combo1 comes as the item's position; an index out of range chooses nothing.
    void setPreset(const QString& name, const QString& value) override
    {
        // Only the Type preset is read as a position; every other preset goes to the base class
        // unchanged.
        if (name != frmInput::Type)
            return DialogModel::setPreset(name, value);
        const QStringList& items = fieldInfo(name)->items;
        bool isIndex = false;
        const int index = value.toInt(&isIndex);
        // Example: "2" selects items[2], which is "text". Both "10" (past the end of the ten
        // items) and "x" (not a number) set the field to an empty string.
        setField(name, isIndex && index >= 0 && index < items.size() ? items[index] : QString());
    }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<input");
        appendAttribute(tag, QStringLiteral("type"), field(frmInput::Type));
        appendAttribute(tag, QStringLiteral("name"), field(frmInput::Name));
        appendAttribute(tag, QStringLiteral("value"), field(frmInput::Value));
        appendAttribute(tag, QStringLiteral("align"), field(frmInput::Align));
        appendAttribute(tag, QStringLiteral("size"), field(frmInput::Size));
        appendAttribute(tag, QStringLiteral("maxlength"), field(frmInput::MaxLength));
        // Each flag is written as a bare attribute with no value, and only when its box is
        // checked.
        if (checked(frmInput::Disabled))
            tag += QStringLiteral(" disabled");
        if (checked(frmInput::ReadOnly))
            tag += QStringLiteral(" readonly");
        if (checked(frmInput::Checked))
            tag += QStringLiteral(" checked");
        tag += QLatin1Char('>');
        // Empty middle and closing parts: nothing from the selection is wrapped.
        return insertion({tag, QString(), QString(), true, false});
    }
};

// "Tlačítko": the selection becomes the button's text.
class ButtonDialog : public DialogModel {
public:
    explicit ButtonDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        // The "(defaultní)" entry means the type attribute is left out entirely; see ok().
        declare(frmButton::Type, Kind::EditableList, QStringLiteral("Typ tlačítka:")).items =
            QStringList{QStringLiteral("(defaultní)"), QStringLiteral("submit"), QStringLiteral("reset"),
                        QStringLiteral("button")};
        declare(frmButton::Content, Kind::MultiLineText, QStringLiteral("Text uvnitř tlačítka:"));
    }
    QString name() const override { return QStringLiteral("frmButton"); }
    QString caption() const override { return QStringLiteral("Tlačítko"); }
    // Seeds the content field with the selection, so the user edits it before it becomes the
    // button text.
    void load() override { setField(frmButton::Content, m_ctx.selection); }
    DialogOutcome ok() override
    {
        QString text = QStringLiteral("<button");
        // Any value other than the "(defaultní)" entry, including text the user typed into the
        // editable list, goes through appendAttribute as type.
        if (const QString type = field(frmButton::Type); type != QStringLiteral("(defaultní)"))
            appendAttribute(text, QStringLiteral("type"), type);
        // The content is placed unescaped between the tags, so markup in the selection stays
        // markup.
        text += QLatin1Char('>') + field(frmButton::Content) + QStringLiteral("</button>");
        return insertion({text, QString(), QString(), true, false});
    }
};

// "Rozbalovací seznam": empty option rows for the user to fill.
class SelectDialog : public DialogModel {
public:
    explicit SelectDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmSelect::Name, Kind::Text, QStringLiteral("Název:"));
        declareSpin(frmSelect::Size, QStringLiteral("Velikost:"), 0, 32767);
        declareSpin(frmSelect::ItemCount, QStringLiteral("Počet položek:"), 0, 1000);
        declare(frmSelect::Disabled, Kind::Check, QStringLiteral("Zablokovaný seznam"), QStringLiteral("0"));
        declare(frmSelect::Multiple, Kind::Check, QStringLiteral("Vybíraní více položek"), QStringLiteral("0"));
        declare(frmSelect::WithValues, Kind::Check, QStringLiteral("Vkládat atribut 'value'"),
                QStringLiteral("0"));
    }
    QString name() const override { return QStringLiteral("frmSelect"); }
    QString caption() const override { return QStringLiteral("Rozbalovací seznam"); }
    DialogOutcome ok() override
    {
        // Caption for the refusal message.
        const QString title = QStringLiteral("Velvane 2004");
        DialogOutcome out;
        // A blank count is stored as "0" and also reported back in out.fields, so the caller's
        // form shows the value that was used.
        if (field(frmSelect::ItemCount).isEmpty()) {
            setOwn(frmSelect::ItemCount, QStringLiteral("0"));
            out.fields << qMakePair(QString(frmSelect::ItemCount), QStringLiteral("0"));
        }
        // The count is parsed with the context's locale; a missing result means the text was not a
        // valid count.
        const auto count = readCount(field(frmSelect::ItemCount), m_ctx.locale);
        // A parsed count above 1000 and an unparsable count get different messages. The copied
        // fields keep the "0" normalisation even when the dialog refuses.
        if (!count || *count > 1000) {
            DialogOutcome refused =
                refuse(count ? QStringLiteral("Maximální počet položek je 1000 !") : QStringLiteral("Chybný počet položek !"),
                       title);
            refused.fields = out.fields;
            return refused;
        }
        QString text = QStringLiteral("<select");
        appendAttribute(text, QStringLiteral("name"), field(frmSelect::Name));
        appendAttribute(text, QStringLiteral("size"), field(frmSelect::Size));
        if (checked(frmSelect::Disabled))
            text += QStringLiteral(" disabled");
        if (checked(frmSelect::Multiple))
            text += QStringLiteral(" multiple");
        // Example: a count of 2 with the value box checked yields the opening tag, a line break,
        // then two lines of three spaces followed by an option with an empty value attribute, each
        // ending in CRLF, and then the closing tag.
        text += QLatin1Char('>') + kCrLf;
        const QString option = QStringLiteral("   <option")
                               + (checked(frmSelect::WithValues) ? QStringLiteral(" value=\"\"") : QString())
                               + QStringLiteral("></option>") + kCrLf;
        // A count of 0 gives an opening tag, a line break and the closing tag with no options
        // between them.
        for (long long i = 0; i < *count; ++i)
            text += option;
        text += QStringLiteral("</select>");
        // The request is set on out directly instead of going through insertion(), so the field
        // changes collected above stay in the outcome.
        out.request = request::Snippet{text, QString(), QString(), false, false};
        return out;
    }
};

// "Textová oblast": wraps the selection; 10 columns and 6 rows to start with.
class TextAreaDialog : public DialogModel {
public:
    explicit TextAreaDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        // Both size spins share the "Velikost:" group.
        declareSpin(frmTextArea::Columns, QStringLiteral("Šířka ve znacích:"), 0, 32767).frame =
            QStringLiteral("Velikost:");
        declareSpin(frmTextArea::Rows, QStringLiteral("Výška v řádcích:"), 0, 32767).frame =
            QStringLiteral("Velikost:");
        declare(frmTextArea::Name, Kind::Text, QStringLiteral("Název:"));
        declare(frmTextArea::Disabled, Kind::Check, QStringLiteral("Zablokované pole"), QStringLiteral("0"));
        declare(frmTextArea::ReadOnly, Kind::Check, QStringLiteral("Pole pouze pro čtení"), QStringLiteral("0"));
        declare(frmTextArea::Wrap, Kind::EditableList, QStringLiteral("Zalomení:")).items =
            QStringList{QStringLiteral("hard"), QStringLiteral("soft"), QStringLiteral("off")};
    }
    QString name() const override { return QStringLiteral("frmTextArea"); }
    QString caption() const override { return QStringLiteral("Textová oblast"); }
    // Starting size: 10 columns and 6 rows.
    void load() override
    {
        setField(frmTextArea::Columns, QStringLiteral("10"));
        setField(frmTextArea::Rows, QStringLiteral("6"));
    }
    DialogOutcome ok() override
    {
        QString tag = QStringLiteral("<textarea");
        appendAttribute(tag, QStringLiteral("cols"), field(frmTextArea::Columns));
        appendAttribute(tag, QStringLiteral("rows"), field(frmTextArea::Rows));
        appendAttribute(tag, QStringLiteral("name"), field(frmTextArea::Name));
        if (checked(frmTextArea::Disabled))
            tag += QStringLiteral(" disabled");
        if (checked(frmTextArea::ReadOnly))
            tag += QStringLiteral(" readonly");
        // wrap is written after the disabled and readonly flags.
        appendAttribute(tag, QStringLiteral("wrap"), field(frmTextArea::Wrap));
        tag += QLatin1Char('>');
        // The selection becomes the initial text of the area.
        return insertion({tag, m_ctx.selection, QStringLiteral("</textarea>"), false, true});
    }
};

} // namespace

// Each key matches the name() of the dialog it creates.
void registerFormDialogs(DialogRegistry& r)
{
    r.add(QStringLiteral("frmForm"), [](BuildContext& ctx) { return std::make_unique<FormDialog>(ctx); });
    r.add(QStringLiteral("frmInput"), [](BuildContext& ctx) { return std::make_unique<InputDialog>(ctx); });
    r.add(QStringLiteral("frmButton"), [](BuildContext& ctx) { return std::make_unique<ButtonDialog>(ctx); });
    r.add(QStringLiteral("frmSelect"), [](BuildContext& ctx) { return std::make_unique<SelectDialog>(ctx); });
    r.add(QStringLiteral("frmTextArea"), [](BuildContext& ctx) { return std::make_unique<TextAreaDialog>(ctx); });
}

} // namespace velvane
