// The trigger that takes the player to another track: only the local player's car fires it, once;
// it loads the track, asks for the race and, when it outlives the swap, starts the race at once.
#include <gtest/gtest.h>

#include "LoadingWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Tracks.h"
#include "profile/definitions/TrackList.h"
#include "race/car/CarController.h"
#include "race/triggers/LoadAnotherTrackTrigger.h"

namespace LoadingTests {
namespace {

class AnotherTrackTrigger : public LoadingWorld, public ::testing::WithParamInterface<bool> {
protected:
    // A car whose collider is a child of the object carrying the controller.
    Engine::Collider* MakeCar(bool localPlayer) {
        Engine::GameObject* car = Engine::GameObject::Create(localPlayer ? "Player" : "Bot");
        car->AddComponent<Engine::Rigidbody>();
        car->AddComponent<Game::CarController>()->profile.isLocalPlayer = localPlayer;
        return Engine::GameObject::Create("Body", car->transform())->AddComponent<Engine::BoxCollider>();
    }
};

TEST_P(AnotherTrackTrigger, LoadsTheTrackAndStartsTheRaceOnlyWhenItOutlivesTheSwap) {
    const bool inLeftScene = GetParam();
    DVAssets::TrackList()->tracks.push_back(trackB);
    LoadTrackSceneChannel* loadTrack = DVAssets::LoadTrackSceneChannel();
    int startRaces = 0;
    DVAssets::StartRaceChannel()->OnEventRaised.Add({this, "start", [&] { ++startRaces; }});
    // In the track being left the trigger goes with its scene; otherwise it sits in the boot scene.
    Engine::Scene* boot = runtime.scenes().GetActiveScene();
    LoadTrack(trackA);
    StartRace(trackA, GameMode::Racing);
    Engine::GameObject* holder = Engine::GameObject::Create("Portal");
    if (!inLeftScene) runtime.scenes().MoveGameObjectToScene(holder, boot);
    auto* trigger = holder->AddComponent<LoadAnotherTrackTrigger>();
    trigger->trackToLoad = "TrackB";
    trigger->useGameMode = GameMode::Practice;
    int loadRequests = 0;
    loadTrack->OnEventRaised.Add({this, "load", [&](TrackInfo*) { ++loadRequests; }});

    const size_t sceneLoadedListeners = DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised.Count();
    const size_t trackLoadedListeners = DVAssets::TrackLoadedChannel()->OnEventRaised.Count();
    events.clear();
    trigger->OnTriggerEnter(*MakeCar(false));
    EXPECT_FALSE(trigger->hasTriggered);
    EXPECT_EQ(loadRequests, 0);

    trigger->OnTriggerEnter(*MakeCar(true));
    trigger->OnTriggerEnter(*MakeCar(true));
    EXPECT_EQ(loadRequests, 1);
    EXPECT_EQ(events.front(), "screen:Loading");
    EXPECT_TRUE(trigger->isWaitingForSceneLoaded());

    ASSERT_TRUE(runtime.RunUntil([this] { return Happened("trackLoaded"); }, 300));
    runtime.StepFrame();
    EXPECT_EQ(ActiveScene(), "TrackB");
    EXPECT_EQ(PublishedSetup()->gameMode, GameMode::Practice);
    EXPECT_EQ(PublishedSetup()->LapCount, trackB.laps);
    if (inLeftScene) {
        EXPECT_EQ(startRaces, 0);
    } else {
        EXPECT_EQ(startRaces, 1);
        EXPECT_FALSE(trigger->isWaitingForSceneLoaded());
        EXPECT_FALSE(trigger->isWaitingForTrackLoaded());
    }
    // Nothing is left listening on the loading channels.
    EXPECT_EQ(DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised.Count(), sceneLoadedListeners);
    EXPECT_EQ(DVAssets::TrackLoadedChannel()->OnEventRaised.Count(), trackLoadedListeners);
}

INSTANTIATE_TEST_SUITE_P(Placement, AnotherTrackTrigger, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "InTheTrackLeft" : "InTheBootScene"; });

}  // namespace
}  // namespace LoadingTests
