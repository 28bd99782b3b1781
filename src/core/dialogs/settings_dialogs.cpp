#include "core/app/settings_keys.h"
#include "core/app/settings_store.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

const QString kStartup = QStringLiteral("Po spuštění:");
const QString kPaths = QStringLiteral("Vkládání cest:");
const QString kDoctype = QStringLiteral("Typ dokumentu:");

// "Nastavení programu": start-up, how browsed paths are inserted and the
// document type of new pages. Each takes effect where it is next read.
class SettingsDialog : public DialogModel {
public:
    explicit SettingsDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(QStringLiteral("Check1"), Kind::Check, QStringLiteral("Vytvořit nový dokument"), QStringLiteral("0"))
            .frame = kStartup;
        declare(QStringLiteral("Check2"), Kind::Check, QStringLiteral("Zobrazovat uvítací obrazovku"),
                QStringLiteral("0"))
            .frame = kStartup;
        for (const auto& [control, caption] :
             {std::pair{QStringLiteral("Option1"), QStringLiteral("Vkládat úplnou cestu k souboru")},
              std::pair{QStringLiteral("Option2"), QStringLiteral("Vkládat pouze název souboru")},
              std::pair{QStringLiteral("Option3"), QStringLiteral("Vkládat vlastní cestu:")}}) {
            Field& f = declare(control, Kind::Option, caption, QStringLiteral("0"));
            f.group = kPaths;
            f.frame = kPaths;
        }
        declare(QStringLiteral("Text1"), Kind::Text).frame = kPaths;
        Field& doctype = declare(QStringLiteral("Combo1"), Kind::EditableList);
        doctype.items = doctypeDeclarations();
        doctype.frame = kDoctype;
    }
    QString name() const override { return QStringLiteral("frmSettings"); }
    QString caption() const override { return QStringLiteral("Nastavení programu"); }
    void load() override
    {
        const auto isOne = [this](const QString& key) {
            return SettingsStore::toInt(readSetting(settings::Data, key, QStringLiteral("1"))) == 1
                       ? QStringLiteral("1")
                       : QStringLiteral("0");
        };
        setField(QStringLiteral("Check1"), isOne(QStringLiteral("CreateNew")));
        setField(QStringLiteral("Check2"), isOne(QStringLiteral("ShowSplash")));
        const QString style = readSetting(settings::Data, QStringLiteral("PastePathStyle"), QString());
        if (style == QLatin1String("filename")) {
            setField(QStringLiteral("Option1"), QStringLiteral("1"));
        } else if (style == QLatin1String("filetitle")) {
            setField(QStringLiteral("Option2"), QStringLiteral("1"));
        } else {
            setField(QStringLiteral("Option3"), QStringLiteral("1"));
            setField(QStringLiteral("Text1"), style);
        }
        setField(QStringLiteral("Combo1"), readSetting(settings::Data, QStringLiteral("Doctype"), QString()));
    }
    DialogOutcome ok() override
    {
        const auto flag = [this](const QString& control) {
            return checked(control) ? QStringLiteral("1") : QStringLiteral("0");
        };
        writeSetting(settings::Data, QStringLiteral("CreateNew"), flag(QStringLiteral("Check1")));
        writeSetting(settings::Data, QStringLiteral("ShowSplash"), flag(QStringLiteral("Check2")));
        if (checked(QStringLiteral("Option1")))
            writeSetting(settings::Data, QStringLiteral("PastePathStyle"), QStringLiteral("filename"));
        else if (checked(QStringLiteral("Option2")))
            writeSetting(settings::Data, QStringLiteral("PastePathStyle"), QStringLiteral("filetitle"));
        else if (checked(QStringLiteral("Option3")))
            writeSetting(settings::Data, QStringLiteral("PastePathStyle"), field(QStringLiteral("Text1")));
        writeSetting(settings::Data, QStringLiteral("Doctype"), field(QStringLiteral("Combo1")));
        DialogOutcome out;
        out.settings = settingWrites();
        return out;
    }
};

} // namespace

void registerSettingsDialog(DialogRegistry& r)
{
    r.add(QStringLiteral("frmSettings"), [](BuildContext& ctx) { return std::make_unique<SettingsDialog>(ctx); });
}

} // namespace velvane
