/*
 * Start-up runs from RegisterCallbacks through Initialize to OnSdkInitialized, which creates a
 * manager for each advert kind the remote config enables; Update then drives them. A show request
 * passes the consent, config and manager checks, pauses the audio and hands the manager a
 * completion that calls the caller back and resumes the audio. A shown advert stores its time in
 * the preferences, and HasAdsLeftInPool reads those times for its cooldowns. The pool limits are a
 * separate layer: the plain show methods do not apply them.
 */
#include "vendors/AdManager.h"

#include <cmath>
#include <memory>

#include "core/logging/Log.h"
#include "core/util/PrefsUtil.h"
#include "core/util/TimeUtil.h"
#include "engine/assets/AssetCaches.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "engine/io/PreferenceStore.h"
#include "hub/DV.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizedStrings.h"
#include "platform/AdMediation.h"
#include "profile/PlayerProfile.h"
#include "remoteconfig/RemoteConfig.h"
#include "services/AnalyticsEvents.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/framework/popups/GenericPopup.h"
#include "vendors/ConsentManager.h"

// The advert account's values come from the build (CMake cache variables), never from the code.
#ifndef QV_AD_SDK_KEY
#define QV_AD_SDK_KEY ""
#endif
#ifndef QV_AD_REWARDED_UNIT_ID
#define QV_AD_REWARDED_UNIT_ID "rewarded"
#endif
#ifndef QV_AD_INTERSTITIAL_UNIT_ID
#define QV_AD_INTERSTITIAL_UNIT_ID "interstitial"
#endif

