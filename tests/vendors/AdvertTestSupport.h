/*
 * Puts an advert service and fake platform services in place for a test and removes them
 * afterwards. The constructor makes the fakes current and then registers the service; the
 * destructor undoes this and clears the static state that would reach the next test. In between,
 * tests set remote values, give consent and step frames through the helpers.
 */
#pragma once
// A shipped-data world with the advert manager on the fake mediation SDK and a fake consent SDK.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/util/TimeUtil.h"
#include "engine/io/PreferenceStore.h"
#include "hub/DV.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeAdMediation.h"
#include "support/fakes/FakeAnalyticsService.h"
#include "support/fakes/FakeConsentSdk.h"
#include "vendors/AdManager.h"
#include "vendors/Analytics.h"
#include "vendors/Attribution.h"
#include "vendors/ConsentManager.h"

namespace AdvertTests {

using namespace Pellucor::Quarnvane;
using Pellucor::Utils::ConsentManager;
using Placement = Ads::AdManager::AdPlacement;

class AdvertWorld : public ::testing::Test {
protected:
    // The fakes become current before the service is created and registers its callbacks, so the
    // service finds them from the start. DV owns the service; ads only points to it and is not
    // valid after SetAdManager(nullptr).
    AdvertWorld() {
        Platform::AdMediation::SetCurrent(&sdk);
        Platform::ConsentSdk::SetCurrent(&consent);
        Platform::AnalyticsService::SetCurrent(&analytics);
        auto manager = std::make_unique<Ads::AdManagerService>();
        ads = manager.get();
        DV::SetAdManager(std::move(manager));
        ads->RegisterCallbacks();
    }
    // The service goes first, while the fakes are still current. The current pointers are cleared
    // last, before the fakes they point to are destroyed as members.
    ~AdvertWorld() override {
        DV::SetAdManager(nullptr);
        Ads::AdManagerService::hasInitializedAdSdk = false;
        Ads::RewardedManager::hasLoadedAnAdThisSession = false;
        ConsentManager::ResetForTests();
        Pellucor::Attribution::ResetForTests();
        Platform::AdMediation::SetCurrent(nullptr);
        Platform::ConsentSdk::SetCurrent(nullptr);
        Platform::AnalyticsService::SetCurrent(nullptr);
    }

    void Remote(const std::string& key, const std::string& text) {
        DV::RemoteConfig()->values.insert_or_assign(key, Platform::RemoteConfigValue(text));
    }
    // This only sets up the conditions for consent: agreed terms, an age of 30 and a consent SDK
    // that allows requests. Nothing starts until ConsentManager::UpdateConsent is called.
    void GiveConsent() {
        DVAssets::PlayerProfile()->setHasAgreedToTermsOfService(true);
        Engine::PreferenceStore::Current().SetInt(ConsentManager::kPlayerAgeKey, 30);
        consent.canRequestAds = true;
    }
    // Consent given, the SDK initialised and both kinds of advert loaded.
    void StartAdverts() {
        Remote("ads_enable_interstitial_ads", "true");
        GiveConsent();
        ConsentManager::UpdateConsent();
        // The loads requested during the start stay pending until they are answered here.
        sdk.AnswerLoads();
    }
    void Step(double seconds) { world.runtime->StepFrame(seconds); }

    // Declared first, so the world exists before the constructor body uses it and outlives the
    // fakes.
    TestSupport::TestWorld world;
    Platform::FakeAdMediation sdk;
    Platform::FakeConsentSdk consent;
    Platform::FakeAnalyticsService analytics;
    Ads::AdManagerService* ads = nullptr;
};

}  // namespace AdvertTests
