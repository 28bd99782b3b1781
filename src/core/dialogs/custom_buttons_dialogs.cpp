/*
 * Edits the titles and code of six custom buttons, kept in the CustomButtons settings group,
 * through one Title and one Code field shared by all tabs. m_current records which button those
 * fields show. load shows button 1. A tab change first stores the fields under the current
 * button's keys, then shows the new button. ok stores the button on screen before returning the
 * collected setting writes. customButtonTips reads the same Title keys straight from the store.
 */
#include "core/app/settings_keys.h"
#include "core/app/settings_store.h"
#include "core/dialogs/custom_buttons.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_model.h"

namespace velvane {

namespace {

constexpr int kButtons = 6;

// Keys are numbered from 1; for example, button 3 uses Title3 and Code3.
QString titleKey(int n) { return QStringLiteral("Title") + QString::number(n); }
QString codeKey(int n) { return QStringLiteral("Code") + QString::number(n); }

// "Nastavení vlastních tlačítek": one tab per button; leaving a tab stores
// what it showed.
class CustomButtonsDialog : public DialogModel {
public:
    explicit CustomButtonsDialog(BuildContext& ctx) : DialogModel(ctx)
    {
        QStringList tabs;
        for (int n = 1; n <= kButtons; ++n)
            tabs << QStringLiteral("Tlačítko ") + QString::number(n);
        // The tab field holds the selected button's number as text and starts at "1".
        declare(frmCustomButtons::Buttons, Kind::Tabs, QString(), QStringLiteral("1")).items = tabs;
        declare(frmCustomButtons::Title, Kind::Text, QStringLiteral("Titulek :"));
        declare(frmCustomButtons::Code, Kind::MultiLineText, QStringLiteral("Kód :"));
    }
    QString name() const override { return QStringLiteral("frmCustomButtons"); }
    QString caption() const override { return QStringLiteral("Nastavení vlastních tlačítek"); }
    void load() override { show(1); }
    DialogOutcome ok() override
    {
        // The button on screen is stored here because it was never left through a tab change.
        store();
        DialogOutcome out;
        out.settings = settingWrites();
        return out;
    }

protected:
    void changed(const QString& control) override
    {
        if (control != frmCustomButtons::Buttons)
            return;
        const int tab = field(control).toInt();
        // Choosing the tab already shown, or any text outside 1..6 (toInt gives 0 for text that is
        // not a number), does nothing, so the fields are not stored twice.
        if (tab == m_current || tab < 1 || tab > kButtons)
            return;
        // Storing must come before show, which overwrites both fields and m_current.
        store();
        show(tab);
    }

private:
    void store()
    {
        writeSetting(settings::CustomButtons, titleKey(m_current), field(frmCustomButtons::Title));
        writeSetting(settings::CustomButtons, codeKey(m_current), field(frmCustomButtons::Code));
    }
    void show(int n)
    {
        m_current = n;
        // The dialog's default title is "Vlastní tlačítko n", while customButtonTips falls back to
        // "Tlačítko n".
        setOwn(frmCustomButtons::Title, readSetting(settings::CustomButtons, titleKey(n),
                                                    QStringLiteral("Vlastní tlačítko ") + QString::number(n)));
        setOwn(frmCustomButtons::Code, readSetting(settings::CustomButtons, codeKey(n), QString()));
    }

    int m_current = 1;
};

} // namespace

QStringList customButtonTips(const SettingsStore* store)
{
    QStringList tips;
    for (int n = 1; n <= kButtons; ++n) {
        const QString fallback = QStringLiteral("Tlačítko ") + QString::number(n);
        // A null store gives the fallback for all six buttons.
        tips << (store ? store->Read(settings::CustomButtons, titleKey(n), fallback) : fallback);
    }
    return tips;
}

void registerCustomButtonsDialog(DialogRegistry& r)
{
    r.add(QStringLiteral("frmCustomButtons"),
          [](BuildContext& ctx) { return std::make_unique<CustomButtonsDialog>(ctx); });
}

} // namespace velvane
