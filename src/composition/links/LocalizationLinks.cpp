/*
 * Points callbacks in the user settings, the time formatting and the store offers at the
 * localization code. The lambdas capture nothing and fetch their text when called, not when
 * installed.
 */
#include "composition/links/Links.h"
#include "core/util/TimeUtil.h"
#include "localization/LocalizationFunctions.h"
#include "localization/LocalizationStartup.h"
#include "localization/LocalizedStrings.h"
#include "profile/records/UserSettings.h"
#include "store/OfferData.h"

namespace Pellucor::Quarnvane {

void LocalizationLinks::Install() {
    using Localization::LocalizationFunctions;
    using Localization::LocalizationStartup;
    using Localization::LocalizedStrings;
    using Utils::TimeUtil;

    // Changes one member of a copy and stores the whole struct back, so hooks set earlier stay in
    // place.
    UserSettings::Hooks hooks = UserSettings::hooks();
    hooks.selectLanguage = [](const std::string& code) { LocalizationStartup::ApplySavedLanguage(code); };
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
        // Seconds leaves the switch to arrive here, which also gives a text to a value outside the
        // four cases.
        return LocalizedStrings::Time::SECONDS_SHORT();
    });

    OfferData::SetTexts({[] { return LocalizedStrings::MainMenu::CLAIM(); },
                         [] { return LocalizedStrings::StoreMenu::WATCHADPRICESTRING(); },
                         [](int n) { return LocalizationFunctions::FormatNumber(n); }});
}

}  // namespace Pellucor::Quarnvane
