#pragma once
// A smooth curve in 3-D through control points, open or closed (a loop), for race lines and road
// centres.
//
// Shape: centripetal Catmull-Rom through every control point. Unlike the uniform kind it has no
// cusps or little loops when neighbouring points are unevenly spaced. The ends of an open spline
// use mirrored phantom points; a closed spline joins the last point back to the first.
//
// Parameter: t in [0, 1] runs by arc length, so t * GetLength() is the distance along the spline.
// Closed splines wrap t (and distances); open ones clamp them. Segment i runs from control point i
// to i + 1 (to point 0 for the last segment of a closed spline) with a local parameter s in [0, 1].
//
// Tables: every edit rebuilds per-segment cubic coefficients, bounding spheres and boxes and a
// sampled arc-length table at once (linear in the number of points). Queries never allocate.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

class Spline {
public:
    static constexpr int kDefaultSamplesPerSegment = 32;

    Spline() = default;
    explicit Spline(std::vector<Vector3> points, bool closed = false);

    // Editing. Non-finite coordinates are stored as 0; out-of-range indices are ignored.
    void SetPoints(std::vector<Vector3> points, bool closed);
    void SetPoints(std::vector<Vector3> points) { SetPoints(std::move(points), closed_); }
    void SetPoint(int index, Vector3 p);
    void AddPoint(Vector3 p);
    void InsertPoint(int index, Vector3 p);  // index clamped to [0, point count]
    void RemovePoint(int index);
    void Clear();
    void SetClosed(bool closed);
    // Roll about the tangent in degrees at a control point, interpolated linearly along each segment.
    // Positive roll tilts the up vector to the left, as a positive Z Euler angle does.
    void SetRoll(int index, float degrees);
    void SetRolls(std::vector<float> degrees);  // one per point; missing entries are 0
    // Arc-length samples per segment (2..256): more gives finer length and nearest-point seeds.
    void SetSamplesPerSegment(int samples);
    // Recomputes the tables; the editing calls above already do this.
    void Rebuild();

    int GetPointCount() const { return static_cast<int>(points_.size()); }
    const std::vector<Vector3>& GetPoints() const { return points_; }
    Vector3 GetPoint(int index) const;  // clamped index; zero when empty
    float GetRoll(int index) const;     // clamped index; 0 when empty
    bool IsClosed() const { return closed_; }
    int GetSegmentCount() const { return static_cast<int>(segments_.size()); }
    float GetLength() const { return length_; }
    // Changes with every rebuild of the tables; unique among all splines of the process, so a
    // cached answer keyed by it is never taken for another spline's (a copy shares its shape).
    std::uint64_t GetRevision() const { return revision_; }

    // With no points these give zero; with one point, that point. Non-finite t counts as 0.
    Vector3 EvaluatePosition(float t) const;
    // Unit tangent (direction of increasing t); zero when the spline has no extent.
    Vector3 EvaluateTangent(float t) const;
    // Up vector: world up made perpendicular to the tangent, then turned by the roll.
    Vector3 EvaluateUp(float t) const;
    // Forward along the tangent, up as EvaluateUp.
    Quaternion EvaluateRotation(float t) const;

    // Closed splines wrap, open ones clamp; the two-argument forms choose explicitly (a loop over an
    // open spline treats it as if its end joined its start).
    float ConvertDistanceToParameter(float distance) const {
        return ConvertDistanceToParameter(distance, closed_);
    }
    float ConvertDistanceToParameter(float distance, bool loop) const;
    float ConvertParameterToDistance(float t) const { return ConvertParameterToDistance(t, closed_); }
    float ConvertParameterToDistance(float t, bool loop) const;

    // Point of the spline nearest to `point`, its parameter in `t` and its distance: the segment whose
    // own nearest point (GetNearestPointOnSegment) comes closest, the lowest index among equals.
    // A tree of boxes over runs of segments is searched nearest first; runs farther than the best
    // point so far are skipped.
    // An empty spline returns zero with t = 0 and distance = infinity.
    Vector3 GetNearestPoint(Vector3 point, float& t, float& distanceToSpline) const {
        int segment = -1;
        return GetNearestPoint(point, t, distanceToSpline, segment);
    }
    // The same answer; `segment` comes in as a guess (a caller's previous segment, or -1) and goes
    // out as the segment of the nearest point. The guess and its neighbours are tried first; when
    // the guess lies clear of every other segment by more than the distances found, the tree is
    // not searched at all.
    Vector3 GetNearestPoint(Vector3 point, float& t, float& distanceToSpline, int& segment) const;

