/*
 * Checks Spline, a curve through control points whose parameter runs from 0 to 1 in proportion to
 * distance travelled. Queries by parameter are first located to a segment and a local value s,
 * then evaluated there, and the tests compare the two routes with each other. Nearest-point
 * searches are held against dense sampling or a search of each segment. Closed splines wrap their
 * parameter and have one more segment than open ones, so many tests run both kinds. Pseudo-random
 * queries come from small fixed-seed generators inside the tests, so they need no shared state.
 */
#include "engine/math/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"

namespace {

using namespace Engine;
using MathTest::Near;

// A small race track: uneven spacing, a tight hairpin (points 4 to 6) and some elevation.
std::vector<Vector3> TrackPoints() {
    // Ten points make 9 segments when open and 10 when closed. Tests rely on that count, and on
    // index 9 being the last point.
    return {{0, 0, 0},   {40, 0, -5}, {70, 1, 10}, {75, 2, 40}, {55, 3, 55},
            {52, 3, 45}, {58, 3, 30}, {30, 2, 25}, {5, 1, 30},  {-10, 0, 15}};
}

std::vector<Vector3> CirclePoints(int n, float radius) {
    std::vector<Vector3> pts;
    // Stops before the full turn, since a point at i = n would repeat the first one. The closed
    // spline supplies the joining segment.
    for (int i = 0; i < n; ++i) {
        float a = 2 * Mathf::PI * i / n;
        pts.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
    }
    return pts;
}

// Reference nearest distance by dense sampling of every segment.
float BruteNearest(const Spline& spline, Vector3 p) {
    float best = std::numeric_limits<float>::infinity();
    // Both ends of each segment are sampled. Samples lie on the curve, so the result can't fall
    // below the true nearest distance beyond rounding, only slightly above it.
    for (int seg = 0; seg < spline.GetSegmentCount(); ++seg)
        for (int i = 0; i <= 2000; ++i)
            best = std::fmin(best, (spline.EvaluateSegmentPosition(seg, i / 2000.0f) - p).magnitude());
    return best;
}

TEST(SplineTest, PassesThroughEveryControlPoint) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        Spline spline(TrackPoints(), closed);
        ASSERT_EQ(spline.GetSegmentCount(), closed ? 10 : 9);
        for (int i = 0; i < spline.GetPointCount(); ++i) {
            // The last point of an open spline starts no segment, so it is read as the end of the
            // one before: point 9 is segment 8 at s = 1. On a closed spline it starts segment 9,
            // at s = 0.
            int seg = std::min(i, spline.GetSegmentCount() - 1);
            float s = i < spline.GetSegmentCount() ? 0.0f : 1.0f;
            // At a segment's ends the control point has to come back exactly. The check below
            // allows an error because its parameter passes through distances and back.
            EXPECT_EQ(spline.EvaluateSegmentPosition(seg, s), spline.GetPoint(i)) << i;
            EXPECT_TRUE(
                Near(spline.EvaluatePosition(spline.SegmentToParameter(seg, s)), spline.GetPoint(i), 1e-3f))
                << i;
        }
        EXPECT_TRUE(Near(spline.EvaluatePosition(0), spline.GetPoint(0)));
        EXPECT_TRUE(
            Near(spline.EvaluatePosition(1), closed ? spline.GetPoint(0) : spline.GetPoint(9), 1e-3f));
    }
}

TEST(SplineTest, StraightLineHasExactLengthAndUnitSpeedParameter) {
    // The middle point is a quarter of the way along, at 5 of 20. It is therefore reached at t =
    // 0.25, and t = 0.5 gives x = 10; a parameter that counted points would reach it at 0.5.
    Spline line({{0, 0, 0}, {5, 0, 0}, {20, 0, 0}});  // uneven spacing
    EXPECT_NEAR(line.GetLength(), 20, 1e-4);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(Near(line.EvaluatePosition(t), {20 * t, 0, 0}, 1e-3f));
        EXPECT_TRUE(Near(line.EvaluateTangent(t), Vector3::right()));
    }
}

