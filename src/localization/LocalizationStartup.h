#pragma once
// Starts the localization: loads the string table and selects the locale. The hooks through which
// lower layers (settings, countdowns, offer prices) reach the texts are the root's
// (composition/links/LocalizationLinks.cpp).
#include <string>

namespace Pellucor::Quarnvane::Localization {

struct LocalizationStartup {
    // Loads the table from the folder (data/localization) and selects the system's language when
    // it is one of the table's, else English. Throws Engine::StringTableError for a malformed
    // file (its message names the file, the line and the entry).
    static void Start(const std::string& folder);

    // The saved settings' language: a known code is selected; "" and an unknown code (with a
    // warning) keep the locale selected at start, the device's. The setting is left as saved, so
    // a code a later version knows is not lost.
    static void ApplySavedLanguage(const std::string& code);
};

}  // namespace Pellucor::Quarnvane::Localization
