/*
 * Checks the rotation conventions of Quaternion by turning vectors of known direction and
 * comparing the outcome with directions and angles worked out by hand. Several tests walk a table
 * of cases, and SCOPED_TRACE names the row that failed. Where q and -q would both be right
 * answers, the comparison goes through SameRotation or through rotated vectors; EXPECT_EQ is kept
 * for results that have to be the identity or a fixed default. The tests share no state, so each
 * can run alone or in any order.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace {

using namespace Engine;
using MathTest::Near;
using MathTest::SameRotation;

// One row of the table: rotating input by Euler(euler), with the angles in degrees, has to give
// expected.
struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

// The last three rows only pass with the order Z, then X, then Y.
TEST(QuaternionTest, EulerRotatesLeftHandedInOrderZXY) {
    // The rows that turn about a single axis fix the sense of that axis, and the rows with two
    // angles fix the order. For {90, 90, 0}, X first sends forward to down and Y leaves down where
    // it is. With Y before X, forward would turn to right and stay there.
    const EulerCase cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{90, 90, 0}, Vector3::forward(), Vector3::down()},
        {{0, 90, 90}, Vector3::up(), Vector3::forward()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.euler));
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        Vector3 in, out;
    };
    // Angles outside the range come back shifted by whole turns: -30 becomes 330, and 725 becomes
    // 725 - 720 = 5. In the last two rows X is at a pole, where Y and Z turn about the same line
    // and many pairs describe one rotation. They pin the choice that leaves Z at 0 and gives Y the
    // whole turn.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-30, 200, -45}, {330, 200, 315}},
        {{45, -90, 180}, {45, 270, 180}},
        {{-89, 725, 1}, {271, 5, 1}},
        {{0, -1e-6f, 0}, {0, 0, 0}},  // rounds to -0: must come back as 0, never 360
        {{90, 30, 0}, {90, 30, 0}},
        {{-90, 10, 0}, {270, 10, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.in));
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range needs its own check, since the tolerance of 0.02 below would let a
            // slightly negative angle pass for 0.
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
        }
        EXPECT_TRUE(Near(e, c.out, 0.02f)) << ::testing::PrintToString(e);
    }
}

TEST(QuaternionTest, EulerAnglesAtGimbalLockStillDescribeTheSameRotation) {
    // At X = 90 only Y - Z matters, so {90, 30, 20} is the same rotation as {90, 10, 0} and the
    // angles themselves can't be compared. Rebuilding a quaternion from them and comparing
    // rotations avoids this. The rows just short of a pole, such as 89.8, cover the region where
    // the sine of X is almost flat and small float errors turn into large angle errors.
    for (Vector3 in : {Vector3{90, 30, 20}, Vector3{-90, 45, -60}, Vector3{89.99f, 10, 70},
                       Vector3{89.8f, 30, 20}, Vector3{-89.75f, 100, 40}}) {
        SCOPED_TRACE(::testing::PrintToString(in));
        Quaternion q = Quaternion::Euler(in);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q, 0.1f));
    }
}

TEST(QuaternionTest, AngleAxisNormalisesTheAxisAndIgnoresADegenerateOne) {
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, {0, 2, 0}) * Vector3::forward(), Vector3::right()));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(-90, Vector3::right()) * Vector3::forward(), Vector3::up()));
    // A zero axis has no direction to normalise, so the result is the identity whatever the angle.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

    float angle;
    Vector3 axis;
    Quaternion::AngleAxis(120, {1, 1, 0}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120, 1e-3);
    EXPECT_TRUE(Near(axis, Vector3{1, 1, 0}.normalized()));
    // The identity turns about no particular axis. The pair returned for it is fixed as angle 0
    // about right, so callers get a unit axis here too.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_EQ(axis, Vector3::right());
}

TEST(QuaternionTest, LookRotationHonoursForwardThenUp) {
    struct Case {
        Vector3 forward, up;
    };
    // The rows cover forwards that are not unit length, an up that is tilted or not perpendicular
    // to forward, an up parallel or opposite to forward, and a zero up.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},  {{0, 0, -3}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {1, 1, 0}}, {{0, -5, 0}, {0, 1, 0}},  // forward along up
        {{0, 1, 0}, {0, 1, 0}}, {{2, 0, 0}, {3, 0, 0}}, {{1, 0, 0}, {0, 0, 0}},   // zero up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.forward) + " up " + ::testing::PrintToString(c.up));
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = q * Vector3::forward(), u = q * Vector3::up(), r = q * Vector3::right();
        EXPECT_TRUE(Near(f, c.forward.normalized()));
        EXPECT_NEAR(u.magnitude(), 1, 1e-4);
        EXPECT_NEAR(Vector3::Dot(u, f), 0, 1e-4);
        // Length and right angles alone would also accept a reflected frame. Up cross forward
        // gives right for the unrotated axes, (0, 1, 0) x (0, 0, 1) = (1, 0, 0), and a rotation
        // has to keep that.
        EXPECT_TRUE(Near(Vector3::Cross(u, f), r));  // left-handed frame, not mirrored
        // When up is usable, the result's up is its part perpendicular to forward.
        Vector3 wanted = Vector3::ProjectOnPlane(c.up, f).normalized();
        // With up along forward, or zero, nothing is left after the projection. Any roll about
        // forward is then accepted, and the checks above still demand a proper frame. For up {1,
        // 1, 0} and forward {0, 0, 1} the wanted up is about (0.707, 0.707, 0).
        if (wanted.sqrMagnitude() > 0) {
            EXPECT_TRUE(Near(u, wanted));
        }
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, FromToRotationTurnsTheShortestWayIncludingOppositeVectors) {
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {
        {{0, 0, 1}, {1, 0, 0}},  {{0, 0, 1}, {0, 0, -1}},     {{0, 1, 0}, {0, -1, 0}},
        {{1, 0, 0}, {-1, 0, 0}}, {{1, 1, 0}, {-1, -1, 0}},    {{1, 2, 3}, {1, 2, 3}},
        {{0, 0, 5}, {0, 3, 3}},  {{1, 0, 0}, {-1, 1e-4f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        // Lengths don't count: {0, 0, 5} to {0, 3, 3} is a plain 45 degree turn. For opposite
        // vectors any perpendicular axis will do, so only the rotated vector and the angle are
        // checked, not the axis.
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), 2e-4f));
        // Many rotations carry from onto to, for instance with an added spin about to. Requiring
        // the rotation angle to equal the angle between the vectors leaves only the shortest.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 0.05);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpMovesAtConstantAngularSpeedTheShortWay) {
    Quaternion a = Quaternion::identity(), b = Quaternion::AngleAxis(90, Vector3::up());
    Quaternion negB{-b.x, -b.y, -b.z, -b.w};  // same rotation, other hemisphere
    for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
        SCOPED_TRACE(t);
        Quaternion expected = Quaternion::AngleAxis(90 * t, Vector3::up());
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, t), expected));
        // The dot product of a and negB is negative. Without a change of sign, the interpolation
        // would take the 270 degree way round instead of the 90 degree one, and t = 0.25 would not
        // give 22.5 degrees.
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, t), expected));
    }
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // t is clamped
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1.0f), a));
    // Two rotations half a degree apart bring the sine that the slerp formula divides by close to
    // zero, so this covers the nearly equal case.
    Quaternion close = Quaternion::AngleAxis(0.5f, Vector3::right());
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, close, 0.5f),
                             Quaternion::AngleAxis(0.25f, Vector3::right()), 0.01f));
}

TEST(QuaternionTest, AngleIsTheShortestRotationBetweenTwo) {
    // Turns beyond 180 degrees are measured the other way round: 270 counts as 360 - 270 = 90. The
    // sign is dropped, so -45 gives 45.
    const std::pair<float, float> cases[] = {{0, 0}, {30, 30}, {90, 90}, {180, 180}, {270, 90}, {-45, 45}};
    for (auto [deg, expected] : cases) {
        SCOPED_TRACE(deg);
        Quaternion q = Quaternion::AngleAxis(deg, {1, 2, 3});
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), expected, 0.05);
        EXPECT_NEAR(Quaternion::Angle(q, {-q.x, -q.y, -q.z, -q.w}), 0, 1e-3);
    }
    Quaternion from = Quaternion::Euler(0, 10, 0), to = Quaternion::Euler(0, 100, 0);
    // The rotations are 90 degrees apart. A step of 30 from 10 lands on 40, and a step of 500
    // stops at the target instead of passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 40, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
}

TEST(QuaternionTest, ProductAppliesTheRightHandOperandFirstAndInverseUndoes) {
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::up()),
               pitch = Quaternion::AngleAxis(90, Vector3::right());
    Vector3 v{0.3f, -1.2f, 2.0f};
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    // Pitch first sends forward to down, which yaw leaves alone. The opposite order would end at
    // right, so this line settles the order even if both sides of the check above were wrong
    // alike.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::forward(), Vector3::down()));
    Quaternion q = Quaternion::Euler(12, -70, 33);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_NEAR((q * v).magnitude(), v.magnitude(), 1e-4);
}

}  // namespace
