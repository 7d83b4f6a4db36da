// Searches along splines and through the section graph end after a bounded amount of work and
// fall back, with a logged message, on input they cannot use.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "race/graph/SplineMetadata.h"
#include "support/LogCapture.h"
#include "support/TestTrack.h"

namespace GraphTests {
namespace {

// Each test gets its own log and its own runtime, so messages and game objects do not carry over
// from one test to the next.
class BoundedSearchTest : public ::testing::Test {
protected:
    // Builds a section over a straight open spline of the given length along z. It starts without
    // links and without a lap start mark, so the test has to wire it before a search can leave it.
    static TrackSection* Bare(const std::string& name, float length) {
        auto* object = Engine::GameObject::Create(name);
        auto* spline = object->AddComponent<SplineComponent>();
        spline->SetUp({{0, 0, 0}, {0, 0, length}}, false);
        auto* section = object->AddComponent<TrackSection>();
        section->TrackSpline = spline;
        return section;
    }

    // Declared first because the two references below bind to its vectors. It also outlives the
    // runtime, as members are destroyed in reverse order.
    TestSupport::LogCapture log;
    std::vector<std::string>& errors = log.errors;
    std::vector<std::string>& warnings = log.warnings;
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
};

TEST_F(BoundedSearchTest, LapLengthsOfTheTestTrack) {
    TestTrack track;
    const TrackNavigation& nav = track.navigation;
    // The start section spans 40 of the circle's 360 degrees, a ninth of the lap measured next.
    EXPECT_NEAR(nav.startSectionLength, 2.0f * 3.14159265f * kRadius * 40.0f / 360.0f, 0.2f);
    EXPECT_NEAR(nav.normalLapLength, 2.0f * 3.14159265f * kRadius, 1.0f);
    EXPECT_GT(nav.jokerLapLength, nav.normalLapLength + 10.0f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(BoundedSearchTest, SectionGraphsThatNeverCloseALapEndWithAnError) {
    // The cases share these three sections and run in order. A link that a case does not set stays
    // as an earlier one left it: the last two rely on grid still leading to a.
    TrackSection* grid = Bare("Grid", 10.0f);
    TrackSection* a = Bare("A", 20.0f);
    TrackSection* b = Bare("B", 30.0f);
    struct Case {
        const char* what;
        std::function<void()> wire;
        bool joker;
    };
    for (const Case& c : {
             Case{"a loop without a lap start",
                  [&] {
                      // The walk goes grid, a, b, a, b and so on, and no section on it is marked
                      // as first.
                      grid->FollowUps = {a};
                      a->FollowUps = {b};
                      b->FollowUps = {a};
                  },
                  false},
             Case{"a dead end after the line",
                  [&] {
                      // The lap starts at a, but b leads nowhere, so it cannot be closed.
                      a->IsFirst = true;
                      grid->FollowUps = {a};
                      a->FollowUps = {b};
                      b->FollowUps = {};
                  },
                  false},
             Case{"a lap that never returns to its start",
                  [&] {
                      // After a the walk stays on b, which follows itself. Stopping only on a
                      // return to a would never end here.
                      a->IsFirst = true;
                      a->FollowUps = {b};
                      b->FollowUps = {b};
                  },
                  false},
             Case{"a joker lap without a joker lane",
                  [&] {
                      // The lap a, b, a does close, after 20 + 30 m. What fails is the request for
                      // a joker lap, made through the last field of the case.
                      a->IsFirst = true;
                      a->FollowUps = {b};
                      b->FollowUps = {a};
                  },
                  true},
         }) {
        SCOPED_TRACE(c.what);
        // Takes back the mark of the case before; a case that needs it sets it again in its
        // wiring.
        a->IsFirst = false;
        c.wire();
        TrackNavigation nav;
        nav.StartSection = grid;
        nav.HasJokerLap = c.joker;
        // The log collects over the whole test, so it is emptied for the count below to cover this
        // case alone.
        errors.clear();
        EXPECT_FALSE(nav.MeasureLapLengths());
        EXPECT_EQ(errors.size(), 1u);
        // The 10 m of grid are measured even though the lap fails, while the joker length stays at
        // zero.
        EXPECT_FLOAT_EQ(nav.startSectionLength, 10.0f);
        EXPECT_EQ(nav.jokerLapLength, 0.0f);
    }
    // Without a start section there is nothing to walk, and the result is again false.
    TrackNavigation none;
    EXPECT_FALSE(none.MeasureLapLengths());
}

TEST_F(BoundedSearchTest, SplineQueriesFallBackOnUnusableInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    auto* loop = Engine::GameObject::Create("Loop")->AddComponent<SplineComponent>();
    loop->SetUp({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
    // Never set up, so it has no points to search.
    auto* empty = Engine::GameObject::Create("Empty")->AddComponent<SplineComponent>();

    EXPECT_EQ(loop->GetNearestPointTF({nan, 0, 0}), 0.0f);
    EXPECT_EQ(empty->GetNearestPointTF({1, 2, 3}), 0.0f);
    // A distance that is not finite leaves the parameter where it was.
    EXPECT_EQ(loop->MoveByDistance(0.25f, nan), 0.25f);
    EXPECT_EQ(loop->MoveByDistance(0.25f, inf), 0.25f);
    // The loop was given unusable input three times and the empty spline once, which makes one
    // warning for each of the two.
    EXPECT_EQ(warnings.size(), 2u) << "once per spline: these run every physics step";

    // Any finite distance wraps round a loop in one step, however far; an open spline clamps.
    for (float distance : {1e30f, -1e30f, 7.0f * loop->Length() + 1.0f}) {
        // The range is half open because 1 would be the same place as 0 on a loop.
        const float tf = loop->MoveByDistance(0.25f, distance);
        EXPECT_TRUE(tf >= 0.0f && tf < 1.0f) << distance;
    }
    // A quarter of the loop up to the seam and a quarter after it, not minus one half.
    EXPECT_NEAR(loop->DistanceBetween(0.75f, 0.25f), 0.5f * loop->Length(), 1e-3f) << "forward over the seam";
    auto* open = Engine::GameObject::Create("Open")->AddComponent<SplineComponent>();
    open->SetUp({{0, 0, 0}, {0, 0, 10}}, false);
    EXPECT_EQ(open->MoveByDistance(0.5f, 1e30f), 1.0f);
    EXPECT_EQ(open->MoveByDistance(0.5f, -1e30f), 0.0f);

    // Metadata at a parameter that is not a number: the value at the start.
    loop->AddMetadata<TrackAssistMeta>(0)->TrackWidth = 12.0f;
    EXPECT_EQ(GetTrackAssistData(*loop, nan).TrackWidth, 12.0f);
    // With no point to read from, the default width of 1 comes back.
    EXPECT_EQ(GetTrackAssistData(*empty, 0.5f).TrackWidth, 1.0f);
}

// The nearest-point answers a spline keeps are for its current shape only: every way of changing
// it gives the answer of a fresh search again.
TEST_F(BoundedSearchTest, KeptNearestPointAnswersFollowEveryChangeOfTheSpline) {
    auto* road = Engine::GameObject::Create("Road")->AddComponent<SplineComponent>();
    road->SetUp({{0, 0, 0}, {0, 0, 100}}, false);
    // Two metres beside the road at z = 30, so on the first 100 m road the nearest parameter is
    // 0.3.
    const Engine::Vector3 car{2, 0, 30};
    // Searches a new spline built from the current points and closed flag, which cannot hold an
    // answer from before the change.
    auto fresh = [&] {
        const Engine::Spline copy(road->spline.GetPoints(), road->spline.IsClosed());
        float t = 0.0f, distance = 0.0f;
        copy.GetNearestPoint(car, t, distance);
        return t;
    };
    EXPECT_NEAR(road->GetNearestPointTF(car), 0.3f, 1e-4f);
    EXPECT_EQ(road->GetNearestPointTF(car), fresh()) << "asked again";
    // The changes build on each other. Some go through the component and others straight to its
    // spline, so kept answers must be dropped on both routes.
    const std::vector<std::function<void()>> changes = {
        [&] {
            // The road now ends at 60, which moves the answer from 30 / 100 to 30 / 60 = 0.5.
            road->spline.SetPoint(1, {0, 0, 60});
        },
        [&] {
            // From -40 to 60 the car is 70 m along 100 m, at 0.7.
            road->SetUp({{0, 0, -40}, {0, 0, 60}}, false);
        },
        [&] {
            road->spline.AddPoint({40, 0, 60});
        },
        [&] {
            // Replaces the whole spline object: 20 m along 40 m gives 0.5.
            road->spline = Engine::Spline({{0, 0, 10}, {0, 0, 50}});
        },
        [&] { road->spline.SetSamplesPerSegment(8); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // Asking before the change makes sure there is an answer that could go stale.
        const float before = road->GetNearestPointTF(car);
        changes[i]();
        const float after = road->GetNearestPointTF(car);
        EXPECT_EQ(after, fresh()) << "change " << i;
        // The first four changes must move the answer, or a stale one would pass unnoticed. The
        // fifth leaves the points alone, so it only has to match the fresh search.
        if (i < 4) EXPECT_NE(after, before) << "change " << i;
    }
}

}  // namespace
}  // namespace GraphTests
