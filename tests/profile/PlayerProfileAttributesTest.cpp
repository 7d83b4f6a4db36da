// Attribute levels of a lineup (zone caps, fuel, car card) and their mapping onto the player car's
// physics values, on the shipped parts, fuels, cars and race-reward table.
#include <gtest/gtest.h>

#include "hub/assets/CarCards.h"
#include "hub/assets/CarParts.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Fuel.h"
#include "online/RemoteRaceRewards.h"
#include "profile/AttributeCaps.h"
#include "profile/PlayerProfileFixture.h"
#include "profile/definitions/CarDefinitionList.h"
#include "profile/definitions/CarPartList.h"

namespace ProfileTests {
namespace {

using Attr = CarAttributeType;

// The tests compare levels as differences: the lineup is measured, one thing is changed, and it is
// measured again. The parts that stay the same cancel out, so the expected numbers need only the
// bonus of the changed item.
class PlayerProfileAttributesTest : public ProfileWorld {
protected:
    void SetUp() override {
        ProfileWorld::SetUp();
        lineup = profile->GetCurrentLineup();
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(lineup, nullptr);
        table = DVAssets::RaceCostsAndRewards();
        ASSERT_NE(table, nullptr);
        cobra = DVAssets::CarPartList()->GetPart(CarPartType::Engine, "Cobra");
        ASSERT_EQ(cobra->name, "Cobra");
    }
    // The zone's number is used as the index without a bounds check, so this helper must not be
    // asked for a zone that has been cut from the table.
    int MaxPartLevel(Zone zone) { return table->zones[static_cast<size_t>(zone)].maxCarPartLevel; }
    int Level(Attr a, Zone zone, bool excludeFuel = false) {
        return lineup->GetAttributeLevel(a, zone, excludeFuel);
    }

