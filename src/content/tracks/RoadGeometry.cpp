/*
 * Turns a road's control points into a spline and answers questions about places along it. A place
 * is given as a knot (point index plus fraction) or as a distance; knots go through the spline
 * parameter to a distance, and AtDistance builds the frame from there. Knots and distances are
 * normalized on the way in, so callers may pass values beyond the ends. Sample and SampleAll
 * string such frames together, and Curvatures works on the resulting list.
 */
#include "content/tracks/RoadGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Pellucor::Quarnvane::Content {

using Engine::Mathf;
using Engine::Vector3;

RoadGeometry::RoadGeometry(std::vector<RoadPoint> points, bool closed, float defaultWidth)
    : points_(std::move(points)) {
    std::vector<Vector3> positions;
    std::vector<float> widths, offsets, headings;
    positions.reserve(points_.size());
    for (const RoadPoint& p : points_) {
        positions.push_back(p.position());
        // A point without a positive width takes the road's default.
        widths.push_back(p.width > 0 ? p.width : defaultWidth);
        // Keeping the offset within -1..1 keeps both side widths in AtDistance from going
        // negative.
        offsets.push_back(Mathf::Clamp(p.centerOffset, -1.0f, 1.0f));
        headings.push_back(p.heading);
    }
    spline_.SetPoints(std::move(positions), closed);
    width_ = Engine::SplineData<float>::PerPoint(widths);
    centerOffset_ = Engine::SplineData<float>::PerPoint(offsets);
    heading_ = Engine::SplineData<float>::PerPoint(headings);
}

// With 8 points, knot 8.5 becomes 0.5 on a closed road and 7 on an open one. A road of at most one
// point, or a knot that is not finite, gives 0.
float RoadGeometry::NormalizeKnot(float knot) const {
    const float count = static_cast<float>(pointCount());
    if (count <= 1 || !std::isfinite(knot)) return 0.0f;
    if (closed()) return Mathf::Repeat(knot, count);
    return Mathf::Clamp(knot, 0.0f, count - 1.0f);
}

float RoadGeometry::KnotToParameter(float knot) const {
    knot = NormalizeKnot(knot);
    const int segments = spline_.GetSegmentCount();
    if (segments <= 0) return 0.0f;
    int segment = static_cast<int>(std::floor(knot));
    float local = knot - static_cast<float>(segment);
    // The last knot of an open road starts no segment: with 8 points and 7 segments, knot 7
    // becomes the end of segment 6.
    if (segment >= segments) {
        segment = segments - 1;
        local = 1.0f;
    }
    return spline_.SegmentToParameter(segment, local);
}

float RoadGeometry::KnotToDistance(float knot) const {
    return spline_.ConvertParameterToDistance(KnotToParameter(knot), false);
}

float RoadGeometry::NormalizeDistance(float distance) const {
    const float len = length();
    if (len <= 0 || !std::isfinite(distance)) return 0.0f;
    return closed() ? Mathf::Repeat(distance, len) : Mathf::Clamp(distance, 0.0f, len);
}

float RoadGeometry::Span(float fromKnot, float toKnot) const {
    const float a = KnotToDistance(fromKnot), b = KnotToDistance(toKnot);
    if (!closed()) return std::max(0.0f, b - a);
    const float span = b - a;
    // On a 100 m lap, from 90 to 10 is -80 + 100 = 20; equal knots give the whole lap, not 0.
    return span > 0 ? span : span + length();
}

