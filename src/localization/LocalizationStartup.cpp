#include "localization/LocalizationStartup.h"

#include "core/logging/Log.h"
#include "engine/localization/LocalizationSystem.h"

namespace Pellucor::Quarnvane::Localization {

using Engine::LocalizationSystem;

void LocalizationStartup::Start(const std::string& folder) {
    LocalizationSystem::Load(folder);
    std::string code = LocalizationSystem::SystemLocaleCode();
    if (code.empty()) code = LocalizationSystem::FallbackLocale().code;
    LocalizationSystem::SetSelectedLocale(code);
    Log::Verbose("Localization: {0} entries, locale {1}",
                 LocalizationSystem::Database().data().entries.size(), code);
}

void LocalizationStartup::ApplySavedLanguage(const std::string& code) {
    // "" follows the device: the locale Start selected stays, and nothing is written back, so a
    // later change of the device language is followed too.
    if (code.empty() || LocalizationSystem::SetSelectedLocale(code)) return;
    const Engine::Locale* selected = LocalizationSystem::SelectedLocale();
    Log::Warning("The saved language '{0}' is not one of the game's; using {1}", code,
                 selected ? selected->code : LocalizationSystem::FallbackLocale().code);
}

}  // namespace Pellucor::Quarnvane::Localization
