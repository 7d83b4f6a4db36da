// The dynamic difficulty: target rates by zone, the desired place, bot skills, scripted races and
// the purchase easing; plus the bounds checks on the remote tables.
#include "BotsWorld.h"
#include "race/bots/BotSkillManager.h"

namespace BotTests {
namespace {

using Race::BotSkillManager;

class SkillManager : public BotsWorld {
protected:
    void SetUp() override {
        BotsWorld::SetUp();
        SetUniformRates(0.25f, 0.25f, 0.25f, 10);
        ClearFixedRaces();
    }
    void SetHistory(Zone zone, std::vector<int> places) {
        stats().GetZoneStats(zone).raceResults = std::move(places);
    }
};

TEST_F(SkillManager, TargetRatesFollowTheRaceZonesRelationToTheUnlockedZone) {
    // Each relation gets its own rate in the unlocked zone's row.
    for (auto& row : bots->winRateSettings) row.firstPlaceSettings = {0.1f, 0.2f, 0.3f, 0.4f};
    struct Case {
        Zone unlocked, race;
        float expected;
    };
    const Case cases[] = {
        {Zone::Spain, Zone::Spain, 0.1f},            // the highest zone
        {Zone::Spain, Zone::USA, 0.1f},              // above it counts as highest too
        {Zone::Spain, Zone::Japan, 0.2f},            // the previous zone
        {Zone::France, Zone::Japan, 0.3f},           // another zone
        {Zone::France, Zone::NewZealand, 0.4f},      // the first zone
        {Zone::Japan, Zone::NewZealand, 0.2f},       // with two zones unlocked the first is the previous
        {Zone::NewZealand, Zone::NewZealand, 0.1f},  // a single zone is the highest
    };
    for (const Case& c : cases) {
        profile->profileData()->unlockedZone = c.unlocked;
        EXPECT_FLOAT_EQ(BotSkillManager::PlacementWinRate::GetTargetWinRates(c.race).firstPlaceRate,
                        c.expected)
            << Engine::EnumName(c.unlocked) << " / " << Engine::EnumName(c.race);
    }
    // The row read is the unlocked zone's, not the race zone's.
    profile->profileData()->unlockedZone = Zone::France;
    bots->winRateSettings[static_cast<int>(Zone::France)].secondPlaceSettings.rateInOtherZones = 0.65f;
    EXPECT_FLOAT_EQ(BotSkillManager::PlacementWinRate::GetTargetWinRates(Zone::Japan).secondPlaceRate, 0.65f);
}

TEST_F(SkillManager, DesiredPlacementIsThePlaceReachedLeastOftenAgainstItsTarget) {
    struct Case {
        float first, second, third;
        std::vector<int> history;
        int expected;
    };
    const Case cases[] = {
        {0.4f, 0.3f, 0.2f, {}, 1},                  // no history: the largest target
        {0.1f, 0.2f, 0.3f, {}, 4},                  // fourth's share is 0.4
        {0.25f, 0.25f, 0.25f, {}, 1},               // all equal: the better place
        {0.25f, 0.25f, 0.25f, {1, 1, 2, 3}, 4},     // never fourth
        {0.5f, 0.2f, 0.2f, {1, 1, 1, 2, 3, 4}, 2},  // 1st above target; 2nd and 3rd tie below it
        {0.5f, 0.2f, 0.2f, {1, 1, 1, 1, 1, 0}, 2},  // a stored 0 counts as fourth
    };
    for (const Case& c : cases) {
        SetUniformRates(c.first, c.second, c.third, 10);
        SetHistory(Zone::Japan, c.history);
        EXPECT_EQ(BotSkillManager::CalculateDesiredPlayerPlacement(Zone::Japan, FuelType::LowTest),
                  c.expected)
            << c.first << "/" << c.second << "/" << c.third << " with " << c.history.size() << " results";
    }
}

TEST_F(SkillManager, BotsAreAGapAboveOrBelowThePlayerSoTheDesiredNumberIsStronger) {
    stats().playerSkill = 0.5f;
    struct Case {
        float first, second, third;  // targets making the desired place
        int desired;
        std::array<float, 3> skills;
    };
    const Case cases[] = {
        {1.0f, 0.0f, 0.0f, 1, {0.4f, 0.4f, 0.4f}},
        {0.0f, 1.0f, 0.0f, 2, {0.6f, 0.4f, 0.4f}},
        {0.0f, 0.0f, 1.0f, 3, {0.6f, 0.6f, 0.4f}},
        {0.0f, 0.0f, 0.0f, 4, {0.6f, 0.6f, 0.6f}},
    };
    for (const Case& c : cases) {
        SetUniformRates(c.first, c.second, c.third, 10);
        ASSERT_EQ(BotSkillManager::CalculateDesiredPlayerPlacement(Zone::Spain, FuelType::LowTest),
                  c.desired);
        for (int bot = 0; bot < 3; ++bot)
            EXPECT_NEAR(
                BotSkillManager::CalculateOptimalBotSkill(Zone::Spain, bot, 5, FuelType::LowTest, bot == 0),
                c.skills[static_cast<std::size_t>(bot)], 1e-5f)
                << "desired " << c.desired << ", bot " << bot;
    }
    // Eased races take a further 0.1 off every bot.
    stats().racesLeftWithReducedBots = 1;
    EXPECT_NEAR(BotSkillManager::CalculateOptimalBotSkill(Zone::Spain, 0, 5, FuelType::LowTest, false), 0.5f,
                1e-5f);
}

TEST_F(SkillManager, EnhancedFuelAimsForAWinUntilTheWinRateReachesItsTarget) {
    for (auto& row : bots->winRateSettings) {
        row.enhancedFuelWinrateCheap = 0.6f;
        row.enhancedFuelWinrateExpensive = -1.0f;
    }
    // No enhanced-fuel races yet: the zone's even rate is below 0.6.
    EXPECT_EQ(BotSkillManager::CalculateDesiredPlayerPlacement(Zone::Japan, FuelType::Pronto), 1);
    auto& record = stats().GetZoneStats(Zone::Japan);
    record.enhancedFuelRaceStreak = 3;
    record.enhancedFuelWins = 2;  // 0.67
    EXPECT_EQ(BotSkillManager::CalculateDesiredPlayerPlacement(Zone::Japan, FuelType::Pronto), 2);

    // An expensive fuel with its rate switched off follows the placement rates with every target
    // raised by the same 0.1, so the place chosen is the same as on the starter fuel.
    SetUniformRates(0.3f, 0.3f, 0.2f, 10);
    for (auto& row : bots->winRateSettings) row.enhancedFuelWinrateExpensive = -1.0f;
    SetHistory(Zone::Japan, {1, 1, 1, 2, 2, 2, 3, 4, 4, 4});
    EXPECT_EQ(BotSkillManager::CalculateDesiredPlayerPlacement(Zone::Japan, FuelType::LowTest), 3);
    EXPECT_EQ(BotSkillManager::CalculateDesiredPlayerPlacement(Zone::Japan, FuelType::Hyper), 3);
}

TEST_F(SkillManager, ScriptedRacesAndTheDeveloperOverrideComeFirst) {
    fixed->fixedRaces.assign(3, RemoteFixedRaces::FixedRace{{0.11f, 0.22f, 0.33f}, {}});
    fixed->fixedRaces[2].botSkills = {0.7f, 0.8f, 0.9f};
    stats().playerSkill = 1.0f;
    EXPECT_FLOAT_EQ(BotSkillManager::CalculateOptimalBotSkill(Zone::Japan, 1, 0, FuelType::LowTest, false),
                    0.22f);
    EXPECT_FLOAT_EQ(BotSkillManager::CalculateOptimalBotSkill(Zone::Japan, 2, 2, FuelType::LowTest, false),
                    0.9f);
    // After the script the skills are computed: desired first, all bots below the player.
    SetUniformRates(1.0f, 0.0f, 0.0f, 10);
    EXPECT_NEAR(BotSkillManager::CalculateOptimalBotSkill(Zone::Japan, 0, 3, FuelType::LowTest, false), 0.9f,
                1e-5f);

    RemoteBotSettings::debugBotSkillOverrideSettings = {{false, 0.0f}, {true, 1.7f}};
    EXPECT_FLOAT_EQ(BotSkillManager::CalculateOptimalBotSkill(Zone::Japan, 1, 3, FuelType::LowTest, false),
                    1.7f);
    EXPECT_NEAR(BotSkillManager::CalculateOptimalBotSkill(Zone::Japan, 0, 3, FuelType::LowTest, false), 0.9f,
                1e-5f);
    // The script still wins over the override.
    EXPECT_FLOAT_EQ(BotSkillManager::CalculateOptimalBotSkill(Zone::Japan, 1, 0, FuelType::LowTest, false),
                    0.22f);
}

TEST_F(SkillManager, APurchaseEasesTheNextRacesOnceTheCarHasGrownStronger) {
    auto& s = stats();
    SetHistory(Zone::NewZealand, {1, 1, 1, 1, 2, 3, 4, 1, 1});  // wins far above the 0.25 target
    profile->profileData()->unlockedZone = Zone::NewZealand;
    BotSkillManager::RegisterRaceResult(Zone::NewZealand, 3, FuelType::LowTest);  // stores the power
    const int power = s.lastRaceTotalPower;
    const auto& record = s.GetZoneStats(Zone::NewZealand);
    ASSERT_EQ(record.raceResults.size(), 10u);

    BotSkillManager::RegisterIap();
    BotSkillManager::RegisterIap();
    BotSkillManager::SetupNewRace(Zone::NewZealand, FuelType::LowTest);  // no upgrade: nothing yet
    EXPECT_TRUE(s.hasMadeIapRecently);
    EXPECT_EQ(s.racesLeftWithReducedBots, 0);

    s.lastRaceTotalPower = power - 1;  // the car is stronger than in the last race
    BotSkillManager::SetupNewRace(Zone::NewZealand, FuelType::LowTest);
    EXPECT_FALSE(s.hasMadeIapRecently);
    EXPECT_EQ(s.racesLeftWithReducedBots, 2);
    // The zone that was won too often starts afresh at the planned rates, same size.
    EXPECT_EQ(record.raceResults.size(), 10u);
    EXPECT_EQ(record.CountPlacements(1), 2);
    BotSkillManager::SetupNewRace(Zone::NewZealand, FuelType::LowTest);
    EXPECT_EQ(s.racesLeftWithReducedBots, 2);  // added once

    // A win against eased bots is not recorded; a second place is.
    s.racesLeftWithReducedBots = 1;
    s.GetZoneStats(Zone::NewZealand).raceResults.resize(5);
    BotSkillManager::RegisterRaceResult(Zone::NewZealand, 1, FuelType::LowTest);
    EXPECT_EQ(s.racesLeftWithReducedBots, 0);
    EXPECT_EQ(record.raceResults.size(), 5u);
    s.racesLeftWithReducedBots = 1;
    BotSkillManager::RegisterRaceResult(Zone::NewZealand, 2, FuelType::LowTest);
    EXPECT_EQ(s.racesLeftWithReducedBots, 0);
    ASSERT_EQ(record.raceResults.size(), 6u);
    EXPECT_EQ(record.raceResults.back(), 2);
}

TEST_F(SkillManager, ClearAllHistoryEmptiesEveryZoneAndTheEstimate) {
    SetHistory(Zone::Japan, {1, 2});
    SetHistory(Zone::USA, {3});
    stats().GetZoneStats(Zone::USA).enhancedFuelRaceStreak = 4;
    stats().playerSkill = 1.2f;
    BotSkillManager::ClearAllHistory();
    for (Zone zone : {Zone::Japan, Zone::USA}) EXPECT_TRUE(stats().IsFirstRaceInZone(zone));
    EXPECT_EQ(stats().GetZoneStats(Zone::USA).enhancedFuelRaceStreak, 0);
    EXPECT_FLOAT_EQ(stats().playerSkill, 0.0f);
}

// Remote tables that lack a zone's row, a bot's entry or a race number do not crash: the lookup is
// bounds-checked, logs an error and uses a neutral value.
TEST_F(SkillManager, MissingRowsOfTheRemoteTablesAreLoggedAndNeutral) {
    bots->winRateSettings.resize(1);  // only New Zealand
    profile->profileData()->unlockedZone = Zone::Sweden;
    const auto rates = BotSkillManager::PlacementWinRate::GetTargetWinRates(Zone::Sweden);
    EXPECT_FLOAT_EQ(rates.firstPlaceRate, 0.0f);
    EXPECT_FALSE(Errors().empty());
    errors.clear();

    fixed->fixedRaces.assign(1, RemoteFixedRaces::FixedRace{{0.3f}, {}});  // one bot's skill only
    EXPECT_FLOAT_EQ(
        BotSkillManager::CalculateOptimalBotSkill(Zone::NewZealand, 2, 0, FuelType::LowTest, false), 0.0f);
    EXPECT_FALSE(Errors().empty());
    errors.clear();

    // Race numbers outside the script, and bot indices outside the override, take the computed path.
    profile->profileData()->unlockedZone = Zone::NewZealand;
    stats().playerSkill = 0.2f;
    SetUniformRates(1.0f, 0.0f, 0.0f, 10);
    RemoteBotSettings::debugBotSkillOverrideSettings = {{true, 1.0f}};
    EXPECT_NEAR(BotSkillManager::CalculateOptimalBotSkill(Zone::NewZealand, 0, -1, FuelType::LowTest, false),
                1.0f, 1e-5f);
    EXPECT_NEAR(BotSkillManager::CalculateOptimalBotSkill(Zone::NewZealand, 5, 7, FuelType::LowTest, false),
                0.1f, 1e-5f);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace BotTests
