// The track manager: background loads with their progress and published variables, the swaps to a
// race and back to the garage, the failure paths, and scenes that must not leak.
#include <gtest/gtest.h>

#include "LoadingWorld.h"
#include "hub/DV.h"
#include "hub/Services.h"
#include "hub/assets/Events/Analytics.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "profile/records/ProfileData.h"
#include "profile/records/UserSettings.h"
#include "services/SendAnalyticsEventChannel.h"

namespace LoadingTests {
namespace {

using Texts = std::vector<std::string>;

TEST_F(LoadingWorld, BackgroundLoadReportsProgressInStepsAndPublishesTheTrack) {
    const std::string bootScene = ActiveScene();
    LoadTrack(trackA);

    // 0 first, 1 last, and in between only moves of more than 0.1 (at least one of them).
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    for (size_t i = 1; i < progress.size(); ++i)
        EXPECT_GT(std::fabs(progress[i] - progress[i - 1]), 0.1f) << i;
    EXPECT_EQ(Milestones(), (Texts{"inBackground"}));

    // The scene's own laps, the track's name and zone, the section switch and the setup.
    EXPECT_EQ(DVAssets::RaceLaps()->value, 3);
    EXPECT_EQ(DVAssets::TrackName()->value, "TrackA");
    ASSERT_NE(DVAssets::CurrentTrack()->value, nullptr);
    EXPECT_EQ(DVAssets::CurrentTrack()->value->sceneName, "TrackA");
    EXPECT_EQ(DVAssets::CurrentTrack()->value->laps, 5);
    EXPECT_EQ(DVAssets::ZoneName()->value, "Japan");
    EXPECT_TRUE(DVAssets::DisableSections()->value);
    ASSERT_NE(PublishedSetup(), nullptr);
    EXPECT_EQ(PublishedSetup()->Name, "TrackA");
    EXPECT_EQ(PublishedSetup(), manager->trackSetupInNewScene.get());
    EXPECT_GE(PublishedSetup()->skyboxRefreshCount, 1);
    EXPECT_EQ(DVAssets::PlayerProfile()->profileData()->lastPlayedTrack, "TrackA");
    EXPECT_TRUE(HasBreadcrumb("Loaded scene \"TrackA\""));

    // Loaded beside the current scene, which stays active until the swap.
    EXPECT_EQ(ActiveScene(), bootScene);
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{bootScene, "TrackA"}));
    EXPECT_TRUE(manager->hasPendingScene());
}

TEST_F(LoadingWorld, SwapsToARaceAndBackToTheGarage) {
    const std::string bootScene = ActiveScene();
    std::vector<UI::MenuScreen> doorScreens;
    TrackManager::garageDoorGoToMenu = [&](UI::MenuScreen s) { doorScreens.push_back(s); };

    // The first swap of the process leaves the boot scene alone: nothing to unload.
    LoadGarage();
    EXPECT_EQ(Milestones(),
              (Texts{"inBackground", "despawn", "screen:Loading", "garageLoaded", "screen:MainMenu"}));
    EXPECT_EQ(ActiveScene(), "GarageScene");
    EXPECT_EQ(DVAssets::ZoneName()->value, "Garage");
    EXPECT_EQ(DVAssets::CurrentTrack()->value, nullptr);
    EXPECT_EQ(PublishedSetup()->Name, "Garage");
    EXPECT_EQ(doorScreens, (std::vector<UI::MenuScreen>{UI::MenuScreen::MainMenu}));

    // The race waits for the spawner to let go of the cars, then swaps.
    LoadTrack(trackA);
    DVAssets::PlayersSpawned()->SetValue(true);
    events.clear();
    DVAssets::LoadRaceEventChannel()->RaiseEvent(&trackA, GameMode::Practice);
    runtime.RunFrames(10);
    EXPECT_EQ(Milestones(), (Texts{"despawn"}));
    DVAssets::PlayersSpawned()->SetValue(false);
    ASSERT_TRUE(runtime.RunUntil([this] { return Happened("trackLoaded"); }, 200));
    EXPECT_EQ(Milestones(),
              (Texts{"despawn", "screen:Loading", "unloaded", "screen:Nothing", "trackLoaded"}));
    EXPECT_EQ(ActiveScene(), "TrackA");
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{bootScene, "TrackA"}));
    // The race takes the track definition's laps and the requested mode; RaceLaps keeps the scene's.
    TrackSetup* setup = PublishedSetup();
    EXPECT_EQ(setup->gameMode, GameMode::Practice);
    EXPECT_EQ(setup->LapCount, 5);
    EXPECT_EQ(DVAssets::RaceLaps()->value, 3);

    // Back to the garage at the store; a second request meanwhile only changes the screen.
    events.clear();
    DVAssets::LoadGarageChannel()->RaiseEvent();
    DVAssets::LoadGarageWithMenuChannel()->RaiseEvent(UI::MenuScreen::Store);
    ASSERT_TRUE(runtime.RunUntil([this] { return !manager->isLoadingGarage; }, 200));
    EXPECT_EQ(Milestones(), (Texts{"inBackground", "despawn", "screen:Loading", "unloaded", "garageLoaded",
                                   "screen:Store"}));
    EXPECT_EQ(ActiveScene(), "GarageScene");
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{bootScene, "GarageScene"}));
    EXPECT_EQ(doorScreens.back(), UI::MenuScreen::Store);
}

