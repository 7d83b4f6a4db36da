// The saved difficulty statistics: the bounded place queue, the enhanced-fuel run, the refill to
// target rates and the skill estimate.
#include <algorithm>

#include "BotsWorld.h"
#include "race/bots/BotDifficultyRaceStatistics.h"
#include "race/bots/BotSkillManager.h"

namespace BotTests {
namespace {

using Race::BotSkillManager;
using Record = Player::BotDifficultyRaceStatistics::RaceRecord;

// Drives the saved per-zone race records through the object that stats() returns and checks what
// each call leaves behind. Each test first sets the target rates and the queue maximum, or cuts
// down the tables, because the records read their limits from those settings. Results then go in
// either through a zone's record or through the whole statistics object, which also moves the
// player's skill estimate. Tests often write raceResults directly to start from a known history,
// and they keep references to a record so that later calls show through them.
class DifficultyStatistics : public BotsWorld {};

TEST_F(DifficultyStatistics, QueueKeepsTheNewestResultsUpToTheZonesMaximum) {
    SetUniformRates(0.25f, 0.25f, 0.25f, 10);
    Record& record = stats().GetZoneStats(Zone::Japan);
    // The places cycle 1, 2, 3, 4, so the ten entries end in 1, 2 and the oldest is a 1. The
    // eleventh result below must push out exactly that leading 1.
    for (int i = 0; i < 10; ++i) record.RegisterRaceResult(1 + i % 4, false);
    ASSERT_EQ(record.raceResults.size(), 10u);
    EXPECT_FLOAT_EQ(record.normalizedRecordingsFillProgress(), 1.0f);
    record.RegisterRaceResult(4, false);
    EXPECT_EQ(record.raceResults, (std::vector<int>{2, 3, 4, 1, 2, 3, 4, 1, 2, 4}));

    // A maximum of 0 keeps nothing at all.
    bots->winRateSettings[static_cast<int>(Zone::Spain)].skillPredictionSettings.maxWinRateRecordings = 0;
    Record& none = stats().GetZoneStats(Zone::Spain);
    none.RegisterRaceResult(1, false);
    EXPECT_TRUE(none.raceResults.empty());
}

TEST_F(DifficultyStatistics, PlacementRatesCountAStoredZeroAsLastPlace) {
    SetUniformRates(0.25f, 0.25f, 0.25f, 10);
    EXPECT_FLOAT_EQ(stats().CalculatePlacementRate(Zone::France, 1, 0.5f), 0.5f);  // empty: the default
    Record& record = stats().GetZoneStats(Zone::France);
    // The rate and the count treat the 0 differently. The rate for fourth place takes in both the
    // 0 and the 4, 2 of 4 or 0.5, while CountPlacements(4) matches only the stored 4 and gives 1.
    record.raceResults = {1, 0, 4, 2};
    EXPECT_FLOAT_EQ(record.CalculatePlacementRate(1, 0.0f), 0.25f);
    EXPECT_FLOAT_EQ(record.CalculatePlacementRate(3, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(record.CalculatePlacementRate(4, 0.0f), 0.5f);
    EXPECT_EQ(record.CountPlacements(4), 1);
}

TEST_F(DifficultyStatistics, EnhancedFuelRacesCountApartFromTheQueueAndRestartOnTheStarterFuel) {
    SetUniformRates(0.25f, 0.25f, 0.25f, 10);
    ClearFixedRaces();
    // Before any enhanced-fuel race the zone reports an even rate, the record the given default.
    EXPECT_FLOAT_EQ(stats().CalculateEnhancedFuelWinRate(Zone::Sweden, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(stats().GetZoneStats(Zone::Sweden).CalculateEnhancedFuelWinRate(0.2f), 0.2f);

    // Seeds the ordinary queue with places that no enhanced-fuel race below produces, so a result
    // that leaked into it would show up.
    stats().GetZoneStats(Zone::Sweden).raceResults = {3, 2};
    for (int i = 0; i < 3; ++i) stats().RegisterRaceResult(Zone::Sweden, 1, FuelType::Hyper);
    const Record& record = stats().GetZoneStats(Zone::Sweden);
    EXPECT_EQ(record.raceResults, (std::vector<int>{3, 2}));
    EXPECT_EQ(record.enhancedFuelRaceStreak, 3);
    EXPECT_FLOAT_EQ(stats().CalculateEnhancedFuelWinRate(Zone::Sweden, 0.0f), 1.0f);
    // A different enhanced fuel continues the same run: three wins on the first fuel and a second
    // place here make 3 of 4, or 0.75.
    stats().RegisterRaceResult(Zone::Sweden, 2, FuelType::Juice);
    EXPECT_FLOAT_EQ(stats().CalculateEnhancedFuelWinRate(Zone::Sweden, 0.0f), 0.75f);

    // Setting up a race on the starter fuel starts the enhanced-fuel run anew.
    BotSkillManager::SetupNewRace(Zone::Sweden, FuelType::LowTest);
    EXPECT_EQ(record.enhancedFuelRaceStreak, 0);
    EXPECT_EQ(record.enhancedFuelWins, 0);
    // Only the enhanced-fuel counters restart; the zone's ordinary history survives the setup of a
    // race.
    EXPECT_EQ(record.raceResults, (std::vector<int>{3, 2}));
}

TEST_F(DifficultyStatistics, SetWinRateRefillsTheQueueToMatchTheRates) {
    SetUniformRates(0.25f, 0.25f, 0.25f, 10);
    struct Case {
        float first, second, third;
        int queued;                     // results before the refill
        std::array<int, 4> placements;  // count of 1st..4th after it
    };
    // Each place is filled up to the running sum of the rates times the queue size, rounded down,
    // and fourth place takes the rest. In the first row the sums 0.4, 0.7 and 0.9 over 10 results
    // end at 4, 7 and 9, which gives 4, 3, 2 and 1. An empty queue is refilled with one result,
    // not left empty.
    const Case cases[] = {
        {0.4f, 0.3f, 0.2f, 10, {4, 3, 2, 1}},
        {0.4f, 0.3f, 0.2f, 5, {2, 1, 1, 1}},  // cumulative counts floor(2), floor(3.5), floor(4.5)
        {0.4f, 0.3f, 0.2f, 0, {0, 0, 0, 1}},  // one sample: no running sum reaches 1
        {0.5f, 0.5f, 0.0f, 0, {0, 1, 0, 0}},  // the sum reaches 1 at second place
        {1.2f, 0.0f, 0.0f, 3, {3, 0, 0, 0}},  // rates are clamped
    };
    for (const Case& c : cases) {
        Record& record = stats().GetZoneStats(Zone::Australia);
        // Starting with fourth places only means that every first, second or third counted
        // afterwards must come from the refill.
        record.raceResults.assign(static_cast<std::size_t>(c.queued), 4);
        // A non-zero marker, so that a refill which reset the enhanced-fuel counters would be
        // noticed.
        record.enhancedFuelWins = 2;
        Player::BotDifficultyRaceStatistics::WinRates rates;
        rates.firstPlaceRate = c.first;
        rates.secondPlaceRate = c.second;
        rates.thirdPlaceRate = c.third;
        ASSERT_TRUE(stats().SetWinRate(Zone::Australia, rates));
        const std::array<int, 4> counts = {record.CountPlacements(1), record.CountPlacements(2),
                                           record.CountPlacements(3), record.CountPlacements(4)};
        EXPECT_EQ(counts, c.placements)
            << c.first << "/" << c.second << "/" << c.third << " over " << c.queued;
        EXPECT_EQ(record.enhancedFuelWins, 2);  // the enhanced-fuel run is left alone
    }

    // The refill is shuffled, not sorted.
    Record& record = stats().GetZoneStats(Zone::Australia);
    record.raceResults.assign(10, 4);
    Player::BotDifficultyRaceStatistics::WinRates rates;
    rates.firstPlaceRate = 0.4f;
    rates.secondPlaceRate = 0.3f;
    rates.thirdPlaceRate = 0.2f;
    bool shuffled = false;
    // A shuffle can come out sorted by chance. With 4, 3, 2 and 1 equal entries an even shuffle
    // does so about once in 12,600 tries, so five attempts make a false failure practically
    // impossible. The loop stops at the first unsorted queue.
    for (int attempt = 0; attempt < 5 && !shuffled; ++attempt) {
        record.SetWinRate(rates);
        shuffled = !std::is_sorted(record.raceResults.begin(), record.raceResults.end());
    }
    EXPECT_TRUE(shuffled);

    // A maximum below 1 changes nothing.
    bots->winRateSettings[static_cast<int>(Zone::Australia)].skillPredictionSettings.maxWinRateRecordings = 0;
    // This has to be a copy: a reference would follow the record and the comparison below could
    // not fail.
    const std::vector<int> before = record.raceResults;
    EXPECT_FALSE(record.SetWinRate(rates));
    EXPECT_EQ(record.raceResults, before);
}

TEST_F(DifficultyStatistics, SkillEstimateMovesByAGapThatShrinksAsTheHistoryFills) {
    SetUniformRates(1.0f, 0.0f, 0.0f, 4);  // the desired place is always first
    // The estimate does not move while scripted races are running, so the script is emptied first.
    ClearFixedRaces();
    // Empty history: the full gap (0.1) per place better or worse than desired.
    stats().RegisterRaceResult(Zone::NewZealand, 3, FuelType::LowTest);
    // Third is two places worse than the desired first, hence 2 x 0.1 downwards.
    EXPECT_NEAR(stats().playerSkill, -0.2f, 1e-5f);

    // Full history: the small gap (0.02).
    stats().GetZoneStats(Zone::NewZealand).raceResults = {2, 2, 2, 2};
    stats().playerSkill = 0.0f;
    stats().RegisterRaceResult(Zone::NewZealand, 4, FuelType::LowTest);
    // Four stored results fill the maximum of 4, so three places too low cost 3 x 0.02 instead of
    // 3 x 0.1.
    EXPECT_NEAR(stats().playerSkill, -0.06f, 1e-5f);

    // Never outside [-0.5, 2].
    stats().GetZoneStats(Zone::NewZealand).raceResults.clear();
    stats().playerSkill = -0.45f;
    stats().RegisterRaceResult(Zone::NewZealand, 4, FuelType::LowTest);
    // Unclamped, the three places would lead to -0.45 - 0.3 = -0.75.
    EXPECT_FLOAT_EQ(stats().playerSkill, -0.5f);
    // With the first three rates at zero, fourth place is left with the whole share.
    SetUniformRates(0.0f, 0.0f, 0.0f, 4);  // now the desired place is fourth
    stats().GetZoneStats(Zone::NewZealand).raceResults.clear();
    stats().playerSkill = 1.95f;
    stats().RegisterRaceResult(Zone::NewZealand, 1, FuelType::LowTest);
    // A win is three places better than desired, so the unclamped value would be 1.95 + 0.3 =
    // 2.25.
    EXPECT_FLOAT_EQ(stats().playerSkill, 2.0f);
}

TEST_F(DifficultyStatistics, SkillEstimateStaysPutDuringTheScriptedRaces) {
    SetUniformRates(1.0f, 0.0f, 0.0f, 4);
    fixed->fixedRaces.assign(3, RemoteFixedRaces::FixedRace{{0.1f, 0.2f, 0.3f}, {}});
    // Outside the script this fourth place, on an empty history, would lower the estimate by 0.3
    // to 0.1.
    stats().playerSkill = 0.4f;
    stats().RegisterRaceResult(Zone::NewZealand, 4, FuelType::LowTest);
    EXPECT_FLOAT_EQ(stats().playerSkill, 0.4f);
    EXPECT_EQ(stats().GetZoneStats(Zone::NewZealand).raceResults, (std::vector<int>{4}));  // still recorded
}

TEST_F(DifficultyStatistics, QueriesThatDoNotCreateLeaveMissingZonesAlone) {
    // Drops the whole optional container, not just its entries, so the has_value check below can
    // tell whether a call created it again.
    stats().zoneRaceRecordings.reset();
    EXPECT_TRUE(stats().IsFirstRaceInZone(Zone::USA));
    stats().ClearZoneHistory(Zone::USA);
    stats().ClearEnhancedFuelRaces(Zone::USA);
    EXPECT_FALSE(stats().zoneRaceRecordings.has_value());

    // The first zone operation creates one slot per zone.
    stats().GetZoneStats(Zone::Japan).raceResults = {2};
    ASSERT_TRUE(stats().zoneRaceRecordings.has_value());
    EXPECT_EQ(stats().zoneRaceRecordings->size(), 8u);
    EXPECT_FALSE(stats().IsFirstRaceInZone(Zone::Japan));
    EXPECT_EQ(stats().GetZoneStats(Zone::Japan).zone, Zone::Japan);
    stats().ClearZoneHistory(Zone::Japan);
    EXPECT_TRUE(stats().IsFirstRaceInZone(Zone::Japan));
}

TEST_F(DifficultyStatistics, AZoneWithoutARowInTheSheetLogsAndKeepsNoResults) {
    // Rows are found by the zone's enum value, so cutting the table short leaves the later zones
    // without one. The record itself still exists, but it has no maximum to read and drops the
    // result.
    bots->winRateSettings.resize(2);  // rows for New Zealand and Japan only
    Record& record = stats().GetZoneStats(Zone::USA);
    record.RegisterRaceResult(1, false);
    EXPECT_TRUE(record.raceResults.empty());
    EXPECT_FALSE(Errors().empty());
}

TEST_F(DifficultyStatistics, TheDeveloperSimulationPlaysItsRacesAndReports) {
    SetUniformRates(0.25f, 0.25f, 0.25f, 10);
    ClearFixedRaces();
    // Empties the log so that the last message read below comes from the simulation.
    world.log.Clear();
    stats().DebugSimulateResults(Zone::Japan, 30, 0.6f);
    world.log.Dispatch();
    const std::vector<std::string> lines = world.log.messages;
    // Thirty simulated races exceed the maximum of 10, so the queue must end exactly full.
    EXPECT_EQ(stats().GetZoneStats(Zone::Japan).raceResults.size(), 10u);
    EXPECT_GE(stats().playerSkill, -0.5f);
    EXPECT_LE(stats().playerSkill, 2.0f);
    // Stops the test here when nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match only at the start, so this checks the report's
    // opening words and leaves its figures open.
    EXPECT_EQ(lines.back().rfind("Placement error report:\n1st: ", 0), 0u);
}

}  // namespace
}  // namespace BotTests