    // These two point at objects owned elsewhere, while the part below belongs to the fixture.
    PlayerProfile::Lineup* lineup = nullptr;
    RemoteRaceRewards* table = nullptr;
    std::unique_ptr<CarPart> cobra;
};

TEST_F(PlayerProfileAttributesTest, HeldPartsCountAtTheirLevelCappedByTheZone) {
    ASSERT_EQ(MaxPartLevel(Zone::Spain), 5);
    ASSERT_EQ(MaxPartLevel(Zone::USA), 10);
    lineup->engine = "Cobra";
    // The base value is taken while Cobra is in the lineup but not in the inventory. Adding it at
    // level 1 must change nothing.
    const int unheld = Level(Attr::TopSpeed, Zone::USA);
    inventory().carParts.push_back({"Cobra", CarPartType::Engine, 0, 1});
    EXPECT_EQ(Level(Attr::TopSpeed, Zone::USA), unheld) << "a part not held counts at level 1";

    // Level 8 lies under the USA cap of 10 and counts in full. Spain's cap of 5 makes it count as
    // level 5, so the two zones differ by the bonus at 8 less the bonus at 5.
    inventory().carParts.back().level = 8;
    const int inUsa = Level(Attr::TopSpeed, Zone::USA);
    const int inSpain = Level(Attr::TopSpeed, Zone::Spain);
    EXPECT_EQ(inUsa - unheld, cobra->GetAttributeBonusAtLevel(8, Attr::TopSpeed) -
                                  cobra->GetAttributeBonusAtLevel(1, Attr::TopSpeed));
    EXPECT_EQ(inUsa - inSpain, cobra->GetAttributeBonusAtLevel(8, Attr::TopSpeed) -
                                   cobra->GetAttributeBonusAtLevel(5, Attr::TopSpeed));
    EXPECT_EQ(cobra->GetCurrentLevelCappedToZone(Zone::Spain), 5);

    // A zone missing from the table allows level 0: the held part drops to the empty entry while
    // the starter parts still count at level 1.
    table->zones.resize(2);
    EXPECT_EQ(cobra->GetCurrentLevelCappedToZone(Zone::Spain), 0);
    // The whole level-8 bonus is gone, not just the part above level 1. The rest of the lineup
    // gives the same as in the USA.
    EXPECT_EQ(Level(Attr::TopSpeed, Zone::Spain), inUsa - cobra->GetAttributeBonusAtLevel(8, Attr::TopSpeed));
    // The missing zone is also reported as an error and does not pass silently.
    EXPECT_FALSE(Errors().empty());
    // A starter part counts at level 1 even where the cap is 0.
    EXPECT_EQ(
        DVAssets::CarPartList()->GetStarterPart(CarPartType::Body)->GetCurrentLevelCappedToZone(Zone::Spain),
        1);
}

TEST_F(PlayerProfileAttributesTest, FuelAndCarCardAddTheirBonusesAndTheTotalIsTheSumOfTheSix) {
    lineup->fuel = "Pronto";
    const Fuel* pronto = DVAssets::Pronto();
    // For each attribute the level with fuel less the level without it leaves the fuel's boost
    // alone.
    for (const auto& entry : Engine::EnumEntries<Attr>()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(Level(entry.value, Zone::USA) - Level(entry.value, Zone::USA, true),
                  pronto->GetAttributeBoost(entry.value));
    }

    // A car that is not held counts its card's level-1 bonus.
    lineup->car = CarName::Capri;
    const CarCard* card = DVAssets::CapriCard();
    const int notHeld = Level(Attr::Handling, Zone::USA);
    // The car is added at level 5, so handling rises by the card's bonus at 5 less its bonus at 1,
    // which had been counted while the car was not held.
    inventory().carsData.push_back({CarName::Capri, 0, 5});
    EXPECT_EQ(Level(Attr::Handling, Zone::USA) - notHeld,
              card->GetAttributeBonusAtLevel(5, Attr::Handling) -
                  card->GetAttributeBonusAtLevel(1, Attr::Handling));

    // The total is checked with and without fuel, so the flag must reach each of the summed
    // attributes.
    for (bool excludeFuel : {false, true}) {
        int sum = 0;
        for (const auto& entry : Engine::EnumEntries<Attr>())
            sum += Level(entry.value, Zone::Japan, excludeFuel);
        EXPECT_EQ(lineup->GetTotalAttributesLevelForAllParts(Zone::Japan, excludeFuel), sum);
    }
    EXPECT_EQ(profile->GetTotalAttributesUpgradeCount(Zone::USA),
              lineup->GetTotalAttributesLevelForAllParts(Zone::USA, false));
}

// The call copies the source settings into the runtime object, sets the current value of each
// range from the lineup's attribute level, and raises one notice for the whole change.
TEST_F(PlayerProfileAttributesTest, PhysicsSettingsFollowTheLevelsAndNotifyOnce) {
    lineup->engine = "Cobra";
    lineup->fuel = "Special";
    inventory().carParts.push_back({"Cobra", CarPartType::Engine, 0, 7});
    RuntimeCarPhysicsSettings* runtime = profile->PlayerCarPhysicsSettings();
    ASSERT_NE(runtime, nullptr);
    // This value is set on the runtime object beforehand to show that the copy leaves it alone.
    runtime->offTrackPenaltyFactor = 0.25f;
    int notices = 0;
    runtime->ValuesChanged.Add({this, "notice", [&] { ++notices; }});

    const CarDefinition* car = profile->CurrentCarDefinition();
    ASSERT_TRUE(car && car->physicsSettings);
    // A copy is changed, so the shipped car's settings keep their own weight. The odd value of
    // 1234 shows that the weight came from the source passed in.
    CarPhysicsSettings source = *car->physicsSettings;
    source.Weight = 1234.0f;
    profile->SetPhysicsSettings(source, Zone::France);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(runtime->Weight, 1234.0f);
    EXPECT_EQ(runtime->offTrackPenaltyFactor, 0.25f);

    using MinMax = CarPhysicsSettings::MinMax;
    // A pointer to member lets the loop read the same field from both the source and the runtime
    // settings.
    struct Range {
        Attr attribute;
        MinMax CarPhysicsSettings::*range;
    };
    // One attribute can drive several ranges: suspension has eight, recovery five, handling two,
    // and the other three have one each, which makes 18.
    const Range ranges[] = {
        {Attr::TopSpeed, &CarPhysicsSettings::TopSpeed},
        {Attr::Traction, &CarPhysicsSettings::Traction},
        {Attr::Acceleration, &CarPhysicsSettings::Acceleration},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionSpring},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionDamper},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionLandingPenaltyForce},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionLandingPenaltyTorque},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionLandingTorqueReductionSpeed},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionLandingBouncyness},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionBouncynessTimeBackToNormal},
        {Attr::Suspension, &CarPhysicsSettings::SuspensionAirTimeBoostBonus},
        {Attr::Recovery, &CarPhysicsSettings::RespawnPenaltyTime},
        {Attr::Recovery, &CarPhysicsSettings::RespawnBonusSpeed},
        {Attr::Recovery, &CarPhysicsSettings::OutOfControlPenaltyTime},
        {Attr::Recovery, &CarPhysicsSettings::OutOfControlAccelerationMultiplier},
        {Attr::Recovery, &CarPhysicsSettings::FallForce},
        {Attr::Handling, &CarPhysicsSettings::TurnSpeed},
        {Attr::Handling, &CarPhysicsSettings::TurnStrength},
    };
    for (const Range& r : ranges) {
        const MinMax& expected = source.*r.range;
        const MinMax& actual = (*runtime).*r.range;
        const int level = Level(r.attribute, Zone::France);
        const int cap = AttributeCaps::GetAttributeLevelCap(r.attribute, car);
        // The current value follows from the level and the attribute's cap for this car, while the
        // limits are taken over unchanged.
        EXPECT_FLOAT_EQ(actual.current, expected.GetCurrentValue(level, cap, false))
            << Engine::EnumToString(r.attribute);
        EXPECT_EQ(actual.min, expected.min);
        EXPECT_EQ(actual.max, expected.max);
    }
    // The table must be as long as the settings' own list, so a range added there without a row
    // here fails the test.
    EXPECT_EQ(sizeof(ranges) / sizeof(ranges[0]), source.AllRanges().size());

    profile->DEBUG_ApplyMaxOrMinCarSettings(true);
    EXPECT_EQ(runtime->TopSpeed.current, runtime->TopSpeed.max);
    // The count is still 1, so the debug call changes the values without telling the listeners.
    EXPECT_EQ(notices, 1);
}

}  // namespace
}  // namespace ProfileTests