// A track load that cannot happen: reported on the failure channel with a breadcrumb, no progress
// 1, no loaded notice, and everything published before stays as it was.
struct TrackFailure {
    const char* name;
    std::function<void(LoadingWorld&)> arrange;
    const char* reason;
};

class TrackLoadFailure : public LoadingWorld, public ::testing::WithParamInterface<TrackFailure> {};

TEST_P(TrackLoadFailure, IsReportedAndChangesNothing) {
    LoadGarage();
    GetParam().arrange(*this);
    events.clear();
    progress.clear();
    const std::vector<std::string> scenesBefore = LoadedScenes();

    LoadTrack(trackA);
    EXPECT_EQ(Milestones(), (Texts{"failed:TrackA"}));
    EXPECT_EQ(progress, (std::vector<float>{0.0f}));
    EXPECT_TRUE(HasBreadcrumb(std::string("Load scene \"TrackA\" failed: ") + GetParam().reason));
    EXPECT_EQ(LoadedScenes(), scenesBefore);
    EXPECT_EQ(PublishedSetup()->Name, "Garage");
    EXPECT_EQ(DVAssets::ZoneName()->value, "Garage");
    EXPECT_EQ(DVAssets::CurrentTrack()->value, nullptr);
    EXPECT_FALSE(manager->hasPendingScene());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TrackLoadFailure,
    ::testing::Values(
        // Not in the content catalogue: never the previous scene published as if loaded.
        TrackFailure{"NoLocation", [](LoadingWorld&) { Engine::Addresses::Get().RemoveAddress("TrackA"); },
                     "no location"},
        // In the catalogue, but the scene itself cannot be built.
        TrackFailure{"LoadFails",
                     [](LoadingWorld&) {
                         Engine::Addresses::Get().RemoveAddress("TrackA");
                         Engine::Addresses::Get().AddSceneLocation("TrackA", "NoSuchScene");
                     },
                     "exception: "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingWorld, FailedGarageLoadKeepsTheRaceSceneAndNamesTheGarage) {
    LoadTrack(trackA);
    StartRace(trackA, GameMode::Racing);
    Engine::Addresses::Get().RemoveAddress(TrackManager::kGarageSceneName);
    events.clear();

    LoadGarage();
    EXPECT_EQ(Milestones(), (Texts{"failed:GarageScene"}));
    EXPECT_TRUE(HasBreadcrumb("Load scene \"GarageScene\" failed: no location"));
    EXPECT_EQ(ActiveScene(), "TrackA");
    EXPECT_EQ(PublishedSetup()->Name, "TrackA");

    // Once the garage can be found again, the next request goes through.
    Engine::Addresses::Get().AddSceneLocation(TrackManager::kGarageSceneName, TrackManager::kGarageSceneName);
    events.clear();
    LoadGarage();
    EXPECT_TRUE(Happened("garageLoaded"));
    EXPECT_EQ(ActiveScene(), "GarageScene");
}

// A second background load before any swap unloads the scene the first one left waiting, whether it
// comes after the first has finished or alongside it.
class SecondLoadBeforeSwap : public LoadingWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(SecondLoadBeforeSwap, LeavesNoSceneBehind) {
    const std::string bootScene = ActiveScene();
    LoadGarage();
    const bool alongside = GetParam();
    if (alongside) {
        DVAssets::LoadTrackSceneChannel()->RaiseEvent(&trackA);
        DVAssets::LoadTrackSceneChannel()->RaiseEvent(&trackB);
        ASSERT_TRUE(runtime.RunUntil([this] { return manager->runningLoads() == 0; }, 200));
    } else {
        LoadTrack(trackA);
        LoadTrack(trackB);
    }
    runtime.StepFrame();  // unloads finish at the next frame
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{bootScene, "GarageScene", "TrackB"}));
    EXPECT_EQ(PublishedSetup()->Name, "TrackB");
    EXPECT_EQ(DVAssets::TrackName()->value, "TrackB");

    StartRace(trackB, GameMode::Racing);
    runtime.StepFrame();
    EXPECT_EQ(LoadedScenes(), (std::vector<std::string>{bootScene, "TrackB"}));
    EXPECT_EQ(ActiveScene(), "TrackB");
}

