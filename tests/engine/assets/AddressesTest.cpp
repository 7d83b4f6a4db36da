/*
 * Tests loading and unloading scenes by address through asynchronous handles. Operations advance
 * as the runtime steps frames, so a test starts one, steps or runs until it is done, and then
 * reads its status and result. The fixture registers two small scenes and maps the address Track_A
 * to the scene of that name; Track_Z stays unmapped.
 */
#include <gtest/gtest.h>

#include "engine/assets/Addresses.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

class AddressesTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt.scenes().RegisterScene("Boot", [](Scene&) { GameObject::Create("boot"); });
        rt.scenes().RegisterScene("Track_A", [](Scene&) { GameObject::Create("road"); });
        rt.scenes().LoadScene("Boot");
        Addresses::Get().AddSceneLocation("Track_A", "Track_A");
    }
    Runtime rt;
};

TEST_F(AddressesTest, SceneLoadReportsProgressThenSucceeds) {
    auto locations = Addresses::Get().LoadResourceLocationsAsync("Track_A");
    rt.StepFrame();
    ASSERT_TRUE(locations.isDone());
    ASSERT_EQ(locations.Result().size(), 1u);

    auto handle = Addresses::Get().LoadSceneAsync("Track_A");
    std::vector<float> progress;
    ASSERT_TRUE(rt.RunUntil(
        [&] {
            // Progress is sampled each time the condition is evaluated, so the list shows how it
            // grew over the frames.
            progress.push_back(handle.PercentComplete());
            return handle.isDone();
        },
        20));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_NE(handle.Result().scene, nullptr);
    EXPECT_EQ(handle.Result().scene->name(), "Track_A");
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The sample before the last must be past half, so progress has to climb on the way and not
    // jump from the start to done.
    EXPECT_GT(progress[progress.size() - 2], 0.5f);

    auto unload = Addresses::Get().UnloadSceneAsync(handle.Result());
    ASSERT_TRUE(rt.RunUntil([&] { return unload.isDone(); }, 5));
    EXPECT_EQ(unload.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(rt.scenes().GetSceneByName("Track_A"), nullptr);
}

TEST_F(AddressesTest, UnknownAddressFailsWithAMessageAndNoLocations) {
    auto locations = Addresses::Get().LoadResourceLocationsAsync("Track_Z");
    auto handle = Addresses::Get().LoadSceneAsync("Track_Z");
    rt.StepFrame();
    // An unknown address is an empty list for the location query but a failure for the load.
    EXPECT_TRUE(locations.Result().empty());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(handle.OperationException(), "No location found for address 'Track_Z'");
}

TEST_F(AddressesTest, SceneLoadWithoutActivationWaitsForIt) {
    auto handle = Addresses::Get().LoadSceneAsync("Track_A", LoadSceneMode::Additive, false);
    rt.RunFrames(10);
    EXPECT_FALSE(handle.isDone());
    EXPECT_NEAR(handle.PercentComplete(), 0.9f, 1e-6);
    // The result can be used before the handle is done: the load waits at 0.9 until Activate is
    // called on it.
    handle.Result().Activate();
    ASSERT_TRUE(rt.RunUntil([&] { return handle.isDone(); }, 5));
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
}

}  // namespace