TEST(SplineTest, ParameterFollowsArcLengthOnACurvedTrack) {
    // Against a far finer arc-length table, a distance lands within 2 cm of the same place even
    // around the hairpin, and the lengths agree.
    Spline track(TrackPoints(), true), fine(TrackPoints(), true);
    fine.SetSamplesPerSegment(256);
    EXPECT_NEAR(track.GetLength(), fine.GetLength(), 0.02);
    for (int i = 0; i <= 500; ++i) {
        float d = fine.GetLength() * i / 500;
        // Each spline converts the same distance with its own table. This compares where the two
        // end up, not the parameters, which differ slightly because the measured lengths do.
        Vector3 p = track.EvaluatePosition(track.ConvertDistanceToParameter(d));
        EXPECT_TRUE(Near(p, fine.EvaluatePosition(fine.ConvertDistanceToParameter(d)), 0.02f)) << d;
    }
    // A circle through 16 points: the length of the real circle.
    Spline circle(CirclePoints(16, 10), true);
    EXPECT_NEAR(circle.GetLength(), 2 * Mathf::PI * 10, 0.05);
}

TEST(SplineTest, CentripetalShapeDoesNotOvershootUnevenPoints) {
    // Uniform Catmull-Rom runs back and forth along this line; the centripetal kind stays monotone.
    Spline line({{0, 0, 0}, {10, 0, 0}, {10.5f, 0, 0}, {20, 0, 0}});
    // Carried over from one segment to the next, so a step backwards at a join is caught as well
    // as one inside a segment.
    float previous = -1;
    for (int seg = 0; seg < 3; ++seg)
        for (int i = 0; i <= 1000; ++i) {
            Vector3 p = line.EvaluateSegmentPosition(seg, i / 1000.0f);
            EXPECT_GE(p.x, previous - 1e-4f) << seg << " " << i;
            EXPECT_LE(p.x, 20.0f + 1e-4f);
            previous = p.x;
        }
}

TEST(SplineTest, DistanceAndParameterConversionsWrapOrClamp) {
    Spline closed(TrackPoints(), true), open(TrackPoints(), false);
    const float lc = closed.GetLength(), lo = open.GetLength();
    // Holds the spline by reference, so both splines have to outlive the table. When useDefault is
    // set, loop is not read and the conversion chooses by itself: closed splines wrap and open
    // ones clamp.
    struct Case {
        const Spline& spline;
        float distance;
        bool useDefault, loop;
        float t;
    };
    // Wrapping takes 1.25 lengths to 0.25 and -1/4 of a length to 0.75. The last two rows override
    // the default, making an open spline wrap and a closed one clamp to 1.
    const Case cases[] = {
        {closed, 0, true, false, 0},
        {closed, lc / 4, true, false, 0.25f},
        {closed, lc * 1.25f, true, false, 0.25f},
        {closed, -lc / 4, true, false, 0.75f},
        {open, -5, true, false, 0},
        {open, lo + 5, true, false, 1},
        {open, lo / 2, true, false, 0.5f},
        {open, lo * 1.25f, false, true, 0.25f},
        {closed, lc * 1.25f, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        float t = c.useDefault ? c.spline.ConvertDistanceToParameter(c.distance)
                               : c.spline.ConvertDistanceToParameter(c.distance, c.loop);
        EXPECT_NEAR(t, c.t, 1e-5);
    }
    EXPECT_NEAR(closed.ConvertParameterToDistance(1.25f), lc / 4, 1e-2);
    EXPECT_NEAR(closed.ConvertParameterToDistance(-0.5f), lc / 2, 1e-2);
    EXPECT_NEAR(open.ConvertParameterToDistance(1.25f), lo, 1e-2);
    EXPECT_EQ(open.ConvertParameterToDistance(-0.5f), 0);
    EXPECT_NEAR(open.ConvertParameterToDistance(1.25f, true), lo / 4, 1e-2);
    EXPECT_TRUE(Near(closed.EvaluatePosition(1.3f), closed.EvaluatePosition(0.3f), 1e-3f));
    EXPECT_TRUE(Near(closed.EvaluatePosition(-0.2f), closed.EvaluatePosition(0.8f), 1e-3f));
    EXPECT_TRUE(Near(open.EvaluatePosition(1.3f), open.GetPoint(9), 1e-3f));
    // The range starts below zero and goes on to two lengths, so the round trip has to give the
    // distance reduced to a single lap: -100 comes back as lc - 100.
    for (float d = -100; d < 2 * lc; d += 37) {
        EXPECT_NEAR(closed.ConvertParameterToDistance(closed.ConvertDistanceToParameter(d)),
                    Mathf::Repeat(d, lc), 1e-2);
    }
}

TEST(SplineTest, NearestPointMatchesDenseSampling) {
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        Spline track(TrackPoints(), closed);
        for (float x = -20; x <= 90; x += 10)
            for (float z = -20; z <= 70; z += 10)
                for (float y : {0.0f, 12.0f}) {
                    // The queries form a grid inside and around the track. The height of 12 puts
                    // half of them well off the road, where height adds to the distance.
                    Vector3 p{x, y, z};
                    // Starting from -1 makes an output that was never written fail the checks
                    // below.
                    float t = -1, distance = -1;
                    Vector3 nearest = track.GetNearestPoint(p, t, distance);
                    float reference = BruteNearest(track, p);
                    ASSERT_NEAR(distance, reference, 2e-3f) << ::testing::PrintToString(p);
                    // The point, distance and parameter are returned separately, so each is tied
                    // to the others: the point must lie at that distance, and the parameter must
                    // lead back to the point.
                    EXPECT_NEAR((nearest - p).magnitude(), distance, 1e-3);
                    EXPECT_GE(t, 0);
                    EXPECT_LE(t, 1);
                    EXPECT_TRUE(Near(track.EvaluatePosition(t), nearest, 5e-3f))
                        << ::testing::PrintToString(p);
                }
    }
}

