/*
 * Holds a dialog's fields as an ordered list searched by control name, and records what the dialog
 * does so the window can collect it. User edits arrive through setField, press, chooseTab and
 * selectRow, and setField then calls the changed hook. The dialog's own edits go through setOwn
 * and are queued until takeOwnChanges. Setting writes are kept in a list that readSetting consults
 * before the store, and takeNewSettingWrites hands out only the part not yet taken. The registry
 * builds each model from its factory by objectName.
 */
#include "core/dialogs/dialog_model.h"

#include "core/app/settings_store.h"
#include "core/dialogs/dialog_groups.h"
#include "core/dialogs/dialog_rules.h"

namespace velvane {

const DialogModel::Field* DialogModel::fieldInfo(const QString& control) const
{
    for (const Field& f : m_fields)
        if (f.control == control)
            return &f;
    return nullptr;
}

DialogModel::Field* DialogModel::mutableField(const QString& control)
{
    for (Field& f : m_fields)
        if (f.control == control)
            return &f;
    return nullptr;
}

QString DialogModel::field(const QString& control) const
{
    const Field* f = fieldInfo(control);
    return f ? f->value : QString();
}

bool DialogModel::isEnabled(const QString& control) const
{
    const Field* f = fieldInfo(control);
    return f && f->enabled;
}

DialogModel::Field& DialogModel::declare(const QString& control, Kind kind, const QString& caption,
                                         const QString& value)
{
    // Declaring a name again updates its kind, caption and value in place but keeps its list
    // items, limits, group and enabled state. The returned reference points into the field list,
    // so use it before declaring another field.
    if (Field* existing = mutableField(control)) {
        existing->kind = kind;
        existing->caption = caption;
        existing->value = value;
        return *existing;
    }
    Field f;
    f.control = control;
    f.kind = kind;
    f.caption = caption;
    f.value = value;
    m_fields.append(f);
    return m_fields.last();
}

DialogModel::Field& DialogModel::declareSpin(const QString& control, const QString& caption, int min, int max,
                                             const QString& value)
{
    Field& f = declare(control, Kind::Spin, caption, value);
    f.min = min;
    f.max = max;
    return f;
}

bool DialogModel::pressMetaRowButton(const QString& control, const QString& name, const QString& httpEquiv,
                                     const QString& content)
{
    Field* list = mutableField(QStringLiteral("List1"));
    if (!list)
        return false;
    // The three arguments are control names, and their current values fill the tag.
    if (control == QLatin1String("cmdAdd")) {
        list->items.append(metaTag(field(name), field(httpEquiv), field(content)));
        return true;
    }
    if (control != QLatin1String("cmdRemove"))
        return false;
    bool isRow = false;
    const int row = list->value.toInt(&isRow);
    // A press with no valid row selected still counts as handled.
    if (isRow && row >= 0 && row < list->items.size()) {
        list->items.removeAt(row);
        setOwn(QStringLiteral("List1"), QString());
    }
    return true;
}

QString DialogModel::readSetting(const QString& section, const QString& key, const QString& defaultValue) const
{
    // Searches newest first, so the last write to a section and key wins over older writes and
    // over the store.
    for (auto it = m_settingWrites.crbegin(); it != m_settingWrites.crend(); ++it)
        if (it->section == section && it->key == key)
            return it->value;
    return m_ctx.settings ? m_ctx.settings->Read(section, key, defaultValue) : defaultValue;
}

void DialogModel::writeSetting(const QString& section, const QString& key, const QString& value)
{
    m_settingWrites.append({section, key, value});
}

QList<SettingWrite> DialogModel::takeNewSettingWrites()
{
    // Example: with five writes, three of them taken earlier, this returns the last two and moves
    // the mark to five.
    const QList<SettingWrite> fresh = m_settingWrites.mid(m_settingsTaken);
    m_settingsTaken = m_settingWrites.size();
    return fresh;
}

void DialogModel::setPreset(const QString& name, const QString& value)
{
    // Unlike setField, a preset does not clear other options, does not call changed and does not
    // record an own change.
    if (Field* f = mutableField(name))
        f->value = value;
}

void DialogModel::setField(const QString& control, const QString& value)
{
    Field* f = mutableField(control);
    if (!f)
        return;
    f->value = value;
    // Only a selected option that has a group clears its siblings. The hook runs afterwards, so it
    // sees the whole group already updated.
    if (f->kind == Kind::Option && value == QLatin1String("1") && !f->group.isEmpty()) {
        const QString group = f->group;
        for (Field& other : m_fields)
            if (other.kind == Kind::Option && other.group == group && other.control != control)
                other.value = QStringLiteral("0");
    }
    changed(control);
}

void DialogModel::setOwn(const QString& control, const QString& value)
{
    if (Field* f = mutableField(control)) {
        f->value = value;
        m_ownChanges.append({control, value});
    }
}

void DialogModel::setEnabled(const QString& control, bool enabled)
{
    if (Field* f = mutableField(control))
        f->enabled = enabled;
}

QList<QPair<QString, QString>> DialogModel::takeOwnChanges()
{
    return std::exchange(m_ownChanges, {});
}

bool DialogModel::press(const QString& control)
{
    Field* f = mutableField(control);
    if (!f)
        return false;
    if (f->kind == Kind::Option) {
        setField(control, QStringLiteral("1"));
        return true;
    }
    // A cancelled choice leaves the field as it was, but the press still counts as handled. A
    // field without a filter, or a missing browse callback, falls through to false so that a
    // subclass can handle it.
    if (!f->filter.isEmpty() && m_ctx.browseFile) {
        // A browse icon: the chosen file, or the field as it was.
        if (const auto chosen = m_ctx.browseFile(f->filter))
            setOwn(control, *chosen);
        return true;
    }
    return false;
}

bool DialogModel::chooseTab(const QString& tabStrip, int index)
{
    Field* f = mutableField(tabStrip);
    // Example: with three tab captions, only 1 to 3 are accepted.
    if (!f || f->kind != Kind::Tabs || index < 1 || index > f->items.size())
        return false;
    setField(tabStrip, QString::number(index));
    return true;
}

bool DialogModel::selectRow(const QString& list, int row)
{
    Field* f = mutableField(list);
    // A row of -1 clears the selection to an empty value.
    if (!f || row < -1 || row >= f->items.size())
        return false;
    setField(list, row < 0 ? QString() : QString::number(row));
    return true;
}

void DialogModel::declareUnitOptions(const QString& percent, const QString& pixels)
{
    for (const auto& [control, caption] : {std::pair{percent, QStringLiteral("Procent")},
                                           std::pair{pixels, QStringLiteral("Pixelů")}}) {
        Field& f = declare(control, Kind::Option, caption, QStringLiteral("0"));
        // Both options share a group named after the percent control, so selecting one clears the
        // other.
        f.group = QStringLiteral("unit:") + percent;
        f.enabled = false;
    }
}

void DialogModel::updateUnitOptions(const QString& widthControl, const QString& percent, const QString& pixels)
{
    // Only enables or disables the options; a selection made earlier stays as it is.
    const bool any = !field(widthControl).isEmpty();
    setEnabled(percent, any);
    setEnabled(pixels, any);
}

QString DialogModel::widthWithUnit(const QString& widthControl, const QString& percent) const
{
    const QString width = field(widthControl);
    if (width.isEmpty())
        return width;
    // Example: width "50" gives "50%" when the percent option is selected, otherwise "50".
    return checked(percent) ? width + QLatin1Char('%') : width;
}

DialogOutcome DialogModel::refuse(const QString& message, const QString& title, Prompts::Icon icon)
{
    DialogOutcome out;
    out.closes = false;
    out.request = request::Refusal{message, title, icon};
    return out;
}

DialogRegistry::DialogRegistry()
{
    registerAllDialogGroups(*this);
}

DialogRegistry& DialogRegistry::instance()
{
    // Built on first use, and its constructor registers every dialog group.
    static DialogRegistry registry;
    return registry;
}

void DialogRegistry::add(const QString& name, DialogFactory factory)
{
    m_factories.append({name, std::move(factory)});
}

std::unique_ptr<DialogModel> DialogRegistry::create(const QString& name, BuildContext& ctx) const
{
    // Searches in registration order, so the first factory added under a name wins. An unknown
    // name gives null.
    for (const auto& f : m_factories)
        if (f.first == name)
            return f.second(ctx);
    return nullptr;
}

QStringList DialogRegistry::names() const
{
    QStringList names;
    for (const auto& f : m_factories)
        names << f.first;
    return names;
}

} // namespace velvane
