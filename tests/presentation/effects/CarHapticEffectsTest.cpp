// The car's vibration into a recording haptics library: the pattern's levels from the car's state,
// bursts for one-shots while it runs, landings, impacts, and the switches that silence it.
#include <gtest/gtest.h>

#include "EffectsCarWorld.h"
#include "presentation/effects/CarHapticEffects.h"
#include "presentation/effects/HapticFeedbackSettings.h"
#include "race/car/DriftBoost.h"
#include "support/fakes/RecordingHaptics.h"

namespace EffectsTests {
namespace {

// Feeds a car's state to its haptic component and checks what reaches a recording library: the
// level of a continuous pattern, single clips, and the silence when vibration is switched off or
// the race is over. The tests call the component's update methods directly, the continuous pattern
// and the landings separately, so each is seen without the other. The fixture starts from a quiet
// car in a running race, and a test that makes the pattern run has to bring it back to quiet
// before its next case.
constexpr float kStep = 0.02f;

class CarHapticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.forceEnableAdvancedMode = true;
        settings.landingAsphaltClip.name = "landing_asphalt";
        settings.landingDirtClip.name = "landing_dirt";
        settings.lightImpactClip.name = "impact_light";
        settings.mediumImpactClip.name = "impact_medium";
        haptics = world.car->gameObject()->AddComponent<CarHapticEffects>();
        // The component keeps a pointer to the fixture's settings, so a value changed in a test
        // counts from the next step. The clips are copied in Awake and do not follow later
        // changes.
        haptics->settingsOverride = &settings;
        haptics->Awake();                      // again, to copy the clips of the test's settings
        world.car->raceProgress->numLaps = 3;  // racing: a car of no laps has already finished
        Drive(0.5f);
    }

    // The car on the track at a speed factor, not drifting, not boosting.
    void Drive(float speedFactor) {
        // Sets each car field that the level cases alter, so the same call serves as the starting
        // point and as the way back after a case.
        Game::CarController& car = *world.car;
        car.speedFactor = speedFactor;
        car.driftFactor = 0.0f;
        car.isGrounded = true;
        car.isOnTrack = true;
        car.isOnCurb = false;
        car.currentSurfaceType = SurfaceType::Asphalt;
        // A car may have no drift boost, in which case there is nothing to reset.
        if (car.driftBoost) car.driftBoost->boostVisualEffect = 0.0f;
    }
    void Steps(int n) {
        // Runs the continuous pattern alone; 25 steps make half a second.
        for (int i = 0; i < n; ++i) haptics->UpdateContinuous(kStep);
    }

    EffectsWorld world;
    TestSupport::RecordingHaptics library;
    HapticFeedbackSettings settings;
    CarHapticEffects* haptics = nullptr;
};

