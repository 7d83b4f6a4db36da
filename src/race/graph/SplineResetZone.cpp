/*
 * Judges how far a car has strayed from the road: ValidateValues puts the margins in a usable
 * order, Lerp mixes two sets of them, and Evaluate tests a position against them.
 */
#include "race/graph/SplineResetZone.h"

#include <algorithm>

namespace Pellucor::Quarnvane {

namespace {

float Blend(float from, float to, float t) {
    return from + t * (to - from);
}

}  // namespace

void SplineResetZone::ValidateValues() {
    allowedRight = std::max(allowedRight, 0.0f);
    allowedLeft = std::max(allowedLeft, 0.0f);
    // Uses the allowed margin clamped just above, so allowed -2 with instant -5 ends as 0 and 0.
    instantRight = std::max(instantRight, allowedRight);
    instantLeft = std::max(instantLeft, allowedLeft);
}

SplineResetZone SplineResetZone::Lerp(const SplineResetZone& other, float value) const {
    const float t = std::clamp(value, 0.0f, 1.0f);
    return {Blend(allowedRight, other.allowedRight, t), Blend(instantRight, other.instantRight, t),
            Blend(allowedLeft, other.allowedLeft, t), Blend(instantLeft, other.instantLeft, t)};
}

SplineResetZone::Zone SplineResetZone::Evaluate(float offsetToSplineX, float offsetToSplineY,
                                                float roadWidth) const {
    // More than 5 m below the spline: fallen off the track.
    if (offsetToSplineY < -5.0f) return Zone::LIMITED_Y;
    const float half = roadWidth / 2.0f;
    // Tested before LIMITED because a position beyond the instant margin is also beyond the
    // allowed one. On a 10 m road with default margins, x = 8 is ALLOWED, 12 is LIMITED and 20 is
    // INSTANT.
    if (offsetToSplineX > half + instantRight || -offsetToSplineX > half + instantLeft) return Zone::INSTANT;
    if (offsetToSplineX > half + allowedRight || -offsetToSplineX > half + allowedLeft) return Zone::LIMITED;
    return Zone::ALLOWED;
}

}  // namespace Pellucor::Quarnvane
