#pragma once
// Looks up the designer metadata of a spline at any parameter. Metadata components sit on control
// points (SplineComponent::AddMetadata); at a parameter the value is the metadata of the nearest
// control point at or before it that carries one, interpolated towards the next such point by the
// share of the distance between the two. Points without that metadata are passed over. Before the
// first carrying point of an open spline and after its last, that point's own value holds; a closed
// spline wraps round its seam. A spline with none gives the type's default value.
//
// M is a metadata component with `MetaDataValue()` and `Interpolate(const M* next, float t)`.
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

#include "engine/math/Mathf.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackAssistMeta.h"

namespace Pellucor::Quarnvane {

namespace SplineMetadataDetail {
// Distance along the spline at a control point.
float PointDistance(const Engine::Spline& spline, int point);
// Logs once per process that a parameter given to a lookup was not a number.
void WarnBadParameter();
}  // namespace SplineMetadataDetail

// GetInterpolatedMetadata (below) at a parameter already located: `segment` and `local` are what
// Spline::ParameterToSegment gives for tf, for callers that read more at that parameter.
template <class M>
auto GetInterpolatedMetadataAt(const SplineComponent& spline, float tf, int segment, float local)
    -> std::decay_t<decltype(std::declval<const M&>().MetaDataValue())> {
    const Engine::Spline& s = spline.spline;
    const int count = s.GetPointCount();
    if (count <= 0 || spline.controlPoints.empty()) return M{}.MetaDataValue();
    if (!std::isfinite(tf)) {
        SplineMetadataDetail::WarnBadParameter();
        tf = 0.0f;
    }
    const bool closed = s.IsClosed();
    const float length = s.GetLength();
    const float d = s.ConvertParameterToDistance(tf, closed);

    // The control point starting the segment that holds d (the last point at the end of an open
    // spline), then the nearest carrying points behind and ahead of it: at most one lap round.
    int start = segment < 0 ? 0 : segment;
    if (!closed && local >= 1.0f && start + 1 < count) ++start;
    start = std::min(start, count - 1);

    // Each carrying point's metadata is looked up once: a lookup searches the point's components.
    int before = -1;
    const M* a = nullptr;
    float dBefore = 0.0f;
    for (int step = 0; step < count; ++step) {
        int i = start - step;
        if (i < 0) {
            if (!closed) break;
            i += count;
        }
        if ((a = spline.GetMetadata<M>(i))) {
            before = i;
            dBefore = SplineMetadataDetail::PointDistance(s, i) - (start - step < 0 ? length : 0.0f);
            break;
        }
    }
    int after = -1;
    const M* b = nullptr;
    float dAfter = 0.0f;
    for (int step = 1; step < count + (closed ? 1 : 0); ++step) {
        int i = start + step;
        if (i >= count) {
            if (!closed) break;
            i -= count;
        }
        if ((b = spline.GetMetadata<M>(i))) {
            after = i;
            dAfter = SplineMetadataDetail::PointDistance(s, i) + (start + step >= count ? length : 0.0f);
            break;
        }
    }
    if (before < 0 && after < 0) return M{}.MetaDataValue();
    if (before < 0) return b->Interpolate(nullptr, 0.0f);
    if (after < 0) return a->Interpolate(nullptr, 0.0f);
    const float span = dAfter - dBefore;
    const float f = span > 0.0f ? Engine::Mathf::Clamp01((d - dBefore) / span) : 0.0f;
    return a->Interpolate(b, f);
}

template <class M>
auto GetInterpolatedMetadata(const SplineComponent& spline, float tf)
    -> std::decay_t<decltype(std::declval<const M&>().MetaDataValue())> {
    int segment = -1;
    float local = 0.0f;
    // A parameter that is not a number locates as 0, as the lookup then reads it.
    spline.spline.ParameterToSegment(tf, segment, local);
    return GetInterpolatedMetadataAt<M>(spline, tf, segment, local);
}

// The road data at a parameter of a track spline.
inline TrackAssistData GetTrackAssistData(const SplineComponent& spline, float tf) {
    return GetInterpolatedMetadata<TrackAssistMeta>(spline, tf);
}

}  // namespace Pellucor::Quarnvane
