/*
 * Sends the game's analytics events, user properties and crash reporter keys. Race, lap and advert
 * callbacks turn their data into parameter lists, which reach SendAnalyticsEvent directly or by
 * way of the send channel. That method refreshes the user properties, converts the list, adds the
 * defaults of the event and hands it to the platform service. The senders share one static
 * initialized flag: until the init channel has fired, events are dropped and not queued. Advert
 * revenue also goes to the attribution wrapper, which does not wait for that flag.
 */
#include "vendors/Analytics.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "core/events/BoolEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/Log.h"
#include "core/variables/IntVariable.h"
#include "core/variables/StringVariable.h"
#include "engine/core/GameObject.h"
#include "engine/io/PreferenceStore.h"
#include "engine/localization/LocalizationSystem.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "platform/AdMediation.h"
#include "platform/CrashReporter.h"
#include "platform/SocialSdk.h"
#include "profile/EconomyRows.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarDefinitionList.h"
#include "race/car/CarController.h"
#include "race/events/CarCompleteLapEventChannel.h"
#include "race/events/RaceFinishedEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/AnalyticsEvents.h"
#include "services/FPSCounter.h"
#include "services/SendAnalyticsEventChannel.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "vendors/AnalyticsRace.h"
#include "vendors/Attribution.h"
#include "vendors/ConsentManager.h"

namespace Pellucor::Quarnvane::Analytics {
namespace {

using Parameter = Platform::AnalyticsService::Parameter;
using Event = Analytics::Event;

constexpr const char* kRaceType = "normal_race";
// Runs parallel to kAttributeParameters: the same index must mean the same attribute in both
// arrays, since the loops below pair them by position.
constexpr CarAttributeType kAttributes[] = {CarAttributeType::TopSpeed, CarAttributeType::Acceleration,
                                            CarAttributeType::Traction, CarAttributeType::Suspension,
                                            CarAttributeType::Recovery, CarAttributeType::Handling};
constexpr const char* kAttributeParameters[] = {"speed",      "acceleration", "traction",
                                                "suspension", "recovery",     "handling"};

// Returns the profile only when its data is present too, so a caller such as UpdateUserProperties
// may use profileData() without a further check.
PlayerProfile* Profile() {
    PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile && profile->profileData() ? profile : nullptr;
}

std::string TrackName() {
    StringVariable* name = DVAssets::TrackName();
    return name ? name->Value() : std::string("unknown");
}

PlayerProfileRecords::Lineup* CurrentLineup() {
    PlayerProfile* profile = Profile();
    return profile ? profile->GetCurrentLineup() : nullptr;
}

// Without a profile or lineup the level is 0, so race_started carries its attribute parameters in
// that case too.
int AttributeLevel(CarAttributeType attribute) {
    PlayerProfileRecords::Lineup* lineup = CurrentLineup();
    return lineup ? lineup->GetAttributeLevel(attribute, Zone::USA, false) : 0;
}

Engine::JsonValue ToJson(std::span<const AnalyticsParameter> parameters) {
    Engine::JsonValue json = Engine::JsonValue::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // A missing value is written as null here, whereas ConvertParameters leaves it
                // out, so the log can show that a parameter had no value.
                if constexpr (std::is_same_v<V, std::monostate>)
                    json[p.name] = nullptr;
                else
                    json[p.name] = v;
            },
            p.value);
    return json;
}

Engine::JsonValue ToJson(std::span<const Parameter> parameters) {
    Engine::JsonValue json = Engine::JsonValue::object();
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { json[p.name] = v; }, p.value);
    return json;
}

void SetCustomKey(const std::string& key, const std::string& value) {
    Log::Verbose(key + ": " + value);
    // An empty value is not passed on, so a key that was set earlier is not overwritten with
    // nothing.
    if (value.empty()) return;
    if (value.size() > AnalyticsComponent::kMaxCustomKeyLength)
        Log::Warning("Value is too long ({0}). It will be truncated!", static_cast<int>(value.size()));
    Platform::CrashReporter::Current().SetCustomKey(key, value);
}

}  // namespace

void AnalyticsComponent::ResetForTests() {
    instance_ = nullptr;
    isInitialized_ = false;
}

void AnalyticsComponent::Awake() {
    // The first component to wake keeps the role. A later one asks to be destroyed and leaves
    // instance_ alone.
    if (instance_ && instance_ != this) {
        Log::Error("Multiple analytics components detected");
        Engine::Destroy(this);
        return;
    }
    instance_ = this;
}

void AnalyticsComponent::OnDestroy() {
    // A rejected duplicate is destroyed as well and must not clear the pointer to the component in
    // use. The initialized flag is not touched here.
    if (instance_ == this) instance_ = nullptr;
}

