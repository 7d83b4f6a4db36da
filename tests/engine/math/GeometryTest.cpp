// Rect, Bounds, Ray and Plane.
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace {

using namespace Engine;
using MathTest::Near;

TEST(RectTest, CornersAndCentre) {
    Rect r(1, 2, 4, 6);
    // Rect takes a corner and a size, so the far corner is (1 + 4, 2 + 6) = (5, 8).
    EXPECT_EQ(r.min(), Vector2(1, 2));
    EXPECT_EQ(r.max(), Vector2(5, 8));
    EXPECT_EQ(r.center(), Vector2(3, 5));
    EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
    Rect s;
    s.SetMinMax({-1, -1}, {1, 3});
    EXPECT_EQ(s, Rect(-1, -1, 2, 4));
}

TEST(RectTest, ContainsIsHalfOpenAndAcceptsNegativeSizes) {
    // The flipped rect starts at (10, 5) and extends backwards, covering the same area. Both must
    // count the low edges as inside and the high edges as outside, whichever corner they were
    // built from.
    const Rect normal(0, 0, 10, 5), flipped(10, 5, -10, -5);
    const std::pair<Vector2, bool> cases[] = {
        {{0, 0}, true},  {{9.99f, 4.99f}, true}, {{10, 2}, false},
        {{5, 5}, false}, {{-0.01f, 1}, false},   {{5, 2}, true},
    };
    for (auto [p, inside] : cases) {
        SCOPED_TRACE(::testing::PrintToString(p));
        EXPECT_EQ(normal.Contains(p), inside);
        EXPECT_EQ(flipped.Contains(p), inside);
    }
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    const Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.Overlaps(Rect(5, 5, 10, 10)));
    EXPECT_TRUE(a.Overlaps(Rect(2, 2, 1, 1)));    // inside
    EXPECT_FALSE(a.Overlaps(Rect(10, 0, 5, 5)));  // touching edge only
    EXPECT_FALSE(a.Overlaps(Rect(0, 11, 5, 5)));
    // Negative sizes again: this one covers 5 to 15 on both axes and shares 5 to 10 with the
    // first.
    EXPECT_TRUE(a.Overlaps(Rect(15, 15, -10, -10)));
    Rect copy = a;
    EXPECT_EQ(MathTest::NamesOf(copy), (std::vector<std::string>{"x", "y", "width", "height"}));
}

TEST(BoundsTest, ConstructorTakesTheSizeAndStoresHalfOfIt) {
    // The arguments are centre and full size, while extents keeps half the size, so min and max
    // are centre minus and plus extents.
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(Bounds::FromMinMax({0, 0, 0}, {2, 4, 6}), b);
    EXPECT_EQ(MathTest::NamesOf(b), (std::vector<std::string>{"center", "extents"}));
}

TEST(BoundsTest, EncapsulateGrowsToHoldPointsAndBoxes) {
    // A box of size zero still counts as the point at its centre, so the origin remains part of
    // the result as the box grows.
    Bounds b({0, 0, 0}, {0, 0, 0});
    b.Encapsulate(Vector3{2, -1, 0});
    b.Encapsulate(Vector3{-1, 3, 1});
    EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
    EXPECT_EQ(b.max(), Vector3(2, 3, 1));
    // This box spans 9 to 11 in x and -1 to 1 in y and z, so it raises the x maximum to 11 and
    // lowers the z minimum to -1.
    b.Encapsulate(Bounds({10, 0, 0}, {2, 2, 2}));
    EXPECT_EQ(b.max(), Vector3(11, 3, 1));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -1));
    b.Encapsulate(Vector3{0, 0, 0});  // already inside: unchanged
    EXPECT_EQ(b.max(), Vector3(11, 3, 1));
}

