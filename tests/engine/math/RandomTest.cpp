/*
 * Checks that the generator is repeatable, keeps to its ranges and spreads its values evenly. Each
 * draw advances the generator's state, so two generators agree only while they get the same seed
 * and the same calls in the same order. The statistical tests use fixed seeds, which makes their
 * outcome the same on each run. The last test ties the static Random functions to a
 * RandomGenerator with the same seed.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "MathTestUtil.h"

namespace {

using namespace Engine;

// Takes the generator by reference, so a second call carries on where the first one stopped
// instead of repeating it.
std::vector<std::uint32_t> Draw(RandomGenerator& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.NextUInt());
    return out;
}

TEST(RandomTest, SameSeedSameSequence) {
    RandomGenerator a(1234), b(1234), c(1235);
    auto first = Draw(a, 1000);
    EXPECT_EQ(first, Draw(b, 1000));
    EXPECT_NE(first, Draw(c, 1000));
    a.InitState(1234);
    EXPECT_EQ(Draw(a, 1000), first);

    // The state is taken after a thousand draws, so restoring it has to resume mid-sequence and
    // not just restart from the seed.
    RandomGenerator::State saved = a.state();
    auto next = Draw(a, 10);
    a.SetState(saved);
    EXPECT_EQ(Draw(a, 10), next);
    a.SetState({});  // all zero would be stuck at zero: replaced by the seed-0 state
    RandomGenerator zero(0);
    EXPECT_EQ(Draw(a, 10), Draw(zero, 10));
}

TEST(RandomTest, SequenceIsPinnedAcrossPlatformsAndBuilds) {
    // Recorded once; a change here breaks replays and seeded sessions.
    RandomGenerator r(42);
    EXPECT_EQ(Draw(r, 4), (std::vector<std::uint32_t>{1776835114u, 4165204688u, 17111135u, 2317295270u}));
    // A negative seed is pinned too, as its conversion to unsigned is part of the sequence's
    // definition.
    RandomGenerator n(-7);
    EXPECT_EQ(n.NextUInt(), 1690931590u);
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
    RandomGenerator r(7);
    // Assertions end the test at the first bad value, where expectations could report thousands of
    // times.
    for (int i = 0; i < 20000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float x = r.Range(-2.5f, 4.0f);
        ASSERT_GE(x, -2.5f);
        ASSERT_LE(x, 4.0f);
        float y = r.Range(3.0f, 1.0f);  // reversed arguments
        ASSERT_GE(y, 1.0f);
        ASSERT_LE(y, 3.0f);
    }
    EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, IntRangeIsUniformAndExcludesTheMaximum) {
    RandomGenerator r(99);
    std::array<int, 10> counts{};
    for (int i = 0; i < 100000; ++i) {
        int v = r.Range(0, 10);
        // Both bounds have to be asserted before the value is used as an index, or a bad draw
        // would write outside counts.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 10);
        ++counts[v];
    }
    // Each bucket expects 100000 / 10 = 10000 hits with a standard deviation of about 95, so 500
    // leaves roughly five deviations of room.
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);

    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    const struct {
        int min, max, expected;
    } fixed[] = {{5, 5, 5}, {5, 3, 5}, {-3, -2, -3}, {hi - 1, hi, hi - 1}};
    for (auto c : fixed) EXPECT_EQ(r.Range(c.min, c.max), c.expected) << c.min << ".." << c.max;
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 100; ++i) {
        int v = r.Range(lo, hi);  // span of 2^32 - 1: no overflow
        sawNegative |= v < 0;
        sawPositive |= v > 0;
        EXPECT_LT(v, hi);
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(RandomTest, ShapesAndRotations) {
    RandomGenerator r(3);
    // The running sums test for bias: a direction drawn too often pulls the mean away from zero.
    // For 20000 unit vectors the mean has a typical length of 1 / sqrt(20000), about 0.007, well
    // under the limit of 0.03.
    Vector3 sphereSum, onSum, forwardSum;
    for (int i = 0; i < 20000; ++i) {
        Vector3 in = r.insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        sphereSum += in;
        Vector3 on = r.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1, 1e-5);
        onSum += on;
        ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
        Quaternion q = r.rotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1, 1e-5);
        forwardSum += q * Vector3::forward();
        // This one is only required to be of unit length; no evenness is checked for it.
        Quaternion cheap = r.rotation();
        ASSERT_NEAR(Quaternion::Dot(cheap, cheap), 1, 1e-5);
    }
    // Centred distributions: the means are near zero.
    EXPECT_LT((sphereSum / 20000).magnitude(), 0.02f);
    EXPECT_LT((onSum / 20000).magnitude(), 0.03f);
    EXPECT_LT((forwardSum / 20000).magnitude(), 0.03f);
}

TEST(RandomTest, DefaultInstanceIsSeededByInitState) {
    Random::InitState(2024);
    RandomGenerator expected(2024);
    EXPECT_EQ(Random::value(), expected.value());
    EXPECT_EQ(Random::Range(0, 1000), expected.Range(0, 1000));
    EXPECT_EQ(Random::Range(-1.0f, 1.0f), expected.Range(-1.0f, 1.0f));
    // Equal states show that both sides consumed the same number of draws, which equal values
    // alone would not prove.
    EXPECT_EQ(Random::state(), expected.state());
}

}  // namespace