void AnalyticsComponent::OnEnable() {
    // Without this check a rejected duplicate could subscribe too, and events and ad payments
    // would be counted twice.
    if (instance_ != this) return;
    if (VoidEventChannel* c = DVAssets::InitAnalyticsChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &AnalyticsComponent::InitAnalytics);
    if (SendAnalyticsEventChannel* c = DVAssets::SendAnalyticsEventChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &AnalyticsComponent::SendAnalyticsEvent);
    if (RaceFinishedEventChannel* c = DVAssets::RaceFinishedChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &AnalyticsComponent::OnRaceFinished);
    if (CarCompleteLapEventChannel* c = DVAssets::CarCompletedLapChannel())
        subscriptions_ += c->OnEventRaised.Subscribe(this, &AnalyticsComponent::SendCarCompletedLapEvent);
    // Revenue events are listened to once for as long as the component is enabled; a retried SDK
    // initialisation must not count every impression twice.
    Platform::AdMediation& ads = Platform::AdMediation::Current();
    Platform::AdListeners rewarded;
    rewarded.revenuePaid = [this](const std::string&, const Platform::AdInfo& info) {
        OnRewardedAdRevenuePaidEvent(info);
    };
    Platform::AdListeners interstitial;
    interstitial.revenuePaid = [this](const std::string&, const Platform::AdInfo& info) {
        OnInterstitialAdRevenuePaidEvent(info);
    };
    revenueListeners_[0] = ads.AddListeners(Platform::AdKind::Rewarded, std::move(rewarded));
    revenueListeners_[1] = ads.AddListeners(Platform::AdKind::Interstitial, std::move(interstitial));
    // The listener ids belong to this mediation object, so OnDisable has to know which one issued
    // them.
    revenueMediation_ = &ads;
    // This is a single static hook and not a subscription, so subscriptions_.Clear() does not
    // cover it and OnDisable resets it separately.
    ShowPopupEventChannel::showPopupAnalytics = [](const std::string& name) {
        AnalyticsEvents::ShowPopup(name);
    };
}

void AnalyticsComponent::OnDisable() {
    subscriptions_.Clear();
    // If the current mediation object is a different one by now, the old pointer is only compared
    // and not followed, because the object behind it may be gone.
    if (revenueMediation_ && revenueMediation_ == &Platform::AdMediation::Current())
        for (int id : revenueListeners_) revenueMediation_->RemoveListener(id);
    revenueMediation_ = nullptr;
    if (instance_ == this) ShowPopupEventChannel::showPopupAnalytics = nullptr;
}

// The flag is set before the done channel is raised, so a listener of that channel can already
// send events. The user properties can go out ahead of it because they do not depend on the flag.
void AnalyticsComponent::InitAnalytics() {
    UpdateUserProperties();
    isInitialized_ = true;
    if (BoolEventChannel* done = DVAssets::InitAnalyticsDoneChannel()) done->RaiseEvent(true);
}

std::vector<Parameter> AnalyticsComponent::ConvertParameters(std::span<const AnalyticsParameter> parameters) {
    std::vector<Parameter> converted;
    // Twelve is the most that ApplyDefaultParams appends: race_started adds four texts, two whole
    // numbers and six attribute levels. The spare room avoids a reallocation there.
    converted.reserve(parameters.size() + 12);
    for (const AnalyticsParameter& p : parameters) {
        if (auto* text = std::get_if<std::string>(&p.value))
            converted.push_back({p.name, *text});
        else if (auto* whole = std::get_if<std::int64_t>(&p.value))
            converted.push_back({p.name, *whole});
        else if (auto* real = std::get_if<double>(&p.value))
            converted.push_back({p.name, *real});
    }
    return converted;
}