// A long loop that folds back on itself (many runs of segments, close neighbours from far along):
// the pruned search must find exactly the nearest point that searching every segment finds.
TEST(SplineTest, NearestPointOnALongFoldedLoopEqualsTheSearchOfEverySegment) {
    std::vector<Vector3> pts;
    for (int i = 0; i < 150; ++i) {
        float a = 2 * Mathf::PI * i / 150;
        // The radius swings between 280 and 520 five times per lap, which makes the lobes of the
        // folded shape.
        float r = 400 + 120 * std::sin(5 * a);
        pts.push_back({r * std::cos(a), 8 * std::sin(3 * a), 0.6f * r * std::sin(a)});
    }
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        Spline loop(pts, closed);
        uint32_t state = 12345;
        // Unsigned arithmetic wraps, so the sequence is well defined. Dropping 8 bits leaves 24,
        // which a float holds exactly, so the result is at least 0 and stays below 1.
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
        };
        for (int k = 0; k < 400; ++k) {
            // Half the queries near the road, half anywhere around it.
            Vector3 p =
                k % 2 ? loop.EvaluatePosition(next()) + Vector3(next() - 0.5f, next(), next() - 0.5f) * 20
                      : Vector3(next() * 1100 - 550, next() * 40 - 20, next() * 700 - 350);
            float bestDist = Mathf::Infinity, bestS = 0;
            int bestSegment = 0;
            for (int seg = 0; seg < loop.GetSegmentCount(); ++seg) {
                float s;
                float d = loop.GetNearestPointOnSegment(seg, p, s);
                // Strictly less keeps the lowest index when distances tie.
                if (d < bestDist) {
                    bestDist = d;
                    bestS = s;
                    bestSegment = seg;
                }
            }
            float t = -1, distance = -1;
            Vector3 nearest = loop.GetNearestPoint(p, t, distance);
            // Exact equality is intended: the pruned search may skip segments but must reach the
            // winner by the same arithmetic. The position is compared with a tolerance, since it
            // is rebuilt here from the local value.
            ASSERT_EQ(distance, bestDist) << ::testing::PrintToString(p);
            EXPECT_TRUE(Near(nearest, loop.EvaluateSegmentPosition(bestSegment, bestS), 1e-4f));
        }
    }
}

