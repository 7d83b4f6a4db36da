#pragma once
// The game's only door to the remote-configuration service. It enables the service with the
// game's cache policy, fetches every two minutes and on demand, and activates fetched values only
// when the game asks (at boot and on screen changes), so values never change in the middle of a
// screen. Typed reads answer a caller's default when a key has no active value.
//
// The typed getters of every key live in the nested feature classes below; each reads the one
// wrapper held by the service hub. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/logging/Log.h"
#include "engine/tasks/Task.h"
#include "engine/time/DateTime.h"
#include "engine/time/TimeSpan.h"
#include "enums/GameEnums.h"
#include "hub/DV.h"
#include "platform/RemoteConfigService.h"
#include "services/AdManager.h"

namespace Pellucor::Quarnvane::Analytics {

class RemoteConfig {
public:
    enum class Status { None = 0, Success = 1, Pending = 2, Failure = 3 };

    // The wrapper's state; logged as pretty JSON and kept as the crash reporter's "remote-config"
    // key.
    struct Info {
        bool isInitialized = false;    // the service settings were applied; fetches are allowed
        bool needsActivation = false;  // fetched or pushed values wait to be activated
        bool isFetching = false;
        Status lastActivationStatus = Status::None;  // Pending while an activation runs
        Status lastFetchStatus = Status::None;
        Engine::DateTime lastActivationTime;    // UTC
        Engine::DateTime lastFetchTime;         // the service's time of the last successful fetch
        Engine::DateTime lastFetchAttemptTime;  // UTC; when a fetch last started

        template <class V>
        void Fields(V& v) {
            v("isInitialized", isInitialized);
            v("needsActivation", needsActivation);
            v("isFetching", isFetching);
            v("lastActivationStatus", lastActivationStatus);
            v("lastFetchStatus", lastFetchStatus);
            v("lastActivationTime", lastActivationTime);
            v("lastFetchTime", lastFetchTime);
            v("lastFetchAttemptTime", lastFetchAttemptTime);
        }
    };

    // Talks to a local service with nothing configured until SetService gives the real one.
    RemoteConfig();
    explicit RemoteConfig(std::unique_ptr<Platform::RemoteConfigService> service);
    ~RemoteConfig();
    RemoteConfig(const RemoteConfig&) = delete;
    RemoteConfig& operator=(const RemoteConfig&) = delete;

    // Replaces the service; meant for start-up, before Enable.
    void SetService(std::unique_ptr<Platform::RemoteConfigService> service);
    Platform::RemoteConfigService& service() { return *service_; }

    Info info;
    // The active values; empty until the first activation, replaced whole by every activation.
    Platform::RemoteConfigValues values;
    Engine::TimeSpan cachedDataExpiryTime = Engine::TimeSpan::FromMinutes(30);
    Engine::TimeSpan timeBetweenFetchAttempts = Engine::TimeSpan::FromMinutes(2);

    // Applies the cache policy; info.isInitialized is set when the settings call completes,
    // whatever its outcome, and real-time notices are listened to from then on.
    void Enable();
    // A fetch that the service may answer from its cache. Refused before initialisation; nothing
    // happens while a fetch runs.
    void Fetch();
    // A fetch that bypasses the cache. Refused before initialisation; asked for while a fetch runs,
    // it is queued and starts when that fetch completes.
    void FetchNow();
    // Activates the last fetched values and copies them into `values`; dropped while one runs.
    void ActivateConfigNow();
    // Per-frame tick: a regular fetch once more than timeBetweenFetchAttempts has passed since the
    // last attempt.
    void Update();

    // A forced fetch waits for the running fetch to complete.
    bool isForcedFetchQueued() const { return forcedFetchQueued_; }

    // Typed reads: the default when the key has no active value, and also, with a warning naming
    // the key, when its text is not a value of the type (a float must be finite, an int fit 32 bits).
    std::string GetStringValue(std::string_view key, const std::string& defaultValue) const;
    bool GetBoolValue(std::string_view key, bool defaultValue) const;
    int GetIntValue(std::string_view key, int defaultValue) const;
    float GetFloatValue(std::string_view key, float defaultValue) const;
    // The active value parsed as JSON into T; the default when absent or when it does not parse
    // (the failure is logged).
    template <class T>
    T GetObject(const std::string& key, T defaultValue) const {
        IsValidKey(key, true);
        auto it = values.find(key);
        if (it == values.end()) return defaultValue;
        try {
            return DV::FromJson<T>(it->second.StringValue());
        } catch (const std::exception& e) {
            Log::Exception(e);
            return defaultValue;
        }
    }

