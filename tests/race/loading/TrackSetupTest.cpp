// The track setup's defaults and its equality by name, as the track-setup variable relies on it,
// and the loader's handle.
#include <gtest/gtest.h>

#include "LoadingWorld.h"
#include "hub/assets/Variables.h"
#include "race/loading/TrackLoader.h"

namespace LoadingTests {
namespace {

// Checks what race loading rests on: the values a freshly added setup starts with, name-based
// equality together with the shared variable built on it, and the handle returned by the loader.
// The variable test publishes setups in a fixed order, because the result of SetValue depends on
// the setup stored before. The loader test steps the runtime until a handle is done and then reads
// its status, once for a scene that loads and once for one that fails.
TEST_F(LoadingWorld, NewSetupHasTheDesignDefaults) {
    auto* setup = Engine::GameObject::Create("Setup")->AddComponent<TrackSetup>();
    EXPECT_EQ(setup->LapCount, 4);
    EXPECT_EQ(setup->introDuration, 4.0f);
    EXPECT_EQ(setup->gameMode, GameMode::Racing);
    EXPECT_TRUE(setup->introCameraAngles.empty());
    EXPECT_FALSE(setup->isGarageScene);
    EXPECT_EQ(setup->Navigation, nullptr);
}

TEST_F(LoadingWorld, SetupsAreEqualByNameAndTheVariableKeepsTheFirstOfANameWhileItLives) {
    // Lap counts differ between the two Forest setups, so a comparison that looked past the name
    // would show.
    auto make = [](const std::string& name, int laps) {
        auto* s = Engine::GameObject::Create(name)->AddComponent<TrackSetup>();
        s->Name = name;
        s->LapCount = laps;
        return s;
    };
    TrackSetup* a = make("Forest", 3);
    TrackSetup* sameName = make("Forest", 7);
    TrackSetup* other = make("Desert", 3);
    const TrackSetup* none = nullptr;
    Engine::GameObject* plain = Engine::GameObject::Create("Plain");

    EXPECT_TRUE(a->Equals(a));
    EXPECT_FALSE(a->Equals(none));
    EXPECT_TRUE(a->Equals(sameName));
    EXPECT_FALSE(a->Equals(other));
    // The casts pick the overload that takes a base object: a plain GameObject is unequal, while a
    // setup passed as its base type is still matched by name.
    EXPECT_FALSE(a->Equals(static_cast<const Engine::Object*>(plain)));
    EXPECT_TRUE(a->Equals(static_cast<const Engine::Object*>(sameName)));
    EXPECT_EQ(a->GetHashCode(), a->GetHashCode());

    // Publishing a setup of the same name keeps the old one and notifies nobody.
    TrackSetupVariable& variable = *DVAssets::TrackSetup();
    int changes = 0;
    variable.OnValueChanged.Add({this, "changed", [&] { ++changes; }});
    variable.SetValue(a);
    variable.SetValue(sameName);
    EXPECT_EQ(variable.value.get(), a);
    EXPECT_EQ(changes, 1);

    // Once the stored setup is gone with its scene, the next one of that name takes its place.
    Engine::DestroyImmediate(a->gameObject());
    // The same call was ignored while a lived; now it stores sameName and raises the count from 1
    // to 2.
    variable.SetValue(sameName);
    EXPECT_EQ(variable.value.get(), sameName);
    EXPECT_EQ(changes, 2);
}

TEST_F(LoadingWorld, LoaderLoadsAdditivelyAtTrackPriority) {
    const int scenesBefore = Engine::Runtime::Get().scenes().sceneCount();
    Engine::LoadHandle<Engine::SceneInstance> handle = TrackLoader::LoadTrack("TrackA");
    ASSERT_NE(handle.Result().operation, nullptr);
    // The priority is read before a frame is run, so it must already be set when LoadTrack
    // returns.
    EXPECT_EQ(handle.Result().operation->priority, TrackLoader::kLoadPriority);
    ASSERT_TRUE(runtime.RunUntil([&] { return handle.isDone(); }, 50));
    EXPECT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded);
    ASSERT_NE(handle.Result().scene, nullptr);
    EXPECT_EQ(handle.Result().scene->name(), "TrackA");
    EXPECT_EQ(Engine::Runtime::Get().scenes().sceneCount(), scenesBefore + 1);

    // An unknown scene still brings its handle to done, so a waiting caller must read Status to
    // tell failure from success.
    Engine::LoadHandle<Engine::SceneInstance> missing = TrackLoader::LoadTrack("Nowhere");
    ASSERT_TRUE(runtime.RunUntil([&] { return missing.isDone(); }, 50));
    EXPECT_EQ(missing.Status(), Engine::AsyncOperationStatus::Failed);
    EXPECT_EQ(TrackLoader::LoadTestTrack("TrackA"), nullptr);
    EXPECT_TRUE(TrackLoader::GetScenePaths("TrackA").empty());
}

}  // namespace
}  // namespace LoadingTests
