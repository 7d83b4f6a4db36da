/*
 * Answers the AI's spline questions by forwarding them to the spline held in SplineComponent and
 * to the track's road metadata. Values can be read directly by tf or through a Place: Locate finds
 * the segment and local parameter once, and the Place overloads reuse them instead of locating
 * again for each read. The nearest-point search over a window of segments has logic of its own and
 * falls back to the whole spline when the window cannot give the answer.
 */
#include "race/ai/AiSpline.h"

#include <algorithm>
#include <cmath>

#include "core/extensions/SplineExt.h"
#include "core/logging/Log.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/SplineMetadata.h"

namespace Pellucor::Quarnvane::AiSplineOps {

float Length(const AiSpline& spline) {
    return spline.spline.GetLength();
}

bool IsClosed(const AiSpline& spline) {
    return spline.spline.IsClosed();
}

int SegmentCount(const AiSpline& spline) {
    return spline.spline.GetSegmentCount();
}

Engine::Vector3 Point(const AiSpline& spline, float tf) {
    return spline.spline.EvaluatePosition(tf);
}

Engine::Vector3 Forward(const AiSpline& spline, float tf) {
    return spline.spline.EvaluateTangent(tf);
}

Engine::Quaternion Orientation(const AiSpline& spline, float tf) {
    return spline.spline.EvaluateRotation(tf);
}

int SegmentIndex(const AiSpline& spline, float tf) {
    int segment = -1;
    float s = 0.0f;
    spline.spline.ParameterToSegment(tf, segment, s);
    return segment;
}

float NearestTF(const AiSpline& spline, Engine::Vector3 position) {
    return spline.GetNearestPointTF(position);
}

float NearestTFOnSegments(const AiSpline& spline, Engine::Vector3 position, int first, int last) {
    const Engine::Spline& geometry = spline.spline;
    const int count = geometry.GetSegmentCount();
    if (count <= 0) return NearestTF(spline, position);
    // An open spline has nothing beyond its ends; a closed one wraps round its seam.
    if (!geometry.IsClosed()) {
        first = std::max(first, 0);
        last = std::min(last, count - 1);
    }
    // Clamping can empty the window: with 10 segments on an open spline, 12 to 16 becomes 12 to 9.
    if (first > last) return NearestTF(spline, position);
    // The window search takes an exclusive end.
    const float t = Pellucor::Extensions::SplineExt::GetNearestPointOnSegmentsTF(
        geometry, position, first, last + 1, Pellucor::Extensions::SplineExt::Space::Local);
    if (t < 0.0f) return NearestTF(spline, position);
    // A nearest point on the window's edge means the position lies beyond the window (on a densely
    // pointed spline the car can be several segments behind its look-ahead point): search it all.
    auto wrap = [count](int i) { return ((i % count) + count) % count; };
    // The window is compared in distances; wrap brings indices beyond the seam back into range, so
    // with 10 segments -1 becomes 9 and 12 becomes 2.
    const float d = geometry.ConvertParameterToDistance(t, false);
    const float start = geometry.GetSegmentStartDistance(wrap(first));
    const float end = geometry.GetSegmentStartDistance(wrap(last)) + geometry.GetSegmentLength(wrap(last));
    constexpr float kEdge = 0.01f;
    const bool openEnd = !geometry.IsClosed();
    // The real start or end of an open spline is a valid answer, since no road lies beyond it to
    // search.
    const bool atStart = std::fabs(d - start) < kEdge && !(openEnd && first == 0);
    // The seam of a closed spline has two distances: with a length of 1000 and a window ending at
    // 1000, a point found at 0 matches only after the length is added.
    const bool atEnd = (std::fabs(d - end) < kEdge ||
                        (geometry.IsClosed() && std::fabs(d + geometry.GetLength() - end) < kEdge)) &&
                       !(openEnd && last == count - 1);
    if (atStart || atEnd) {
        // Static, so the message appears once per process and not on every search.
        static bool logged = false;
        if (!logged) {
            logged = true;
            Log::Verbose("AiSpline: a position beyond the searched segments; searching the whole spline");
        }
        return NearestTF(spline, position);
    }
    return t;
}

float DistanceAtTF(const AiSpline& spline, float tf) {
    return spline.spline.ConvertParameterToDistance(tf, true);
}

// A distance beyond the seam of a closed spline loops: 1020 on a 1000 m loop is read at 20.
float TFAtDistance(const AiSpline& spline, float distance) {
    return spline.spline.ConvertDistanceToParameter(distance, true);
}

TrackAssistData AssistData(const AiSpline& spline, float tf) {
    return GetTrackAssistData(spline, tf);
}

Place Locate(const AiSpline& spline, float tf) {
    Place place;
    place.tf = tf;
    spline.spline.ParameterToSegment(tf, place.segment, place.local);
    return place;
}

Engine::Vector3 Point(const AiSpline& spline, const Place& place) {
    return spline.spline.EvaluateSegmentPosition(place.segment, place.local);
}

Engine::Quaternion Orientation(const AiSpline& spline, const Place& place) {
    return spline.spline.EvaluateSegmentRotation(place.segment, place.local);
}

TrackAssistData AssistData(const AiSpline& spline, const Place& place) {
    return GetInterpolatedMetadataAt<TrackAssistMeta>(spline, place.tf, place.segment, place.local);
}

}  // namespace Pellucor::Quarnvane::AiSplineOps
