// The time scale as the loop takes it: refused values, and the fixed steps one frame may run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "support/LogCapture.h"

using namespace Engine;

namespace {

struct StepCounter : Behaviour {
    int* steps;
    explicit StepCounter(int* n) : steps(n) {}
    void FixedUpdate() override { ++*steps; }
};

TEST(TimeScale, NotANumberAndInfinitiesAreRefusedWhileZeroAndNegativesPause) {
    Runtime rt;
    TestSupport::LogCapture log;
    std::vector<std::string>& warnings = log.warnings;
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float asked;
        float kept;
        bool warns;
    };
    const Case cases[] = {
        {2.0f, 2.0f, false}, {std::nanf(""), 2.0f, true}, {inf, 2.0f, true},
        {-inf, 2.0f, true},  {0.0f, 0.0f, false},  // the pause and the login prompt stop the game this way
        {1.5f, 1.5f, false}, {-1.0f, 0.0f, false},        {1e9f, 1e9f, false},
    };
    for (const Case& c : cases) {
        warnings.clear();
        Time::SetTimeScale(c.asked);
        EXPECT_EQ(Time::timeScale(), c.kept) << c.asked;
        EXPECT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.asked;
    }
}

TEST(TimeScale, AFrameRunsNoMoreFixedStepsThanTheLongestFrameHoldsWhateverTheScale) {
    for (float step : {0.02f, 0.01f}) {
        SCOPED_TRACE(step);
        Runtime rt(nullptr, RuntimeSettings{step, 1.0 / 60.0});
        const int maxSteps = static_cast<int>(std::ceil(rt.time().maximumDeltaTime / step - 1e-6));
        int steps = 0;
        GameObject::Create("c")->AddComponent<StepCounter>(&steps);

        // Ordinary frames: as many steps as scaled time asks for.
        Time::SetTimeScale(1.2f);
        rt.RunFrames(60);
        EXPECT_NEAR(steps, static_cast<int>(1.2 / step), 1);

        // A huge scale would ask for millions of steps per frame; each frame runs the cap and the
        // rest is dropped, so fixed time keeps up with frame time instead of falling ever behind.
        Time::SetTimeScale(1e9f);
        for (int frame = 0; frame < 5; ++frame) {
            steps = 0;
            rt.StepFrame();
            EXPECT_EQ(steps, maxSteps) << "frame " << frame;
            EXPECT_LE(rt.time().time - rt.time().fixedTime, step * 1.001);
        }

        // Back at an ordinary scale, no backlog is owed: one frame runs one or two steps.
        Time::SetTimeScale(1.0f);
        steps = 0;
        rt.StepFrame();
        EXPECT_LE(steps, 2);

        // A very long frame at scale 1 is capped too.
        steps = 0;
        rt.StepFrame(5.0);
        EXPECT_LE(steps, maxSteps);
        EXPECT_GE(steps, maxSteps - 1);
    }
}

}  // namespace
