#pragma once
// How far beside the road a car may be before it is put back: margins in metres measured outward
// from the road edge (half the road width from the spline), on each side.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

struct SplineResetZone {
    enum class Zone { ALLOWED = 0, LIMITED = 1, INSTANT = 2, LIMITED_Y = 3 };

    float allowedRight = 4.0f;   // within it a car counts as on the road
    float instantRight = 14.0f;  // beyond it a car is reset at once
    float allowedLeft = 4.0f;
    float instantLeft = 14.0f;

    static SplineResetZone Default() { return {}; }

    // Allowed margins at least 0, instant margins at least the allowed margin of their side.
    void ValidateValues();
    void CopyValues(const SplineResetZone& other) { *this = other; }
    // Each margin blended towards other's; value clamped to 0..1.
    SplineResetZone Lerp(const SplineResetZone& other, float value) const;
    // The zone of a position in the spline's local frame (x to the right, y up) on a road that wide.
    // A position exactly on a boundary belongs to the inner zone.
    Zone Evaluate(float offsetToSplineX, float offsetToSplineY, float roadWidth) const;

    template <class V>
    void Fields(V& v) {
        v("allowedRight", allowedRight);
        v("instantRight", instantRight);
        v("allowedLeft", allowedLeft);
        v("instantLeft", instantLeft);
    }
};

ENGINE_ENUM(SplineResetZone::Zone, ALLOWED, LIMITED, INSTANT, LIMITED_Y)

}  // namespace Pellucor::Quarnvane
