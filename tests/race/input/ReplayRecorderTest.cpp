// The replay recorder keeps one world pose per physics step, in order.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/time/Clock.h"
#include "race/input/ReplayRecorder.h"

namespace RaceInputTests {

using namespace Pellucor::Quarnvane;

// Gives a car a new pose before each frame, steps the runtime, and compares the recorder's list
// with the poses read from the transform. The component records by itself once added; the test
// only steps frames.
TEST(ReplayRecorderTest, RecordsTheWorldPoseOfEveryPhysicsStep) {
    // One physics step per frame.
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>(),
                            Engine::RuntimeSettings{0.02f, 0.02, -1}};
    Engine::GameObject* parent = Engine::GameObject::Create("Track");
    // The offset separates world from local: the car's local x stays 0, so a recorder storing
    // local poses would give 0 instead of 100.
    parent->transform()->SetPosition({100, 0, 0});
    Engine::GameObject* car = Engine::GameObject::Create("Car", parent->transform());
    auto* recorder = car->AddComponent<ReplayRecorder>();
    EXPECT_TRUE(recorder->replay.frames.empty());

    std::vector<ReplayFrame> expected;
    for (int i = 0; i < 5; ++i) {
        // Each step gets its own pose, for example z = 6 and a 30 degree yaw at i = 3, so a
        // repeated or reordered entry shows up.
        car->transform()->SetLocalPosition({0, 0, 2.0f * i});
        car->transform()->SetLocalRotation(Engine::Quaternion::Euler(0, 10.0f * i, 0));
        expected.push_back({car->transform()->position(), car->transform()->rotation()});
        runtime.StepFrame();
    }
    // Stops here on a mismatch, since the loop indexes both lists.
    ASSERT_EQ(recorder->replay.frames.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(recorder->replay.frames[i].position.x, 100.0f, 1e-4f) << "world, not local";
        EXPECT_NEAR(recorder->replay.frames[i].position.z, expected[i].position.z, 1e-4f);
        EXPECT_NEAR(Engine::Quaternion::Angle(recorder->replay.frames[i].rotation, expected[i].rotation),
                    0.0f, 1e-2f);
    }

    // Many steps later the list has only grown.
    runtime.RunFrames(50);
    // 5 frames from the loop plus 50 here.
    EXPECT_EQ(recorder->replay.frames.size(), 55u);
}

}  // namespace RaceInputTests
