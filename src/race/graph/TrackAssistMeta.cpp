/*
 * Blends one control point's metadata towards the next one's, with the weight clamped to 0..1;
 * without a next component the point's own value is returned unblended.
 */
#include "race/graph/TrackAssistMeta.h"

#include <algorithm>

namespace Pellucor::Quarnvane {

namespace {

float Blend(float from, float to, float t) {
    return from + t * (to - from);
}

}  // namespace

TrackAssistData TrackAssistMeta::Interpolate(const TrackAssistMeta* next, float interpolationTime) const {
    TrackAssistData own = MetaDataValue();
    if (!next) return own;
    const TrackAssistData to = next->MetaDataValue();
    const float t = std::clamp(interpolationTime, 0.0f, 1.0f);
    // The values are matched to TrackAssistData's fields by position, so this order must follow
    // the order of declaration there.
    return {Blend(own.TrackWidth, to.TrackWidth, t), Blend(own.CenterOffset, to.CenterOffset, t),
            Blend(own.Heading, to.Heading, t), own.splineResetZone.Lerp(to.splineResetZone, t)};
}

float ThrottleLimitMeta::Interpolate(const ThrottleLimitMeta* next, float interpolationTime) const {
    if (!next) return Limit;
    return Blend(Limit, next->Limit, std::clamp(interpolationTime, 0.0f, 1.0f));
}

}  // namespace Pellucor::Quarnvane
