/*
 * Checks the Mathf helpers at the places where float arithmetic goes astray: wrapping values into
 * a range, finding the shortest turn between angles, and converting floats to int.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Engine::Mathf;

TEST(MathfTest, RepeatStaysInsideTheHalfOpenRange) {
    const struct {
        float t, length, expected;
    } cases[] = {
        {370, 360, 10},  {-10, 360, 350},    {720, 360, 0}, {-1e-8f, 360, 0},  // rounds onto 360: wraps to 0
        {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}, {5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.expected, 1e-4);
        // A length of 0 returns 0, which can't be below the length, so the strict upper bound is
        // checked for positive lengths.
        if (c.length > 0) {
            EXPECT_LT(r, c.length);
        }
    }
    // The value runs up to 1 and back down, so 1.25 becomes 2 - 1.25 = 0.75.
    EXPECT_NEAR(Mathf::PingPong(1.25f, 1), 0.75f, 1e-6);
    EXPECT_NEAR(Mathf::PingPong(-0.25f, 1), 0.25f, 1e-6);
}

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
    // The plain difference is 340, and going the other way round is -20.
    EXPECT_NEAR(Mathf::DeltaAngle(10, 350), -20, 1e-4);
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20, 1e-4);
    EXPECT_NEAR(Mathf::DeltaAngle(0, 180), 180, 1e-4);
    // A half turn is equally short both ways and is reported as +180, so the range excludes -180.
    EXPECT_NEAR(Mathf::DeltaAngle(0, -180), 180, 1e-4);
    EXPECT_NEAR(Mathf::DeltaAngle(90, 90 - 1e-7f), 0, 1e-4);
}

TEST(MathfTest, FloatToIntConversionsSaturateInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const int maxInt = std::numeric_limits<int>::max(), minInt = std::numeric_limits<int>::min();
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);  // ties to even
    EXPECT_EQ(Mathf::RoundToInt(-1.6f), -2);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(0.2f), 1);
    EXPECT_EQ(Mathf::RoundToInt(1e20f), maxInt);
    EXPECT_EQ(Mathf::FloorToInt(-Mathf::Infinity), minInt);
    // This is 2^31, one more than the largest int, so it has to saturate. Its negative in the next
    // check is exactly the smallest int and fits.
    EXPECT_EQ(Mathf::CeilToInt(2147483648.0f), maxInt);
    EXPECT_EQ(Mathf::FloorToInt(-2147483648.0f), minInt);
    EXPECT_EQ(Mathf::RoundToInt(nan), 0);
}

}  // namespace
