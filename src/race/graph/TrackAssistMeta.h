#pragma once
// Road data on a control point of a track spline: width, where the spline lies across the road, a
// heading hint for the computer drivers and the reset zone. Values between control points are
// blended towards the next point's.
#include "engine/core/Component.h"
#include "race/graph/SplineResetZone.h"

namespace Pellucor::Quarnvane {

struct TrackAssistData {
    float TrackWidth = 1.0f;    // metres: the full drivable width
    float CenterOffset = 0.0f;  // -1..1: the share of the width right of the spline is (offset + 1) / 2
    float Heading = 0.0f;       // degrees a computer driver turns its aim about the road's up axis
    SplineResetZone splineResetZone;

    template <class V>
    void Fields(V& v) {
        v("TrackWidth", TrackWidth);
        v("CenterOffset", CenterOffset);
        v("Heading", Heading);
        v("splineResetZone", splineResetZone);
    }
};

class TrackAssistMeta final : public Engine::Component {
public:
    TrackAssistMeta() { SetFrameCallbacks(false); }
    float TrackWidth = 1.0f;
    float CenterOffset = 0.0f;
    float Heading = 0.0f;
    SplineResetZone splineResetZone;

    TrackAssistData MetaDataValue() const { return {TrackWidth, CenterOffset, Heading, splineResetZone}; }
    // Own value blended towards next's (t clamped to 0..1); own value when there is no next point.
    TrackAssistData Interpolate(const TrackAssistMeta* next, float interpolationTime) const;

    template <class V>
    void Fields(V& v) {
        v("TrackWidth", TrackWidth);
        v("CenterOffset", CenterOffset);
        v("Heading", Heading);
        v("splineResetZone", splineResetZone);
    }
};

// A throttle limit stored with the track data; no driving code reads it.
class ThrottleLimitMeta : public Engine::Component {
public:
    ThrottleLimitMeta() { SetFrameCallbacks(false); }
    float Limit = 1.0f;

    float MetaDataValue() const { return Limit; }
    float Interpolate(const ThrottleLimitMeta* next, float interpolationTime) const;

    template <class V>
    void Fields(V& v) {
        v("Limit", Limit);
    }
};

}  // namespace Pellucor::Quarnvane
