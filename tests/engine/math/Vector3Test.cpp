#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace {

using namespace Engine;
using MathTest::Near;

TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3Test, NormalizedGivesZeroAtOrBelowTheDegenerateLength) {
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0.9e-5f, 0, 0}, {0, 0, 0}}, {{0, -0.5e-5f, 0.5e-5f}, {0, 0, 0}},
        {{1.1e-5f, 0, 0}, {1, 0, 0}}, {{0, 0, -7}, {0, 0, -1}},     {{3, 4, 0}, {0.6f, 0.8f, 0}},
    };
    for (auto [in, out] : cases) {
        SCOPED_TRACE(::testing::PrintToString(in));
        EXPECT_TRUE(Near(in.normalized(), out, 1e-6f));
    }
}

TEST(Vector3Test, AngleAndSignedAngle) {
    struct Case {
        Vector3 from, to;
        float angle, signedAboutUp;
    };
    const Case cases[] = {
        {Vector3::forward(), Vector3::right(), 90, 90},  // turning right about up is positive
        {Vector3::forward(), Vector3::left(), 90, -90},
        {Vector3::forward(), Vector3::back(), 180, 180},
        {Vector3::forward(), {0, 0, 3}, 0, 0},
        {{1, 0, 0}, {1, 1, 0}, 45, 0},  // about an axis in the plane: sign +, angle kept
        {{1, 0, 1}, {-1, 0, 1}, 90, -90},
        {Vector3::zero(), Vector3::up(), 0, 0},  // degenerate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3);
        float expectedSigned = c.signedAboutUp == 0 ? c.angle : c.signedAboutUp;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up()), expectedSigned, 1e-3);
    }
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90, 1e-3);
}

TEST(Vector3Test, ProjectAndProjectOnPlane) {
    struct Case {
        Vector3 v, normal, projected, onPlane;
    };
    const Case cases[] = {
        {{1, 2, 3}, {0, 1, 0}, {0, 2, 0}, {1, 0, 3}},
        {{1, 2, 3}, {0, 5, 0}, {0, 2, 0}, {1, 0, 3}},  // the normal need not be unit length
        {{2, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, -1, 0}},
        {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}},  // degenerate normal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.v) + " on " + ::testing::PrintToString(c.normal));
        EXPECT_TRUE(Near(Vector3::Project(c.v, c.normal), c.projected));
        EXPECT_TRUE(Near(Vector3::ProjectOnPlane(c.v, c.normal), c.onPlane));
    }
}

TEST(Vector3Test, MoveTowardsAndClampMagnitudeStopAtTheLimit) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 6, 8}, 5), {0, 3, 4}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 1}, 5), Vector3(0, 1, 1));
}

}  // namespace
