// Race progress rules fed with trigger hits directly, without driving.
#include "race/flow/RaceProgress.h"

#include <gtest/gtest.h>

#include "support/TestTrack.h"

namespace GraphTests {
namespace {

// Gives every test a three-lap race standing on the grid of its own small track, plus a counter of
// the significant-progress events. Tests feed entry triggers to progress by hand, so a section is
// reached only by naming its trigger in driving order.
class RaceProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        progress.Initialize(&track.navigation, 3, GameMode::Racing);
        // Subscribed after Initialize, so the count holds only what a test itself causes.
        progress.OnSignificantRaceProgress.Add({this, "count", [this] { ++significant; }});
    }
    // The section needs at least one entry trigger: front() on an empty container is undefined.
    Engine::Collider* Entry(TrackSection* section) { return section->EntryTriggers.front(); }

    // Members are built in this order and destroyed in reverse, so the runtime is there before the
    // track and outlives it, and the track outlives the progress that was given a pointer to its
    // navigation.
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    TestTrack track;
    RaceProgress progress;
    int significant = 0;
};

TEST_F(RaceProgressTest, InitialiseStartsOnTheGridWithOneLapAndSectionTime) {
    EXPECT_EQ(progress.currentSection, track.start);
    EXPECT_EQ(progress.startSection, track.start);
    // -1 stands for no place yet; ReportRacePosition replaces it.
    EXPECT_EQ(progress.racePosition, -1);
    EXPECT_EQ(progress.numJokerLapsInRace, 1);
    EXPECT_EQ(progress.lapTimes, std::vector<float>{0.0f});
    EXPECT_EQ(progress.sectionTimes, std::vector<float>{0.0f});
    EXPECT_TRUE(progress.isLastLap() == false && progress.hasFinished() == false);

    RaceProgress plain;
    TestTrack noJoker(false);
    // With a single lap the last lap is already running on the grid, and a track without a joker
    // lane reckons with no joker lap.
    plain.Initialize(&noJoker.navigation, 1, GameMode::Racing);
    EXPECT_EQ(plain.numJokerLapsInRace, 0);
    EXPECT_TRUE(plain.isLastLap());
}

TEST_F(RaceProgressTest, CrossingTheLineFromTheGridCountsNothing) {
    progress.AddTime(2.0f);
    // The line is the entry of the first section, so leaving the grid crosses it without ending a
    // lap or opening a new section time. Only the length of the grid section is booked as
    // completed.
    EXPECT_FALSE(progress.ProgressLap(Entry(track.first)));
    EXPECT_EQ(progress.currentSection, track.first);
    EXPECT_EQ(progress.currentLap, 0);
    EXPECT_EQ(progress.lapTimes.size(), 1u);
    EXPECT_EQ(progress.sectionTimes.size(), 1u);
    EXPECT_FLOAT_EQ(progress.completedSectionLength, track.start->Length());
    EXPECT_EQ(significant, 1);

    progress.AddTime(3.0f);
    EXPECT_FALSE(progress.ProgressLap(Entry(track.normal)));
    // The 2 s on the grid and the 3 s after the line add up to 5 s in the first entry; entering
    // the next section opens the second at zero.
    EXPECT_EQ(progress.sectionTimes, (std::vector<float>{5.0f, 0.0f}))
        << "the grid time belongs to section 1";
    EXPECT_FLOAT_EQ(progress.GetTimeAtSection(1), 5.0f);
    // An index past the last section gives the whole time so far instead of reading out of range.
    EXPECT_FLOAT_EQ(progress.GetTimeAtSection(99), 5.0f);
    EXPECT_FLOAT_EQ(progress.GetTimeAtSection(0), 0.0f);
}

TEST_F(RaceProgressTest, TriggersOutsideTheFollowUpsChangeNothing) {
    ASSERT_FALSE(progress.ProgressLap(Entry(track.first)));
    // The crossing above already raised one event, so the counter starts again for the triggers
    // that must raise none.
    significant = 0;
    // The section after next, the one left behind, no trigger at all, a trigger of no section.
    Engine::GameObject* stray = Engine::GameObject::Create("Stray");
    for (Engine::Collider* trigger :
         {Entry(track.last), Entry(track.first), static_cast<Engine::Collider*>(nullptr),
          static_cast<Engine::Collider*>(stray->AddComponent<Engine::BoxCollider>())}) {
        EXPECT_FALSE(progress.ProgressLap(trigger));
        progress.UpdateCurrentSection(trigger);
    }
    EXPECT_EQ(progress.currentSection, track.first);
    EXPECT_EQ(progress.sectionTimes.size(), 1u);
    EXPECT_EQ(significant, 0);
}

