/*
 * Gives the maths tests tolerant comparisons, readable failure output and a way to list the
 * members a type visits. The comparisons return an AssertionResult, so EXPECT_TRUE shows both
 * values on failure. Those values are printed through the PrintTo overloads, which googletest
 * finds by argument-dependent lookup and which therefore sit in the Engine namespace. NamesOf runs
 * a value's Fields member with a recorder and returns the names it collected.
 */
#pragma once
// Tolerant comparisons for the maths tests, with readable failure messages.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Engine {

inline void PrintTo(Vector3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(Vector2 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(Quaternion q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}
inline void PrintTo(Color c, std::ostream* os) {
    *os << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace Engine

namespace MathTest {

using namespace Engine;

// Compares the straight-line distance between the points, not single components.
inline ::testing::AssertionResult Near(Vector3 a, Vector3 b, float tol = 1e-4f) {
    if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs "
                                         << ::testing::PrintToString(b) << " (tolerance " << tol << ")";
}

inline ::testing::AssertionResult Near(Color a, Color b, float tol = 1e-4f) {
    // The largest difference in one channel decides, so errors don't add up across channels.
    float d = std::fmax(std::fmax(std::fabs(a.r - b.r), std::fabs(a.g - b.g)),
                        std::fmax(std::fabs(a.b - b.b), std::fabs(a.a - b.a)));
    if (d <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

// Same rotation (q and -q are equal), within `degrees`.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float degrees = 0.05f) {
    // The absolute value makes q and -q count as the same rotation. Normalising first keeps the
    // dot product a cosine.
    float d = std::fabs(Quaternion::Dot(a.normalized(), b.normalized()));
    // The dot product is the cosine of half the angle: rotations 90 degrees apart give about
    // 0.7071, so acos gives 45 degrees and doubling gives 90. Rounding can push the product just
    // above 1, where acos would return NaN, hence the cap.
    float angle = 2.0f * std::acos(std::fmin(d, 1.0f)) * 57.29578f;
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b) << " differ by " << angle
           << " degrees";
}

// Records the names a Fields member visits, in order.
struct FieldNames {
    std::vector<std::string> names;
    template <class T>
    void operator()(const char* name, T&) {
        // The member's value is ignored, which lets the template accept members of differing
        // types.
        names.emplace_back(name);
    }
};

template <class T>
std::vector<std::string> NamesOf(T& value) {
    FieldNames v;
    value.Fields(v);
    return v.names;
}

}  // namespace MathTest
