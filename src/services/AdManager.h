#pragma once
// The advert manager: the game's one gateway to the advert mediation SDK. It owns one rewarded and
// one interstitial advert unit, keeps them loaded in the background with a retry back-off, shows an
// advert for a named placement while the game's audio is paused, records when adverts were last
// seen, and answers whether a placement may show one now (daily and cooldown limits, consent).
//
// Declared here for the layers below it that name the placements; defined with the services'
// implementations (vendors/), where the remote configuration, the profile and consent are
// known. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/serialization/Enum.h"
#include "engine/time/DateTime.h"
#include "hub/Services.h"
#include "services/AdUnits.h"

namespace Pellucor::Quarnvane::Ads {

class AdManager : public IAdManager {
public:
    struct Placements {
        enum class AdPlacement {
            stage_select = 0,
            card_pack_speed_up = 1,
            after_race = 2,
            main_menu_free_pack = 3,
            losing_streak = 4,
            escalating_daily_reward = 5,
            store_menu_gold = 6,
            initial_fuel_boost = 7,
            debug_menu_rewarded = 8,
            debug_menu_interstitial = 9,
            store_menu_fuel = 10,
            card_pack_bonus_card = 11,
            starting_race = 12,
            level_complete = 13,
            card_pack_queue = 14,
            daily_deals = 15,
        };
        // The name as sent to the SDK, breadcrumbs and analytics.
        static std::string GetPlacementName(AdPlacement placement);
    };
    using AdPlacement = Placements::AdPlacement;
    enum class DebugEnabledState { None = 0, ForceEnabled = 1, ForceDisabled = 2 };

    static constexpr const char* kLastSeenAdTimeKey = "lastSeenAdTime";
    static constexpr const char* kLastSeenRewardedAdTimeKey = "lastSeenRewardedAdTime";
    static constexpr const char* kLastSeenInterstitialAdTimeKey = "lastSeenInterstitialAdTime";
    static constexpr const char* kDebugInterstitialsEnabledStateKey = "debugInterstitialsEnabledState";

    // Takes the unit ids and the SDK key from the build settings.
    AdManager();
    ~AdManager() override;

    // Set while the SDK has been started and has not reported a failed initialisation.
    static inline bool hasInitializedAdSdk = false;
    bool forceDisableRewardedAds = false;
    std::string interstitialId;
    std::string rewardedId;
    std::unique_ptr<InterstitialsManager> interstitialsManager;
    std::unique_ptr<RewardedManager> rewardedManager;
    bool autoRequest = false;
    float pauseAutoRequestTime = 0.0f;
    bool didSeePreRaceAd = false;

    void RegisterCallbacks() override;
    void Update() override;
    void Initialize();
    void UpdateAdSdkConsent();
    void ShowInterstitialAndMuteGame(AdPlacement placement, std::function<void()> onFinish);
    void ShowRewardedAndMuteGame(AdPlacement placement, std::function<void(bool watched)> onFinish);
    bool IsRewardedAvailable();
    bool IsInterstitialAvailable();
    bool areInterstitialsEnabled() const;
    void SetAutoRequest(bool value) { autoRequest = value; }

    // The game's clock for advert times: the server time when known, else the device's UTC time.
    static Engine::DateTime Now();
    // Stored times later than now (a clock set back) read as now; both are on the same clock.
    static Engine::DateTime ClampDateTimeToNow(Engine::DateTime dateTime);
    static Engine::DateTime lastSeenAdTime();
    static Engine::DateTime lastSeenRewardedAdTime();
    static Engine::DateTime lastSeenInterstitialAdTime();
    static void setLastSeenAdTime(Engine::DateTime value);
    static void setLastSeenRewardedAdTime(Engine::DateTime value);
    static void setLastSeenInterstitialAdTime(Engine::DateTime value);
    static DebugEnabledState debugInterstitialsEnabledState();
    static void setDebugInterstitialsEnabledState(DebugEnabledState value);

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
    // Developer-menu actions.
    void ShowMediationDebugger();
    void DebugShowInterstitial();
    void DebugShowRewarded();
#endif

    // The placement rules.
    bool HasAdsLeftInPool(AdPlacement placement);
    void ConsumeAdFromPool(AdPlacement placement);
    void ShowRewardedAdFromPool(AdPlacement placement, std::function<void(bool watched)> onFinish);
    void ShowRewardedAdFromPoolNoAdConsumed(AdPlacement placement,
                                            std::function<void(bool watched)> onFinish);
    void ShowInterstitialAdFromPool(AdPlacement placement, std::function<void()> onFinish);
    void ShowWatchAdTillTheEndPopup();

    // The hub's advert manager; null when it has none.
    static AdManager* Current();

private:
    void OnSdkInitialized(bool success);
    int initializedListener_ = 0;
};
ENGINE_ENUM(AdManager::Placements::AdPlacement, stage_select, card_pack_speed_up, after_race,
            main_menu_free_pack, losing_streak, escalating_daily_reward, store_menu_gold, initial_fuel_boost,
            debug_menu_rewarded, debug_menu_interstitial, store_menu_fuel, card_pack_bonus_card,
            starting_race, level_complete, card_pack_queue, daily_deals)
ENGINE_ENUM(AdManager::DebugEnabledState, None, ForceEnabled, ForceDisabled)

}  // namespace Pellucor::Quarnvane::Ads
