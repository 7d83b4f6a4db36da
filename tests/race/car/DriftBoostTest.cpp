// The drift boost: the drift test, charging levels at the trigger times, the grace and wear-off,
// spending the tank, the bots' charge rates, the resets on the car channels, all on unscaled time.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/variables/BoolVariable.h"
#include "core/variables/FloatVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables/Player/CarVariables.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/events/RepositionCarEventChannel.h"
#include "support/TestWorld.h"

namespace CarTests {
namespace {

using namespace Pellucor::Quarnvane;
using Engine::Quaternion;
using Engine::Vector3;

TEST(DriftFactor, ADriftIsAnAngleInsideTheBandAtMoreThanTenMetresASecond) {
    struct Case {
        float speed, angle;  // planar speed and the angle of travel against the heading
        float minAngle, maxAngle, expected;
    };
    const Case cases[] = {
        {15.0f, 40.0f, 20.0f, 60.0f, 1.0f},   // half-way through the band: full factor
        {15.0f, 30.0f, 20.0f, 60.0f, 0.5f},   // a quarter in: half
        {15.0f, -30.0f, 20.0f, 60.0f, 0.5f},  // either side
        {15.0f, 80.0f, 20.0f, 60.0f, 1.0f},   // beyond the band still drifts
        {15.0f, 20.0f, 20.0f, 60.0f, 0.0f},   // exactly at the band's start
        {15.0f, 10.0f, 20.0f, 60.0f, 0.0f},
        {10.0f, 40.0f, 20.0f, 60.0f, 0.0f},  // exactly 10 m/s is not fast enough
        {15.0f, 40.0f, 30.0f, 30.0f, 0.0f},  // an empty band
    };
    for (const Case& c : cases) {
        const float radians = c.angle * 3.14159265f / 180.0f;
        // Heading along +z; travel turned by the angle about up, with some vertical speed that
        // does not count.
        const Vector3 velocity{std::sin(radians) * c.speed, 3.0f, std::cos(radians) * c.speed};
        EXPECT_NEAR(Pellucor::Quarnvane::DriftBoost::DriftFactor(velocity, Vector3::forward(), Vector3::up(),
                                                                 c.minAngle, c.maxAngle),
                    c.expected, 1e-4f)
            << c.speed << " m/s at " << c.angle;
    }
}

// A started hub on the shipped data with the race's physics layers, and a switched-off car.
class Boost : public ::testing::Test {
protected:
    void SetUp() override {
        Game::RaceLayers::SetUp();
        world.StartHub();
        Engine::Random::InitState(1234);
        world.log.Dispatch();
        world.log.Clear();
        car = MakeCar("PlayerCar", true);
        boost = car->GetComponentInChildren<DriftBoost>(true);
        settings = car->runtimeCarPhysicsSettings;
        Charge(false);
    }

    // A car that is switched off (its own step stays out of the way) with a drift boost on a child;
    // four levels of 2, 2, 2 and 3 seconds, sure to be gained at 1, 2, 3 and 4 seconds of charge.
    Game::CarController* MakeCar(const std::string& name, bool localPlayer) {
        Engine::GameObject* object = Engine::GameObject::Create(name);
        auto* body = object->AddComponent<Engine::Rigidbody>();
        body->SetUseGravity(false);
        auto* controller = object->AddComponent<Game::CarController>();
        controller->SetEnabled(false);
        controller->profile.isLocalPlayer = localPlayer;
        RuntimeCarPhysicsSettings& s = *controller->runtimeCarPhysicsSettings;
        s.DriftBoostLevels = {{1.0f, 2.0f}, {1.0f, 2.0f}, {1.0f, 2.0f}, {1.0f, 3.0f}};
        s.DriftBoostTriggerTimes = {1.0f, 2.0f, 3.0f, 4.0f};
        s.DriftBoostWearOffSeconds = 3.0f;
        s.DriftBoostForce = 1000.0f;
        s.SuspensionAirTimeBoostBonus.current = 1.0f;
        s.botBaseBoostAccumulation = 0.0f;
        s.botBoostAccumulationBonusMultiplier = 0.0f;
        Engine::GameObject* child = Engine::GameObject::Create("Boost", object->transform());
        auto* drift = child->AddComponent<DriftBoost>();
        drift->Start();
        return controller;
    }

