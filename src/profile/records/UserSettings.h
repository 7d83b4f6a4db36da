#pragma once
// The player's saved settings: terms accepted, controls, audio, lineups, language, graphic quality
// and a few popup and advert counters. Saved as "UserSettings.json" inside
// UserSettingsStorageObject; members in the order of Fields, a member missing from a file keeps
// the default given here.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events/MulticastCallback.h"
#include "engine/serialization/Reflection.h"
#include "engine/time/DateTime.h"
#include "enums/DefinitionEnums.h"
#include "profile/records/PlayerProfileRecords.h"
#include "profile/records/RecordEnums.h"

namespace Pellucor::Quarnvane {

class UserSettings {
public:
    static constexpr const char* TypeName = "UserSettings";
    static constexpr int currentVersion = 1;
    static constexpr int numDefaultLineups = 5;
    static constexpr int numUnlockedDefaultLineups = 3;

    using ControlType = PlayerProfileRecords::ControlType;
    using GraphicQuality = PlayerProfileRecords::GraphicQuality;

    // What the settings hand to other services; unset hooks do nothing. The player profile sets
    // them: the input reader takes the control type, the localization system selects a locale,
    // and saveSettings is Save(true) on the profile's settings storage object.
    struct Hooks {
        std::function<void(ControlType)> setInputControlType;
        std::function<void(const std::string&)> selectLanguage;
        std::function<void()> saveSettings;
    };
    static void SetHooks(Hooks hooks);
    static const Hooks& hooks();

    int version = currentVersion;
    bool hasAgreedToTermsOfService = false;
    bool hasShownLoginPopup = false;
    // Comma-separated car names whose new-car popup was seen.
    std::optional<std::string> seenPopupForNewCars;
    PlayerProfileRecords::ControlSettings controlSettings;
    PlayerProfileRecords::AudioSettings audioSettings;
    // Raised by SetControlType; not saved, and a copy of the settings starts without listeners.
    MulticastCallback<> OnChangeControlType;
    Engine::DateTime timeAtClaimedFreePackOffer{};
    int nrOfClaimedFreePackOffers = 0;  // in the current 4-hour period
    // A slot may be null in a saved file; it stays null through loads and saves.
    std::optional<std::vector<std::optional<PlayerProfileRecords::Lineup>>> lineups;
    int currentLineupIndex = 0;
    std::string language;         // locale code; "" until the first start picked one
    int graphicQualityValue = 2;  // graphic quality + 1
    bool haveSeenRateUsPopup = false;
    int cardPackSpeedUpAdsSeenToday = 0;
    Engine::DateTime lastCardPackSpeedUpAdRefillDate{};
    Engine::DateTime dateShowWatchAdSpeedUpAgain{};  // kept for older files
    Engine::DateTime dontShowPackQueueFullSinceDate{};

    // A new record with the starting car's popup seen and five lineups, the first three unlocked.
    static UserSettings DefaultSettings();

    // graphicQualityValue - 1 (not saved under its own name). A damaged value reads as it is.
    GraphicQuality graphicQuality() const;
    void setGraphicQuality(GraphicQuality quality) { graphicQualityValue = static_cast<int>(quality) + 1; }

    // Value 1: keyword "PERFORMANCEMODE_ON" on and the quality level "LowQuality"; anything else:
    // keyword off and "Baseline". A level name the engine does not know leaves the level as it is.
    void ApplyQualitySettings() const;
    // Hands the language to the localization system ("" on a first start: it keeps the locale it
    // picked from the system language and stores that code here).
    void ApplySelectedLanguage() const;
    // Stores the control type, hands it to the input reader and raises OnChangeControlType.
    // Does not save.
    void SetControlType(ControlType controlType);

    // True when the new-car popup of the car was seen (names compared ignoring case).
    bool HasSeenPopupForCar(CarName carName) const;
    // Adds the car to the seen list (an empty list first gets the starting car) and saves.
    void SetSeenPopupForCar(CarName carName);

    // The current lineup; an index outside the lineups (or no lineups) logs an error and gives null.
    PlayerProfileRecords::Lineup* CurrentLineup();
    const PlayerProfileRecords::Lineup* CurrentLineup() const;

    template <class V>
    void Fields(V& v) {
        v("version", version);
        v("hasAgreedToTermsOfService", hasAgreedToTermsOfService);
        v("hasShownLoginPopup", hasShownLoginPopup);
        v("seenPopupForNewCars", seenPopupForNewCars);
        v("controlSettings", controlSettings);
        v("audioSettings", audioSettings);
        v("timeAtClaimedFreePackOffer", timeAtClaimedFreePackOffer);
        v("nrOfClaimedFreePackOffers", nrOfClaimedFreePackOffers, Engine::kNonNegative);
        v("lineups", lineups);
        v("currentLineupIndex", currentLineupIndex, Engine::kNonNegative);
        v("language", language);
        v("graphicQualityValue", graphicQualityValue);
        v("haveSeenRateUsPopup", haveSeenRateUsPopup);
        v("cardPackSpeedUpAdsSeenToday", cardPackSpeedUpAdsSeenToday, Engine::kNonNegative);
        v("lastCardPackSpeedUpAdRefillDate", lastCardPackSpeedUpAdRefillDate);
        v("dateShowWatchAdSpeedUpAgain", dateShowWatchAdSpeedUpAgain);
        v("dontShowPackQueueFullSinceDate", dontShowPackQueueFullSinceDate);
    }
};

}  // namespace Pellucor::Quarnvane