// A segment guess only shortens the search: for every guess (none, each segment, out of range) the
// answer is bit for bit the one without, ties going to the lowest index. The cases hold a loop
// folding back close to itself, where a guess's neighbours do not settle the answer, and short
// splines, where they are all there is.
TEST(SplineTest, NearestPointWithAnySegmentGuessIsTheUnguessedAnswer) {
    std::vector<Vector3> folded;
    for (int i = 0; i < 60; ++i) {
        float a = 2 * Mathf::PI * i / 60;
        float r = 400 + 120 * std::sin(5 * a);
        folded.push_back({r * std::cos(a), 8 * std::sin(3 * a), 0.6f * r * std::sin(a)});
    }
    // A named spline with the queries chosen for it by hand. The loop below adds generated queries
    // to these before the case runs.
    struct Case {
        const char* name;
        Spline spline;
        std::vector<Vector3> queries;
    };
    std::vector<Case> cases;
    cases.push_back({"folded loop", Spline(folded, true), {}});
    cases.push_back({"folded open", Spline(folded, false), {}});
    cases.push_back({"track", Spline(TrackPoints(), true), {}});
    // A repeated point: segments 0, 1 and 2 all reach (10, 0, 0) exactly, so a query whose nearest
    // point is that corner ties between three segments.
    cases.push_back({"repeated corner",
                     Spline({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, false),
                     {{14, 0, -4}, {10, 3, 0}, {10, 0, 0}}});
    // Centre of a circle: every segment is about equally near.
    cases.push_back({"circle centre", Spline(CirclePoints(12, 30), true), {{0, 0, 0}, {0, 5, 0}}});
    // Closing two points gives two segments between the same pair of points, so each is the
    // other's neighbour on both sides. With one segment, further down, there are no neighbours at
    // all.
    cases.push_back({"two points closed", Spline({{0, 0, 0}, {10, 0, 0}}, true), {{5, 0, 1}}});
    cases.push_back({"three points closed", Spline({{0, 0, 0}, {10, 0, 0}, {5, 0, 8}}, true), {}});
    cases.push_back({"one segment", Spline({{0, 0, 0}, {10, 0, 0}}, false), {}});
    uint32_t state = 777;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    // Taken by reference because queries are appended to the case. Of the 60 added, two in three
    // lie close to the curve and the rest are spread over a wide box.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Near the line (as a car is), and anywhere around it.
        for (int k = 0; k < 60; ++k)
            c.queries.push_back(k % 3 ? c.spline.EvaluatePosition(next()) +
                                            Vector3(next() - 0.5f, next() * 0.2f, next() - 0.5f) * 20
                                      : Vector3(next() * 1100 - 550, next() * 40 - 20, next() * 700 - 350));
        const int count = c.spline.GetSegmentCount();
        for (Vector3 p : c.queries) {
            float t0, d0;
            // The last argument carries the guess in and the nearest segment out, so it has to be
            // set before each call. Here -1 means no guess.
            int seg0 = -1;
            const Vector3 n0 = c.spline.GetNearestPoint(p, t0, d0, seg0);
            // Runs from two below zero to one past the last segment, so guesses outside the range
            // are covered on both sides and have to be harmless.
            for (int guess = -2; guess <= count; ++guess) {
                float t = -1, d = -1;
                int seg = guess;
                const Vector3 n = c.spline.GetNearestPoint(p, t, d, seg);
                // The floats are compared with == on purpose. A guess may change the order in
                // which segments are tried, but a result that is merely close would make answers
                // depend on the guess.
                ASSERT_TRUE(seg == seg0 && t == t0 && d == d0 && n == n0)
                    << ::testing::PrintToString(p) << " guess " << guess << " gave segment " << seg
                    << " instead of " << seg0;
            }
        }
    }
    float t, d;
    // The guess is itself one of the tied segments, so a search that kept its first find would
    // answer 2. The corner (10, 0, 0) is equally near from segments 0, 1 and 2, and 0 has to win.
    int seg = 2;
    Spline corner({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, false);
    corner.GetNearestPoint({14, 0, -4}, t, d, seg);
    EXPECT_EQ(seg, 0) << "the lowest of the tied segments";
}

// Reading position and rotation at the segment and local parameter a parameter locates to gives bit
// for bit what reading at the parameter gives, for every kind of spline and parameter.
TEST(SplineTest, SegmentReadsAtALocatedParameterEqualTheParameterReads) {
    Spline rolled(TrackPoints(), true);
    // The rolls run from -20 to 43, so the rotation differs along the track and also has to blend
    // across the seam from the last point to the first.
    for (int i = 0; i < rolled.GetPointCount(); ++i) rolled.SetRoll(i, 7.0f * i - 20.0f);
    std::vector<std::pair<const char*, Spline>> splines;
    splines.emplace_back("open", Spline(TrackPoints(), false));
    splines.emplace_back("closed with rolls", rolled);
    splines.emplace_back("repeated point", Spline({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}}, false));
    splines.emplace_back("all points equal", Spline({{3, 1, 2}, {3, 1, 2}, {3, 1, 2}}, true));
    Spline single;
    single.AddPoint({1, 2, 3});
    single.SetRoll(0, 30.0f);
    splines.emplace_back("one point", single);
    splines.emplace_back("empty", Spline());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& [name, spline] : splines) {
        SCOPED_TRACE(name);
        // Negative, too large, NaN and infinite parameters are included because locating a segment
        // has to treat them just as the direct reads do.
        std::vector<float> ts = {0.0f, 1.0f, -0.3f, 1.7f, nan, std::numeric_limits<float>::infinity()};
        for (float t = 0.0f; t < 1.0f; t += 0.0137f) ts.push_back(t);
        for (float t : ts) {
            // Left unset, so ParameterToSegment has to write both outputs in each case, even for
            // the empty spline. What it writes there must also be accepted by the segment reads.
            int segment;
            float s;
            spline.ParameterToSegment(t, segment, s);
            EXPECT_EQ(spline.EvaluateSegmentPosition(segment, s), spline.EvaluatePosition(t)) << t;
            EXPECT_EQ(spline.EvaluateSegmentRotation(segment, s), spline.EvaluateRotation(t)) << t;
        }
    }
}

