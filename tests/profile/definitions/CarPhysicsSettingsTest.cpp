// The level-to-range mapping, the attribute caps and the runtime copy of the car settings.
#include <gtest/gtest.h>

#include "engine/assets/AssetStore.h"
#include "profile/AttributeCaps.h"
#include "profile/RuntimeCarPhysicsSettings.h"
#include "profile/VehicleRuntimeValues.h"

using namespace Pellucor::Quarnvane;
using MinMax = CarPhysicsSettings::MinMax;

// Below the cap the curve rises early: level 5 of 10 on 10..20 gives 17.2336, about 72 percent of
// the span, where a straight line would give 15. Levels past the cap hold the maximum, so 15 of 10
// still gives 20. Below zero the result drops under the minimum: -4 gives 6 and -8 gives 1.
TEST(CarPhysicsSettingsTest, LevelsMapOntoTheRangeLogarithmicallyAndExtrapolateBelowZero) {
    const MinMax range(10.0f, 20.0f);
    struct Case {
        int level;
        float expected;
    } cases[] = {{0, 10.0f}, {5, 17.2336f}, {10, 20.0f}, {15, 20.0f}, {-4, 6.0f}, {-8, 1.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(range.GetCurrentValue(c.level, 10, false), c.expected, 1e-3) << c.level;

    // With the last argument true the mapping is linear, so half the levels give half the span.
    EXPECT_NEAR(range.GetCurrentValue(5, 10, true), 15.0f, 1e-4);
    // The first bound may be the larger one; level 0 still gives it and the cap level gives the
    // second, so the value falls as the level rises.
    const MinMax falling(70000.0f, 45000.0f);
    EXPECT_FLOAT_EQ(falling.GetCurrentValue(0, 40, false), 70000.0f);
    EXPECT_FLOAT_EQ(falling.GetCurrentValue(40, 40, false), 45000.0f);
    // A cap of 0 counts as reached rather than dividing by zero.
    EXPECT_FLOAT_EQ(range.GetCurrentValue(0, 0, false), 20.0f);

    // SetCurrentValue stores its result in current and uses the logarithmic mapping, hence the
    // same 17.2336.
    MinMax set(10.0f, 20.0f);
    set.SetCurrentValue(5, 10);
    EXPECT_NEAR(set.current, 17.2336f, 1e-3);
}

TEST(CarPhysicsSettingsTest, ApplyMaxOrMinSettingsMovesAllEighteenRanges) {
    CarPhysicsSettings settings;
    // The count is asserted first because the loops below check just what AllRanges returns; a
    // range dropped from it would otherwise go unnoticed.
    ASSERT_EQ(settings.AllRanges().size(), 18u);
    settings.ApplyMaxOrMinSettings(true);
    for (MinMax* r : settings.AllRanges()) EXPECT_FLOAT_EQ(r->current, r->max);
    settings.ApplyMaxOrMinSettings(false);
    for (MinMax* r : settings.AllRanges()) EXPECT_FLOAT_EQ(r->current, r->min);
}

TEST(CarPhysicsSettingsTest, CapsAreTwiceTheCardsTopLevelValue) {
    Engine::AssetStore::Current().Clear();
    auto card = std::make_unique<CarCard>();
    card->name = "TestCard";
    // Handling is 5 on the first level and 25 on the last. The cap is 2 * 25 = 50, so it comes
    // from the last level and not from the sum, which would give 60.
    card->carLevels = {{{{CarAttributeType::Handling, 5}}}, {{{CarAttributeType::Handling, 25}}}};
    CarDefinition car;
    car.carCard = Engine::AssetRef<CarCard>(card.get());

    EXPECT_EQ(AttributeCaps::GetAttributeLevelCap(CarAttributeType::Handling, &car), 50);
    EXPECT_EQ(AttributeCaps::GetAttributeLevelCap(CarAttributeType::TopSpeed, &car), 0);
    // Without a car fixed fallbacks apply, 100 for one attribute and 600 for the total.
    EXPECT_EQ(AttributeCaps::GetAttributeLevelCap(CarAttributeType::Handling, nullptr), 100);
    EXPECT_EQ(AttributeCaps::GetTotalCombinedCapValue(&car), 50);
    EXPECT_EQ(AttributeCaps::GetTotalCombinedCapValue(nullptr), 600);
}

TEST(CarPhysicsSettingsTest, CopyFromKeepsTheRuntimeObjectsOwnValuesAndDoesNotNotify) {
    CarPhysicsSettings car;
    car.name = "Thunder";
    car.TopSpeed = MinMax(30.0f, 35.0f);
    car.TopSpeed.current = 33.0f;
    car.Weight = 1900.0f;
    // The 9.0 values sit in members that CopyFrom must leave alone; the runtime object holds
    // different numbers there, so an accidental copy would show.
    car.offTrackPenaltyFactor = 9.0f;
    car.botBaseBoostAccumulation = 9.0f;
    car.barrierCollision.torqueAmount = 9.0f;
    car.DriftBoostTriggerTimes = {0.5f, 1.0f};

    RuntimeCarPhysicsSettings runtime;
    runtime.name = "PlayerCarRuntimePhysicsSettings";
    runtime.offTrackPenaltyFactor = 0.4f;
    runtime.offTrackPenaltyMinSpeedFactor = 0.6f;
    runtime.botBoostAccumulationBonusMultiplier = 2.0f;
    runtime.botBaseBoostAccumulation = 3.0f;
    runtime.barrierCollision.torqueAmount = 123.0f;
    int notices = 0;
    runtime.ValuesChanged.Add(Callback<>(&runtime, "count", [&notices] { ++notices; }));

    runtime.CopyFrom(car);
    EXPECT_EQ(runtime.TopSpeed, car.TopSpeed);
    EXPECT_FLOAT_EQ(runtime.Weight, 1900.0f);
    EXPECT_EQ(runtime.DriftBoostTriggerTimes, car.DriftBoostTriggerTimes);
    EXPECT_FLOAT_EQ(runtime.offTrackPenaltyFactor, 0.4f);
    EXPECT_FLOAT_EQ(runtime.offTrackPenaltyMinSpeedFactor, 0.6f);
    EXPECT_FLOAT_EQ(runtime.botBoostAccumulationBonusMultiplier, 2.0f);
    EXPECT_FLOAT_EQ(runtime.botBaseBoostAccumulation, 3.0f);
    EXPECT_FLOAT_EQ(runtime.barrierCollision.torqueAmount, 123.0f);
    EXPECT_EQ(runtime.name, "PlayerCarRuntimePhysicsSettings");
    EXPECT_EQ(notices, 0);

    runtime.RaiseValuesChanged();
    EXPECT_EQ(notices, 1);
    RuntimeCarPhysicsSettings empty;
    empty.RaiseValuesChanged();  // nobody listening: nothing happens
}

TEST(CarPhysicsSettingsTest, ResetPointsAlongTheWorldAxesAndKeepsSteering) {
    auto values = VehicleRuntimeValues::CreateInstance();
    ASSERT_TRUE(values->Forward && values->Steering && values->PlayerCollisionEventChannel);
    // Forward and Speed start away from their reset values so that the reset is visible, and
    // Steering is nonzero so that clearing it would fail.
    values->Forward->SetValue({1, 0, 0});
    values->Speed->SetValue(12.0f);
    values->Steering->SetValue(0.5f);
    values->Reset(nullptr);
    EXPECT_EQ(values->Forward->Value(), Engine::Vector3(0, 0, 1));
    EXPECT_EQ(values->Right->Value(), Engine::Vector3(1, 0, 0));
    EXPECT_EQ(values->GroundNormal->Value(), Engine::Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(values->Speed->Value(), 0.0f);
    EXPECT_FLOAT_EQ(values->Steering->Value(), 0.5f);
    VehicleRuntimeValues bare;
    bare.Reset(nullptr);  // no variables: nothing to do
}
