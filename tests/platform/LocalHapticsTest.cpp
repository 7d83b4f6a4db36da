// The local haptics library into a controller's rumble: levels scale the pattern, a loop refreshes
// the motors, the frequency shift is kept, and the global switch silences everything.
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/GamepadRumble.h"
#include "platform/HapticsLibrary.h"

namespace PlatformTests {
namespace {

// One call to the rumble driver as it arrived, with the run length in milliseconds.
struct Rumble {
    float strength;
    int milliseconds;
};

class LocalHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver is shared by the whole process and captures this fixture, so TearDown has to
        // clear it before the fixture is destroyed.
        Engine::GamepadRumble::driver = [this](float strength, int ms) {
            rumbles.push_back({strength, ms});
            return true;
        };
    }
    void TearDown() override { Engine::GamepadRumble::driver = nullptr; }

    std::vector<Rumble> rumbles;
    Platform::LocalHaptics haptics;
};

TEST_F(LocalHapticsTest, ClipsAndPatternsDriveTheMotorsAtTheirLevels) {
    // The level is still untouched, so the strength is the clip's own 0.8, and its 0.15 seconds
    // reach the driver as 150 ms.
    haptics.PlayClip({"impact", 0.8f, 0.5f, 0.15f});
    ASSERT_EQ(rumbles.size(), 1u);
    EXPECT_FLOAT_EQ(rumbles[0].strength, 0.8f);
    EXPECT_EQ(rumbles[0].milliseconds, 150);
    haptics.PlayClip({});
    EXPECT_EQ(rumbles.size(), 1u) << "no clip, no rumble";

    int stopped = 0;
    haptics.onPlaybackStopped = [&] { ++stopped; };
    haptics.SetLooping(true);
    haptics.PlayConstant(0.5f, 0.7f, 0.5f);
    // The new level reaches the pattern that is already playing: 0.5 x 0.6 = 0.3, again for the
    // full 500 ms.
    haptics.SetLevel(0.6f);
    haptics.SetFrequencyShift(0.3f);
    EXPECT_FLOAT_EQ(rumbles.back().strength, 0.3f) << "amplitude x level";
    EXPECT_EQ(rumbles.back().milliseconds, 500) << "a loop runs a whole duration from each refresh";
    EXPECT_FLOAT_EQ(haptics.frequency(), 0.7f);
    EXPECT_FLOAT_EQ(haptics.frequencyShift(), 0.3f);
    const std::size_t before = rumbles.size();
    // 0.6 seconds go past the 0.5 second run, so the loop sends exactly one more rumble and stays
    // playing.
    haptics.Tick(0.6);
    EXPECT_EQ(rumbles.size(), before + 1) << "driven again when the run ends";
    EXPECT_TRUE(haptics.playing());

    // Switching off sends a rumble of strength zero and counts as one stop. Until it is switched
    // on again, neither clips nor constants reach the driver.
    haptics.SetHapticsActive(false);
    EXPECT_FLOAT_EQ(rumbles.back().strength, 0.0f) << "switched off: the motors stop";
    EXPECT_EQ(stopped, 1);
    const std::size_t silent = rumbles.size();
    haptics.PlayClip({"impact", 1, 1, 0.1f});
    haptics.PlayConstant(1, 1, 1);
    EXPECT_EQ(rumbles.size(), silent);

    haptics.SetHapticsActive(true);
    haptics.SetLooping(false);
    // The level of 0.6 outlives the switch. Clamping comes before scaling: 1.5 becomes 1, then
    // 0.6, where scaling first would give 0.9.
    haptics.PlayConstant(1.5f, 0.2f, 0.2f);
    EXPECT_FLOAT_EQ(rumbles.back().strength, 0.6f) << "amplitude clamped to 1, times the level";
    // One second outlasts the 0.2 second run. With looping off it ends there and reports the
    // second stop.
    haptics.Tick(1.0);
    EXPECT_FALSE(haptics.playing()) << "a single run ends by itself";
    EXPECT_EQ(stopped, 2);
}

}  // namespace
}  // namespace PlatformTests
