#include "localization/LocalizationStartup.h"

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/localization/LocalizationSystem.h"
#include "hub/DV.h"
#include "localization/LocalizationFunctions.h"
#include "localization/LocalizedStrings.h"
#include "profile/PlayerProfile.h"
#include "profile/records/UserSettings.h"
#include "profile/records/UserSettingsStorageObject.h"
#include "store/OfferData.h"

namespace Pellucor::Quarnvane::Localization {

namespace {

using Engine::LocalizationSystem;
using Utils::TimeUtil;

// Writes the code into the saved settings and saves them with upload.
void StoreLanguage(const std::string& code) {
    PlayerProfile* profile = DV::PlayerProfile();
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
    InstallHooks();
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

void LocalizationStartup::InstallHooks() {
    UserSettings::Hooks hooks = UserSettings::hooks();
    hooks.selectLanguage = [](const std::string& code) { ApplySavedLanguage(code); };
    UserSettings::SetHooks(std::move(hooks));

    TimeUtil::SetUnitTextProvider([](TimeUtil::TimeUnit unit) {
        switch (unit) {
            case TimeUtil::TimeUnit::Days:
                return LocalizedStrings::Time::DAYS_SHORT();
            case TimeUtil::TimeUnit::Hours:
                return LocalizedStrings::Time::HOURS_SHORT();
            case TimeUtil::TimeUnit::Minutes:
                return LocalizedStrings::Time::MINUTES_SHORT();
            case TimeUtil::TimeUnit::Seconds:
                break;
        }
        return LocalizedStrings::Time::SECONDS_SHORT();
    });

    OfferData::SetTexts({[] { return LocalizedStrings::MainMenu::CLAIM(); },
                         [] { return LocalizedStrings::StoreMenu::WATCHADPRICESTRING(); },
                         [](int n) { return LocalizationFunctions::FormatNumber(n); }});
}

}  // namespace Pellucor::Quarnvane::Localization