    // The warning of a typed read whose text is not `expected`, once per key until the next activation.
    void LogUnreadable(const std::string& key, const std::string& text, const char* expected) const;
    // Key check hook; accepts every key.
    static bool IsValidKey(const std::string& key, bool logErrors);
    void LogNotInitialized() const;
    // Listener of the service's real-time notices: only marks values as waiting for activation.
    void OnConfigUpdated(const Platform::ConfigUpdateEventArgs& args);
    // Completion of both fetch kinds.
    void OnFetchCompleted(const Engine::Task<>& task);

    // ---- typed getters, one class per feature ----

    struct Ads {
        using AdPlacement = ::Pellucor::Quarnvane::Ads::AdManager::Placements::AdPlacement;
        static bool interstitialAdsEnabled();
        static bool rewardedAdsEnabled();
        static int hoursBeforeReset();
        static int minutesBeforeReset();
        static int maxRewardedAmount();
        static int minRacesForMaximizeRewards();
        static std::map<AdPlacement, int> levelsBeforeFirstInterstitialAdDict();
        static std::map<AdPlacement, int> minSecondsBetweenInterstitialAdsDict();
        static std::map<AdPlacement, bool> isInterstitialPlacementEnabledDict();
        static int LevelsBeforeFirstInterstitialAd(AdPlacement placement, int defaultValue);
        static int MinSecondsBetweenInterstitialAds(AdPlacement placement, int defaultValue);
        static bool IsInterstitialPlacementEnabled(AdPlacement placement, bool defaultValue);
        static bool interstitialPostRaceImmunityEnabled();
        static int secondCooldownAfterRewardedAd();
        static int minutesReductionFromAd();
        static int reductionCardpackDailyMax();
        static bool preventInterstitialRightAfterRewarded();
    };

    struct BonusCard {
        static float bonusCardProbability();
        static bool regularPackHasBonusCard();
        static bool podiumPackHasBonusCard();
        static bool freePackHasBonusCard();
        static bool xpPackHasBonusCard();
        static bool xpCarPackHasBonusCard();
        static bool tutorialPackHasBonusCard();
    };

    struct CardPacks {
        static bool closePopupAfterQueueingNormally();
        // The caller gives the default (the card packs: their card-gain settings).
        static int fuelGainCommon(int defaultValue);
        static int fuelGainRare(int defaultValue);
        static int fuelGainEpic(int defaultValue);
        static int fuelGainLegendary(int defaultValue);
        static int maxCardPacksInQueue();
    };

    struct DailyDeals {
        static int gemsAmount();
        static int numFreePurchases();
        // The zone that must be unlocked for each of the six daily deals.
        static std::vector<Zone> zoneRequirements();
        static std::vector<Zone> defaultZoneRequirements();
    };

    struct Difficulty {
        static int losingStreakRequiredForCardPack();
        static bool enableBotCatchup();
        static float enhancedFuelWinRateImpact();
        static float iapBotSkillImpact();
        static int iapBotSkillRaces();
        // "time_scale" within kMinTimeScale..kMaxTimeScale; outside it the default, with a warning.
        static float timeScale();
        static constexpr float kMinTimeScale = 0.5f;
        static constexpr float kMaxTimeScale = 4.0f;
        static float botSkillMinGap();
        static float botSkillMaxGap();
    };

    struct Economy {
        static float boostRaceRewardRareFuelChance();
        static float boostRaceRewardEpicFuelChance();
        static float boostRaceRewardLegendaryFuelChance();
        static int boostRaceRewardFuelAmount();

        // Where a remote economy sheet's live version lives: the JSON value of the sheet's key.
        struct RemoteEconomyInfo {
            std::optional<std::string> versionId;
            std::optional<std::string> csvUrl;

            // Developer helper: a pointer to the content-delivery copy of a sheet; csvUrl is null
            // unless both versionId and csvFileName are given.
            static RemoteEconomyInfo Create(const std::string& baseKey, const std::string& versionId,
                                            const std::string& csvFileName);

            template <class V>
            void Fields(V& v) {
                v("versionId", versionId);
                v("csvUrl", csvUrl);
            }
        };
        // Content-delivery base address that Create builds on.
        static inline std::string contentDeliveryBaseUrl = "https://cdn.pellucor.example/quarnvane/";