RoadFrame RoadGeometry::AtDistance(float distance) const {
    RoadFrame f;
    f.distance = NormalizeDistance(distance);
    const float t = length() > 0 ? spline_.ConvertDistanceToParameter(f.distance, false) : 0.0f;
    f.position = spline_.EvaluatePosition(t);
    Vector3 tangent = spline_.EvaluateTangent(t);
    // Dropping the slope keeps the frame level; a tangent with almost no horizontal part falls
    // back to the world's forward.
    tangent.y = 0;
    f.forward = tangent.magnitude() > 1e-5f ? tangent.normalized() : Vector3::forward();
    f.right = Vector3::Cross(Vector3::up(), f.forward).normalized();
    int segment;
    float local;
    spline_.ParameterToSegment(t, segment, local);
    f.knot = segment < 0 ? 0.0f : static_cast<float>(segment) + local;
    // The period lets the values blend from the last point back to the first on a closed road; 0
    // stands for no wrapping.
    const float period = closed() ? static_cast<float>(pointCount()) : 0.0f;
    f.width = std::max(0.1f, width_.EvaluateAt(f.knot, period));
    f.centerOffset = centerOffset_.EvaluateAt(f.knot, period);
    f.heading = heading_.EvaluateAt(f.knot, period);
    // An offset of 0.5 on a width of 10 leaves 7.5 to the right and 2.5 to the left.
    f.widthRight = f.width * (f.centerOffset + 1.0f) * 0.5f;
    f.widthLeft = f.width - f.widthRight;
    return f;
}

std::vector<RoadFrame> RoadGeometry::Sample(float fromKnot, float toKnot, float step) const {
    std::vector<RoadFrame> out;
    const float start = KnotToDistance(fromKnot);
    float span =
        closed() && NormalizeKnot(fromKnot) == NormalizeKnot(toKnot) ? length() : Span(fromKnot, toKnot);
    step = std::max(step, 0.25f);
    // Rounding up keeps the spacing within the step: a span of 10 at step 3 gives 4 intervals of
    // 2.5, so 5 frames.
    const int count = std::max(1, static_cast<int>(std::ceil(span / step)));
    out.reserve(count + 1);
    for (int i = 0; i <= count; ++i) out.push_back(AtDistance(start + span * static_cast<float>(i) / count));
    return out;
}

std::vector<RoadFrame> RoadGeometry::SampleAll(float step) const {
    std::vector<RoadFrame> out;
    const float len = length();
    step = std::max(step, 0.25f);
    const int count = std::max(1, static_cast<int>(std::ceil(len / step)));
    // A closed road's frame at the full length would wrap onto the first one, so it is left out.
    const int last = closed() ? count - 1 : count;
    out.reserve(last + 1);
    for (int i = 0; i <= last; ++i) out.push_back(AtDistance(len * static_cast<float>(i) / count));
    return out;
}

// Divides the turn between the neighbours' forwards by the path length through the frame: 10
// degrees over 5 m is about 0.035. The end frames of an open road stand in for their own missing
// neighbour. Fewer than three frames, or frames that coincide, give 0.
std::vector<float> RoadGeometry::Curvatures(const std::vector<RoadFrame>& frames, bool closed) {
    const int n = static_cast<int>(frames.size());
    std::vector<float> out(n, 0.0f);
    if (n < 3) return out;
    for (int i = 0; i < n; ++i) {
        int a = i - 1, b = i + 1;
        if (closed) {
            a = (a + n) % n;
            b = b % n;
        } else {
            a = std::max(a, 0);
            b = std::min(b, n - 1);
        }
        const float arc = Vector3::Distance(frames[a].position, frames[i].position) +
                          Vector3::Distance(frames[i].position, frames[b].position);
        if (arc <= 1e-4f) continue;
        const float angle = Vector3::SignedAngle(frames[a].forward, frames[b].forward, Vector3::up());
        out[i] = angle * Mathf::Deg2Rad / arc;
    }
    return out;
}

bool RoadGeometry::KnotInRange(float knot, float from, float to) const {
    knot = NormalizeKnot(knot);
    from = NormalizeKnot(from);
    to = NormalizeKnot(to);
    // Both bounds count as inside. On a closed road of 8 points, 6 to 2 holds 7 and 1 but not 4;
    // on an open road a reversed range holds nothing.
    if (from <= to) return knot >= from && knot <= to;
    return closed() && (knot >= from || knot <= to);
}

}  // namespace Pellucor::Quarnvane::Content
