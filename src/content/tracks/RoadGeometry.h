#pragma once
// One road of a track description as geometry: its centre spline through the designer's control
// points and the per-point values (width, centre offset, heading) blended between them. Everything
// the builder places along a road asks this class for a frame at a distance or a knot.
#include <vector>

#include "content/tracks/TrackDescription.h"
#include "engine/math/Spline.h"
#include "engine/math/SplineData.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::Content {

// The road at one place: the centre point, a level frame and the widths either side of it.
struct RoadFrame {
    Engine::Vector3 position;
    Engine::Vector3 forward;  // horizontal unit tangent
    Engine::Vector3 right;    // horizontal, to the right of forward
    float width = 0;
    float widthLeft = 0, widthRight = 0;  // from the centre line to each edge
    float centerOffset = 0;
    float heading = 0;
    float knot = 0;
    float distance = 0;

    // A point beside the centre line, at road height.
    Engine::Vector3 Beside(float lateral) const { return position + right * lateral; }
};

class RoadGeometry {
public:
    RoadGeometry(std::vector<RoadPoint> points, bool closed, float defaultWidth);

    const Engine::Spline& spline() const { return spline_; }
    const std::vector<RoadPoint>& points() const { return points_; }
    bool closed() const { return spline_.IsClosed(); }
    float length() const { return spline_.GetLength(); }
    int pointCount() const { return spline_.GetPointCount(); }

    // Wraps a knot on a closed road and clamps it on an open one.
    float NormalizeKnot(float knot) const;
    float KnotToParameter(float knot) const;
    float KnotToDistance(float knot) const;
    // Wraps (closed) or clamps (open) the distance.
    float NormalizeDistance(float distance) const;
    // Distance from a forward to b: wrapping on a closed road.
    float Span(float fromKnot, float toKnot) const;

    RoadFrame AtDistance(float distance) const;
    RoadFrame AtKnot(float knot) const { return AtDistance(KnotToDistance(knot)); }
    // Frames every `step` metres (or less, so the ends fall on samples) from one knot to another,
    // both ends included. On a closed road, from == to covers one whole lap.
    std::vector<RoadFrame> Sample(float fromKnot, float toKnot, float step) const;
    // The whole road (one lap of a closed one, without repeating the seam).
    std::vector<RoadFrame> SampleAll(float step) const;
    // Signed curvature (1 / radius; positive turning right) at each of the frames.
    static std::vector<float> Curvatures(const std::vector<RoadFrame>& frames, bool closed);

    // A knot range holds the knot (wrapping when from > to on a closed road).
    bool KnotInRange(float knot, float from, float to) const;

private:
    std::vector<RoadPoint> points_;
    Engine::Spline spline_;
    Engine::SplineData<float> width_, centerOffset_, heading_;
};

}  // namespace Pellucor::Quarnvane::Content