    // Segment access. Segment indices are clamped, local parameters clamped to [0, 1].
    void ParameterToSegment(float t, int& segment, float& s) const;  // segment -1 when there is none
    float SegmentToParameter(int segment, float s) const;
    Vector3 EvaluateSegmentPosition(int segment, float s) const;
    Vector3 EvaluateSegmentTangent(int segment, float s) const;  // unit
    // As EvaluateRotation; at the segment and local parameter ParameterToSegment gives for t, the
    // same rotation as EvaluateRotation(t) (and the position of EvaluateSegmentPosition the same as
    // EvaluatePosition(t)), so a caller reading several values at one t locates it once.
    Quaternion EvaluateSegmentRotation(int segment, float s) const;
    // Nearest point of one segment: its local parameter in `s`; returns the distance to it.
    float GetNearestPointOnSegment(int segment, Vector3 point, float& s) const;
    // A distance that no point of the segment comes closer to `point` than (rounding allowed for),
    // from its bounding sphere: a search can skip a segment whose bound exceeds its best distance.
    float GetSegmentDistanceBound(int segment, Vector3 point) const;
    float GetSegmentLength(int segment) const;
    float GetSegmentStartDistance(int segment) const;

private:
    // p(s) = a + b s + c s^2 + d s^3 over s in [0, 1].
    struct Segment {
        Vector3 a, b, c, d;
        Vector3 end;         // the next control point, returned exactly at s = 1
        float start = 0.0f;  // distance along the spline where the segment begins
        float length = 0.0f;
    };

    int ClampSegment(int segment) const;
    float WrapParameter(float t) const;
    Vector3 Position(const Segment& g, float s) const {
        return s >= 1.0f ? g.end : g.a + (g.b + (g.c + g.d * s) * s) * s;
    }
    Vector3 Derivative(const Segment& g, float s) const { return g.b + (g.c * 2.0f + g.d * (3.0f * s)) * s; }
    Vector3 SafeTangent(int segment, float s) const;
    Quaternion RotationAt(int segment, float s) const;    // segment valid, s in [0, 1]
    float ArcAt(int segment, float s) const;              // distance from the segment start
    float LocalAtArc(int segment, float distance) const;  // inverse of ArcAt
    float NearestOnSegmentSq(int segment, Vector3 point, float& s) const;
    Vector3 PointBefore(int i) const;
    Vector3 PointAfter(int i) const;

    std::vector<Vector3> points_;
    std::vector<float> rolls_;
    bool closed_ = false;
    int samples_ = kDefaultSamplesPerSegment;

    std::vector<Segment> segments_;
    // Per segment: centre and radius of a sphere around its Bezier hull, which holds the whole
    // segment. Kept apart from the segments so the nearest-point scan reads one compact array.
    std::vector<Vector4> spheres_;
    // Boxes over runs of consecutive segments, halved down to one segment: node 0 holds them all; a
    // node's children follow it. A leaf holds the box of its segment's Bezier hull.
    struct BoxNode {
        Vector3 lo, hi;
        int left = -1, right = -1;  // a leaf has left = -1 - its segment and right = -1
    };
    int BuildBoxes(int from, int to, const std::vector<Vector3>& lo, const std::vector<Vector3>& hi);
    std::vector<BoxNode> boxes_;
    std::vector<int> leafOf_;  // per segment: its leaf in boxes_
    // Per segment: the least gap between its box and the box of any segment other than itself and
    // its neighbours (infinity when there is none).
    std::vector<float> clearance_;
    void BuildClearances();
    float boxReach_ = 0.0f;           // summed magnitudes of the root box's corners, for the rounding slack
    std::vector<float> arc_;          // samples_ + 1 entries per segment: distance at s = j / samples_
    std::vector<Vector3> samplePos_;  // same layout: positions at s = j / samples_
    // Per sample interval j of each segment (samples_ entries): samplePos_[j + 1] - samplePos_[j] and
    // its squared length, for the nearest-point scan.
    std::vector<Vector4> sampleStep_;
    // Per run of kChunkSamples sample intervals of each segment: a sphere holding their sample
    // points, so the scan skips the runs that lie farther than its best point so far.
    static constexpr int kChunkSamples = 8;
    int chunks_ = 0;  // runs per segment
    std::vector<Vector4> chunkSpheres_;
    // Per stretch of length_ / count along the spline: the last segment starting at or before the
    // stretch's start, where the search for the segment holding a distance begins.
    std::vector<int> stretchSegment_;
    float stretchScale_ = 0.0f;  // stretches per metre
    float length_ = 0.0f;
    std::uint64_t revision_ = 0;
};

}  // namespace Engine