        // The parsed pointer of the sheet whose key is `key`, cached until the next activation.
        // Empty text or malformed JSON gives both fields null and caches nothing.
        static RemoteEconomyInfo GetRemoteEconomyInfo(const std::string& key);
        static void ClearCache();
        // Developer hook; does nothing.
        static void DebugSetRemoteEconomyInfo(const std::string& baseKey, const std::string& remoteConfigKey,
                                              const std::string& versionId, const std::string& csvFileName);
        static std::size_t cachedInfoCount();
    };

    struct EscalatingDailyRewards {
        static int resetHours();
    };

    struct GameRating {
        static int rateUsFreeCoins();
        static int rateUsMinCompletedRaces();
        static bool rateUsAskInMainMenu();
        static bool rateUsAskInFinishScreen();
    };

    struct Notifications {
        // Key "notifications_" + the id with its letters lowered + "_version"; default 1.
        static int GetNotificationVersion(const std::string& id);
        static std::string NotificationVersionKey(const std::string& id);
    };

    struct Race {
        // Default: the local preference "defaultBoostFillTimeMultiplier" (1 when unset).
        static float boostFillTimeMultiplier();
    };

    struct QuarnRiches {
        static int numSessions();
    };

    struct QuarnRoyalty {
        static int numSessions();
    };

    struct QuarnStash {
        static bool isEnabled();
        static int unlockAfterRace();
        static int swagIconAtTier();
        static bool openPopupWhenFull();
        static bool openLastChanceAfterRace();
        // Tokens for a 1-based finishing place; default 50 for places 1 and 2, else 0.
        static int RewardedTokens(int placement);
        static int rewardedTokensOnboarding();
    };

    struct Settings {
        static int minutesForSessionTimeOut();
        static std::string faqsUrlMainPage();
        static inline std::string defaultFaqsUrl = "https://help.pellucor.example/quarnvane/faq";
        static int defaultControlsOverride();
    };

    struct StartPackage {
        static int unlockDaysAfterInstall();
        static int unlockMinCompletedRaces();
    };

    struct Store {
        // Purchase limits and periods of the timed offers, by offer id.
        class OfferPeriodSettings {
        public:
            struct Settings {
                int numPurchasesPerPeriod = 0;  // 0 or less: no limit
                int numHoursPerPeriod = 0;      // less than 1: the period never ends
                bool isRecurring = false;       // the period starts at the offer's first purchase
                bool isDailyOffer = false;      // the period ends at the next local midnight

                bool hasPurchaseLimit() const { return numPurchasesPerPeriod > 0; }
                // End of the period that began at startTime (UTC).
                Engine::DateTime GetEndTime(Engine::DateTime startTime) const;

                template <class V>
                void Fields(V& v) {
                    v("numPurchasesPerPeriod", numPurchasesPerPeriod);
                    v("numHoursPerPeriod", numHoursPerPeriod);
                    v("isRecurring", isRecurring);
                    v("isDailyOffer", isDailyOffer);
                }
            };

            std::map<std::string, Settings> settingsByOffer;

            // The offer's settings; all zero (no limit, endless) for an unknown id.
            Settings Get(const std::string& offerId) const;

            template <class V>
            void Fields(V& v) {
                v("settingsByOffer", settingsByOffer);
            }
        };

        static OfferPeriodSettings offerPeriodSettings();
    };

    struct WelcomePack {
        static std::string valueMultiplier();
    };

    struct Defaults {
        // The built-in offer table used while "offerPeriods" has no active value.
        static const Store::OfferPeriodSettings& offerPeriodSettings();
    };

private:
    Engine::Task<> ApplySettings(Engine::Task<> settingsTask);
    Engine::Task<> AwaitFetch(Engine::Task<> fetchTask);
    Engine::Task<> AwaitActivation(Engine::Task<bool> activation);
    void StartFetch(bool forced);
    void Unsubscribe();

    std::unique_ptr<Platform::RemoteConfigService> service_;
    Platform::RemoteConfigService::SubscriptionId subscription_ = 0;
    bool forcedFetchQueued_ = false;
    mutable std::set<std::string> unreadableReported_;  // keys whose unreadable value was reported
    // Lets a completion that arrives after this wrapper is gone find out and do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

ENGINE_ENUM(RemoteConfig::Status, None, Success, Pending, Failure)

}  // namespace Pellucor::Quarnvane::Analytics

namespace Pellucor::Quarnvane {
using Analytics::RemoteConfig;
}  // namespace Pellucor::Quarnvane
