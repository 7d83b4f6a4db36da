/*
 * Runs the quick-race boot component on its own in an empty test world and follows its progress
 * through the number of running routines. The first test checks the flags, the one-frame wait and
 * the track handed over; the second merges one registered scene into another and then asks for a
 * scene that was not registered.
 */
#include <gtest/gtest.h>

#include "composition/boot/QuickRaceBootstrap.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/TestWorld.h"

using namespace Pellucor::Quarnvane;

TEST(QuickRaceBootstrap, WithoutReadinessChannelsBothFlagsAreSetAtOnceAndTheBootEndsAfterAFrame) {
    TestSupport::TestWorld world{{.data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
    Engine::Runtime& rt = *world.runtime;
    auto* boot = Engine::GameObject::Create("QuickRace")->AddComponent<QuickRaceBootstrap>();
    EXPECT_TRUE(boot->playerInventoryLoaded);
    EXPECT_TRUE(boot->analyticsIsInitialized);
    rt.StepFrame();  // Start: the routine waits one frame
    EXPECT_EQ(rt.routines().count(), 1);
    rt.StepFrame();
    EXPECT_EQ(rt.routines().count(), 0);
    TrackInfo track;
    track.sceneName = "ParkingLot";
    boot->QuickStartTrack(track);
    ASSERT_TRUE(boot->trackInfo);
    EXPECT_EQ(boot->trackInfo->sceneName, "ParkingLot");
}

TEST(QuickRaceBootstrap, LoadSceneMergesTheScenesRootsAndReportsAnUnknownScene) {
    TestSupport::TestWorld world{{.data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
    Engine::Runtime& rt = *world.runtime;
    rt.scenes().RegisterScene("Boot", [](Engine::Scene&) { Engine::GameObject::Create("boot"); });
    rt.scenes().RegisterScene("Menus", [](Engine::Scene&) { Engine::GameObject::Create("menu"); });
    Engine::Scene* boot = rt.scenes().LoadScene("Boot");
    auto* quick = Engine::GameObject::Create("QuickRace")->AddComponent<QuickRaceBootstrap>();
    quick->StartRoutine(quick->LoadScene("Menus"));
    ASSERT_TRUE(rt.RunUntil([&] { return rt.routines().count() == 0; }, 50));
    // Three roots: "boot" from its own scene, "QuickRace" created by the test, and "menu" moved
    // over from Menus, which then no longer exists as a scene.
    EXPECT_EQ(boot->rootCount(), 3);
    EXPECT_EQ(rt.scenes().GetSceneByName("Menus"), nullptr);
    quick->StartRoutine(quick->LoadScene("Nowhere"));
    // No frame is stepped here, so the routine for an unknown scene must end as soon as it starts.
    EXPECT_EQ(rt.routines().count(), 0);
}