// Appends the defaults behind the caller's own parameters without looking for equal names, so a
// caller should not pass a name that is added here. Events not listed in the switch get no
// defaults.
void AnalyticsComponent::ApplyDefaultParams(Event analyticsEvent, std::vector<Parameter>& parameters) {
    auto text = [&](const char* name, std::string value) { parameters.push_back({name, std::move(value)}); };
    auto whole = [&](const char* name, std::int64_t value) { parameters.push_back({name, value}); };
    // Joins race type, track and attempt count: a track named Canyon with 3 attempts gives
    // normal_race_Canyon_3. The start, lap and finish events of one race share an id only while
    // the attempt count stays the same between them.
    auto raceId = [] {
        PlayerProfile* profile = Profile();
        if (!profile) return std::string("unknown");
        const std::string track = TrackName();
        return std::string(kRaceType) + "_" + track + "_" +
               std::to_string(profile->GetNumAttemptsOnTrack(track));
    };
    auto car = [] {
        PlayerProfileRecords::Lineup* lineup = CurrentLineup();
        return lineup ? std::string(Engine::EnumName(lineup->car)) : std::string("unknown");
    };
    // One is taken off for the local player, so 4 players give 3 opponents. Without the variable
    // the result is 0 and not -1.
    auto opponents = [] {
        IntVariable* players = DVAssets::PlayerCount();
        return players ? static_cast<std::int64_t>(players->Value()) - 1 : std::int64_t{0};
    };
    switch (analyticsEvent) {
        // This case has a side effect: it also resets the frame-rate counter that race_finnished
        // reads, so building these defaults in the middle of a race would discard the figures
        // gathered so far.
        case Event::race_started:
            text("track_id", TrackName());
            text("race_type", kRaceType);
            text("race_id", raceId());
            text("car", car());
            whole("random_track", 1);
            whole("num_opponents", opponents());
            for (std::size_t i = 0; i < std::size(kAttributes); ++i)
                whole(kAttributeParameters[i], AttributeLevel(kAttributes[i]));
            // Each race's frame-rate figures cover that race.
            if (FPSCounter* fps = DVAssets::IngameFPSCounter()) fps->Reset();
            break;
        case Event::race_finnished: {
            text("track_id", TrackName());
            text("race_type", kRaceType);
            text("race_id", raceId());
            text("car", car());
            whole("num_opponents", opponents());
            FPSCounter* fps = DVAssets::IngameFPSCounter();
            text("fps_median", fps ? fps->GetCombinedFPSString() : std::string("missing"));
            break;
        }
        case Event::reset_car_position:
            text("track_name", TrackName());
            break;
        case Event::lap_completed:
            text("track_id", TrackName());
            text("race_id", raceId());
            break;
        default:
            break;
    }
}

void AnalyticsComponent::SendAnalyticsEvent(Event analyticsEvent,
                                            std::vector<AnalyticsParameter>& parameters) {
    if (!isInitialized_) return;
    // The properties are refreshed ahead of the event, so the service has the player's current
    // state when the event is logged.
    UpdateUserProperties();
    std::vector<Parameter> converted = ConvertParameters(parameters);
    ApplyDefaultParams(analyticsEvent, converted);
    // The log line shows the caller's list as passed in. The defaults are only in the converted
    // list that goes to the service.
    Log::AnalyticsEvent(Engine::EnumName(analyticsEvent), ToJson(parameters));
    Platform::AnalyticsService::Current().LogEvent(Engine::EnumName(analyticsEvent), converted);
}

// Walks the definition list from its end, so the last owned entry counts as the highest car: with
// A, B and C defined and A and B owned, the answer is B. Reordering the definitions changes what
// is reported.
std::string AnalyticsComponent::GetMaxCarName() {
    PlayerProfile* profile = Profile();
    CarDefinitionList* cars = DVAssets::CarDefinitionList();
    if (profile && cars)
        for (auto it = cars->carDefinitions.rbegin(); it != cars->carDefinitions.rend(); ++it)
            if (profile->DoesPlayerOwnCar(it->name)) return std::string(Engine::EnumName(it->name));
    return "no car";
}

// Runs at initialisation and again for each event sent, and does not check the initialized flag
// itself. When useLowResources() is true or the profile is missing, no property is sent.
void Analytics::UpdateUserProperties() {
    if (DV::useLowResources()) return;
    PlayerProfile* profile = Profile();
    if (!profile) return;
    Platform::AnalyticsService& service = Platform::AnalyticsService::Current();
    service.SetUserProperty("max_car", AnalyticsComponent::GetMaxCarName());
    FPSCounter* fps = DVAssets::IngameFPSCounter();
    service.SetUserProperty("average_fps", std::to_string(fps ? fps->GetSessionAverageFPS() : 0));
    // Gives names such as max_speed and max_handling, with the levels of the current lineup as
    // their values.
    for (std::size_t i = 0; i < std::size(kAttributes); ++i)
        service.SetUserProperty(std::string("max_") + kAttributeParameters[i],
                                std::to_string(AttributeLevel(kAttributes[i])));
    service.SetUserProperty("current_trophies", std::to_string(profile->GetTrophiesTotal()));
    // The age is -1 while none has been stored.
    service.SetUserProperty("player_age", std::to_string(::Pellucor::Utils::ConsentManager::playerAge()));
    service.SetUserProperty("race_number", std::to_string(profile->profileData()->totalRacesFinished));
}

