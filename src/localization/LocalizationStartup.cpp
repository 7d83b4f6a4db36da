#include "localization/LocalizationStartup.h"

#include "core/logging/Log.h"
#include "engine/localization/LocalizationSystem.h"
#include "hub/DV.h"
#include "profile/PlayerProfile.h"
#include "profile/records/UserSettingsStorageObject.h"
#include "hub/assets/Variables.h"

namespace Pellucor::Quarnvane::Localization {

namespace {

using Engine::LocalizationSystem;

// Writes the code into the saved settings and saves them with upload.
void StoreLanguage(const std::string& code) {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    UserSettings* settings = profile ? profile->userSettings() : nullptr;
    if (!settings || settings->language == code) return;
    settings->language = code;
    profile->userSettingsObject->Save(true);
}

}  // namespace

void LocalizationStartup::Start(const std::string& folder) {
    LocalizationSystem::Load(folder);
    std::string code = LocalizationSystem::SystemLocaleCode();
    if (code.empty()) code = LocalizationSystem::FallbackLocale().code;
    LocalizationSystem::SetSelectedLocale(code);
    Log::Verbose("Localization: {0} entries, locale {1}",
                 LocalizationSystem::Database().data().entries.size(), code);
}

void LocalizationStartup::ApplySavedLanguage(const std::string& code) {
    if (code.empty()) {
        const Engine::Locale* selected = LocalizationSystem::SelectedLocale();
        StoreLanguage(selected ? selected->code : LocalizationSystem::FallbackLocale().code);
        return;
    }
    if (LocalizationSystem::SetSelectedLocale(code)) return;
    const std::string fallback = LocalizationSystem::FallbackLocale().code;
    Log::Warning("The saved language '{0}' is not one of the game's; using {1}", code, fallback);
    LocalizationSystem::SetSelectedLocale(fallback);
    StoreLanguage(fallback);
}

}  // namespace Pellucor::Quarnvane::Localization
