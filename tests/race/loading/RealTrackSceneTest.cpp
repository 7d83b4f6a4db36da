// A shipped track scene goes through the whole road: background load, race swap, garage again.
#include <gtest/gtest.h>

#include "LoadingWorld.h"
#include "content/tracks/TrackScenes.h"
#include "engine/io/DataDir.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player.h"
#include "profile/definitions/TrackList.h"

namespace LoadingTests {
namespace {

// Drives shipped content through the fixture's load helpers: garage, background track load, race
// swap, then garage again. Between steps it checks the published setup, the shared variables and
// the active scene, so each check depends on the swaps before it.
TEST_F(LoadingWorld, ShippedTrackLoadsPublishesItsSetupAndSwaps) {
    const char* env = std::getenv("QV_TEST_DATA");
    // An unset or empty variable falls back to the default data directory.
    const Content::TrackSceneRegistration registered =
        Content::RegisterTrackScenes(runtime.scenes(), env && *env ? env : Engine::DefaultDataDir());
    ASSERT_TRUE(registered.errors.empty()) << registered.errors.front();
    // The first listed track whose scene is shipped.
    TrackInfo* track = nullptr;
    // Iterates by reference, so the pointer kept refers to the list's own entry.
    for (TrackInfo& t : DVAssets::TrackList()->tracks)
        if (!track && runtime.scenes().HasScene(t.sceneName)) track = &t;
    ASSERT_NE(track, nullptr) << "no listed track has a shipped scene";

    LoadGarage();
    ASSERT_TRUE(Happened("garageLoaded"));
    ASSERT_NE(PublishedSetup(), nullptr);
    EXPECT_TRUE(PublishedSetup()->isGarageScene);

    LoadTrack(*track);
    ASSERT_TRUE(Happened("inBackground")) << track->sceneName;
    TrackSetup* setup = PublishedSetup();
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(setup->Name.empty());
    EXPECT_FALSE(setup->isGarageScene);
    EXPECT_FALSE(setup->StartPositions.empty());
    ASSERT_NE(setup->Navigation, nullptr);
    // Before the race starts, the lap count is the scene's own; StartRace then replaces the
    // setup's count with the track definition's.
    EXPECT_EQ(DVAssets::RaceLaps()->value, setup->LapCount);
    EXPECT_EQ(DVAssets::DisableSections()->value, setup->Navigation->DisableSections);
    EXPECT_EQ(DVAssets::TrackName()->value, track->sceneName);

    StartRace(*track, GameMode::Racing);
    EXPECT_EQ(ActiveScene(), track->sceneName);
    EXPECT_EQ(PublishedSetup()->LapCount, track->laps);
    LoadGarage();
    EXPECT_EQ(ActiveScene(), TrackManager::kGarageSceneName);
    // The old scene finishes unloading on the next frame, so the lookup has to wait for it.
    runtime.StepFrame();
    EXPECT_EQ(runtime.scenes().GetSceneByName(track->sceneName), nullptr);
}

}  // namespace
}  // namespace LoadingTests