TEST(SplineTest, NearestPointOfPointsOnTheSplineReturnsTheirParameter) {
    Spline track(TrackPoints(), true);
    // The samples stay clear of 0 and 1. Both name the same place on a closed spline, so the
    // parameter found there could differ from the one put in.
    for (float t = 0.013f; t < 1; t += 0.05f) {
        float found, distance;
        Vector3 p = track.EvaluatePosition(t);
        track.GetNearestPoint(p, found, distance);
        EXPECT_NEAR(distance, 0, 1e-3);
        EXPECT_NEAR(found, t, 1e-4);
    }
    Spline circle(CirclePoints(16, 10), true);
    for (Vector3 p : {Vector3{3, 0, 0}, Vector3{0, 4, -13}, Vector3{20, 0, 20}}) {
        float t, distance;
        circle.GetNearestPoint(p, t, distance);
        Vector3 flat{p.x, 0, p.z};
        // For a circle of radius 10 in the ground plane, the distance combines the gap along the
        // radius with the height. The query {0, 4, -13} has a gap of 3 and a height of 4, which
        // gives 5.
        float expected = std::hypot(flat.magnitude() - 10, p.y);
        EXPECT_NEAR(distance, expected, 0.02) << ::testing::PrintToString(p);
    }
}

TEST(SplineTest, SegmentAccessAgreesWithTheWholeSpline) {
    Spline track(TrackPoints(), false);
    for (float t = 0; t <= 1; t += 0.07f) {
        int seg;
        float s;
        track.ParameterToSegment(t, seg, s);
        ASSERT_GE(seg, 0);
        // Locating a segment and converting back has to return the same parameter, so the two
        // conversions are inverses within rounding.
        EXPECT_NEAR(track.SegmentToParameter(seg, s), t, 1e-5);
        EXPECT_TRUE(Near(track.EvaluateSegmentPosition(seg, s), track.EvaluatePosition(t)));
        EXPECT_TRUE(Near(track.EvaluateSegmentTangent(seg, s), track.EvaluateTangent(t)));
    }
    float s;
    EXPECT_NEAR(track.GetNearestPointOnSegment(4, track.EvaluateSegmentPosition(4, 0.3f), s), 0, 1e-3);
    EXPECT_NEAR(s, 0.3f, 1e-3);
    float total = 0;
    for (int i = 0; i < track.GetSegmentCount(); ++i) {
        // A segment starts where the lengths before it add up to, so the first starts at 0 and the
        // final total is the whole length.
        EXPECT_NEAR(track.GetSegmentStartDistance(i), total, 1e-3);
        total += track.GetSegmentLength(i);
    }
    EXPECT_NEAR(total, track.GetLength(), 1e-3);
}