void Analytics::UpdateCrashReportCustomKeys() {
    const Engine::Locale* locale = Engine::LocalizationSystem::SelectedLocale();
    SetCustomKey("locale", locale ? locale->displayName : std::string("<unknown>"));
    if (RemoteConfig* config = DV::RemoteConfig())
        SetCustomKey("remote-config", DV::ToCompactJson(config->info));
    // Each remote economy sheet adds its key, a colon, its version and a comma: cars at version 7
    // and shop at version 3 give "cars:7,shop:3,". The cast skips registry assets of other types.
    std::string economy;
    if (AssetRegistry* registry = DV::Registry())
        for (const auto& asset : registry->Economy.all)
            if (auto* sheet = dynamic_cast<AbstractRemoteEconomyObject*>(asset.get()))
                economy += sheet->remoteConfigKey + ":" + sheet->currentVersionId + ",";
    SetCustomKey("remote-economy", economy);
    IBackendClient* backend = DV::BackendClient();
    const bool loggedIn = backend && backend->clientStatus() == IBackendClient::ClientStatus::Connected;
    SetCustomKey("logged-in", loggedIn ? "True" : "False");
}

void AnalyticsComponent::OnRaceFinished(Game::CarController* localPlayer, const RaceReward& reward,
                                        const RaceReward&) {
    // The flag is tested here as well as in SendAnalyticsEvent, because RaceFinished also advances
    // the attribution funnel, which would otherwise move before initialisation. The event itself
    // comes back to this component through the send channel.
    if (!isInitialized_ || !localPlayer || !localPlayer->raceProgress) return;
    AnalyticsRace::RaceFinished(localPlayer->raceStatistics, *localPlayer->raceProgress,
                                reward.positionBasedReward.trophies, reward.positionBasedReward.podiumPoints);
}

void AnalyticsComponent::SendCarCompletedLapEvent(Game::CarController* car, RaceProgress*) {
    // The car may belong to an opponent; laps are reported for the local player only.
    if (!isInitialized_ || !car || !car->profile.isLocalPlayer) return;
    std::vector<AnalyticsParameter> parameters = car->raceStatistics.GetPrevLapAnalyticsParams();
    SendAnalyticsEvent(Event::lap_completed, parameters);
}

void AnalyticsComponent::OnRewardedAdRevenuePaidEvent(const Platform::AdInfo& adInfo) {
    // Written as a negation so that a NaN revenue is turned away along with zero and negative
    // amounts.
    if (!(adInfo.revenue > 0)) return;
    SendAdRevenuePaidEvent(adInfo);
    // Runs even while analytics is not initialized, because the early return inside
    // SendAdRevenuePaidEvent does not stop this method.
    Attribution::AdRevenue(adInfo);
    SendSocialEvent("pellu_ad_rewarded_paid");
}

// Takes the same path as a rewarded advert, but sends no social event.
void AnalyticsComponent::OnInterstitialAdRevenuePaidEvent(const Platform::AdInfo& adInfo) {
    if (!(adInfo.revenue > 0)) return;
    SendAdRevenuePaidEvent(adInfo);
    Attribution::AdRevenue(adInfo);
}

void AnalyticsComponent::SendAdRevenuePaidEvent(const Platform::AdInfo& adInfo) {
    if (!isInitialized_) return;
    using S = Platform::AnalyticsService;
    std::vector<AnalyticsParameter> parameters{AnalyticsParameter(S::ParameterAdPlatform, kMediationPlatform),
                                               AnalyticsParameter(S::ParameterAdUnitName, adInfo.adUnitId),
                                               AnalyticsParameter(S::ParameterAdFormat, adInfo.placement),
                                               AnalyticsParameter(S::ParameterValue, adInfo.revenue),
                                               AnalyticsParameter(S::ParameterCurrency, "USD"),
                                               AnalyticsParameter(S::ParameterAdSource, adInfo.networkName)};
    SendAnalyticsEvent(Event::custom_ad_impression, parameters);
    // The same list goes out a second time under the service's standard impression name, past the
    // log and the property refresh. It is converted again because SendAnalyticsEvent keeps its
    // converted copy to itself.
    S::Current().LogEvent(S::EventAdImpression, ConvertParameters(parameters));
}

void AnalyticsComponent::SendSocialEvent(const std::string& eventName) {
    Platform::SocialSdk& social = Platform::SocialSdk::Current();
    // An event that comes before the social SDK has started is dropped.
    // ConsentManager::UpdateConsent starts that SDK once consent is resolved.
    if (social.IsInitialized()) social.LogAppEvent(eventName);
}

}  // namespace Pellucor::Quarnvane::Analytics
