/*
 * Edits program settings: what happens at start-up, how browsed paths are pasted, and the doctype
 * for new pages. load() reads the keys CreateNew, ShowSplash, PastePathStyle and Doctype from
 * settings::Data into the fields. ok() writes them back and returns the collected writes in the
 * outcome. The path style is stored as "filename", "filetitle" or any other string, and that other
 * string is the custom path itself.
 */
#include "core/app/settings_keys.h"
#include "core/app/settings_store.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

namespace {

// Captions used both as frame titles and, for the path options, as the option group.
const QString kStartup = QStringLiteral("Po spuštění:");
const QString kPaths = QStringLiteral("Vkládání cest:");
const QString kDoctype = QStringLiteral("Typ dokumentu:");

// "Nastavení programu": start-up, how browsed paths are inserted and the
// document type of new pages. Each takes effect where it is next read.
class SettingsDialog : public DialogModel {
public:
    explicit SettingsDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        declare(frmSettings::CreateNew, Kind::Check, QStringLiteral("Vytvořit nový dokument"), QStringLiteral("0"))
            .frame = kStartup;
        declare(frmSettings::ShowSplash, Kind::Check, QStringLiteral("Zobrazovat uvítací obrazovku"),
                QStringLiteral("0"))
            .frame = kStartup;
        // The three path options share kPaths as their group and their frame.
        for (const auto& [control, caption] :
             {std::pair{frmSettings::FullPath, QStringLiteral("Vkládat úplnou cestu k souboru")},
              std::pair{frmSettings::FileNameOnly, QStringLiteral("Vkládat pouze název souboru")},
              std::pair{frmSettings::OwnPath, QStringLiteral("Vkládat vlastní cestu:")}}) {
            Field& f = declare(control, Kind::Option, caption, QStringLiteral("0"));
            f.group = kPaths;
            f.frame = kPaths;
        }
        // Holds the custom path that is paired with the OwnPath option.
        declare(frmSettings::OwnPathText, Kind::Text).frame = kPaths;
        Field& doctype = declare(frmSettings::Doctype, Kind::EditableList);
        doctype.items = doctypeDeclarations();
        doctype.frame = kDoctype;
    }
    QString name() const override { return QStringLiteral("frmSettings"); }
    QString caption() const override { return QStringLiteral("Nastavení programu"); }
    void load() override
    {
        // A missing key reads as "1", so both boxes start checked on a fresh install; any stored
        // number other than 1 unchecks.
        const auto isOne = [this](const QString& key) {
            return SettingsStore::toInt(readSetting(settings::Data, key, QStringLiteral("1"))) == 1
                       ? QStringLiteral("1")
                       : QStringLiteral("0");
        };
        setField(frmSettings::CreateNew, isOne(QStringLiteral("CreateNew")));
        setField(frmSettings::ShowSplash, isOne(QStringLiteral("ShowSplash")));
        // Anything that is not one of the two keywords, including a missing key read as empty,
        // selects the custom option and shows the raw value as its text.
        const QString style = readSetting(settings::Data, QStringLiteral("PastePathStyle"), QString());
        if (style == QLatin1String("filename")) {
            setField(frmSettings::FullPath, QStringLiteral("1"));
        } else if (style == QLatin1String("filetitle")) {
            setField(frmSettings::FileNameOnly, QStringLiteral("1"));
        } else {
            setField(frmSettings::OwnPath, QStringLiteral("1"));
            setField(frmSettings::OwnPathText, style);
        }
        setField(frmSettings::Doctype, readSetting(settings::Data, QStringLiteral("Doctype"), QString()));
    }
    DialogOutcome ok() override
    {
        const auto flag = [this](const QString& control) {
            return checked(control) ? QStringLiteral("1") : QStringLiteral("0");
        };
        writeSetting(settings::Data, QStringLiteral("CreateNew"), flag(frmSettings::CreateNew));
        writeSetting(settings::Data, QStringLiteral("ShowSplash"), flag(frmSettings::ShowSplash));
        // With no option checked, PastePathStyle is left as it was. A custom path typed as
        // "filename" is stored verbatim and reads back next time as the full-path option.
        if (checked(frmSettings::FullPath))
            writeSetting(settings::Data, QStringLiteral("PastePathStyle"), QStringLiteral("filename"));
        else if (checked(frmSettings::FileNameOnly))
            writeSetting(settings::Data, QStringLiteral("PastePathStyle"), QStringLiteral("filetitle"));
        else if (checked(frmSettings::OwnPath))
            writeSetting(settings::Data, QStringLiteral("PastePathStyle"), field(frmSettings::OwnPathText));
        writeSetting(settings::Data, QStringLiteral("Doctype"), field(frmSettings::Doctype));
        DialogOutcome out;
        // The outcome carries the setting writes gathered from the calls above.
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