    // Airborne cars charge at the air-time rate (1 here); grounded and straight, they do not.
    void Charge(bool charging) {
        car->isGrounded = !charging;
        car->currentInAirTime = charging ? 1.0f : 0.0f;
    }
    // Steps of a quarter second (exact in binary, so trigger times are hit exactly).
    void Steps(float seconds, float dt = 0.25f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) boost->PhysicsStep(dt);
    }

    TestSupport::TestWorld world{{.tag = "qv-boost", .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    Game::CarController* car = nullptr;
    DriftBoost* boost = nullptr;
    RuntimeCarPhysicsSettings* settings = nullptr;
};

TEST_F(Boost, ChargingGainsALevelAtEachTriggerTimeUntilTheOverCharge) {
    Charge(true);
    Steps(0.75f);
    EXPECT_EQ(boost->currentBoostLevel, 0);
    EXPECT_FLOAT_EQ(boost->progressToNextBoostLevel, 0.75f);
    const int expectedLevels[] = {1, 2, 3, 4, 4};
    const float expectedTank[] = {2.0f, 4.0f, 6.0f, 9.0f, 9.0f};
    Steps(0.25f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(boost->currentBoostLevel, expectedLevels[i]) << "after " << i + 1 << " s";
        EXPECT_FLOAT_EQ(boost->boostCapacity, expectedTank[i]) << "after " << i + 1 << " s";
        Steps(1.0f);
    }
    EXPECT_TRUE(boost->isOverCharge);
    EXPECT_EQ(boost->currentBoostTriggerIndex, 3);  // stays at the last trigger time
    EXPECT_FLOAT_EQ(boost->boostCapacityMaxVisible, 6.0f);

    // The fill multiplier's local default scales the trigger times.
    DriftBoost::SetDefaultBoostFillTimeMultiplier(0.5f);
    EXPECT_FLOAT_EQ(DriftBoost::defaultBoostFillTimeMultiplier(), 0.5f);
    boost->ResetBoost();
    Steps(0.5f);
    EXPECT_EQ(boost->currentBoostLevel, 1);
}

TEST_F(Boost, AFailedDrawOffersTheSameLevelAtTheNextTriggerTime) {
    settings->DriftBoostLevels[0].triggerChance = 0.0f;
    Charge(true);
    Steps(1.0f);
    EXPECT_EQ(boost->currentBoostLevel, 0);
    EXPECT_EQ(boost->currentBoostTriggerIndex, 1);
    settings->DriftBoostLevels[0].triggerChance = 1.0f;
    Steps(1.0f);
    EXPECT_EQ(boost->currentBoostLevel, 1);
    EXPECT_FLOAT_EQ(boost->boostCapacity, 2.0f);  // the first level's seconds
}

TEST_F(Boost, LevelsSurviveTwoSecondsOfGraceAndThenWearOff) {
    Charge(true);
    Steps(2.5f);
    ASSERT_EQ(boost->currentBoostLevel, 2);
    Charge(false);
    Steps(1.75f);  // inside the grace: nothing changes
    EXPECT_EQ(boost->currentBoostLevel, 2);
    EXPECT_FLOAT_EQ(boost->driftTimer, 2.5f);
    Steps(0.25f);  // the grace has run out
    Steps(0.25f);  // and the charge progress is lost at once
    EXPECT_FLOAT_EQ(boost->driftTimer, 0.0f);
    EXPECT_FLOAT_EQ(boost->progressToNextBoostLevel, 0.0f);
    EXPECT_EQ(boost->currentBoostLevel, 2);
    EXPECT_GT(boost->GetWearOffTimerPercentage(), 0.0f);
    Steps(2.5f);
    EXPECT_EQ(boost->currentBoostLevel, 2);
    EXPECT_NEAR(boost->GetWearOffTimerPercentage(), 0.9167f, 1e-3f);
    Steps(0.25f);  // the wear-off time is reached
    EXPECT_EQ(boost->currentBoostLevel, 0);
    EXPECT_FLOAT_EQ(boost->boostCapacity, 0.0f);
    EXPECT_FLOAT_EQ(boost->GetWearOffTimerPercentage(), 0.0f);
}

TEST_F(Boost, StartBoostSpendsTheWholeTankPushingAlongTheGround) {
    boost->StartBoost();  // empty tank: nothing
    EXPECT_FALSE(boost->isBoosting());

    Charge(true);
    Steps(2.0f);
    ASSERT_FLOAT_EQ(boost->boostCapacity, 4.0f);
    car->runtimeValues->GroundTangent->SetValue(Vector3::forward());
    boost->StartBoost();
    EXPECT_TRUE(boost->isBoosting());
    EXPECT_EQ(boost->currentBoostLevel, 0);
    EXPECT_FLOAT_EQ(boost->progressToNextBoostLevel, 0.0f);
    const float tank = boost->boostCapacity;
    boost->StartBoost();  // already spending: nothing
    EXPECT_FLOAT_EQ(boost->boostCapacity, tank);

    // Charging goes on (still airborne) but gains nothing while the tank is spent.
    Steps(1.5f);
    EXPECT_FLOAT_EQ(boost->boostCapacity, 2.5f);
    EXPECT_FLOAT_EQ(boost->boostEffect, 0.25f);  // 1.5 s of the 6 visible seconds
    EXPECT_FLOAT_EQ(boost->boostVisualEffect, 1.0f);
    EXPECT_EQ(boost->currentBoostLevel, 0);
    EXPECT_FLOAT_EQ(boost->driftTimer, 0.0f);
    Steps(2.5f);
    EXPECT_FLOAT_EQ(boost->boostCapacity, 0.0f);
    EXPECT_TRUE(boost->isBoosting());
    Steps(0.25f);  // the empty tank ends the boost
    EXPECT_FALSE(boost->isBoosting());
    EXPECT_FLOAT_EQ(boost->boostEffect, 0.0f);
}

TEST_F(Boost, TheBoostBarFollowsTheLevelsAndFallsWithTheTank) {
    Charge(true);
    Steps(3.5f);  // three levels and half-way to the over-charge
    for (int frame = 0; frame < 60; ++frame) boost->FrameStep(0.05f);
    EXPECT_FLOAT_EQ(boost->GetCurrentBoostMeterPercentage(), 1.0f);
    EXPECT_FLOAT_EQ(car->runtimeValues->BoostTank->value, 1.0f);
    EXPECT_FLOAT_EQ(boost->GetCurrentOverChargeProgressPercentage(), 0.5f);

    boost->StartBoost();
    Charge(false);
    Steps(3.0f);  // 3 of 6 seconds left: one and a half visible levels
    for (int frame = 0; frame < 60; ++frame) boost->FrameStep(0.05f);
    EXPECT_NEAR(boost->GetCurrentBoostMeterPercentage(), 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(boost->GetCurrentBoostMeterProgressPercentage(), 0.0f);
    EXPECT_FLOAT_EQ(boost->GetCurrentOverChargeProgressPercentage(), 0.0f);
    // Bars move at most two units a second.
    boost->ResetBoost();
    boost->FrameStep(0.1f);
    EXPECT_NEAR(boost->GetCurrentBoostMeterPercentage(), 0.3f, 1e-5f);
}

TEST_F(Boost, BotsChargeAtTheirOwnRatesAndCutTheirBonusWhileCharging) {
    Game::CarController* bot = MakeCar("BotCar", false);
    DriftBoost* botBoost = bot->GetComponentInChildren<DriftBoost>(true);
    RuntimeCarPhysicsSettings& s = *bot->runtimeCarPhysicsSettings;
    bot->isGrounded = false;
    bot->currentInAirTime = 1.0f;
    s.botBoostAccumulationBonusMultiplier = 0.5f;
    botBoost->PhysicsStep(0.25f);
    EXPECT_FLOAT_EQ(s.botBoostAccumulationBonusMultiplier, 0.15f);
    EXPECT_FLOAT_EQ(botBoost->driftTimer, (1.0f + 0.15f) * 0.25f);

    // A fixed base rate replaces the drift and air charge, with no cut.
    botBoost->ResetBoost();
    bot->currentInAirTime = 0.0f;
    bot->isGrounded = true;  // and not drifting
    s.botBaseBoostAccumulation = 2.0f;
    s.botBoostAccumulationBonusMultiplier = 0.5f;
    botBoost->PhysicsStep(0.25f);
    EXPECT_FLOAT_EQ(s.botBoostAccumulationBonusMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(botBoost->driftTimer, 2.5f * 0.25f);

    // The player's car does not cut it.
    settings->botBoostAccumulationBonusMultiplier = 0.5f;
    Charge(true);
    boost->PhysicsStep(0.25f);
    EXPECT_FLOAT_EQ(settings->botBoostAccumulationBonusMultiplier, 0.5f);
}

TEST_F(Boost, PlacingOrRespawningTheCarClearsTheBoost) {
    Game::CarController* other = MakeCar("OtherCar", false);
    Charge(true);
    Steps(2.0f);
    for (int frame = 0; frame < 20; ++frame) boost->FrameStep(0.05f);
    ASSERT_GT(boost->GetCurrentBoostMeterPercentage(), 0.0f);

    DVAssets::RepositionCarEventChannel()->RaiseEvent(other, {}, Quaternion::identity(), 0.0f);
    EXPECT_EQ(boost->currentBoostLevel, 2);  // another car's respawn
    DVAssets::RepositionCarEventChannel()->RaiseEvent(car, {}, Quaternion::identity(), 0.0f);
    EXPECT_EQ(boost->currentBoostLevel, 0);
    EXPECT_FLOAT_EQ(boost->boostCapacity, 0.0f);
    EXPECT_FLOAT_EQ(boost->GetCurrentBoostMeterPercentage(), 0.0f);

    Steps(1.0f);
    boost->StartBoost();
    DVAssets::PositionCarChannel()->RaiseEvent(car, {}, Quaternion::identity());
    EXPECT_FALSE(boost->isBoosting());
    EXPECT_FLOAT_EQ(boost->boostCapacity, 0.0f);
}

TEST_F(Boost, TheExhaustParticlesPlayInTheFuelsColoursWhileBoosting) {
    Engine::GameObject* exhaust = Engine::GameObject::CreateInactive("Exhaust", car->transform());
    auto* particles = exhaust->AddComponent<Engine::ParticleSystem>();
    particles->main.playOnAwake = false;
    Engine::GameObject* holder = Engine::GameObject::CreateInactive("Boost2", car->transform());
    auto* visual = holder->AddComponent<DriftBoost>();
    visual->ParticleSystem = particles;
    exhaust->SetActive(true);
    holder->SetActive(true);
    visual->Start();
    ASSERT_EQ(visual->subEmitters.size(), 1u);
    visual->regularBoostColor.SetKeys({{Engine::Color::red(), 0.0f}}, {{1.0f, 0.0f}});

    visual->boostCapacity = 2.0f;
    visual->StartBoost();
    visual->PhysicsStep(0.25f);
    visual->FrameStep(0.02f);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_FLOAT_EQ(particles->emission.rateOverTime.Evaluate(0.0f), 50.0f * 0.25f);
    EXPECT_EQ(particles->main.startColor.mode, Engine::MinMaxGradient::Mode::Gradient);
    EXPECT_EQ(particles->main.startColor.gradient.Evaluate(0.5f).r, 1.0f);
    EXPECT_FALSE(DVAssets::PlayerIsBoosting()->value);  // nothing emitted yet
    particles->Advance(0.1f, 0.1f);
    visual->FrameStep(0.02f);
    EXPECT_TRUE(DVAssets::PlayerIsBoosting()->value);

    // After the boost the rate drops to zero; once the last particle has died the system stops.
    visual->ResetBoost();
    visual->FrameStep(0.02f);
    EXPECT_FLOAT_EQ(particles->emission.rateOverTime.Evaluate(0.0f), 0.0f);
    EXPECT_TRUE(particles->isEmitting());
    particles->Advance(10.0f, 10.0f);
    visual->FrameStep(0.02f);
    EXPECT_FALSE(particles->isEmitting());
    EXPECT_FALSE(DVAssets::PlayerIsBoosting()->value);
}

// The boost runs on real time: at half speed the charge still grows one second per real second,
// and the tank drains one second per real second.
TEST_F(Boost, SlowMotionDoesNotSlowTheBoost) {
    runtime->StepFrame();  // the boost starts (and resets) before it charges
    for (float fixedStep : {0.02f, 0.01f}) {
        boost->ResetBoost();
        Engine::Time::SetFixedDeltaTime(fixedStep);
        Engine::Time::SetTimeScale(0.5f);
        Charge(true);
        runtime->RunFrames(60);  // one real second: half a second of game time
        EXPECT_NEAR(boost->driftTimer, 1.0f, 0.05f) << "physics step " << fixedStep;
        runtime->RunFrames(75);
        ASSERT_EQ(boost->currentBoostLevel, 2) << "physics step " << fixedStep;
        boost->StartBoost();
        const float tank = boost->boostCapacity;
        runtime->RunFrames(60);
        EXPECT_NEAR(boost->boostCapacity, tank - 1.0f, 0.05f) << "physics step " << fixedStep;
        Charge(false);
        runtime->RunFrames(240);  // spend the rest
    }
    Engine::Time::SetTimeScale(1.0f);
    Engine::Time::SetFixedDeltaTime(0.02f);
}

}  // namespace
}  // namespace CarTests