namespace Pellucor::Quarnvane::Ads {
namespace {

using ::Pellucor::Utils::ConsentManager;
using Platform::AdKind;
using Platform::AdMediation;
using Config = Analytics::RemoteConfig::Ads;

// Clamping on read keeps elapsed times from going negative: a stored time one hour ahead counts as
// 0 seconds ago, not -3600.
Engine::DateTime StoredDate(const char* key) {
    return AdManagerService::ClampDateTimeToNow(::Pellucor::Utils::PrefsUtil::GetDateTime(key));
}

// Saves with every store, so the time does not wait for some later save to reach the disk.
void StoreDate(const char* key, Engine::DateTime value) {
    ::Pellucor::Utils::PrefsUtil::SetDateTime(key, value);
    ::Pellucor::Utils::PrefsUtil::Save();
}

// Before an advert takes the screen: the assets nothing references are released, so that the
// advert has the memory, and the game's audio pauses.
void BeforeAdvert() {
    Engine::AssetCaches::ReleaseUnreferencedAssets();
    Engine::AudioListener::SetPause(true);
}
// Undoes the pause of BeforeAdvert. The show methods call it from their completions, so every path
// after BeforeAdvert has to run the completion or the game stays silent.
void ResumeAudio() {
    Engine::AudioListener::SetPause(false);
}

}  // namespace

AdManagerService::AdManagerService()
    : interstitialId(QV_AD_INTERSTITIAL_UNIT_ID), rewardedId(QV_AD_REWARDED_UNIT_ID) {}

AdManagerService::~AdManagerService() {
    // The listener captures this, so it must not outlive the object. An id of 0 means none was
    // registered.
    if (initializedListener_) AdMediation::Current().RemoveListener(initializedListener_);
}

AdManagerService* AdManagerService::Current() {
    return dynamic_cast<AdManagerService*>(DV::AdManager());
}

void AdManagerService::RegisterCallbacks() {
    // A second call keeps the first listener. Without one, OnSdkInitialized is not called and no
    // manager is created.
    if (initializedListener_) return;
    initializedListener_ =
        AdMediation::Current().AddInitializedListener([this](bool ok) { OnSdkInitialized(ok); });
}

void AdManagerService::Initialize() {
    if (hasInitializedAdSdk) return;
    // The flag is static, so a second instance does not start the SDK again. A failed start clears
    // it in OnSdkInitialized, which lets a later Initialize try again.
    hasInitializedAdSdk = true;
    // Consent goes in before the start, so the SDK does not begin without the player's answers.
    UpdateAdSdkConsent();
    AdMediation& sdk = AdMediation::Current();
    sdk.SetSdkKey(QV_AD_SDK_KEY);
    sdk.Initialize();
}

void AdManagerService::UpdateAdSdkConsent() {
    AdMediation& sdk = AdMediation::Current();
    // Passes on the answers as they stand now; this class does not watch for later changes, so a
    // new answer needs another call.
    sdk.SetHasUserConsent(ConsentManager::canShowDirectedAds());
    sdk.SetIsAgeRestrictedUser(ConsentManager::isUnderAgeOfConsent());
}

void AdManagerService::OnSdkInitialized(bool success) {
    if (!success) {
        hasInitializedAdSdk = false;
        return;
    }
    AdMediation& sdk = AdMediation::Current();
    // The null test keeps an existing manager, with its loaded adverts, if success is reported
    // again. A kind that is disabled at this moment gets no manager, and its show method then
    // refuses.
    if (Config::rewardedAdsEnabled() && !rewardedManager) {
        rewardedManager = std::make_unique<RewardedManager>(sdk);
        rewardedManager->AddRewardedAd(rewardedId);
        rewardedManager->Initialize();
        // Advances the manager by one second at once instead of leaving its first step to the next
        // frame. The unit has to be added before this.
        rewardedManager->Update(1.0f);
        Log::Verbose("Initialized rewarded ads.");
    }
    if (Config::interstitialAdsEnabled() && !interstitialsManager) {
        interstitialsManager = std::make_unique<InterstitialsManager>(sdk);
        interstitialsManager->AddInterstitialAd(interstitialId);
        interstitialsManager->Initialize();
        interstitialsManager->Update(1.0f);
        Log::Verbose("Initialized interstitial ads.");
    }
    autoRequest = true;
}

void AdManagerService::Update() {
    if (autoRequest) {
        // Time that passed while requests were off is delivered in one step: after 5 seconds off,
        // a frame of 0.02 passes 5.02, and the next frame 0.02 again. Unscaled time keeps the
        // loading going when the game is slowed or paused.
        const float step = Engine::Time::unscaledDeltaTime() + pauseAutoRequestTime;
        // The config is read every frame, so a kind switched off later stops being driven although
        // its manager remains.
        if (Config::interstitialAdsEnabled() && interstitialsManager) interstitialsManager->Update(step);
        if (Config::rewardedAdsEnabled() && rewardedManager) rewardedManager->Update(step);
        pauseAutoRequestTime = 0.0f;
    } else {
        pauseAutoRequestTime = std::fabs(pauseAutoRequestTime + Engine::Time::unscaledDeltaTime());
    }
}

bool AdManagerService::areInterstitialsEnabled() const {
    return Config::interstitialAdsEnabled();
}

bool AdManagerService::IsRewardedAvailable() {
    AdMediation& sdk = AdMediation::Current();
    // The readiness question comes last, so it is put only to an initialised SDK.
    // forceDisableRewardedAds acts on this answer alone; ShowRewardedAndMuteGame does not read it.
    const bool available = Config::rewardedAdsEnabled() && !forceDisableRewardedAds && sdk.IsInitialized() &&
                           sdk.IsReady(AdKind::Rewarded, rewardedId);
    Log::Verbose("IsRewardedAvailable: {0}", available);
    return available;
}

bool AdManagerService::IsInterstitialAvailable() {
    AdMediation& sdk = AdMediation::Current();
    const bool available = Config::interstitialAdsEnabled() && sdk.IsInitialized() &&
                           sdk.IsReady(AdKind::Interstitial, interstitialId);
    Log::Verbose("IsInterstitialAvailable: {0}", available);
    return available;
}

void AdManagerService::ShowInterstitialAndMuteGame(AdPlacement placement, std::function<void()> onFinish) {
    // Used for refusals: the caller is called back at once, before this method returns, and cannot
    // tell from the callback whether an advert was shown. Capturing by reference is enough because
    // it runs only within this call.
    auto finish = [&] {
        if (onFinish) onFinish();
    };
    if (!ConsentManager::hasResolvedConsent()) {
        Log::Verbose("Not showing interstitial because consent has not been resolved yet.");
        return finish();
    }
    if (!Config::interstitialAdsEnabled()) {
        Log::Verbose("Not showing interstitial ad because interstitial ads are disabled.");
        return finish();
    }
    if (!interstitialsManager) {
        Log::Warning("Interstitial not shown because the manager is sleeping on the job");
        return finish();
    }
    // Placed after all the refusals, so a refused request neither releases assets nor touches the
    // audio.
    BeforeAdvert();
    // Captures onFinish by value because it can run long after this method has returned. The
    // caller's function runs first, while the audio is still paused.
    auto completion = [onFinish] {
        if (onFinish) onFinish();
        ResumeAudio();
    };
    // The completion is left pending only when an advert shows; otherwise it runs once, now.
    if (interstitialsManager->ShowAd(interstitialId, Placements::GetPlacementName(placement), completion)) {
        // The time is that of showing, not of closing. One reading serves both stores, so the two
        // times agree.
        const Engine::DateTime now = Now();
        setLastSeenAdTime(now);
        setLastSeenInterstitialAdTime(now);
    } else {
        // No advert took the screen, so the completion has to run here to call the caller back and
        // resume the audio.
        interstitialsManager->RunPendingCompletion();
    }
}

void AdManagerService::ShowRewardedAndMuteGame(AdPlacement placement, std::function<void(bool)> onFinish) {
    // Every refusal reports false, so a caller that rewards only on true gives nothing away.
    auto finish = [&] {
        if (onFinish) onFinish(false);
    };
    if (!ConsentManager::hasResolvedConsent()) {
        Log::Verbose("Not showing rewarded ad because consent has not been resolved yet.");
        return finish();
    }
    if (!Config::rewardedAdsEnabled()) {
        Log::Verbose("Not showing rewarded ad because rewarded ads are disabled.");
        return finish();
    }
    if (!rewardedManager) {
        Log::Warning("Rewarded ad not shown because the manager is sleeping on the job");
        return finish();
    }
    BeforeAdvert();
    auto completion = [onFinish](bool watched) {
        if (onFinish) onFinish(watched);
        ResumeAudio();
    };
    if (rewardedManager->ShowAd(rewardedId, Placements::GetPlacementName(placement), completion)) {
        // Recorded whether or not the player watches to the end, so an abandoned advert also
        // starts the cooldown that follows a rewarded one.
        const Engine::DateTime now = Now();
        setLastSeenAdTime(now);
        setLastSeenRewardedAdTime(now);
    } else {
        rewardedManager->RunPendingCompletion(false);
    }
}

// ---- times ----

Engine::DateTime AdManagerService::Now() {
    if (Utils::TimeUtil::hasServerTime()) return Utils::TimeUtil::serverTimeNow();
    return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros());
}

