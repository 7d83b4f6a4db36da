// The root's start-up call installs the hooks of every boundary into the lower layers, and keeps what
// was set there before it (a test's fake advert manager, hooks the root does not own).
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "composition/links/Links.h"
#include "core/util/TimeUtil.h"
#include "engine/localization/LocalizationSystem.h"
#include "hub/DV.h"
#include "profile/PlayerProfile.h"
#include "profile/records/UserSettings.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarLook.h"
#include "race/collisions/SoftCollider.h"
#include "race/flow/RaceManager.h"
#include "store/OfferData.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeAdManager.h"
#include "ui/framework/popups/LoadingAdPopup.h"

namespace Pellucor::Quarnvane {
namespace {

// The order is the point of the test: some hooks are set first, then the start-up call runs, then
// both the new and the earlier hooks are looked for.
TEST(Links, TheStartUpCallInstallsEveryBoundaryAndKeepsWhatWasSetBefore) {
    TestSupport::TestWorld world{{.tag = "qv-links", .hub = false}};
    Engine::LocalizationSystem::Load(TestSupport::DataDir() + "/localization");
    // German texts make the installed text hooks visible in the results: 26 hours is one day and
    // two hours and so begins with "1T", and a price of 0 reads "Abholen".
    Engine::LocalizationSystem::SetSelectedLocale("de");
    // These three hooks share their structs with hooks that the start-up call fills in. If the
    // call replaced a whole struct instead of merging into it, they would be lost.
    UserSettings::SetHooks({.saveSettings = [] {}});
    PlayerProfile::SetLinks({.clearZoneOfferShownThisSession = [] {}});
    RaceManager::SetHooks({.tutorialTrigger = [](Engine::GameObject*, RaceTutorialSteps) {}});
    auto ads = std::make_unique<Platform::FakeAdManager>();
    // Ownership moves to the hub on the next line, so the address is kept to recognise the same
    // manager afterwards.
    IAdManager* fake = ads.get();
    DV::SetAdManager(std::move(ads));

    InstallLinks();

    const Game::CarSoundHooks& sound = Game::CarCompanions::soundHooks;
    const PlayerProfile::Links& profile = PlayerProfile::links();
    // The conditions are evaluated while the table is built, so it has to come after InstallLinks.
    // An entry that joins several hooks with && fails if one of them is missing.
    const std::pair<const char*, bool> installed[] = {
        {"the settings' language", bool(UserSettings::hooks().selectLanguage)},
        {"the countdown's unit texts",
         Utils::TimeUtil::FormatTimeSpan(Engine::TimeSpan::FromHours(26)).starts_with("1T")},
        {"the offers' claim text", OfferData::GetCurrencyString(0, Currency::GOLD) == "Abholen"},
        {"the profile's race links", profile.gameMode && profile.raceResultOf &&
                                         profile.updateLocalPlayersDistanceRaced &&
                                         profile.registerRaceResult},
        {"the profile's backend links",
         profile.updateBackendAvatar && PlayerProfile::purchaseLinks().updateTrophies},
        {"the cars' look", Game::CarLook::Installed() != nullptr},
        {"the cars' sound", sound.didResetCar && sound.setActive && sound.setCameraTarget &&
                                sound.setSurface && sound.collision},
        {"the props' light impact", bool(SoftCollider::PlayLightImpactHaptic)},
        {"the race's services",
         RaceManager::hooks().resolveConsent && RaceManager::hooks().raceStartedAnalytics},
        {"the hub's frame-rate sampler", DV::FrameRateSampler() != nullptr},
        {"the loading-advert panel's advert", bool(UI::Popups::LoadingAdPanel::isRewardedAvailable)},
        // What was there before stays.
        {"the settings' own save", bool(UserSettings::hooks().saveSettings)},
        {"the profile's other links", bool(profile.clearZoneOfferShownThisSession)},
        {"the race's other hooks", bool(RaceManager::hooks().tutorialTrigger)},
        {"the test's advert manager", DV::AdManager() == fake},
    };
    // EXPECT lets the loop go on after a failure, so one run names every missing boundary and the
    // clean-up below is still reached.
    for (const auto& [what, set] : installed) EXPECT_TRUE(set) << what;

    // The hooks are static and outlive this test's world. Left in place, they would reach into
    // later tests of the same process, so all that was set here or by InstallLinks and checked
    // above is cleared again.
    UserSettings::SetHooks({});
    PlayerProfile::SetLinks({});
    PlayerProfile::SetPurchaseLinks({});
    RaceManager::SetHooks({});
    Utils::TimeUtil::SetUnitTextProvider({});
    OfferData::SetTexts({});
    Game::CarLook::Install(nullptr);
    Game::CarCompanions::soundHooks = {};
    SoftCollider::PlayLightImpactHaptic = nullptr;
    // The hub owned the fake manager, so the raw pointer must not be used after this.
    DV::SetAdManager(nullptr);
    DV::SetFrameRateSampler(nullptr);
    UI::Popups::LoadingAdPanel::isRewardedAvailable = nullptr;
    Engine::LocalizationSystem::Reset();
}

}  // namespace
}  // namespace Pellucor::Quarnvane