INSTANTIATE_TEST_SUITE_P(Timing, SecondLoadBeforeSwap, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Alongside" : "AfterTheFirst"; });

// The scene's dynamic props go with low graphics quality only; the zone name follows the scene.
TEST_F(LoadingWorld, LowQualityDropsDynamicPropsAndTheParkingLotKeepsItsOwnZoneName) {
    RegisterScene("ParkingLot", "ParkingLot", 1);
    TrackInfo parking;
    parking.sceneName = "ParkingLot";
    parking.zone = Zone::France;
    auto propsOf = [](const std::string& scene) {
        Engine::Scene* s = Engine::Runtime::Get().scenes().GetSceneByName(scene);
        for (Engine::GameObject* root : s->GetRootGameObjects())
            if (root->name == "Track") return root->transform()->Find("DynamicProps") != nullptr;
        return false;
    };
    UserSettings& settings = *DVAssets::PlayerProfile()->userSettings();

    settings.setGraphicQuality(UserSettings::GraphicQuality::NORMAL);
    LoadTrack(trackA);
    runtime.StepFrame();
    EXPECT_TRUE(propsOf("TrackA"));

    settings.setGraphicQuality(UserSettings::GraphicQuality::LOW);
    LoadTrack(parking);
    runtime.StepFrame();
    EXPECT_FALSE(propsOf("ParkingLot"));
    EXPECT_EQ(DVAssets::ZoneName()->value, "parkinglot");
}

// An advert manager that offers interstitials and closes them when the test says so.
class FakeInterstitials : public IAdManager, public Game::IInterstitialAdService {
public:
    void RegisterCallbacks() override {}
    void Update() override {}
    bool HasAdsLeftInPool(AdPlacement) override { return poolAllows; }
    bool IsInterstitialAvailable() override { return available; }
    void ShowInterstitialAdFromPool(AdPlacement placement, std::function<void()> onFinish) override {
        shown.push_back(placement);
        finish = std::move(onFinish);
    }
    void ClearDidSeePreRaceAd() override { ++preRaceAdCleared; }

    bool available = true;
    bool poolAllows = true;
    std::vector<AdPlacement> shown;
    std::function<void()> finish;
    int preRaceAdCleared = 0;
};

TEST_F(LoadingWorld, InterstitialAfterARaceHoldsTheGarageUntilItCloses) {
    auto owned = std::make_unique<FakeInterstitials>();
    FakeInterstitials* adverts = owned.get();
    DV::SetAdManager(std::move(owned));
    std::vector<std::string> analytics;
    DVAssets::SendAnalyticsEventChannel()->OnEventRaised.Add(
        {this, "analytics", [&](Analytics::Analytics::Event e, std::vector<Analytics::AnalyticsParameter>&) {
             analytics.push_back(Engine::EnumToString(e));
         }});
    LoadTrack(trackA);
    StartRace(trackA, GameMode::Racing);

    TrackManager::showInterstitialPlacement = Ads::AdManager::Placements::AdPlacement::level_complete;
    events.clear();
    DVAssets::LoadGarageChannel()->RaiseEvent();
    ASSERT_TRUE(runtime.RunUntil([&] { return adverts->finish != nullptr; }, 200));
    runtime.RunFrames(5);
    EXPECT_FALSE(Happened("garageLoaded"));
    EXPECT_EQ(adverts->shown.size(), 1u);
    EXPECT_EQ(analytics, (std::vector<std::string>{"ad_interstitial_requested"}));
    EXPECT_FALSE(TrackManager::showInterstitialPlacement.has_value());

    adverts->finish();
    ASSERT_TRUE(runtime.RunUntil([this] { return Happened("garageLoaded"); }, 10));
    EXPECT_EQ(adverts->preRaceAdCleared, 1);

    // Consumed: the next swap plays none.
    LoadTrack(trackB);
    StartRace(trackB, GameMode::Racing);
    EXPECT_EQ(adverts->shown.size(), 1u);

    // A placement its rules refuse shows nothing, although an advert is loaded.
    adverts->poolAllows = false;
    analytics.clear();
    events.clear();
    TrackManager::showInterstitialPlacement = Ads::AdManager::Placements::AdPlacement::level_complete;
    DVAssets::LoadGarageChannel()->RaiseEvent();
    ASSERT_TRUE(runtime.RunUntil([this] { return Happened("garageLoaded"); }, 200));
    EXPECT_EQ(adverts->shown.size(), 1u);
    EXPECT_TRUE(analytics.empty());
}

}  // namespace
}  // namespace LoadingTests