// The segment holding a parameter is the last one starting at or before its distance, on splines
// with very uneven segments and repeated points (zero-length segments), and at every segment start.
TEST(SplineTest, ParameterToSegmentFindsTheLastSegmentStartingAtOrBeforeTheDistance) {
    // Three points coincide at (300, 0, 0), so segments 2 and 3 have no length and segments 2, 3
    // and 4 start at the same distance. The last of them, 4, has to be chosen.
    std::vector<Vector3> uneven = {{0, 0, 0},   {0.5f, 0, 0}, {300, 0, 0},   {300, 0, 0}, {300, 0, 0},
                                   {301, 0, 1}, {302, 0, 2},  {302, 0, 400}, {0, 0, 400}};
    for (bool closed : {false, true}) {
        const Spline spline(uneven, closed);
        std::vector<float> ts;
        for (int i = 0; i <= 1000; ++i) ts.push_back(i / 1000.0f);
        for (int i = 0; i < spline.GetSegmentCount(); ++i) {
            const float at = spline.GetSegmentStartDistance(i) / spline.GetLength();
            // The start itself and the nearest floats on either side of it, where an error of one
            // step would pick the wrong segment.
            ts.insert(ts.end(), {at, std::nextafter(at, 0.0f), std::nextafter(at, 1.0f)});
        }
        for (float t : ts) {
            if (t < 0.0f || t > 1.0f) continue;
            // On a closed spline t = 1 is the start of the next lap, so the expected segment is
            // found from distance 0. An open spline keeps 1 as its end.
            const float d = (closed && t >= 1.0f ? 0.0f : t) * spline.GetLength();
            int expected = 0;
            // The plain scan keeps overwriting expected, which leaves the last segment that
            // qualifies, even where several start at the same distance.
            for (int i = 0; i < spline.GetSegmentCount(); ++i)
                if (spline.GetSegmentStartDistance(i) <= d) expected = i;
            int segment = -1;
            float s = 0.0f;
            spline.ParameterToSegment(t, segment, s);
            ASSERT_EQ(segment, expected) << (closed ? "closed" : "open") << " t " << t;
        }
    }
}