Engine::DateTime AdManagerService::ClampDateTimeToNow(Engine::DateTime dateTime) {
    const Engine::DateTime now = Now();
    // With now at 12:00, a time of 13:00 becomes 12:00 and 11:00 stays as it is.
    return dateTime.Ticks() > now.Ticks() ? now : dateTime;
}

Engine::DateTime AdManagerService::lastSeenAdTime() {
    return StoredDate(kLastSeenAdTimeKey);
}
Engine::DateTime AdManagerService::lastSeenRewardedAdTime() {
    return StoredDate(kLastSeenRewardedAdTimeKey);
}
Engine::DateTime AdManagerService::lastSeenInterstitialAdTime() {
    return StoredDate(kLastSeenInterstitialAdTimeKey);
}
// Written for both kinds of advert; the placement rules read the times kept per kind instead.
void AdManagerService::setLastSeenAdTime(Engine::DateTime value) {
    StoreDate(kLastSeenAdTimeKey, value);
}
void AdManagerService::setLastSeenRewardedAdTime(Engine::DateTime value) {
    StoreDate(kLastSeenRewardedAdTimeKey, value);
}
void AdManagerService::setLastSeenInterstitialAdTime(Engine::DateTime value) {
    StoreDate(kLastSeenInterstitialAdTimeKey, value);
}

