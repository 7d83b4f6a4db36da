#pragma once
// The advert manager: the game's one gateway to the advert mediation SDK. It owns one rewarded and
// one interstitial advert unit, keeps them loaded in the background with a retry back-off, shows an
// advert for a named placement while the game's audio is paused, records when adverts were last
// seen, and answers whether a placement may show one now (daily and cooldown limits, consent).
// The hub holds it as its advert manager; it is also the rewarded-advert service of the purchase
// rules and the interstitial service of the track swap. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "engine/serialization/Enum.h"
#include "engine/time/DateTime.h"
#include "race/loading/TrackManager.h"
#include "services/AdManager.h"
#include "services/AdUnits.h"
#include "services/RewardedAdService.h"

namespace Pellucor::Quarnvane::Ads {

class AdManagerService final : public AdManager,
                               public IRewardedAdService,
                               public Game::IInterstitialAdService {
public:
    using AdPlacement = AdManager::AdPlacement;
    enum class DebugEnabledState { None = 0, ForceEnabled = 1, ForceDisabled = 2 };

    static constexpr const char* kLastSeenAdTimeKey = "lastSeenAdTime";
    static constexpr const char* kLastSeenRewardedAdTimeKey = "lastSeenRewardedAdTime";
    static constexpr const char* kLastSeenInterstitialAdTimeKey = "lastSeenInterstitialAdTime";
    static constexpr const char* kDebugInterstitialsEnabledStateKey = "debugInterstitialsEnabledState";

    // Takes the unit ids and the SDK key from the build settings.
    AdManagerService();
    ~AdManagerService() override;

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
    bool IsRewardedAvailable() override;
    bool IsInterstitialAvailable() override;
    bool areInterstitialsEnabled() const;
    void SetAutoRequest(bool value) { autoRequest = value; }
    void ClearDidSeePreRaceAd() override { didSeePreRaceAd = false; }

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
    bool HasAdsLeftInPool(AdPlacement placement) override;
    void ConsumeAdFromPool(AdPlacement placement);
    void ShowRewardedAdFromPool(AdPlacement placement, std::function<void(bool watched)> onFinish) override;
    void ShowRewardedAdFromPoolNoAdConsumed(AdPlacement placement,
                                            std::function<void(bool watched)> onFinish);
    void ShowInterstitialAdFromPool(AdPlacement placement, std::function<void()> onFinish) override;
    void ShowWatchAdTillTheEndPopup() override;

    // The hub's advert manager; null when it has none (or another kind, as a test's fake).
    static AdManagerService* Current();

private:
    void OnSdkInitialized(bool success);
    int initializedListener_ = 0;
};
ENGINE_ENUM(AdManagerService::DebugEnabledState, None, ForceEnabled, ForceDisabled)

}  // namespace Pellucor::Quarnvane::Ads
