// The rubber band that keeps a bot near its target place or near the player, and the straight-road
// test of the boost decision.
#include <gtest/gtest.h>

#include <vector>

#include "race/bots/BotBehaviour.h"

namespace BotTests {
namespace {

using Pellucor::Quarnvane::RemoteFixedRaces;
using Pellucor::Quarnvane::Race::BotBehaviour;
using TargetPlacement = BotBehaviour::TargetPlacement;
using Sample = BotBehaviour::ProgressSample;

TEST(RubberBand, CatchUpStrengthensABotBehindAndWeakensABotAhead) {
    struct Case {
        float difference;  // bot's remaining distance minus the player's
        float minDistance, maxDistance, previous, expected;
    };
    const Case cases[] = {
        {300.0f, 50.0f, 250.0f, 0.0f, 1.0f},    // far behind: full strength
        {-300.0f, 50.0f, 250.0f, 0.0f, -1.0f},  // far ahead: fully weakened
        {150.0f, 50.0f, 250.0f, 0.0f, 0.5f},    // half-way through the range
        {-100.0f, 50.0f, 250.0f, 0.0f, -0.25f},
        {40.0f, 50.0f, 250.0f, 0.3f, 0.3f},  // inside the dead zone the last value stays
        {50.0f, 50.0f, 250.0f, 0.3f, 0.3f},  // the dead zone includes its edge
        {80.0f, 50.0f, 50.0f, 0.3f, 0.0f},   // no range: 0 beyond the dead zone
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(BotBehaviour::CatchUpModifier(c.difference, c.minDistance, c.maxDistance, c.previous),
                        c.expected)
            << c.difference << " in " << c.minDistance << ".." << c.maxDistance;
}

TEST(RubberBand, ReferenceCarIsTheOneBehindTheHeldPlaceOrTheOneAtTheTargetPlace) {
    struct Case {
        TargetPlacement target;
        int botPosition, expectedIndex;
    };
    const Case cases[] = {
        {TargetPlacement::First, 1, 1},   // first and holding it: the second car
        {TargetPlacement::Fourth, 4, 2},  // fourth and holding it: the third car
        {TargetPlacement::Second, 2, 2},
        {TargetPlacement::Second, 4, 1},  // not there yet: the car now second
        {TargetPlacement::First, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BotBehaviour::ReferenceIndex(c.target, c.botPosition), c.expectedIndex)
            << static_cast<int>(c.target) << " at " << c.botPosition;
}

class TargetPlacementBand : public ::testing::Test {
protected:
    void SetUp() override {
        rb.minDistance = 10.0f;
        rb.maxDistance = 110.0f;
        rb.maxSkill = 0.4f;
        rb.minEndSkill = -0.1f;
        rb.raceEndTimeLimit = 20.0f;
        rb.maxDistanceRacedT = 0.5f;
        rb.distanceOffset = 20.0f;
        // The player late in the race: past maxDistanceRacedT of the race, so t = 1.
        player = {.distanceRaced = 800.0f,
                  .totalRaceLength = 1000.0f,
                  .remainingDistance = 200.0f,
                  .averageDistanceRaced = 800.0f,
                  .raceTime = 80.0f,
                  .penaltyTime = 0.0f,
                  .racePosition = 3};
    }
    RemoteFixedRaces::Settings::RubberBanding rb;
    Sample player;
};

TEST_F(TargetPlacementBand, ABotFarBehindItsReferenceGetsUpToTheFullBoost) {
    const Sample bot{.distanceRaced = 500.0f, .racePosition = 4};
    const Sample reference{.distanceRaced = 900.0f, .racePosition = 1};
    EXPECT_FLOAT_EQ(
        BotBehaviour::TargetPlacementModifier(TargetPlacement::First, bot, player, &reference, rb, 0.0f),
        0.4f);
    // Early in the race (t = 0.2) it aims mostly at the player and by t, at most t × maxSkill.
    Sample early = player;
    early.distanceRaced = 100.0f;
    const Sample botEarly{.distanceRaced = 0.0f, .racePosition = 4};
    const Sample referenceEarly{.distanceRaced = 400.0f, .racePosition = 1};
    const float m = BotBehaviour::TargetPlacementModifier(TargetPlacement::First, botEarly, early,
                                                          &referenceEarly, rb, 0.0f);
    // D = 100 + 0.04 × (400 + 4 − 100) = 112.16; x = (112.16 − 10) / 100, clamped to 0.4; m = 0.2 × 0.4.
    EXPECT_NEAR(m, 0.08f, 1e-5f);
}

TEST_F(TargetPlacementBand, ALeadingBotHoldingItsPlaceIsNotSlowedBelowTheEndFloor) {
    // First and holding it, ahead of the player, far ahead of the second car.
    const Sample bot{.distanceRaced = 990.0f, .racePosition = 1};
    const Sample second{.distanceRaced = 700.0f, .racePosition = 2};
    // 10 seconds to the player's finish: below raceEndTimeLimit, the floor is minEndSkill.
    Sample nearEnd = player;
    nearEnd.remainingDistance = 100.0f;
    EXPECT_FLOAT_EQ(
        BotBehaviour::TargetPlacementModifier(TargetPlacement::First, bot, nearEnd, &second, rb, 0.0f),
        -0.1f);
    // Far from the end the floor is 0: never slowed.
    Sample slowPlayer = player;
    slowPlayer.averageDistanceRaced = 100.0f;  // 1.25 m/s: 160 s to go
    EXPECT_FLOAT_EQ(
        BotBehaviour::TargetPlacementModifier(TargetPlacement::First, bot, slowPlayer, &second, rb, 0.0f),
        0.0f);
    // The same bot when the player leads it gets the full slow-down.
    Sample leadingPlayer = player;
    leadingPlayer.racePosition = 1;
    const Sample botSecond{.distanceRaced = 990.0f, .racePosition = 2};
    EXPECT_FLOAT_EQ(BotBehaviour::TargetPlacementModifier(TargetPlacement::Second, botSecond, leadingPlayer,
                                                          &second, rb, 0.0f),
                    -0.4f);
}

TEST_F(TargetPlacementBand, ABotWithinMinDistanceOfItsTargetIsLeftAlone) {
    // Holding third behind a player in second: it aims distanceOffset (20 m) past the reference car,
    // at 820 m. Within minDistance of that on either side the modifier is 0, never a push away;
    // beyond it the bot is driven towards the target.
    Sample leadingPlayer = player;
    leadingPlayer.racePosition = 2;
    const Sample reference{.distanceRaced = 800.0f, .racePosition = 2};
    struct Case {
        float botDistance;
        float expected;
    };
    for (const Case c : {Case{700.0f, 0.4f}, Case{811.0f, 0.0f}, Case{820.0f, 0.0f}, Case{829.0f, 0.0f},
                         Case{900.0f, -0.4f}}) {
        const Sample bot{.distanceRaced = c.botDistance, .racePosition = 3};
        EXPECT_FLOAT_EQ(BotBehaviour::TargetPlacementModifier(TargetPlacement::Third, bot, leadingPlayer,
                                                              &reference, rb, 0.3f),
                        c.expected)
            << c.botDistance;
    }
}

// A scripted bot whose skill makes its car faster than the player's: late in the race the band takes
// that skill back, and a bot ahead of its target place is slowed even within minDistance of its
// target, so the player it should let by gets past; a bot holding the lead it is meant to have keeps
// its skill.
TEST_F(TargetPlacementBand, AScriptedBotAheadOfItsPlaceDropsBackWhateverItsSkill) {
    const float skill = 0.2f;
    rb.distanceOffset = 5.0f;  // less than minDistance, as shipped
    const float deadZone = rb.minDistance / (rb.maxDistance - rb.minDistance);
    struct Case {
        TargetPlacement target;
        float botDistance;
        int botPosition;
        int playerPosition;
        float expected;  // the bot's skill plus the modifier
    };
    // The player at 800 m; the reference car is the player, or the car behind at 780 m.
    const std::vector<Case> cases = {
        {TargetPlacement::Second, 803.0f, 1, 2, -deadZone},  // just ahead of the player it should follow
        {TargetPlacement::Second, 830.0f, 1, 2, -0.25f},     // further ahead: slowed by the distance
        {TargetPlacement::Third, 790.0f, 3, 2, 0.0f},        // holding third behind the player: skill 0
        {TargetPlacement::First, 990.0f, 1, 2, skill},       // the lead it is meant to have
    };
    for (const Case& c : cases) {
        const Sample bot{.distanceRaced = c.botDistance, .racePosition = c.botPosition};
        Sample p = player;
        p.racePosition = c.playerPosition;
        const Sample reference{.distanceRaced = c.target == TargetPlacement::Second ? 800.0f : 780.0f};
        const float m = BotBehaviour::TargetPlacementModifier(c.target, bot, p, &reference, rb, 0.0f, skill);
        EXPECT_NEAR(skill + m, c.expected, 1e-5f) << static_cast<int>(c.target) << " at " << c.botDistance;
    }
}

TEST_F(TargetPlacementBand, NoReferenceCarOrNoTargetKeepsThePreviousModifier) {
    const Sample bot{.distanceRaced = 500.0f, .racePosition = 4};
    EXPECT_FLOAT_EQ(
        BotBehaviour::TargetPlacementModifier(TargetPlacement::First, bot, player, nullptr, rb, 0.25f),
        0.25f);
    const Sample reference{.distanceRaced = 900.0f};
    EXPECT_FLOAT_EQ(
        BotBehaviour::TargetPlacementModifier(TargetPlacement::None, bot, player, &reference, rb, 0.25f),
        0.25f);
    // A gap of exactly minDistance to the target distance (reference + lead = 920) gives 0.
    const Sample close{.distanceRaced = 910.0f, .racePosition = 4};
    EXPECT_NEAR(
        BotBehaviour::TargetPlacementModifier(TargetPlacement::First, close, player, &reference, rb, 0.25f),
        0.0f, 1e-5f);
}

TEST(StraightRoad, TheMiddleSampleMayLieOffTheChordByAFifthOfItsLength) {
    struct Case {
        Engine::Vector3 p0, p1, p2;
        bool straight;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 37.5f}, {0, 0, 75}, true},
        {{0, 0, 0}, {14, 0, 37.5f}, {0, 0, 75}, true},   // 14 / 75 < 0.2
        {{0, 0, 0}, {16, 0, 37.5f}, {0, 0, 75}, false},  // 16 / 75 > 0.2
        {{0, 0, 0}, {0, 30, 37.5f}, {0, 60, 75}, true},  // heights do not count
        {{5, 0, 5}, {20, 0, 40}, {5, 9, 5}, false},      // coincident ends in the plane
    };
    for (const Case& c : cases) EXPECT_EQ(BotBehaviour::IsStraight(c.p0, c.p1, c.p2), c.straight) << c.p1.x;
}

}  // namespace
}  // namespace BotTests
