#pragma once
// Starts the localization: loads the string table, selects the locale and installs the hooks
// through which lower layers (settings, countdowns, offer prices) reach the localized texts.
#include <string>

namespace Pellucor::Quarnvane::Localization {

struct LocalizationStartup {
    // Loads the table from the folder (data/localization) and selects the system's language when
    // it is one of the table's, else English. Throws Engine::StringTableError for a malformed
    // file (its message names the file, the line and the entry).
    static void Start(const std::string& folder);

    // The saved settings' language: a known code is selected; "" (a first start) stores the
    // selected locale's code; an unknown code selects English, warns and rewrites the setting.
    // The settings are saved with upload whenever this changes them.
    static void ApplySavedLanguage(const std::string& code);

    // The hooks of the settings, the countdown texts and the offer prices.
    static void InstallHooks();
};

}  // namespace Pellucor::Quarnvane::Localization
