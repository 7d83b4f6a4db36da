#include "race/flow/RaceStatistics.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <variant>

#include "engine/core/Runtime.h"

using Pellucor::Quarnvane::RaceStatistics;
using Pellucor::Quarnvane::Analytics::AnalyticsParameter;

namespace {

std::map<std::string, double> ToMap(const std::vector<AnalyticsParameter>& params) {
    std::map<std::string, double> out;
    for (const auto& p : params) {
        if (auto* i = std::get_if<std::int64_t>(&p.value)) out[p.name] = static_cast<double>(*i);
        if (auto* d = std::get_if<double>(&p.value)) out[p.name] = *d;
    }
    return out;
}

std::vector<std::string> Names(const std::vector<AnalyticsParameter>& params) {
    std::vector<std::string> out;
    for (const auto& p : params) out.push_back(p.name);
    return out;
}

// The car's race clock, which the race manager hands to the statistics.
float raceClock = 0.0f;

// Drives a car along +X at a steady speed for the given seconds of game time, one 0.02 s step
// at a time, sampling the distance every step as the car does; the race clock runs along.
void Drive(Engine::Runtime& rt, RaceStatistics& stats, Engine::Vector3& position, float speed,
           float seconds) {
    int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) {
        rt.StepFrame(0.02);
        raceClock += 0.02f;
        position.x += speed * 0.02f;
        stats.UpdateDistanceTraveled(position);
    }
}

}  // namespace

TEST(RaceStatisticsTest, ThreeLapRaceGivesThreeNumberedLapsAndSpeedsInKmh) {
    Engine::Runtime rt;
    RaceStatistics stats;
    Engine::Vector3 position{1, 0, 0};
    stats.IncreaseObstacleCollisions();  // before the start: not counted
    stats.OnStartRace(raceClock);
    for (int lap = 1; lap <= 3; ++lap) {
        if (lap == 2) stats.IncreaseOpponentCollisions();
        if (lap == 3) stats.IncreaseRespawns();
        Drive(rt, stats, position, 10.0f, 10.0f);
        if (lap < 3) {
            stats.OnCompleteLap(lap, raceClock);
        } else {
            stats.OnCompleteLap(2, raceClock);
            stats.OnCompleteRace(2, raceClock);
        }
    }
    stats.IncreaseObstacleCollisions();  // after the finish: not counted

    ASSERT_EQ(stats.lapList.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(stats.lapList[i].lapNumber, i + 1);
    EXPECT_FALSE(stats.currentLap.has_value());

    auto lap = ToMap(stats.GetPrevLapAnalyticsParams());
    EXPECT_EQ(Names(stats.GetPrevLapAnalyticsParams()),
              (std::vector<std::string>{"lap_number", "collisions_hits", "opponents_hits", "respawns",
                                        "avg_kmh", "position", "lap_time"}));
    EXPECT_EQ(lap["lap_number"], 3);
    EXPECT_EQ(lap["respawns"], 1);
    EXPECT_EQ(lap["position"], 2);
    EXPECT_NEAR(lap["lap_time"], 10.0, 0.05);
    // 10 m/s is 36 km/h; samples every 0.33 s lose at most the last part of a lap.
    EXPECT_NEAR(lap["avg_kmh"], 36.0, 1.5);

    auto race = ToMap(stats.GetRaceAnalyticsParams());
    EXPECT_EQ(Names(stats.GetRaceAnalyticsParams()),
              (std::vector<std::string>{"collisions_hits", "opponents_hits", "respawns", "avg_kmh"}));
    EXPECT_EQ(race["collisions_hits"], 0);
    EXPECT_EQ(race["opponents_hits"], 1);
    EXPECT_EQ(race["respawns"], 1);
    EXPECT_NEAR(race["avg_kmh"], 36.0, 1.5);
}

TEST(RaceStatisticsTest, EmptyBeforeTheFirstLapAndShortLapsHaveNoDistance) {
    Engine::Runtime rt;
    RaceStatistics stats;
    EXPECT_TRUE(stats.GetPrevLapAnalyticsParams().empty());
    EXPECT_TRUE(stats.GetRaceAnalyticsParams().empty());
    stats.OnStartRace(raceClock);
    EXPECT_TRUE(stats.GetPrevLapAnalyticsParams().empty());

    Engine::Vector3 position{1, 0, 0};
    Drive(rt, stats, position, 30.0f, 0.2f);
    stats.OnCompleteLap(1, raceClock);
    EXPECT_EQ(stats.lapList.at(0).distance, 0.0f);
    EXPECT_EQ(ToMap(stats.GetPrevLapAnalyticsParams())["avg_kmh"], 0.0);
}

TEST(RaceStatisticsTest, RepositionAndNewRaceAddNoJumpDistance) {
    Engine::Runtime rt;
    RaceStatistics stats;
    Engine::Vector3 position{1, 0, 0};
    stats.OnStartRace(raceClock);
    Drive(rt, stats, position, 10.0f, 2.0f);
    // A respawn puts the car 500 m away: the jump is no driven distance.
    position.x += 500.0f;
    stats.ResetDistanceSamplePoint();
    Drive(rt, stats, position, 10.0f, 2.0f);
    stats.OnCompleteLap(1, raceClock);
    EXPECT_LT(stats.lapList.at(0).distance, 41.0f);
    EXPECT_GT(stats.lapList.at(0).distance, 30.0f);
    stats.OnCompleteRace(1, raceClock);

    // The next race starts on the grid far from where the last one ended.
    position = {-800, 0, 0};
    stats.OnStartRace(raceClock);
    Drive(rt, stats, position, 10.0f, 1.0f);
    stats.OnCompleteLap(1, raceClock);
    EXPECT_LT(stats.lapList.at(0).distance, 11.0f);
}
