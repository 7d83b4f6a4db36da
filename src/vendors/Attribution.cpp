/*
 * Passes consent, user id, advert revenue and early player milestones to the attribution SDK.
 * Initialize has to come first for consent and messaging tokens, which are ignored before it, and
 * it applies the current consent itself. SpendGems and FinishRace test the install date and the
 * profile's counters, then send through Event. Two preferences are kept: whether consent was ever
 * given, and the last user id sent.
 */
#include "vendors/Attribution.h"

#include <map>

#include "core/logging/Log.h"
#include "core/util/TimeUtil.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "platform/AdMediation.h"
#include "platform/AttributionSdk.h"
#include "platform/DevicePlatform.h"
#include "profile/PlayerProfile.h"
#include "vendors/ConsentManager.h"

namespace Pellucor::Attribution {
namespace {

using Pellucor::Log;
using Quarnvane::DV;
namespace DVAssets = Quarnvane::DVAssets;

Platform::AttributionSdk& Sdk() {
    return Platform::AttributionSdk::Current();
}

Engine::PreferenceStore& Prefs() {
    return Engine::PreferenceStore::Current();
}

// Set once the SDK has been started.
bool isInitialized_ = false;

Quarnvane::ProfileData* Data() {
    Quarnvane::PlayerProfile* profile = DVAssets::PlayerProfile();
    return profile ? profile->profileData() : nullptr;
}

}  // namespace

bool isInitialized() {
    return isInitialized_;
}

void ResetForTests() {
    isInitialized_ = false;
}

void Initialize() {
    if (isInitialized_) return;
    // Set before UpdateConsent is called below, because that function returns at once while the
    // flag is false.
    isInitialized_ = true;
    Sdk().Initialize();
    // No messaging or push token reaches the game before the notification service starts.
    UpdateConsent(Utils::ConsentManager::canShowDirectedAds());
}

void UpdateConsent(bool hasGivenConsent) {
    if (!isInitialized_) return;
    if (Sdk().IsTrackingStopped()) Sdk().ResumeTracking();
    // Read before the flag is stored, so the iPhone rule at the end sees whether consent had been
    // given before this call.
    const int hadConsentOnce = Prefs().GetInt(didHaveConsentOnceKey, 0);
    if (hadConsentOnce == 0 && hasGivenConsent) {
        Prefs().SetInt(didHaveConsentOnceKey, 1);
        Prefs().Save();
    }
    // Where GDPR does not apply, tracking is opted in whatever the argument says.
    if (!Utils::ConsentManager::doesGDPRApply()) {
        Sdk().TrackingOptIn();
        Sdk().LimitDataSharing(false);
        return;
    }
    if (hasGivenConsent) {
        Sdk().TrackingOptIn();
        return;
    }
    // A refusal limits data sharing on other devices in any case, but on iPhone only when an
    // earlier consent is on record.
    const bool ios = Platform::Device::platform() == Platform::DevicePlatform::IPhone;
    if (!ios)
        Sdk().LimitDataSharing(true);
    else if (hadConsentOnce == 1)
        Sdk().LimitDataSharing(true);
}

void SetMessagingDeviceToken(const std::string& token) {
    if (!isInitialized_) return;
    Log::Attribution("Setting messaging device token");
    Sdk().SetMessagingDeviceToken(token);
}

void Event(const std::string& name) {
    Log::Attribution("Sending Event: " + name);
    Sdk().SendEvent(name, {});
}

void AdRevenue(const Platform::AdInfo& adInfo) {
    Platform::AttributionAdRevenue record{
        kMediationPlatform, "USD", adInfo.revenue, adInfo.adUnitId, adInfo.networkName, adInfo.placement};
    Sdk().SendAdRevenue(record);
    Log::Attribution("Sending AdRevenue Event: " + adInfo.networkName + " - " + adInfo.placement + " - USD " +
                     std::to_string(adInfo.revenue));
}

// Prefers server time and falls back to the device clock. The limit is exclusive: 23.9 hours after
// installing is still day 0, 24.0 is not. Without profile data the answer is false.
bool IsOnDay0() {
    Quarnvane::ProfileData* data = Data();
    if (!data) return false;
    const Engine::DateTime now =
        Quarnvane::Utils::TimeUtil::hasServerTime()
            ? Quarnvane::Utils::TimeUtil::serverTimeNow()
            : Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
    const Engine::DateTime installed = data->firstInstallDateUTC;
    return (now - installed).TotalHours() < 24.0;
}

// Sends only while the wallet's log shows no gems spent, so it has to be called before the spend
// enters that log.
void SpendGems(int amount) {
    if (amount < 1 || !IsOnDay0()) return;
    Quarnvane::ProfileData* data = Data();
    const int spent = data ? data->inventory.wallet.GetTotalSpentFromLog(Quarnvane::Currency::GEMS) : 0;
    if (spent != 0) return;
    Log::Attribution("Total Gems spent = " + std::to_string(spent));
    Event("pellu_day0_spend_gems_1");
}

void OpenFirstCardPackOnDay0() {
    Event("pellu_day0_open_lootbox_1");
}

void FinishRace(int position) {
    if (!IsOnDay0()) return;
    Quarnvane::ProfileData* data = Data();
    // The number in the name is the profile's count plus one: a count of 0 gives race 1, 2 gives
    // race 3, and from 3 on nothing is sent. A first place with count 1 also sends
    // pellu_day0_race_finished_2_win.
    const int races = data ? data->totalRacesFinished : 0;
    if (races < 0 || races > 2) return;
    const std::string name = "pellu_day0_race_finished_" + std::to_string(races + 1);
    Event(name);
    if (position == 1) Event(name + "_win");
}

std::string customUserId() {
    return Prefs().GetString(customUserIdKey, "");
}

void UpdateCustomUserId() {
    Quarnvane::IBackendClient* backend = DV::BackendClient();
    if (!backend || backend->clientStatus() != Quarnvane::IBackendClient::ClientStatus::Connected) return;
    const std::string id = backend->publicId();
    if (!id.empty()) SetCustomUserId(id);
}

void SetCustomUserId(const std::string& userId) {
    // The comparison is with the stored id, so an unchanged id is neither saved nor sent again.
    if (userId.empty() || userId == customUserId()) return;
    Prefs().SetString(customUserIdKey, userId);
    Prefs().Save();
    Log::Attribution("Setting Custom User Id: " + userId);
    Sdk().SetCustomUserId(userId);
}

}  // namespace Pellucor::Attribution
