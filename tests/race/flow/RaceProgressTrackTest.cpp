// Race progress of a probe car driven round the test track through its real trigger volumes.
#include <gtest/gtest.h>

#include "support/TestTrack.h"

namespace GraphTests {
namespace {

// The expected section indices, lap times and race lengths below are worked out for three laps and
// change with this number.
constexpr int kLaps = 3;

// Runs at two physics rates: trigger hits must not depend on the step length.
class RaceProgressTrackTest : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override { Engine::Time::SetFixedDeltaTime(GetParam()); }
    // The step is global, so it is put back for the tests that run later in the same process.
    void TearDown() override { Engine::Time::SetFixedDeltaTime(0.02f); }

    // Runs the simulation until the slowest of the cars has driven its route. A failed assertion
    // leaves only this helper, not the test that called it.
    void Drive(std::initializer_list<ProbeCar*> cars) {
        ASSERT_TRUE(runtime.RunUntil(
            [&] {
                for (ProbeCar* car : cars)
                    if (!car->DoneDriving()) return false;
                return true;
            },
            20000));
    }

    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    TestTrack track;
};

TEST_P(RaceProgressTrackTest, LapsSectionsTimesAndDistancesOfARaceWithTheJokerLap) {
    ProbeCar* car = ProbeCar::Create();
    car->Begin(track.navigation, kLaps, GameMode::Racing,
               Route(track, kLaps, [](int lap) { return lap == 1; }));
    // Negative means not recorded yet. The listener captures this local by reference, so all
    // driving has to happen while the test body runs.
    float remainingAtFinish = -1.0f;
    car->progress.OnSignificantRaceProgress.Add({this, "finish", [&] {
                                                     // Takes the value at the first event after the
                                                     // finish; later events must not overwrite it.
                                                     if (car->progress.hasFinished() &&
                                                         remainingAtFinish < 0.0f)
                                                         remainingAtFinish = car->progress.remainingDistance;
                                                 }});
    Drive({car});

    const RaceProgress& p = car->progress;
    EXPECT_EQ(car->lapsCompleted, kLaps);
    EXPECT_EQ(p.currentLap, kLaps);
    EXPECT_TRUE(p.hasFinished());
    EXPECT_TRUE(p.hasTakenJoker);
    EXPECT_EQ(p.numJokerLapsInRace, 1);
    EXPECT_EQ(p.penaltyTime, 0.0f);
    // Leaving the grid begins nothing; then every lap enters three sections, the line last.
    EXPECT_EQ(car->sectionIndexAtLap, (std::vector<int>{4, 7, 10}));
    // Three driven laps plus the entry opened at the finish, which stays at zero.
    EXPECT_EQ(p.lapTimes.size(), 4u);
    EXPECT_EQ(p.currentSection, track.first);

    const TrackNavigation& nav = track.navigation;
    // The lanes must differ enough to tell the laps apart: 10 m at 20 m/s is 0.5 s, well above the
    // 0.1 s allowed for lap times.
    EXPECT_GT(nav.jokerLapLength, nav.normalLapLength + 10.0f);
    EXPECT_FLOAT_EQ(p.totalRaceLength,
                    nav.startSectionLength + 2.0f * nav.normalLapLength + nav.jokerLapLength);
    // A trigger is hit somewhere within a step, and at 20 m/s a 0.02 s step covers 0.4 m, so the
    // rest is near zero but not exactly zero.
    EXPECT_NEAR(remainingAtFinish, 0.0f, 1.5f);
    // Time stopped at the line: the whole race at 20 m/s; the first lap includes the way from the grid.
    const float speed = car->speed;
    EXPECT_NEAR(p.raceTime, p.totalRaceLength / speed, 0.1f);
    EXPECT_NEAR(p.lapTimes[0], (nav.startSectionLength + nav.normalLapLength) / speed, 0.1f);
    // The route takes the joker lane on lap index 1, so only this entry has the longer lap.
    EXPECT_NEAR(p.lapTimes[1], nav.jokerLapLength / speed, 0.1f);
    EXPECT_NEAR(p.previousLapTime(), nav.normalLapLength / speed, 0.1f);
    EXPECT_EQ(p.lapTimes[3], 0.0f) << "no time after the finish";
    // The section times up to the current section must add up to the race time, with nothing lost
    // at a section change.
    EXPECT_NEAR(p.GetTimeAtSection(p.currentSectionIndex()), p.raceTime, 1e-3f);
}

TEST_P(RaceProgressTrackTest, SkippingTheJokerLaneCostsThePenaltyAndTheLead) {
    ProbeCar* joker = ProbeCar::Create();
    ProbeCar* skipper = ProbeCar::Create();
    // The joker lane is taken on the first lap here and never by the other car, so the two races
    // differ by one lane and the penalty.
    joker->Begin(track.navigation, kLaps, GameMode::Racing,
                 Route(track, kLaps, [](int lap) { return lap == 0; }));
    skipper->Begin(track.navigation, kLaps, GameMode::Racing, Route(track, kLaps, [](int) { return false; }));
    Drive({joker, skipper});

    ASSERT_TRUE(joker->progress.hasFinished());
    ASSERT_TRUE(skipper->progress.hasFinished());
    EXPECT_FALSE(skipper->progress.hasTakenJoker);
    EXPECT_EQ(skipper->progress.penaltyTime, track.navigation.MissedJokerPenaltyTime);
    EXPECT_EQ(joker->progress.penaltyTime, 0.0f);
    // The short way round is quicker on the road but not after the penalty.
    EXPECT_LT(skipper->progress.raceTime, joker->progress.raceTime);
    EXPECT_FLOAT_EQ(skipper->progress.totalTime(), skipper->progress.raceTime + 15.0f);
    // Ranking goes by total time: the detour costs less than the 15 s penalty, so the car that was
    // slower on the road leads. Both directions are checked.
    EXPECT_TRUE(RaceProgress::RanksAhead(joker->progress, skipper->progress));
    EXPECT_FALSE(RaceProgress::RanksAhead(skipper->progress, joker->progress));
}

TEST_P(RaceProgressTrackTest, EveryFurtherJokerLapLengthensTheRace) {
    ProbeCar* car = ProbeCar::Create();
    car->Begin(track.navigation, kLaps, GameMode::Racing,
               Route(track, kLaps, [](int lap) { return lap >= 1; }));
    Drive({car});
    const TrackNavigation& nav = track.navigation;
    // One joker lap is reckoned with from the start. Taking the lane on lap indices 1 and 2 raises
    // that to two, and the second one replaces a normal lap in the race length.
    EXPECT_EQ(car->progress.numJokerLapsInRace, 2);
    EXPECT_FLOAT_EQ(car->progress.totalRaceLength,
                    nav.startSectionLength + nav.normalLapLength + 2.0f * nav.jokerLapLength);
}

TEST_P(RaceProgressTrackTest, PracticeNeverFinishesAndTimesEachLap) {
    ProbeCar* car = ProbeCar::Create();
    // The route has three laps for a race set to two, so the car drives past the point where a
    // race would finish.
    car->Begin(track.navigation, 2, GameMode::Practice, Route(track, 3, [](int) { return false; }));
    Drive({car});
    const RaceProgress& p = car->progress;
    EXPECT_EQ(p.currentLap, 3);
    EXPECT_FALSE(p.hasFinished());
    // No penalty although the joker lane was never taken.
    EXPECT_EQ(p.penaltyTime, 0.0f);
    const float lap = track.navigation.normalLapLength / car->speed;
    // Reads the third lap, since the first also holds the way from the grid.
    EXPECT_NEAR(p.previousLapTime(), lap, 0.1f);
    // After the last line the clock restarted and ran over the first section only.
    EXPECT_NEAR(p.raceTime, track.first->Length() / car->speed, 0.1f);
}

// Runs each test above once per step; at 20 m/s the car moves 0.4 m or 0.2 m between physics
// steps.
INSTANTIATE_TEST_SUITE_P(FixedSteps, RaceProgressTrackTest, ::testing::Values(0.02f, 0.01f));

}  // namespace
}  // namespace GraphTests
