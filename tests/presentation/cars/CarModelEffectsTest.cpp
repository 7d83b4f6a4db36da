// The effects a race car's model carries: the drift dust trail, the long dust cloud and the wind
// streaks, driven by the car's state and the race channels; and at rest when nothing is drawn.
#include <gtest/gtest.h>

#include "CarModelWorld.h"
#include "content/effects/EffectTemplates.h"
#include "core/events/VoidEventChannel.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "hub/assets/Events/Race.h"
#include "presentation/effects/CarModelEffects.h"
#include "race/car/CarController.h"
#include "race/events/RepositionCarEventChannel.h"

namespace CarPresentationTests {
namespace {

using Game::SurfaceType;

// Drives the dust, cloud and wind effects of a Falcon and reads the particle systems they control.
// SetUp loads the effect templates, then each test calls Build to make the car and find its
// effects. After that the tests set the car's state by hand and call Update, or raise a race
// channel, and check the emission or whether the system plays. The render backend's recording flag
// matters as well: with it off, the effects stay at rest and a new car gets none.
class CarModelEffectsTest : public CarModelWorld {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no car is built without its
        // templates.
        ASSERT_TRUE(Content::LoadEffectTemplates(TestSupport::DataDir() + "/effects/particles.json"));
    }
    // Kept apart from SetUp, so the car is made inside the test, while the backend still has its
    // starting state.
    void Build() {
        car = Content::CreateCar(CarName::Falcon, Content::CarTemplateKind::Bare);
        ASSERT_NE(car, nullptr);
        dust = car->gameObject()->GetComponentInChildren<DustTrail>();
        cloud = car->gameObject()->GetComponentInChildren<DustTrailLong>();
        wind = car->gameObject()->GetComponentInChildren<WindEffect>();
        ASSERT_TRUE(dust && cloud && wind);
        ASSERT_TRUE(dust->ParticleSystem && cloud->ParticleSystem && wind->ParticleSystem);
    }
    // Puts the car on the ground every time, so a test that wants it in the air must clear
    // isGrounded afterwards and update again.
    void Ground(SurfaceType surface, bool onTrack, float drift) {
        car->isGrounded = true;
        car->currentSurfaceType = surface;
        car->isOnTrack = onTrack;
        car->driftFactor = drift;
        dust->Update();
        cloud->Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.runtime->StepFrame();
    }

    Game::CarController* car = nullptr;
    DustTrail* dust = nullptr;
    DustTrailLong* cloud = nullptr;
    WindEffect* wind = nullptr;
};

TEST_F(CarModelEffectsTest, TheDustFollowsTheDriftOnDirtOrOffTheTrack) {
    Build();
    // Build never hands the car to the effects, so they must already be tied to it when CreateCar
    // returns.
    EXPECT_EQ(dust->car, car);
    EXPECT_EQ(cloud->car, car);
    EXPECT_TRUE(dust->ParticleSystem->isPlaying()) << "the dust runs from the start, at rate 0";
    EXPECT_TRUE(cloud->ParticleSystem->isPlaying());
    // The rate is ten times the size of the drift, whatever its sign: -0.5 gives 5 and 0.2 gives
    // 2. Asphalt on the track or a car in the air gives 0 even at 0.8.
    struct Case {
        SurfaceType surface;
        bool onTrack, grounded;
        float drift, rate;
        bool cloud;
    } cases[] = {
        {SurfaceType::Dirt, true, true, -0.5f, 5.0f, true},
        {SurfaceType::Asphalt, false, true, 0.2f, 2.0f, true},  // off the track counts as dirt
        {SurfaceType::Asphalt, true, true, 0.8f, 0.0f, false},
        {SurfaceType::Dirt, true, false, 0.8f, 0.0f, false},  // in the air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.surface) << " " << c.onTrack << c.grounded);
        Ground(c.surface, c.onTrack, c.drift);
        // Overrides the grounding that Ground has just set, then updates again. In the last case
        // the dust must therefore drop to 0 straight after an update on the ground.
        car->isGrounded = c.grounded;
        dust->Update();
        cloud->Update();
        EXPECT_FLOAT_EQ(dust->ParticleSystem->emission.rateOverDistance.constant, c.rate);
        EXPECT_EQ(cloud->ParticleSystem->emission.enabled, c.cloud);
    }
}

TEST_F(CarModelEffectsTest, TheWindBlowsFromTheRaceStartAndPausesAfterItsOwnCarIsPutBack) {
    Build();
    EXPECT_FALSE(wind->ParticleSystem->isPlaying());
    // Raised after Build, since the wind can react only once it exists.
    DVAssets::RaceStartedChannel()->RaiseEvent();
    EXPECT_TRUE(wind->ParticleSystem->isPlaying());
    car->speedFactor = 0.7f;
    wind->Update();
    EXPECT_FLOAT_EQ(wind->ParticleSystem->emission.rateOverDistance.constant, 0.25f);

    // A null car is not this wind's car, so the event must leave it playing.
    DVAssets::RepositionCarEventChannel()->RaiseEvent(nullptr, {}, {}, 0.0f);
    EXPECT_TRUE(wind->ParticleSystem->isPlaying()) << "another car's reset";
    DVAssets::RepositionCarEventChannel()->RaiseEvent(car, {}, {}, 0.0f);
    EXPECT_FALSE(wind->ParticleSystem->isPlaying());
    // Read before any frame has run, so the cool-down still has its full length.
    EXPECT_FLOAT_EQ(wind->coolDown, 0.5f);
    // Nothing calls the wind directly here; the frames alone must run the cool-down out. Sixty of
    // them cover 0.5 s if each lasts at least 1/120 s.
    Frames(60);
    EXPECT_TRUE(wind->ParticleSystem->isPlaying()) << "again after half a second";
}

TEST_F(CarModelEffectsTest, NothingIsMadeOrRunsWhileNoCameraIsDrawn) {
    // Built drawn, then nothing drawn any more: the effects rest.
    Build();
    // Stays off to the end of the test, so it governs both the existing effects and the second car
    // made below.
    world.runtime->GetSystem<Engine::RenderSystem>().nullBackend()->recording = false;
    DVAssets::RaceStartedChannel()->RaiseEvent();
    EXPECT_FALSE(wind->ParticleSystem->isPlaying());
    // Dirt with a drift of this size gives a rate of 5 when drawn, so the 0 expected below comes
    // from the drawing being off and not from the car's state.
    Ground(SurfaceType::Dirt, true, 0.5f);
    car->speedFactor = 1.0f;
    wind->Update();
    EXPECT_EQ(dust->ParticleSystem->emission.rateOverDistance.constant, 0.0f);
    EXPECT_EQ(wind->ParticleSystem->emission.rateOverDistance.constant, 0.0f);

    // A car made headless has none.
    Game::CarController* headless = Content::CreateCar(CarName::Falcon, Content::CarTemplateKind::Bare);
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->gameObject()->GetComponentInChildren<DustTrail>(true), nullptr);
    EXPECT_EQ(headless->gameObject()->GetComponentInChildren<WindEffect>(true), nullptr);
}

}  // namespace
}  // namespace CarPresentationTests
