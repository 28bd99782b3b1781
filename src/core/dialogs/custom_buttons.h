#pragma once

#include <QStringList>

namespace velvane {

class SettingsStore;

// The tips of the six custom buttons as stored, "Tlačítko n" where nothing is.
QStringList customButtonTips(const SettingsStore* store);

} // namespace velvane
