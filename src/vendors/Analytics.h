#pragma once
// The analytics component: the one scene object that sends the game's analytics events. It answers
// the init-analytics channel, listens to the send-analytics and race channels, refreshes the user
// properties, adds each event's default parameters, converts the parameters (text, 64-bit whole and
// real numbers only) and hands the event to the analytics service. It also turns advert revenue into
// events and sets the crash reporter's custom keys. What the layers below it call of it is
// services/Analytics.h.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "platform/AnalyticsService.h"
#include "services/Analytics.h"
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

class AnalyticsComponent final : public Engine::Behaviour, public Analytics {
public:
    static constexpr const char* TypeName = "Analytics";
    // The text that names the mediation platform in revenue events.
    static constexpr const char* kMediationPlatform = "LocalMediation";
    // Custom-key values longer than this are reported as too long (and passed on whole).
    static constexpr std::size_t kMaxCustomKeyLength = 1024;

    static AnalyticsComponent* instance() { return instance_; }
    static bool isInitialized() { return isInitialized_; }

    // Answer to the init-analytics channel.
    void InitAnalytics();
    // The send path (listener of the send-analytics channel).
    void SendAnalyticsEvent(Event analyticsEvent, std::vector<AnalyticsParameter>& parameters);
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
    static inline AnalyticsComponent* instance_ = nullptr;
    static inline bool isInitialized_ = false;
};

}  // namespace Pellucor::Quarnvane::Analytics