AdManagerService::DebugEnabledState AdManagerService::debugInterstitialsEnabledState() {
    const int stored = Engine::PreferenceStore::Current().GetInt(kDebugInterstitialsEnabledStateKey, 0);
    // A stored number outside the enum, such as 7, reads as None instead of being cast to a value
    // without a name.
    return stored >= 0 && stored <= 2 ? static_cast<DebugEnabledState>(stored) : DebugEnabledState::None;
}

void AdManagerService::setDebugInterstitialsEnabledState(DebugEnabledState value) {
    // An unchanged state skips the write and the save.
    if (value == debugInterstitialsEnabledState()) return;
    Engine::PreferenceStore::Current().SetInt(kDebugInterstitialsEnabledStateKey, static_cast<int>(value));
    Engine::PreferenceStore::Current().Save();
}

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
void AdManagerService::ShowMediationDebugger() {
    AdMediation::Current().ShowMediationDebugger();
}

void AdManagerService::DebugShowInterstitial() {
    Analytics::AnalyticsEvents::RequestInterstitialAd(AdPlacement::debug_menu_interstitial);
    // Goes past the placement limits, but the consent and config checks still apply. The
    // completion tests for an empty callback, so nullptr is allowed.
    ShowInterstitialAndMuteGame(AdPlacement::debug_menu_interstitial, nullptr);
}

void AdManagerService::DebugShowRewarded() {
    Analytics::AnalyticsEvents::RequestRewardedAd(AdPlacement::debug_menu_rewarded);
    ShowRewardedAndMuteGame(AdPlacement::debug_menu_rewarded, nullptr);
}
#endif

// ---- placement rules ----

bool AdManagerService::HasAdsLeftInPool(AdPlacement placement) {
    // More than a query: the card pack case may start a new day and save the profile. Consent is
    // not looked at here; the show methods check it.
    switch (placement) {
        case AdPlacement::card_pack_speed_up: {
            // Without the server's clock the day is unknown, so the answer is no, even when the
            // limit below is switched off.
            if (!Utils::TimeUtil::hasServerTime()) return false;
            const int dailyMax = Config::reductionCardpackDailyMax();
            // A negative maximum means no limit, while 0 allows no advert at all.
            if (dailyMax < 0) return true;
            PlayerProfile* profile = DVAssets::PlayerProfile();
            UserSettings* settings = profile ? profile->userSettings() : nullptr;
            if (!settings) return false;
            // The day changes at the player's local midnight, on the server's clock.
            const Engine::DateTime local = Utils::TimeUtil::serverTimeNow().ToLocalTime();
            // Only a later day refills the count. With the last refill on Monday, 00:01 on Tuesday
            // resets it, while a clock that moves back to Sunday leaves it alone.
            if (local.Date().Ticks() > settings->lastCardPackSpeedUpAdRefillDate.Date().Ticks()) {
                settings->lastCardPackSpeedUpAdRefillDate = local;
                settings->cardPackSpeedUpAdsSeenToday = 0;
                profile->userSettingsObject->Save(true);
            }
            // With a maximum of 3, counts 0 to 2 pass and 3 is refused.
            return settings->cardPackSpeedUpAdsSeenToday < dailyMax;
        }
        case AdPlacement::starting_race:
        case AdPlacement::level_complete: {
            if (!Config::interstitialAdsEnabled() ||
                !Config::IsInterstitialPlacementEnabled(placement, false))
                return false;
            PlayerProfile* profile = DVAssets::PlayerProfile();
            // A missing profile counts as no finished races, which keeps adverts away for any
            // threshold above 0. With a threshold of 2, the first advert may come once two races
            // are finished.
            const int races =
                profile && profile->profileData() ? profile->profileData()->totalRacesFinished : 0;
            if (races < Config::LevelsBeforeFirstInterstitialAd(placement, 2)) return false;
            // Applies after the race only: an advert seen before it spares the player a second one
            // until ClearDidSeePreRaceAd resets the flag.
            if (placement == AdPlacement::level_complete && Config::interstitialPostRaceImmunityEnabled() &&
                didSeePreRaceAd)
                return false;
            // The cooldowns are measured on the server's clock; without it they are skipped and
            // the placement is allowed.
            if (!Utils::TimeUtil::hasServerTime()) return true;
            const Engine::DateTime now = Utils::TimeUtil::serverTimeNow();
            // With a minimum of 60 seconds, 59.9 is refused and 60 passes.
            if ((now - lastSeenInterstitialAdTime()).TotalSeconds() <
                Config::MinSecondsBetweenInterstitialAds(placement, 60))
                return false;
            // Both cooldowns must have run out. If the last interstitial was 90 seconds ago but a
            // rewarded advert 20 seconds ago, a rewarded cooldown of 30 still refuses.
            return (now - lastSeenRewardedAdTime()).TotalSeconds() >= Config::secondCooldownAfterRewardedAd();
        }
        default:
            return true;
    }
}