TEST(BoundsTest, ContainsIntersectsAndClosestPointIncludeTheFaces) {
    // The box spans -1 to 1 on each axis, the range behind the numbers below.
    const Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(b.Intersects(Bounds({2.01f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(b.Intersects(Bounds({0, 0, 0}, {0.1f, 0.1f, 0.1f})));
    // Each coordinate is clamped to the box separately: 5 becomes 1, 0.5 stays and -3 becomes -1.
    // A point inside is returned unchanged.
    EXPECT_EQ(b.ClosestPoint({5, 0.5f, -3}), Vector3(1, 0.5f, -1));
    EXPECT_EQ(b.ClosestPoint({0.2f, 0.3f, 0.4f}), Vector3(0.2f, 0.3f, 0.4f));
    // The closest point is (1, 1, 0), leaving offsets of 3 and 4.
    EXPECT_NEAR(b.SqrDistance({4, 5, 0}), 9 + 16, 1e-5);

    // Starts at a value no hit produces, so the result has to be written by the call: from x = -5
    // to the face at x = -1 is 4.
    float d = -1;
    EXPECT_TRUE(b.IntersectRay(Ray({-5, 0, 0}, {1, 0, 0}), d));
    EXPECT_NEAR(d, 4, 1e-5);
    EXPECT_TRUE(b.IntersectRay(Ray({0, 0, 0}, {0, 1, 0}), d));
    EXPECT_EQ(d, 0);  // starts inside
    EXPECT_FALSE(b.IntersectRay(Ray({-5, 2, 0}, {1, 0, 0}), d));
    EXPECT_FALSE(b.IntersectRay(Ray({5, 0, 0}, {1, 0, 0}), d));  // box behind
}

TEST(PlaneTest, SideDistanceAndClosestPoint) {
    Plane ground(Vector3{0, 2, 0}, Vector3{0, 1, 0});  // y = 1, normal normalised
    EXPECT_EQ(ground.normal, Vector3::up());
    // The distance is minus the dot product of the unit normal and a point on the plane, so y = 1
    // gives -1. A point's signed distance adds it back: 4 - 1 = 3.
    EXPECT_NEAR(ground.distance, -1, 1e-6);
    EXPECT_NEAR(ground.GetDistanceToPoint({5, 4, 5}), 3, 1e-5);
    EXPECT_TRUE(ground.GetSide({0, 1.5f, 0}));
    EXPECT_FALSE(ground.GetSide({0, 0.5f, 0}));
    EXPECT_FALSE(ground.SameSide({0, 2, 0}, {0, 0, 0}));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane({3, -7, 2}), {3, 1, 2}));
    // Flipping turns the normal round but describes the same plane, so the closest point can't
    // change.
    EXPECT_TRUE(Near(ground.flipped().ClosestPointOnPlane({3, -7, 2}), {3, 1, 2}));

    // Three points: the normal follows Cross(b - a, c - a).
    Plane tri(Vector3{0, 0, 0}, Vector3{0, 0, 1}, Vector3{1, 0, 0});
    // Here b - a is (0, 0, 1) and c - a is (1, 0, 0), whose cross product is (0, 1, 0). Swapping b
    // and c would turn the normal over.
    EXPECT_TRUE(Near(tri.normal, Vector3::up()));
}

TEST(PlaneTest, RaycastReportsSignedDistanceAndMissesParallelRays) {
    Plane ground(Vector3::up(), Vector3{0, 1, 0});
    float enter = 0;
    // The ray's direction is normalised, so the length 3 doesn't scale the result: from y = 11
    // down to y = 1 is 10.
    EXPECT_TRUE(ground.Raycast(Ray({0, 11, 0}, {0, -3, 0}), enter));
    EXPECT_NEAR(enter, 10, 1e-5);
    EXPECT_TRUE(ground.Raycast(Ray({0, 3, 0}, {1, -1, 0}), enter));
    EXPECT_NEAR(enter, 2 * std::sqrt(2.0f), 1e-5);
    // The output is written on a miss as well: negative when the plane lies behind the ray, and 0
    // when the ray is parallel. The return value is what tells a hit from a miss.
    EXPECT_FALSE(ground.Raycast(Ray({0, 3, 0}, {0, 1, 0}), enter));  // pointing away
    EXPECT_LT(enter, 0);
    EXPECT_FALSE(ground.Raycast(Ray({0, 3, 0}, {1, 0, 0}), enter));  // parallel
    EXPECT_EQ(enter, 0);
    Ray r({1, 2, 3}, {0, 0, 10});
    EXPECT_EQ(r.direction, Vector3::forward());
    EXPECT_EQ(r.GetPoint(2), Vector3(1, 2, 5));
}

}  // namespace
