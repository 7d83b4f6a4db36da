/*
 * Checks values attached to a spline and blended between keys placed by point index, by parameter
 * or by distance. Evaluate turns a spline parameter into the key unit, finds the keys on either
 * side and blends them, while EvaluateAt takes a position already in that unit. On a closed spline
 * the blend runs on from the last key to the first; on an open one the end values hold.
 */
#include "engine/math/SplineData.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace {

using namespace Engine;

// Interpolates with its own rule, so the test can tell it was used.
struct Zone {
    float margin = 0;
    // Squaring f makes the result differ from a plain blend: halfway from 0 to 4 it gives 4 * 0.25
    // = 1, not 2.
    Zone Lerp(const Zone& other, float f) const { return {margin + (other.margin - margin) * f * f}; }
};

TEST(SplineDataTest, PerPointValuesInterpolateAlongSegments) {
    Spline road({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    SplineData<float> width = SplineData<float>::PerPoint({4, 8, 6});
    // Both segments are 10 long, so t = 0.25 is the middle of the first: (4 + 8) / 2 = 6.
    // Parameters outside 0 to 1 hold the end values.
    const std::pair<float, float> cases[] = {{0, 4}, {0.25f, 6}, {0.5f, 8}, {0.75f, 7},
                                             {1, 6}, {1.5f, 6},  {-1, 4}};
    for (auto [t, w] : cases) EXPECT_NEAR(width.Evaluate(road, t), w, 1e-4) << t;
}

TEST(SplineDataTest, ClosedSplinesInterpolateAcrossTheSeam) {
    Spline loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    SplineData<float> data = SplineData<float>::PerPoint({0, 10, 20, 30});
    // Segment 3 joins point 3 back to point 0, so its middle is (30 + 0) / 2 = 15.
    EXPECT_NEAR(data.Evaluate(loop, loop.SegmentToParameter(3, 0.5f)), 15, 1e-3);
    EXPECT_NEAR(data.Evaluate(loop, loop.SegmentToParameter(1, 0.5f)), 15, 1e-3);
    EXPECT_NEAR(data.EvaluateAt(3.5f, 4), 15, 1e-5);
    // The second argument is the period: with 4 points, -0.5 wraps to 3.5.
    EXPECT_NEAR(data.EvaluateAt(-0.5f, 4), 15, 1e-5);

    SplineData<float> byParameter(0, SplineDataUnit::Parameter);
    // Added in descending order on purpose, to show that AddKey keeps the keys sorted by position.
    byParameter.AddKey(0.5f, 10);
    byParameter.AddKey(0.25f, 0);
    EXPECT_EQ(byParameter.keys.front().at, 0.25f);
    EXPECT_NEAR(byParameter.Evaluate(loop, 0.375f), 5, 1e-5);
    // The gap across the seam is 0.75 long and 0.875 lies 0.375 into it, so the value is halfway
    // from 10 back to 0.
    EXPECT_NEAR(byParameter.Evaluate(loop, 0.875f), 5, 1e-5);  // from 0.5 round to 1.25
    Spline open({{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(byParameter.Evaluate(open, 0.875f), 10);
}

TEST(SplineDataTest, DistanceKeysAndOtherValueTypes) {
    Spline road({{0, 0, 0}, {10, 0, 0}, {40, 0, 0}});
    SplineData<float> speed(0, SplineDataUnit::Distance);
    speed.AddKey(10, 100);
    speed.AddKey(30, 50);
    EXPECT_EQ(speed.Evaluate(road, 0), 100);
    // The road is 40 long, so t = 0.5 is at distance 20, midway between the keys at 10 and 30.
    EXPECT_NEAR(speed.Evaluate(road, 0.5f), 75, 1e-2);

    SplineData<Zone> zones = SplineData<Zone>::PerPoint({{0}, {4}});
    EXPECT_NEAR(zones.EvaluateAt(0.5f).margin, 1, 1e-6);  // the type's own Lerp
    SplineData<int> lanes = SplineData<int>::PerPoint({1, 5});
    EXPECT_EQ(lanes.EvaluateAt(0.99f), 1);  // no arithmetic blend for ints: a step
    EXPECT_EQ(lanes.EvaluateAt(1), 5);
    SplineData<Vector3> offsets = SplineData<Vector3>::PerPoint({{0, 0, 0}, {2, 4, 0}});
    EXPECT_TRUE(MathTest::Near(offsets.EvaluateAt(0.5f), {1, 2, 0}));

    SplineData<float> none(3.5f);
    // Without keys the default value is returned; a single key then replaces it everywhere, even
    // for NaN.
    EXPECT_EQ(none.Evaluate(road, 0.2f), 3.5f);
    none.AddKey(1, 9);
    EXPECT_EQ(none.Evaluate(road, 0.8f), 9);
    EXPECT_EQ(none.EvaluateAt(std::numeric_limits<float>::quiet_NaN()), 9);
    EXPECT_EQ(MathTest::NamesOf(none), (std::vector<std::string>{"keys", "defaultValue", "unit"}));
    EXPECT_EQ(MathTest::NamesOf(none.keys[0]), (std::vector<std::string>{"at", "value"}));
}

}  // namespace