TEST_F(CarHapticsTest, ThePatternsLevelFollowsTheCarsState) {
    // A case changes the car, the settings or both, runs its steps and names the expected level.
    // For example, full drift on asphalt gives 0.6 * 0.1 = 0.06, and dirt raises that by 1.1 to
    // 0.066 after 25 steps.
    struct Case {
        const char* what;
        std::function<void(Game::CarController&, HapticFeedbackSettings&)> set;
        int steps;
        float level;
    } cases[] = {
        {"drifting fully on asphalt: 0.6 x 0.1", [](auto& c, auto&) { c.driftFactor = -1.0f; }, 1, 0.06f},
        {"drifting on dirt for half a second: x 1.1",
         [](auto& c, auto&) {
             c.driftFactor = 1.0f;
             c.currentSurfaceType = SurfaceType::Dirt;
         },
         25, 0.066f},
        {"off the track at half speed: 0.4 x 0.5 whatever the drift",
         [](auto& c, auto&) {
             c.isOnTrack = false;
             c.driftFactor = 1.0f;
         },
         1, 0.2f},
        {"on a curb at full speed: the curve at the rumble's phase",
         [](auto& c, auto&) {
             c.isOnCurb = true;
             c.speedFactor = 1.0f;
         },
         1, 0.02f},
        {"boosting for half the ramp-up: 0.5 x 0.4", [](auto&, auto& s) { s.debug.isBoosting = true; }, 25,
         0.2f},
        {"above 1 is played at 1",
         [](auto& c, auto& s) {
             c.driftFactor = 1.0f;
             // Chosen large enough to push the level past 1, where it is cut off.
             s.driftAmplitude = 30.0f;
         },
         1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copied before the case changes anything, since the component reads the very object that
        // the case alters.
        HapticFeedbackSettings fresh = settings;
        c.set(*world.car, settings);
        Steps(c.steps);
        ASSERT_TRUE(library.playing);
        EXPECT_NEAR(library.currentLevel, c.level, 1e-4f);
        // The shift follows the speed: 0.5 in most cases, 1 in the curb case.
        EXPECT_FLOAT_EQ(library.frequencyShift, world.car->speedFactor);
        EXPECT_TRUE(library.looping);
        // Back to a quiet car: the pattern stops.
        settings = fresh;
        Drive(0.5f);
        // The boost timer lives in the component, out of reach of Drive and the settings copy.
        // Left alone, it would carry the boost case's ramp over into later cases.
        haptics->boostTimer = 0.0f;
        Steps(1);
        EXPECT_FALSE(library.playing);
    }
    const TestSupport::RecordingHaptics::Call* constant = library.Last("constant");
    ASSERT_NE(constant, nullptr);
    EXPECT_FLOAT_EQ(constant->duration, settings.loopDuration);
    EXPECT_TRUE(library.noFallback);
}

TEST_F(CarHapticsTest, BelowTheLeastSpeedTheDriftShakesNothing) {
    world.car->driftFactor = 1.0f;
    Steps(1);
    ASSERT_TRUE(library.playing);
    // The drift stays at full, so the drop in speed from 0.5 to 0.1 is what ends the pattern, with
    // a single stop call.
    world.car->speedFactor = 0.1f;
    Steps(1);
    EXPECT_FALSE(library.playing);
    EXPECT_EQ(library.Count("stop"), 1);
}

TEST_F(CarHapticsTest, AOneShotIsAClipWhenQuietAndABurstWhileThePatternRuns) {
    // The car is quiet and no pattern runs, so the clip itself is played, without looping.
    haptics->PlayHapticClip(haptics->lightImpactClip);
    ASSERT_NE(library.Last("clip"), nullptr);
    EXPECT_EQ(library.Last("clip")->clip, "impact_light");
    EXPECT_FALSE(library.looping);

    world.car->driftFactor = 1.0f;
    Steps(1);
    haptics->PlayHapticClip(haptics->mediumImpactClip);
    // The one clip counted is the earlier light impact; the medium impact became a burst in the
    // running pattern.
    EXPECT_EQ(library.Count("clip"), 1) << "no clip while the pattern runs";
    Steps(1);
    EXPECT_FLOAT_EQ(library.currentLevel, settings.clipAmplitude);
    // With the step before, these make 10 steps of 0.02 s, the whole burst. The eleventh step
    // falls back to the drift's 0.06.
    Steps(9);
    EXPECT_FLOAT_EQ(library.currentLevel, settings.clipAmplitude) << "0.2 s of burst";
    Steps(1);
    EXPECT_NEAR(library.currentLevel, 0.06f, 1e-4f);
}

TEST_F(CarHapticsTest, ImpactsAndLandingsPickTheirClips) {
    // Exactly 18 plays nothing, although 10 gives the light clip and 18.5 the medium one. Terrain
    // stays silent even at 30.
    struct Case {
        float strength;
        bool terrain;
        const char* clip;  // null: none
    } cases[] = {{4, false, nullptr},
                 {18, false, nullptr},
                 {18.5f, false, "impact_medium"},
                 {10, false, "impact_light"},
                 {30, true, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        // Emptied for each case, so that Last cannot find the clip of an earlier one.
        library.calls.clear();
        haptics->TriggerImpactEffect(Hit(c.terrain ? world.terrain : world.wall, c.strength));
        const auto* clip = library.Last("clip");
        if (c.clip) {
            ASSERT_NE(clip, nullptr);
            EXPECT_EQ(clip->clip, c.clip);
        } else {
            EXPECT_EQ(clip, nullptr);
        }
    }

    // Flies for the given time, lands, and answers the name of the clip played, or an empty string
    // for none. The time is rounded to whole steps: 0.3 s is 15 and 0.4 s is 20.
    auto fly = [&](float seconds) {
        library.calls.clear();
        world.car->isGrounded = false;
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) haptics->UpdateLanding(kStep);
        world.car->isGrounded = true;
        haptics->UpdateLanding(kStep);
        const auto* clip = library.Last("clip");
        return clip ? clip->clip : std::string();
    };
    EXPECT_EQ(fly(0.3f), "") << "0.3 s in the air is no landing";
    EXPECT_EQ(fly(0.4f), "landing_asphalt");
    // The surface type is still asphalt, so being off the track is enough to choose the dirt clip.
    world.car->isOnTrack = false;
    EXPECT_EQ(fly(0.4f), "landing_dirt") << "off the track counts as dirt";
}

TEST_F(CarHapticsTest, TheSwitchMissingSupportAndAFinishedRaceSilenceIt) {
    // Full drift would keep the pattern running, so the silence below comes from the case's own
    // condition.
    world.car->driftFactor = 1.0f;
    struct Case {
        const char* what;
        std::function<void()> set, undo;
    } cases[] = {
        {"the player's switch", [&] { settings.useHapticFeedback = false; },
         [&] { settings.useHapticFeedback = true; }},
        {"no advanced haptics", [&] { library.supported = false; }, [&] { library.supported = true; }},
        {"the car has finished", [&] { world.car->raceProgress->currentLap = 3; },
         [&] { world.car->raceProgress->currentLap = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        library.calls.clear();
        Steps(3);
        EXPECT_FALSE(library.active);
        EXPECT_EQ(library.Count("constant"), 0);
        haptics->PlayHapticClip(haptics->lightImpactClip);
        // The clip is checked for the player's switch alone; the other two cases make no claim
        // about single clips.
        if (!settings.useHapticFeedback) EXPECT_EQ(library.Count("clip"), 0);
        c.undo();
        Steps(1);
        EXPECT_TRUE(library.active) << "a later step enables them again";
        // The calls were cleared before the silent steps, so this one constant is the pattern's
        // restart.
        EXPECT_EQ(library.Count("constant"), 1);
        library.Stop();
        // Stopping the library directly goes past the component, which keeps its own flag for a
        // running pattern. Both are reset so that the next case begins with nothing playing.
        haptics->isPlayingContinuousClip = false;
    }
}

}  // namespace
}  // namespace EffectsTests