TEST(SplineTest, TangentUpAndRollFormARoadFrame) {
    Spline road({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_TRUE(Near(road.EvaluateUp(0.3f), Vector3::up()));
    road.SetRolls({90, 90, 90});
    // Looking along +z, a positive roll turns up towards left, the same sense as a positive Z
    // angle in Quaternion::Euler.
    EXPECT_TRUE(Near(road.EvaluateUp(0.3f), Vector3::left()));
    road.SetRolls({0, 90});  // the third point's roll defaults to 0
    EXPECT_EQ(road.GetRoll(2), 0);
    // t = 0.25 is the middle of the first segment, where the roll is (0 + 90) / 2 = 45 degrees.
    // That puts up halfway between up and left.
    EXPECT_TRUE(Near(road.EvaluateUp(0.25f), Vector3{-1, 1, 0}.normalized(), 1e-3f));

    Spline ramp({{0, 0, 0}, {0, 10, 10}});
    Quaternion q = ramp.EvaluateRotation(0.5f);
    EXPECT_TRUE(Near(q * Vector3::forward(), Vector3{0, 1, 1}.normalized()));
    // On a slope, up leans back to stay perpendicular to the direction of travel; it does not
    // remain the world's up.
    EXPECT_TRUE(Near(q * Vector3::up(), Vector3{0, 1, -1}.normalized()));
    EXPECT_TRUE(Near(ramp.EvaluateUp(0.5f), q * Vector3::up()));

    Spline circle(CirclePoints(16, 10), true);
    for (float t = 0; t < 1; t += 0.1f) {
        // The circle is centred on the origin, so a position is also the direction of the radius,
        // and the tangent has to be at right angles to it.
        Vector3 radial = circle.EvaluatePosition(t).normalized();
        EXPECT_NEAR(Vector3::Dot(circle.EvaluateTangent(t), radial), 0, 0.01) << t;
        EXPECT_NEAR(circle.EvaluateTangent(t).magnitude(), 1, 1e-4);
    }
}

TEST(SplineTest, EditsRebuildTheTables) {
    Spline spline({{0, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(spline.GetLength(), 10, 1e-4);
    spline.AddPoint({10, 0, 10});
    EXPECT_EQ(spline.GetSegmentCount(), 2);
    float open = spline.GetLength();
    // Two chords of 10 make 20, and the curve is longer because it bows out around the corner.
    EXPECT_GT(open, 20);
    spline.SetClosed(true);
    EXPECT_EQ(spline.GetSegmentCount(), 3);
    // The closing segment spans from (10, 0, 10) back to the origin, a chord of about 14.14, so
    // closing adds more than 14.
    EXPECT_GT(spline.GetLength(), open + 14);
    spline.SetClosed(false);
    spline.SetPoint(2, {10, 0, 0.0f});  // now a repeated point
    EXPECT_NEAR(spline.GetLength(), 10, 1e-3);
    // An index below zero inserts at the front. The new point lies 10 further out on the same
    // line, which doubles the length to 20.
    spline.InsertPoint(-5, {-10, 0, 0});
    EXPECT_EQ(spline.GetPoint(0), Vector3(-10, 0, 0));
    EXPECT_NEAR(spline.GetLength(), 20, 1e-3);
    spline.RemovePoint(0);
    spline.RemovePoint(17);  // ignored
    EXPECT_EQ(spline.GetPointCount(), 3);
    spline.SetSamplesPerSegment(64);
    EXPECT_NEAR(spline.GetLength(), 10, 1e-3);
    spline.Clear();
    EXPECT_EQ(spline.GetSegmentCount(), 0);
    EXPECT_EQ(spline.GetLength(), 0);
}

TEST(SplineTest, DegenerateSplinesGiveFiniteAnswers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    float t, distance;

    Spline empty;
    EXPECT_EQ(empty.EvaluatePosition(0.5f), Vector3::zero());
    EXPECT_EQ(empty.EvaluateTangent(0.5f), Vector3::zero());
    EXPECT_EQ(empty.GetNearestPoint({1, 2, 3}, t, distance), Vector3::zero());
    EXPECT_EQ(t, 0);
    // No point exists to measure to, so the distance is infinite. A caller that keeps the smallest
    // distance over several splines will then pass over an empty one.
    EXPECT_TRUE(std::isinf(distance));
    EXPECT_EQ(empty.ConvertDistanceToParameter(5), 0);

    Spline single({{1, 2, 3}});
    EXPECT_EQ(single.EvaluatePosition(0.7f), Vector3(1, 2, 3));
    EXPECT_EQ(single.GetNearestPoint({1, 2, 7}, t, distance), Vector3(1, 2, 3));
    EXPECT_EQ(distance, 4);

    Spline same({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, true);
    EXPECT_EQ(same.GetLength(), 0);
    EXPECT_EQ(same.EvaluatePosition(0.4f), Vector3(1, 1, 1));
    // With all points equal there is no direction of travel, so the tangent is zero and not a unit
    // vector. Callers can't rely on its length being 1 here.
    EXPECT_EQ(same.EvaluateTangent(0.4f), Vector3::zero());
    same.GetNearestPoint({1, 1, 5}, t, distance);
    EXPECT_EQ(distance, 4);
    EXPECT_TRUE(t >= 0 && t <= 1);

    // Repeated points inside a line: no detour, and a usable tangent even at the repeat.
    Spline repeated({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    EXPECT_NEAR(repeated.GetLength(), 20, 1e-3);
    for (float u : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        EXPECT_TRUE(Near(repeated.EvaluateTangent(u), Vector3::right())) << u;
    // Segment 1 joins the two equal points and has no length of its own, so its direction has to
    // come from the points around it.
    EXPECT_TRUE(Near(repeated.EvaluateSegmentTangent(1, 0.5f), Vector3::right()));

    Spline track(TrackPoints(), true);
    EXPECT_EQ(track.EvaluatePosition(nan), track.EvaluatePosition(0));
    // Infinity has no position within a lap, so like NaN it is read as parameter 0.
    EXPECT_EQ(track.EvaluatePosition(std::numeric_limits<float>::infinity()), track.EvaluatePosition(0));
    EXPECT_EQ(track.ConvertDistanceToParameter(nan), 0);
    Spline bad({{0, 0, 0}, {nan, 5, 0}});
    // Only the NaN coordinate is replaced by 0 and the 5 survives. One bad value therefore can't
    // spread through the length table, and the length is simply 5.
    EXPECT_EQ(bad.GetPoint(1), Vector3(0, 5, 0));
    EXPECT_NEAR(bad.GetLength(), 5, 1e-4);
}

}  // namespace