TEST_F(RaceProgressTest, FinishedCarsStopTheClockAndOnlyFollowSections) {
    RaceProgress oneLap;
    oneLap.Initialize(&track.navigation, 1, GameMode::Racing);
    ASSERT_FALSE(oneLap.ProgressLap(Entry(track.first)));
    ASSERT_FALSE(oneLap.ProgressLap(Entry(track.normal)));
    ASSERT_FALSE(oneLap.ProgressLap(Entry(track.last)));
    // These 10 s fall before the finish and stay in the race time; the 5 s added after it must
    // not.
    oneLap.AddTime(10.0f);
    ASSERT_TRUE(oneLap.ProgressLap(Entry(track.first)));
    ASSERT_TRUE(oneLap.hasFinished());
    EXPECT_TRUE(oneLap.ApplyMissedJokerPenalty(track.navigation));
    // A second call still reports a penalty but leaves it at 15 s, not 30 s.
    EXPECT_TRUE(oneLap.ApplyMissedJokerPenalty(track.navigation));
    EXPECT_EQ(oneLap.penaltyTime, 15.0f) << "set, not added";

    oneLap.AddTime(5.0f);
    EXPECT_EQ(oneLap.raceTime, 10.0f);
    oneLap.UpdateCurrentSection(Entry(track.joker));
    EXPECT_EQ(oneLap.currentSection, track.joker);
    // One entry from the start plus one each for normal, last and the line makes four; the joker
    // section followed after the finish adds none and does not count as taken.
    EXPECT_EQ(oneLap.sectionTimes.size(), 4u) << "following a section counts nothing";
    EXPECT_FALSE(oneLap.hasTakenJoker);
}

TEST_F(RaceProgressTest, PlaceChangesAreReportedOnce) {
    progress.ReportRacePosition(2);
    progress.ReportRacePosition(2);
    // Of the three reports only -1 to 2 and 2 to 1 are changes, hence two events.
    progress.ReportRacePosition(1);
    EXPECT_EQ(progress.racePosition, 1);
    EXPECT_EQ(significant, 2);
}

TEST_F(RaceProgressTest, DistanceSamplesAverageOnlyOnceTheRingIsFull) {
    // Entering the first section books the grid length, which the expected distance below starts
    // from.
    ASSERT_FALSE(progress.ProgressLap(Entry(track.first)));
    const Engine::Vector3 halfway = track.first->TrackSpline->Interpolate(0.5f);
    for (int i = 0; i < RaceProgress::distanceSampleCount + 1; ++i) {
        // Checked before each update, so the average is still zero after distanceSampleCount
        // samples and appears only with the one after them.
        EXPECT_EQ(progress.averageDistanceRaced, 0.0f) << "sample " << i;
        progress.UpdateDistanceRaced(halfway, track.navigation);
    }
    // Every sample is taken at the same point, so the average must equal the single distance: the
    // whole grid section plus half of the first.
    const float expected = track.start->Length() + 0.5f * track.first->Length();
    EXPECT_NEAR(progress.currentSectionTF, 0.5f, 1e-3f);
    EXPECT_NEAR(progress.distanceRaced, expected, 0.05f);
    EXPECT_NEAR(progress.averageDistanceRaced, expected, 0.05f);
    EXPECT_NEAR(progress.remainingDistance, progress.totalRaceLength - expected, 0.05f);
}

TEST_F(RaceProgressTest, DistanceNeedsAPublishedTrackSetup) {
    // No hub in this test, so no published setup: the distances stay as they are.
    progress.UpdateDistanceRaced(track.first->TrackSpline->Interpolate(0.5f));
    // The index shows that no sample was stored, which a distance of zero alone would not.
    EXPECT_EQ(progress.distanceRacedSampleIndex, 0);
    EXPECT_EQ(progress.distanceRaced, 0.0f);
}

TEST_F(RaceProgressTest, RanksByFinishThenLapSectionAndPlaceInSection) {
    auto make = [&](int laps, int sections, float tf, bool finished, float time) {
        RaceProgress p;
        p.Initialize(&track.navigation, 3, GameMode::Racing);
        // A car counts as finished once its lap reaches the three of the race, so laps is ignored
        // for finishers. The number of section times serves as the section reached.
        p.currentLap = finished ? 3 : laps;
        p.sectionTimes.assign(static_cast<size_t>(sections), 0.0f);
        p.currentSectionTF = tf;
        p.raceTime = time;
        return p;
    };
    const RaceProgress fastFinisher = make(3, 10, 0.0f, true, 60.0f);
    const RaceProgress slowFinisher = make(3, 10, 0.0f, true, 70.0f);
    const RaceProgress aheadInLap = make(2, 7, 0.1f, false, 0.0f);
    const RaceProgress aheadInSection = make(2, 6, 0.9f, false, 0.0f);
    const RaceProgress behindInSection = make(2, 6, 0.2f, false, 0.0f);
    const std::vector<const RaceProgress*> order{&fastFinisher, &slowFinisher, &aheadInLap, &aheadInSection,
                                                 &behindInSection};
    // Compares every pair both ways and each car with itself. A car must not rank ahead of itself,
    // as sorting with this comparison needs a strict order.
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t j = 0; j < order.size(); ++j)
            EXPECT_EQ(RaceProgress::RanksAhead(*order[i], *order[j]), i < j) << i << " vs " << j;
}

}  // namespace
}  // namespace GraphTests
