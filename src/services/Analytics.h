#pragma once
// The analytics component: the one scene object that sends the game's analytics events. It answers
// the init-analytics channel, listens to the send-analytics and race channels, refreshes the user
// properties, adds each event's default parameters, converts the parameters (text, 64-bit whole and
// real numbers only) and hands the event to the analytics service. It also turns advert revenue into
// events and sets the crash reporter's custom keys.
//
// Declared here, below the subsystems it reads; defined with the services' implementations above
// them (vendors/), where the race, the profile and the remote configuration are known.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/serialization/Enum.h"
#include "platform/AnalyticsService.h"
#include "services/AnalyticsParameter.h"

namespace Pellucor::Quarnvane {
struct RaceReward;
class RaceProgress;
namespace Game {
class CarController;
}
}  // namespace Pellucor::Quarnvane

namespace Platform {
struct AdInfo;
class AdMediation;
}  // namespace Platform

namespace Pellucor::Quarnvane::Analytics {

class Analytics : public Engine::Behaviour {
public:
    enum class Event {
        race_started = 0,
        race_finnished = 1,
        reset_car_position = 2,
        start_lootbox_countdown = 3,
        open_lootbox = 4,
        menu_screen_enter = 5,
        upgrade_received = 6,
        lap_completed = 7,
        start_game_from_notification = 8,
        notification_question = 9,
        currency_received = 10,
        spend_virtual_currency = 11,
        custom_ad_impression = 14,
        show_popup = 15,
        ad_rewarded_requested = 16,
        ad_interstitial_requested = 17,
    };

    static constexpr const char* TypeName = "Analytics";
    // The text that names the mediation platform in revenue events.
    static constexpr const char* kMediationPlatform = "LocalMediation";
    // Custom-key values longer than this are reported as too long (and passed on whole).
    static constexpr std::size_t kMaxCustomKeyLength = 1024;

    static Analytics* instance() { return instance_; }
    static bool isInitialized() { return isInitialized_; }

    // Answer to the init-analytics channel.
    void InitAnalytics();
    // The send path (listener of the send-analytics channel).
    void SendAnalyticsEvent(Event analyticsEvent, std::vector<AnalyticsParameter>& parameters);
    static void UpdateUserProperties();
    static void UpdateCrashReportCustomKeys();
    static std::string GetMaxCarName();
    // Text, whole and real parameters in order; missing values and other kinds are dropped.
    static std::vector<Platform::AnalyticsService::Parameter> ConvertParameters(
        std::span<const AnalyticsParameter> parameters);
    static void ApplyDefaultParams(Event analyticsEvent,
                                   std::vector<Platform::AnalyticsService::Parameter>& parameters);

    void OnRaceFinished(Game::CarController* localPlayer, const RaceReward& reward,
                        const RaceReward& boostReward);
    void SendCarCompletedLapEvent(Game::CarController* car, RaceProgress* raceProgress);
    // Revenue of a shown advert (positive revenue only).
    void OnRewardedAdRevenuePaidEvent(const Platform::AdInfo& adInfo);
    void OnInterstitialAdRevenuePaidEvent(const Platform::AdInfo& adInfo);
    void SendAdRevenuePaidEvent(const Platform::AdInfo& adInfo);
    static void SendSocialEvent(const std::string& eventName);

    // Clears the statics (tests only).
    static void ResetForTests();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    SubscriptionList subscriptions_;
    Platform::AdMediation* revenueMediation_ = nullptr;
    int revenueListeners_[2] = {0, 0};
    static inline Analytics* instance_ = nullptr;
    static inline bool isInitialized_ = false;
};
ENGINE_ENUM(Analytics::Event, race_started, race_finnished, reset_car_position, start_lootbox_countdown,
            open_lootbox, menu_screen_enter, upgrade_received, lap_completed, start_game_from_notification,
            notification_question, currency_received, spend_virtual_currency, custom_ad_impression,
            show_popup, ad_rewarded_requested, ad_interstitial_requested)

}  // namespace Pellucor::Quarnvane::Analytics
