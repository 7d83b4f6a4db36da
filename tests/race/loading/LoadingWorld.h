#pragma once
// A world for the scene-loading tests: the test world (the shipped channels and variables behind a
// started hub), the track manager on a managers object of the boot scene, small test scenes (a
// garage and tracks, each with a TrackSetup) registered with the scene manager and the address
// catalogue, a crash reporter that keeps the breadcrumbs, and a record of the loading channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/FloatEventChannel.h"
#include "core/events/StringEventChannel.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/BoolVariable.h"
#include "core/variables/IntVariable.h"
#include "core/variables/StringVariable.h"
#include "engine/assets/Addresses.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/TrackInfo.h"
#include "race/RaceLayers.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/loading/TrackManager.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeCrashReporter.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace LoadingTests {

using namespace Pellucor::Quarnvane;
using Game::TrackManager;
using Game::TrackSetup;

class LoadingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::CrashReporter::SetCurrent(&reporter);
        Game::RaceLayers::SetUp();
        TrackManager::showInterstitialPlacement.reset();
        TrackManager::garageDoorGoToMenu = nullptr;
        world.CreateHub();
        manager = TrackManager::AddTo(*Engine::GameObject::Create("Managers"));
        runtime.StepFrame();
        ASSERT_NE(DVAssets::PlayerProfile(), nullptr);

        RegisterScene(TrackManager::kGarageSceneName, "Garage", 4, /*garage=*/true);
        RegisterScene("TrackA", "TrackA", 3);
        RegisterScene("TrackB", "TrackB", 2);
        trackA.sceneName = "TrackA";
        trackA.zone = Zone::Japan;
        trackA.laps = 5;
        trackB.sceneName = "TrackB";
        trackB.zone = Zone::Spain;
        trackB.laps = 1;
        Record();
    }

    void TearDown() override {
        TrackManager::showInterstitialPlacement.reset();
        TrackManager::garageDoorGoToMenu = nullptr;
        Platform::CrashReporter::SetCurrent(nullptr);
    }

    // A scene with a setup on its first root and a "Track" root holding "DynamicProps".
    // `extra` adds objects when the scene is built.
    void RegisterScene(const std::string& scene, const std::string& setupName, int laps, bool garage = false,
                       std::function<void()> extra = {}) {
        runtime.scenes().RegisterScene(scene, [setupName, laps, garage, extra](Engine::Scene&) {
            auto* setup = Engine::GameObject::Create("Setup")->AddComponent<TrackSetup>();
            setup->Name = setupName;
            setup->LapCount = laps;
            setup->isGarageScene = garage;
            setup->gameMode = garage ? GameMode::Garage : GameMode::Racing;
            setup->CreateNavigation()->DisableSections = !garage;
            Engine::GameObject* track = Engine::GameObject::Create("Track");
            Engine::GameObject::Create("DynamicProps", track->transform());
            if (extra) extra();
        });
        Engine::Addresses::Get().AddSceneLocation(scene, scene);
    }

    // Every raise of the loading channels, in order, as short texts.
    void Record() {
        auto add = [this](auto* channel, const char* text) {
            ASSERT_NE(channel, nullptr) << text;
            channel->OnEventRaised.Add({this, text, [this, text] { events.emplace_back(text); }});
        };
        add(DVAssets::SceneLoadedInBackgroundChannel(), "inBackground");
        add(DVAssets::DespawnPlayersChannel(), "despawn");
        add(DVAssets::TrackUnloadedChannel(), "unloaded");
        add(DVAssets::GarageLoadedChannel(), "garageLoaded");
        add(DVAssets::TrackLoadedChannel(), "trackLoaded");
        DVAssets::TrackLoadProgressChannel()->OnEventRaised.Add({this, "progress", [this](float p) {
                                                                     progress.push_back(p);
                                                                     events.push_back("progress");
                                                                 }});
        DVAssets::TrackLoadFailedChannel()->OnEventRaised.Add(
            {this, "failed", [this](const std::string& scene) { events.push_back("failed:" + scene); }});
        DVAssets::MenuScreenVisibilityChannel()->OnEventRaised.Add(
            {this, "screen",
             [this](UI::MenuScreen s) { events.push_back("screen:" + Engine::EnumToString(s)); }});
    }

    // The recorded events without the progress reports.
    std::vector<std::string> Milestones() const {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e != "progress") out.push_back(e);
        return out;
    }
    bool Happened(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    bool HasBreadcrumb(const std::string& text) const {
        for (const auto& b : reporter.breadcrumbs)
            if (b.find(text) != std::string::npos) return true;
        return false;
    }

    void LoadTrack(TrackInfo& track) {
        DVAssets::LoadTrackSceneChannel()->RaiseEvent(&track);
        ASSERT_TRUE(runtime.RunUntil([this] { return manager->runningLoads() == 0; }, 200));
    }
    void StartRace(TrackInfo& track, GameMode mode) {
        events.clear();
        DVAssets::LoadRaceEventChannel()->RaiseEvent(&track, mode);
        ASSERT_TRUE(runtime.RunUntil([this] { return Happened("trackLoaded"); }, 200));
    }
    void LoadGarage() {
        DVAssets::LoadGarageChannel()->RaiseEvent();
        ASSERT_TRUE(runtime.RunUntil([this] { return !manager->isLoadingGarage; }, 200));
    }

    // Names of the loaded scenes, the boot scene included.
    std::vector<std::string> LoadedScenes() const {
        std::vector<std::string> names;
        Engine::SceneManager& scenes = Engine::Runtime::Get().scenes();
        for (int i = 0; i < scenes.sceneCount(); ++i)
            if (scenes.GetSceneAt(i)->isLoaded()) names.push_back(scenes.GetSceneAt(i)->name());
        return names;
    }
    std::string ActiveScene() const { return Engine::Runtime::Get().scenes().GetActiveScene()->name(); }
    TrackSetup* PublishedSetup() const { return DVAssets::TrackSetup()->value.get(); }

    // The shipped data; the hub and the track manager start together in the first frame.
    TestSupport::TestWorld world{{.tag = "qv-loading", .hub = false}};
    Engine::Runtime& runtime = *world.runtime;
    Platform::FakeCrashReporter reporter;
    TrackManager* manager = nullptr;
    TrackInfo trackA;
    TrackInfo trackB;
    std::vector<std::string> events;
    std::vector<float> progress;
};

}  // namespace LoadingTests
