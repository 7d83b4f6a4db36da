/*
 * Checks how AnimationCurve turns keys into values and how editing keeps those keys usable.
 * Evaluation is tested first on its own: empty and single-key curves, the factories, cubic
 * segments, infinite tangents that hold a value, and times outside the keys, where the wrap modes
 * decide. The later tests change curves through AddKey, MoveKey, RemoveKey and SmoothTangents,
 * which depend on keys being sorted by time, and also write the public key list directly, after
 * which Sort restores the order. Expected values are small enough to work out by hand.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>

#include "MathTestUtil.h"

namespace {

using namespace Engine;

const float kInf = std::numeric_limits<float>::infinity();

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0);
    AnimationCurve one({Keyframe(2, 7)});
    for (float t : {-10.0f, 2.0f, 50.0f}) EXPECT_EQ(one.Evaluate(t), 7);
}

TEST(AnimationCurveTest, FactoriesShapeTheCurve) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve constant = AnimationCurve::Constant(0, 1, 3);
    // The curve member is a reference to one of the locals above, so those must outlive the table.
    // The ease values follow 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const struct {
        const AnimationCurve& curve;
        float t, expected;
    } cases[] = {
        {linear, -1, 0},          {linear, 0, 0},      {linear, 0.5f, 1},  {linear, 1.5f, 3},
        {linear, 2, 4},           {linear, 3, 4},      {ease, 0.5f, 0.5f}, {ease, 0.25f, 0.15625f},
        {ease, 0.01f, 0.000298f}, {constant, 0.3f, 3}, {constant, 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-5);
    }
    // Start and end share time 1, so one key is made instead of two.
    EXPECT_EQ(AnimationCurve::Linear(1, 5, 1, 9).length(), 1);  // no zero-length segment
}

TEST(AnimationCurveTest, HermiteTangentsAreSlopesPerTimeUnit) {
    // A symmetric hump over two seconds: the tangents must be scaled by the segment's duration.
    AnimationCurve hump({Keyframe(0, 0, 0, 2), Keyframe(2, 0, -2, 0)});
    // Halfway through, the two tangent weights are 0.125 and -0.125. Slopes 2 and -2 times the
    // duration 2 give 4 and -4, so the value is 0.5 + 0.5 = 1.
    EXPECT_NEAR(hump.Evaluate(1), 1, 1e-5);
    EXPECT_NEAR(hump.Evaluate(0.5f), 0.75f, 1e-5);  // unscaled tangents would give 0.375

    // Three keys with matching slopes: piecewise linear, so each segment must pick its own keys.
    AnimationCurve tent({Keyframe(0, 0, 0, 10), Keyframe(1, 10, 10, -5), Keyframe(3, 0, -5, 0)});
    // The second segment falls from 10 to 0 over two seconds, so time 2 gives 5 and time 2.9 gives
    // 10 - 5 * 1.9 = 0.5.
    const std::pair<float, float> cases[] = {{0.5f, 5}, {1, 10}, {2, 5}, {2.9f, 0.5f}, {3, 0}};
    for (auto [t, v] : cases) EXPECT_NEAR(tent.Evaluate(t), v, 1e-4) << t;
}

TEST(AnimationCurveTest, InfiniteTangentHoldsUntilTheNextKey) {
    // The infinite outgoing tangent holds 1 right up to time 1, where the value jumps to 5. The
    // next segment has finite tangents and moves towards 9 again.
    AnimationCurve out({Keyframe(0, 1, 0, kInf), Keyframe(1, 5, 0, 0), Keyframe(2, 9, 0, 0)});
    EXPECT_EQ(out.Evaluate(0.99f), 1);
    EXPECT_EQ(out.Evaluate(1), 5);
    EXPECT_GT(out.Evaluate(1.5f), 5);
    // An infinite incoming tangent on the segment's end key holds the start value too, and its
    // sign makes no difference.
    AnimationCurve in({Keyframe(0, 1, 0, 0), Keyframe(1, 5, -kInf, 0)});
    EXPECT_EQ(in.Evaluate(0.5f), 1);
}

TEST(AnimationCurveTest, WrapModesBeforeAndAfterTheKeys) {
    struct Case {
        WrapMode pre, post;
        float t, expected;
    };
    // Loop repeats with period 1, so -0.25 becomes 0.75. PingPong has period 2 and runs back on
    // odd passes, so 1.25 becomes 0.75 and 2.25 becomes 0.25. In the mixed rows the pre mode
    // governs times before the first key and the post mode times after the last.
    const Case cases[] = {
        {WrapMode::Clamp, WrapMode::Clamp, -1, 0},
        {WrapMode::Clamp, WrapMode::Clamp, 5, 1},
        {WrapMode::Loop, WrapMode::Loop, 1.25f, 0.25f},
        {WrapMode::Loop, WrapMode::Loop, -0.25f, 0.75f},
        {WrapMode::Loop, WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::PingPong, WrapMode::PingPong, 1.25f, 0.75f},
        {WrapMode::PingPong, WrapMode::PingPong, 2.25f, 0.25f},
        {WrapMode::PingPong, WrapMode::PingPong, -0.25f, 0.25f},
        {WrapMode::ClampForever, WrapMode::ClampForever, 9, 1},
        {WrapMode::Default, WrapMode::Default, -3, 0},
        {WrapMode::Loop, WrapMode::Clamp, 1.5f, 1},
        {WrapMode::Loop, WrapMode::Clamp, -0.5f, 0.5f},
        {static_cast<WrapMode>(3), static_cast<WrapMode>(77), 4, 1},  // unknown values from data
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // Value equals time on this curve, so the expected column is simply the wrapped time.
        AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5);
    }
}

TEST(AnimationCurveTest, OddInputsStayFinite) {
    AnimationCurve curve = AnimationCurve::Linear(0, 2, 1, 3);
    // NaN gives the first key's value, here 2, both with the default modes and with Loop.
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2);
    curve.preWrapMode = curve.postWrapMode = WrapMode::Loop;
    EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2);
    // Keys written straight into the field in the wrong order, and two at one time.
    AnimationCurve raw;
    raw.keys = {Keyframe(3, 1), Keyframe(1, 5), Keyframe(1, 6), Keyframe(0, 2)};
    // Steps of 0.25 are exact in float, so the loop lands on the key times themselves, including
    // the doubled time 1 where a segment has no length. Before Sort the test asks just for finite
    // values, not for particular ones.
    for (float t = -1; t < 4; t += 0.25f) EXPECT_TRUE(std::isfinite(raw.Evaluate(t))) << t;
    raw.Sort();
    EXPECT_EQ(raw.keys.front().time, 0);
    EXPECT_EQ(raw.Evaluate(3), 1);
}

TEST(AnimationCurveTest, EditingKeepsKeysSorted) {
    AnimationCurve curve;
    // AddKey returns the index where the key ends up, so the earlier key added next also gets 0,
    // or -1 if the time is taken.
    EXPECT_EQ(curve.AddKey(Keyframe(2, 2)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(2, 9)), -1);  // time taken
    // Added with smoothed tangents: on a straight line they keep it straight.
    curve.SmoothTangents(0);
    curve.SmoothTangents(1);
    // This overload takes time and value and derives the tangents from the neighbours: (0, 0) and
    // (2, 2) give slope 1.
    EXPECT_EQ(curve.AddKey(1, 1), 1);
    EXPECT_NEAR(curve.keys[1].inTangent, 1, 1e-6);
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.5f, 1e-5);
    EXPECT_NEAR(curve.Evaluate(1.5f), 1.5f, 1e-5);

    // The key leaves the front and is inserted again by its new time: 0, 1, 2 becomes 1, 2, 3, so
    // its index is now 2. A refused move leaves the keys as they were.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 3)), 2);
    EXPECT_EQ(curve.keys[0].time, 1);
    EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), -1);  // would clash with the key at 2
    EXPECT_EQ(curve.MoveKey(9, Keyframe(5, 0)), -1);
    // Indexes outside the list are ignored, so the length stays 3.
    curve.RemoveKey(-1);
    curve.RemoveKey(7);
    EXPECT_EQ(curve.length(), 3);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.keys[1].time, 3);
}

TEST(AnimationCurveTest, SmoothTangentsWeightLeansTowardsOneSide) {
    AnimationCurve curve({Keyframe(0, 0), Keyframe(1, 2), Keyframe(2, 0)});
    // The slope is 2 on the left and -2 on the right. Weight 0 averages them to 0, -1 takes the
    // left one and 1 the right one.
    curve.SmoothTangents(1, 0);
    EXPECT_NEAR(curve.keys[1].outTangent, 0, 1e-6);
    curve.SmoothTangents(1, -1);
    EXPECT_NEAR(curve.keys[1].inTangent, 2, 1e-6);
    curve.SmoothTangents(1, 1);
    EXPECT_NEAR(curve.keys[1].outTangent, -2, 1e-6);
}

TEST(AnimationCurveTest, FieldsListTheSavedMembersInOrder) {
    Keyframe k;
    EXPECT_EQ(MathTest::NamesOf(k), (std::vector<std::string>{"time", "value", "inTangent", "outTangent",
                                                              "inWeight", "outWeight", "weightedMode"}));
    AnimationCurve c;
    EXPECT_EQ(MathTest::NamesOf(c), (std::vector<std::string>{"keys", "preWrapMode", "postWrapMode"}));
}

}  // namespace
