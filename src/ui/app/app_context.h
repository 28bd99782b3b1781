#pragma once

#include "core/app/clock.h"
#include "core/app/prompts.h"
#include "core/app/settings_store.h"

namespace velvane {

// What every window of the program shares: the settings, the user seam and
// the clock. Owned by the application; tests build their own.
struct AppContext {
    SettingsStore* settings = nullptr;
    Prompts* prompts = nullptr;
    Clock* clock = nullptr;
};

} // namespace velvane