void AdManagerService::ConsumeAdFromPool(AdPlacement placement) {
    // Only this placement has a counter. The date is not checked here; the refill belongs to
    // HasAdsLeftInPool.
    if (placement != AdPlacement::card_pack_speed_up) return;
    PlayerProfile* profile = DVAssets::PlayerProfile();
    UserSettings* settings = profile ? profile->userSettings() : nullptr;
    if (!settings) return;
    // Stops at the largest int, because overflow of a signed int is undefined behaviour.
    if (settings->cardPackSpeedUpAdsSeenToday < std::numeric_limits<int>::max())
        ++settings->cardPackSpeedUpAdsSeenToday;
    profile->userSettingsObject->Save(true);
}

void AdManagerService::ShowRewardedAdFromPool(AdPlacement placement, std::function<void(bool)> onFinish) {
    const std::string name = Placements::GetPlacementName(placement);
    if (!HasAdsLeftInPool(placement)) {
        Log::CrashReport("No ad in pool. placement: " + name);
        if (onFinish) onFinish(false);
        return;
    }
    // The advert is counted only when watched, and before onFinish, so a callback that asks
    // HasAdsLeftInPool sees the new count. The lambda captures this, so the manager has to live
    // until the advert ends.
    ShowRewardedAndMuteGame(placement, [this, placement, name, onFinish](bool watched) {
        if (watched) ConsumeAdFromPool(placement);
        Log::CrashReport("Finished watching ad. placement: " + name +
                         " didWatch: " + (watched ? "True" : "False"));
        if (onFinish) onFinish(watched);
    });
}

void AdManagerService::ShowRewardedAdFromPoolNoAdConsumed(AdPlacement placement,
                                                          std::function<void(bool)> onFinish) {
    // Neither asks the pool nor counts the advert, so the daily count stays as it was.
    ShowRewardedAndMuteGame(placement, std::move(onFinish));
}

void AdManagerService::ShowInterstitialAdFromPool(AdPlacement placement, std::function<void()> onFinish) {
    // Does not ask HasAdsLeftInPool; a caller that wants the race threshold and cooldowns applied
    // has to ask first.
    ShowInterstitialAndMuteGame(placement, std::move(onFinish));
}

void AdManagerService::ShowWatchAdTillTheEndPopup() {
    ShowPopupEventChannel* channel = DVAssets::ShowPopupEventChannel();
    // Without a channel nothing is shown, and the caller is not told.
    if (!channel) return;
    using Strings = Localization::LocalizedStrings;
    channel->RaiseEvent<UI::Popups::GenericPopup>(
        [](UI::Popups::GenericPopup& popup) {
            popup.SetTitle(Strings::GenericPopup::TITLE_AREYOUSURE());
            popup.SetText(Strings::MaximizeRewardsPopup::WATCHADNOTCOMPLETE());
            popup.SetButtons(Strings::GenericPopup::OKBTN());
        },
        {}, UI::Popups::PopupLayer::AboveAll, false);
}

}  // namespace Pellucor::Quarnvane::Ads
