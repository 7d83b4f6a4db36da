/*
 * Keeps a smooth curve through a list of control points and answers queries for position,
 * direction, rotation and nearest point. Changes to the shape end in Rebuild(), which derives the
 * cubic segments, arc-length tables, bounding spheres and box tree that the queries read. The
 * parameter t is a share of the curve's length, so a query first maps it to a segment and a local
 * s in [0, 1], then evaluates that segment's cubic. Nearest-point search goes the other way, from
 * segment and s back to t. Rolls are stored beside the points and shape only the rotations.
 */
#include "engine/math/Spline.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Turns NaN and infinity into 0 before a value is stored. Rebuild() sums lengths along the curve,
// so one such coordinate would otherwise spread to every later segment.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}
Vector3 Finite(Vector3 p) {
    return {Finite(p.x), Finite(p.y), Finite(p.z)};
}

}  // namespace

Spline::Spline(std::vector<Vector3> points, bool closed) {
    SetPoints(std::move(points), closed);
}

void Spline::SetPoints(std::vector<Vector3> points, bool closed) {
    points_ = std::move(points);
    for (Vector3& p : points_) p = Finite(p);
    // New points start with zero roll, so rolls have to be set after the points. rolls_ must stay
    // the same size as points_, because RotationAt() indexes both by the same number.
    rolls_.assign(points_.size(), 0.0f);
    closed_ = closed;
    Rebuild();
}

// Keeps the point's roll and ignores an index out of range. The whole curve is rebuilt, so
// replacing many points is cheaper through one SetPoints() call.
void Spline::SetPoint(int index, Vector3 p) {
    if (index < 0 || index >= GetPointCount()) return;
    points_[index] = Finite(p);
    Rebuild();
}

void Spline::AddPoint(Vector3 p) {
    InsertPoint(GetPointCount(), p);
}

void Spline::InsertPoint(int index, Vector3 p) {
    // Unlike SetPoint() and RemovePoint(), a bad index is clamped here: the point goes in at the
    // nearer end. AddPoint() passes the point count, which is the position after the last.
    index = std::clamp(index, 0, GetPointCount());
    points_.insert(points_.begin() + index, Finite(p));
    rolls_.insert(rolls_.begin() + index, 0.0f);
    Rebuild();
}

void Spline::RemovePoint(int index) {
    if (index < 0 || index >= GetPointCount()) return;
    points_.erase(points_.begin() + index);
    rolls_.erase(rolls_.begin() + index);
    Rebuild();
}

void Spline::Clear() {
    SetPoints({}, closed_);
}

void Spline::SetClosed(bool closed) {
    if (closed == closed_) return;
    closed_ = closed;
    Rebuild();
}

// No rebuild is needed: the tables do not depend on rolls, and RotationAt() reads them directly.
// revision_ therefore stays as it was.
void Spline::SetRoll(int index, float degrees) {
    if (index >= 0 && index < GetPointCount()) rolls_[index] = Finite(degrees);
}

void Spline::SetRolls(std::vector<float> degrees) {
    // A short list is padded with zeros and a long one cut, which keeps one roll for each point.
    degrees.resize(points_.size(), 0.0f);
    for (float& r : degrees) r = Finite(r);
    rolls_ = std::move(degrees);
}

void Spline::SetSamplesPerSegment(int samples) {
    // The upper limit is tied to the fixed gaps array in NearestOnSegmentSq(); raising it here
    // means enlarging that array. More samples make distances more accurate but cost memory and
    // rebuild time.
    samples_ = std::clamp(samples, 2, 256);
    Rebuild();
}

Vector3 Spline::GetPoint(int index) const {
    if (points_.empty()) return {};
    return points_[std::clamp(index, 0, GetPointCount() - 1)];
}

float Spline::GetRoll(int index) const {
    if (rolls_.empty()) return 0.0f;
    return rolls_[std::clamp(index, 0, static_cast<int>(rolls_.size()) - 1)];
}

// Gives the neighbour that shapes the curve at the start of a segment. An open curve has none
// before its first point, so one is made up; this needs at least two points, which Rebuild()
// ensures by making no segments for fewer.
Vector3 Spline::PointBefore(int i) const {
    const int n = GetPointCount();
    if (i > 0) return points_[i - 1];
    if (closed_) return points_[n - 1];
    return points_[0] * 2.0f - points_[1];  // mirror of the next point
}

Vector3 Spline::PointAfter(int i) const {
    const int n = GetPointCount();
    if (i + 1 < n) return points_[i + 1];
    if (closed_) return points_[(i + 1) % n];
    // The same mirroring at the far end: with the last two points at x = 4 and x = 10, the made-up
    // one lies at 2 * 10 - 4 = 16.
    return points_[n - 1] * 2.0f - points_[n - 2];
}

// Recomputes all derived data from the points, the closed flag and the sample count. The order
// matters: segment starts need the lengths before them, the lookup table needs the total length,
// and the clearances need the box tree.
void Spline::Rebuild() {
    // The counter is shared by all splines, so rebuilds of different objects, even on different
    // threads, get different numbers.
    static std::atomic<std::uint64_t> revisions{0};
    revision_ = ++revisions;
    const int n = GetPointCount();
    // Four points make three segments when open and four when closed, the last one leading back to
    // point 0. Fewer than two points make none.
    const int count = n < 2 ? 0 : (closed_ ? n : n - 1);
    const int k = samples_;
    segments_.assign(count, Segment{});
    spheres_.assign(count, Vector4{});
    // Each segment stores both of its ends, k + 1 samples for k intervals, so a joint is held
    // twice. Entry j of segment i is at i * (k + 1) + j; the interval table uses i * k + j.
    arc_.assign(static_cast<size_t>(count) * (k + 1), 0.0f);
    samplePos_.assign(static_cast<size_t>(count) * (k + 1), Vector3{});
    sampleStep_.assign(static_cast<size_t>(count) * k, Vector4{});
    chunks_ = (k + kChunkSamples - 1) / kChunkSamples;
    chunkSpheres_.assign(static_cast<size_t>(count) * chunks_, Vector4{});
    length_ = 0.0f;
    std::vector<Vector3> hullLo(count), hullHi(count);

    for (int i = 0; i < count; ++i) {
        const int i2 = (i + 1) % n;
        const Vector3 p0 = PointBefore(i), p1 = points_[i], p2 = points_[i2], p3 = PointAfter(i2);
        Segment& g = segments_[i];
        g.a = p1;
        g.end = p2;
        Vector3 m1, m2;
        if ((p2 - p1).sqrMagnitude() > 1e-12f) {
            // Centripetal knot spacing: the square root of each chord length.
            float d1 = std::sqrt((p2 - p1).magnitude());
            float d0 = std::sqrt((p1 - p0).magnitude());
            float d2 = std::sqrt((p3 - p2).magnitude());
            if (d0 < 1e-4f) d0 = d1;  // repeated neighbour: treat as evenly spaced
            if (d2 < 1e-4f) d2 = d1;
            // Tangents of the non-uniform Catmull-Rom, rescaled to the segment's unit parameter.
            m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
            m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
            // Coefficients of a + b*s + c*s^2 + d*s^3, chosen so that the cubic runs from p1 to p2
            // and leaves and arrives with tangents m1 and m2.
            g.b = m1;
            g.c = (p2 - p1) * 3.0f - m1 * 2.0f - m2;
            g.d = (p1 - p2) * 2.0f + m1 + m2;
        }  // else a repeated point: the segment stays at p1 with zero length

        // The cubic lies inside the hull of its Bezier control points; bound that hull by a sphere.
        const Vector3 hull[4] = {p1, p1 + m1 / 3.0f, p2 - m2 / 3.0f, p2};
        Vector3 lo = hull[0], hi = hull[0];
        for (const Vector3& h : hull) {
            lo = Vector3::Min(lo, h);
            hi = Vector3::Max(hi, h);
        }
        // The sphere sits at the centre of the hull's box and reaches to the farthest control
        // point. It need not be the smallest sphere, but it contains the segment.
        const Vector3 center = (lo + hi) * 0.5f;
        float radius = 0.0f;
        for (const Vector3& h : hull) radius = std::max(radius, (h - center).magnitude());
        spheres_[i] = Vector4(center, radius);
        hullLo[i] = lo;
        hullHi[i] = hi;

        float* arc = &arc_[static_cast<size_t>(i) * (k + 1)];
        Vector3* pos = &samplePos_[static_cast<size_t>(i) * (k + 1)];
        pos[0] = p1;
        for (int j = 1; j <= k; ++j) {
            pos[j] = Position(g, static_cast<float>(j) / k);
            // Length is summed over straight chords between samples. arc[0] keeps the 0 from the
            // assign above, so arc[k] ends as the segment's length.
            arc[j] = arc[j - 1] + (pos[j] - pos[j - 1]).magnitude();
        }
        Vector4* steps = &sampleStep_[static_cast<size_t>(i) * k];
        for (int j = 0; j < k; ++j) {
            const Vector3 ab = pos[j + 1] - pos[j];
            // w holds the squared chord length, the divisor NearestOnSegmentSq() needs to project
            // a point onto the chord.
            steps[j] = Vector4(ab, ab.sqrMagnitude());
        }
        for (int c = 0; c < chunks_; ++c) {
            const int from = c * kChunkSamples, to = std::min(k, from + kChunkSamples);
            Vector3 cl = pos[from], ch = pos[from];
            // The end sample is included, so neighbouring runs share it. Without it, the last
            // interval of a run could stick out of its sphere.
            for (int j = from; j <= to; ++j) {
                cl = Vector3::Min(cl, pos[j]);
                ch = Vector3::Max(ch, pos[j]);
            }
            const Vector3 center = (cl + ch) * 0.5f;
            float radius = 0.0f;
            for (int j = from; j <= to; ++j) radius = std::max(radius, (pos[j] - center).magnitude());
            chunkSpheres_[static_cast<size_t>(i) * chunks_ + c] = Vector4(center, radius);
        }
        g.start = length_;
        g.length = arc[k];
        length_ += g.length;
    }

    // Lookup table for ParameterToSegment(): the curve is cut into as many equal stretches as
    // there are segments, and each entry names the segment in which a stretch begins. Lengths 1, 1
    // and 8 give stretches of 3.33 and the entries 0, 2, 2.
    stretchSegment_.assign(count, 0);
    stretchScale_ = length_ > 0.0f ? static_cast<float>(count) / length_ : 0.0f;
    for (int k = 1, i = 0; k < count; ++k) {
        const float from = static_cast<float>(k) / stretchScale_;
        while (i + 1 < count && segments_[i + 1].start <= from) ++i;
        stretchSegment_[k] = i;
    }

    boxes_.clear();
    // A binary tree with count leaves has 2 * count - 1 nodes.
    boxes_.reserve(count > 0 ? 2 * static_cast<size_t>(count) - 1 : 0);
    boxReach_ = 0.0f;
    if (count > 0) {
        BuildBoxes(0, count, hullLo, hullHi);
        const BoxNode& root = boxes_[0];
        // Sums the sizes of the corner coordinates, an upper limit on how large the numbers in a
        // box test can get. GetNearestPoint() scales its rounding margin by it.
        for (Vector3 c : {root.lo, root.hi}) boxReach_ += std::fabs(c.x) + std::fabs(c.y) + std::fabs(c.z);
    }
    BuildClearances();
}

namespace {

// Squared distance between two boxes. On each axis at most one difference is positive, and overlap
// counts as 0: [0, 1] and [4, 5] are 3 apart, adding 9.
float BoxGapSq(Vector3 aLo, Vector3 aHi, Vector3 bLo, Vector3 bHi) {
    const float x = std::max({bLo.x - aHi.x, aLo.x - bHi.x, 0.0f});
    const float y = std::max({bLo.y - aHi.y, aLo.y - bHi.y, 0.0f});
    const float z = std::max({bLo.z - aHi.z, aLo.z - bHi.z, 0.0f});
    return x * x + y * y + z * z;
}

}  // namespace

// For each segment, finds the smallest box distance to a segment that is neither itself nor next
// to it. GetNearestPoint() uses this to stop early. Where no such segment exists the value stays
// infinite, as in a closed curve of three.
void Spline::BuildClearances() {
    const int count = GetSegmentCount();
    leafOf_.assign(count, 0);
    // A leaf has a negative right and keeps its segment as -1 - segment in left: segment 0 is
    // stored as -1, segment 5 as -6.
    for (int node = 0; node < static_cast<int>(boxes_.size()); ++node)
        if (boxes_[node].right < 0) leafOf_[-1 - boxes_[node].left] = node;
    clearance_.assign(count, Mathf::Infinity);
    std::vector<int> stack;
    for (int i = 0; i < count; ++i) {
        const BoxNode& own = boxes_[leafOf_[i]];
        // Adjacent segments touch, so their gap would be 0 and the clearance useless. On a closed
        // curve the first and last are adjacent too.
        auto beside = [&](int j) {
            const int d = std::abs(i - j);
            return d <= 1 || (closed_ && d == count - 1);
        };
        float best = Mathf::Infinity;
        stack.assign(1, 0);
        while (!stack.empty()) {
            const BoxNode& box = boxes_[stack.back()];
            stack.pop_back();
            const float gap = BoxGapSq(own.lo, own.hi, box.lo, box.hi);
            // A node's box contains those of its children, so once it is no nearer than the best
            // gap, its whole subtree can be dropped.
            if (!(gap < best)) continue;
            if (box.right < 0) {
                if (!beside(-1 - box.left)) best = gap;
                continue;
            }
            stack.push_back(box.left);
            stack.push_back(box.right);
        }
        clearance_[i] = std::sqrt(best);
    }
}

// Builds the subtree for segments [from, to), which must not be empty, and returns its index. The
// node takes its place before its children, which puts the root at index 0, where the searches
// start.
int Spline::BuildBoxes(int from, int to, const std::vector<Vector3>& lo, const std::vector<Vector3>& hi) {
    const int node = static_cast<int>(boxes_.size());
    boxes_.emplace_back();
    if (to - from == 1) {
        boxes_[node] = BoxNode{lo[from], hi[from], -1 - from, -1};
        return node;
    }
    const int mid = from + (to - from) / 2;
    const int left = BuildBoxes(from, mid, lo, hi);
    const int right = BuildBoxes(mid, to, lo, hi);
    // The node is addressed by index because the recursive calls append to boxes_, and a reference
    // held across them would rely on the storage not moving.
    boxes_[node] = BoxNode{Vector3::Min(boxes_[left].lo, boxes_[right].lo),
                           Vector3::Max(boxes_[left].hi, boxes_[right].hi), left, right};
    return node;
}

// Needs at least one segment, since the upper limit would otherwise be -1; callers deal with an
// empty curve first.
int Spline::ClampSegment(int segment) const {
    return std::clamp(segment, 0, GetSegmentCount() - 1);
}

float Spline::WrapParameter(float t) const {
    if (!std::isfinite(t)) return 0.0f;
    return closed_ ? Mathf::Repeat(t, 1.0f) : Mathf::Clamp01(t);
}

float Spline::ArcAt(int segment, float s) const {
    const float* arc = &arc_[static_cast<size_t>(segment) * (samples_ + 1)];
    float x = Mathf::Clamp01(s) * samples_;
    // The cap lets s = 1 use the last interval with fraction 1 instead of reading past the table.
    // With 4 samples, s = 0.6 gives x = 2.4: interval 2, 0.4 of the way along.
    int j = std::min(static_cast<int>(x), samples_ - 1);
    return arc[j] + (arc[j + 1] - arc[j]) * (x - j);
}

// Inverse of ArcAt(): finds the sample interval holding the distance, then interpolates within it.
// A segment without length answers 0.
float Spline::LocalAtArc(int segment, float distance) const {
    const Segment& g = segments_[segment];
    if (!(g.length > 0.0f)) return 0.0f;
    const float* arc = &arc_[static_cast<size_t>(segment) * (samples_ + 1)];
    distance = Mathf::Clamp(distance, 0.0f, g.length);
    // Last sample j with arc[j] <= distance, j in [0, samples_ - 1].
    int lo = 0, hi = samples_ - 1;
    while (lo < hi) {
        // Rounding the middle up is needed because lo may be set to mid: with lo = 2 and hi = 3,
        // rounding down would give 2 again and never finish.
        int mid = (lo + hi + 1) / 2;
        if (arc[mid] <= distance)
            lo = mid;
        else
            hi = mid - 1;
    }
    float span = arc[lo + 1] - arc[lo];
    float frac = span > 0.0f ? Mathf::Clamp01((distance - arc[lo]) / span) : 0.0f;
    return (lo + frac) / samples_;
}

// Turns a share of the length into a segment and its local s. segment is -1 when the curve has no
// segments, which callers must test before indexing.
void Spline::ParameterToSegment(float t, int& segment, float& s) const {
    const int count = GetSegmentCount();
    segment = -1;
    s = 0.0f;
    if (count == 0) return;
    t = WrapParameter(t);
    if (!(length_ > 0.0f)) {
        // All points coincide: fall back to equal shares per segment.
        float x = t * count;
        // At t = 1 the product equals count, one past the end, hence the cap. With 4 segments, t =
        // 0.6 gives segment 2 and s = 0.4.
        segment = std::min(static_cast<int>(x), count - 1);
        s = Mathf::Clamp01(x - segment);
        return;
    }
    float d = t * length_;
    // Last segment starting at or before d; zero-length segments give way to the one after them.
    // The stretch holding d gives a segment at most a few before it (rounding may put it one after).
    int i = stretchSegment_[std::min(static_cast<int>(d * stretchScale_), count - 1)];
    while (i > 0 && segments_[i].start > d) --i;
    while (i + 1 < count && segments_[i + 1].start <= d) ++i;
    segment = i;
    s = LocalAtArc(i, d - segments_[i].start);
}

// Inverse of ParameterToSegment(). The end of a closed curve can come out as 1 although it is the
// same place as 0; GetNearestPoint() folds that case itself.
float Spline::SegmentToParameter(int segment, float s) const {
    const int count = GetSegmentCount();
    if (count == 0) return 0.0f;
    segment = ClampSegment(segment);
    s = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
    if (!(length_ > 0.0f)) return (segment + s) / count;
    return Mathf::Clamp01((segments_[segment].start + ArcAt(segment, s)) / length_);
}

Vector3 Spline::EvaluateSegmentPosition(int segment, float s) const {
    if (segments_.empty()) return GetPoint(0);
    s = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
    return Position(segments_[ClampSegment(segment)], s);
}

Vector3 Spline::SafeTangent(int segment, float s) const {
    Vector3 d = Derivative(segments_[segment], s);
    if (d.sqrMagnitude() > 1e-12f) return d.normalized();
    // Only a zero-length segment has no direction of its own: borrow the nearest real one.
    const int count = GetSegmentCount();
    // Searches outwards in both directions, trying the following segment first at equal distance.
    // A following segment lends its direction at its start, a preceding one at its end, the ends
    // that face the gap. If no segment has length, the result is the zero vector.
    for (int step = 1; step < count; ++step) {
        int after = segment + step, before = segment - step;
        if (closed_) {
            after %= count;
            // The remainder of a negative number is negative in C++, so count is added before the
            // second one: -2 with 5 segments becomes 3.
            before = (before % count + count) % count;
        }
        if (after < count && segments_[after].length > 0.0f)
            return Derivative(segments_[after], 0.0f).normalized();
        if (before >= 0 && segments_[before].length > 0.0f)
            return Derivative(segments_[before], 1.0f).normalized();
    }
    return {};
}

Vector3 Spline::EvaluateSegmentTangent(int segment, float s) const {
    if (segments_.empty()) return {};
    s = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
    return SafeTangent(ClampSegment(segment), s);
}

Vector3 Spline::EvaluatePosition(float t) const {
    int segment;
    float s;
    ParameterToSegment(t, segment, s);
    return segment < 0 ? GetPoint(0) : Position(segments_[segment], s);
}

Vector3 Spline::EvaluateTangent(float t) const {
    int segment;
    float s;
    ParameterToSegment(t, segment, s);
    return segment < 0 ? Vector3{} : SafeTangent(segment, s);
}

Quaternion Spline::EvaluateRotation(float t) const {
    int segment;
    float s;
    ParameterToSegment(t, segment, s);
    // With no segments there is no direction, so only the first point's roll remains, about the
    // forward axis.
    if (segment < 0) return Quaternion::AngleAxis(GetRoll(0), Vector3::forward());
    return RotationAt(segment, s);
}

Quaternion Spline::EvaluateSegmentRotation(int segment, float s) const {
    if (segments_.empty()) return Quaternion::AngleAxis(GetRoll(0), Vector3::forward());
    s = std::isfinite(s) ? Mathf::Clamp01(s) : 0.0f;
    return RotationAt(ClampSegment(segment), s);
}

Quaternion Spline::RotationAt(int segment, float s) const {
    Vector3 forward = SafeTangent(segment, s);
    // The modulo lets the last segment of a closed curve blend back to the roll of point 0.
    float r0 = rolls_[segment], r1 = rolls_[(segment + 1) % GetPointCount()];
    // Rolls are blended as plain numbers, not the short way round: from 350 to 10, the middle is
    // 180. Values beyond 360 therefore give full extra turns.
    float roll = r0 + (r1 - r0) * s;
    Quaternion q = Quaternion::LookRotation(forward, Vector3::up());
    // The roll is the left factor, so it acts after q, about the direction q already faces. Taking
    // the axis from q also works when forward is zero and LookRotation() returns identity.
    return roll != 0.0f ? Quaternion::AngleAxis(roll, q * Vector3::forward()) * q : q;
}

Vector3 Spline::EvaluateUp(float t) const {
    return EvaluateRotation(t) * Vector3::up();
}

// On a curve of length 10, a distance of 12 gives 0.2 when looping and 1 otherwise. loop is the
// caller's choice and does not look at closed_.
float Spline::ConvertDistanceToParameter(float distance, bool loop) const {
    if (!(length_ > 0.0f) || !std::isfinite(distance)) return 0.0f;
    if (loop) return Mathf::Repeat(distance, length_) / length_;
    return Mathf::Clamp(distance, 0.0f, length_) / length_;
}

float Spline::ConvertParameterToDistance(float t, bool loop) const {
    if (!std::isfinite(t)) return 0.0f;
    return (loop ? Mathf::Repeat(t, 1.0f) : Mathf::Clamp01(t)) * length_;
}

float Spline::GetSegmentLength(int segment) const {
    return segments_.empty() ? 0.0f : segments_[ClampSegment(segment)].length;
}

float Spline::GetSegmentStartDistance(int segment) const {
    return segments_.empty() ? 0.0f : segments_[ClampSegment(segment)].start;
}

namespace {

// How far rounding may move a distance computed around `p` (coordinates up to a few kilometres):
// bounds are trusted only beyond it.
float RoundingSlack(Vector3 p, float radius) {
    // For a point at (1000, 0, 1000) and radius 0 the margin is 0.001 + 0.02 = 0.021.
    return 1e-3f + 1e-5f * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z) + radius);
}

}  // namespace

// Returns the squared distance and sets s. It works in two stages, a search over the sampled
// chords for a starting value and then a refinement on the cubic. The segment index must be valid.
float Spline::NearestOnSegmentSq(int segment, Vector3 p, float& s) const {
    const Segment& g = segments_[segment];
    const Vector3* pos = &samplePos_[static_cast<size_t>(segment) * (samples_ + 1)];
    const Vector4* steps = &sampleStep_[static_cast<size_t>(segment) * samples_];
    const Vector4* chunks = &chunkSpheres_[static_cast<size_t>(segment) * chunks_];
    const float step = 1.0f / samples_;
    // Seed: nearest point of the sampled polyline, the first sample interval among equals. Runs of
    // intervals are scanned nearest first; a run whose sphere lies farther than the best point so
    // far cannot hold a better one.
    float best = Mathf::Infinity;
    int bestJ = -1;
    s = 0.0f;
    auto scan = [&](int c) {
        const int to = std::min(samples_, (c + 1) * kChunkSamples);
        for (int j = c * kChunkSamples; j < to; ++j) {
            Vector3 a = pos[j], ab = steps[j].xyz();
            float den = steps[j].w;
            // Projects p onto the chord and clamps to its ends. Two equal samples have den = 0 and
            // count as their first point.
            float u = den > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / den) : 0.0f;
            float d2 = (a + ab * u - p).sqrMagnitude();
            // Runs are not visited in index order, so ties are settled by the lower interval to
            // keep the answer independent of that order.
            if (d2 < best || (d2 == best && j < bestJ)) {
                best = d2;
                bestJ = j;
                s = (j + u) * step;
            }
        }
    };
    float gaps[256 / kChunkSamples];
    int nearest = 0;
    for (int c = 0; c < chunks_; ++c) {
        // Distance to the surface of the run's sphere, negative when p is inside it.
        gaps[c] = (p - chunks[c].xyz()).magnitude() - chunks[c].w;
        if (gaps[c] < gaps[nearest]) nearest = c;
    }
    scan(nearest);
    for (int c = 0; c < chunks_; ++c) {
        if (c == nearest || gaps[c] - RoundingSlack(p, chunks[c].w) > std::sqrt(best)) continue;
        scan(c);
    }
    // Refine on the cubic: Newton steps on (P(s) - p) . P'(s) = 0, kept inside the neighbouring
    // samples and stopped as soon as a step does not bring the point closer. At most four steps.
    const float lo = std::max(0.0f, s - step), hi = std::min(1.0f, s + step);
    Vector3 at = Position(g, s);
    // The seed's distance was measured to a chord, not the curve, so it is measured again before
    // steps are compared with it.
    best = (at - p).sqrMagnitude();
    for (int iter = 0; iter < 4; ++iter) {
        Vector3 r = at - p, d1 = Derivative(g, s), d2 = g.c * 2.0f + g.d * (6.0f * s);
        // Derivative of the dot product being driven to zero. Where it is not positive, a Newton
        // step could head for a farthest point, so refinement stops.
        float slope = Vector3::Dot(d1, d1) + Vector3::Dot(r, d2);
        if (!(slope > 1e-12f)) break;
        float next = Mathf::Clamp(s - Vector3::Dot(r, d1) / slope, lo, hi);
        Vector3 nextAt = Position(g, next);
        float nextSq = (nextAt - p).sqrMagnitude();
        if (!(nextSq < best)) break;
        bool converged = std::fabs(next - s) < 1e-6f;
        s = next;
        at = nextAt;
        best = nextSq;
        if (converged) break;
    }
    return best;
}

float Spline::GetNearestPointOnSegment(int segment, Vector3 point, float& s) const {
    s = 0.0f;
    if (segments_.empty()) return points_.empty() ? Mathf::Infinity : (point - points_[0]).magnitude();
    return std::sqrt(NearestOnSegmentSq(ClampSegment(segment), point, s));
}

// A lower bound from the segment's sphere, less the rounding margin: a centre 10 away with radius
// 2 gives just under 8. It lets a caller skip segments that cannot beat a distance already found.
// Inside the sphere it is 0.
float Spline::GetSegmentDistanceBound(int segment, Vector3 point) const {
    if (segments_.empty()) return 0.0f;
    const Vector4 sphere = spheres_[ClampSegment(segment)];
    const float gap = (point - sphere.xyz()).magnitude() - sphere.w - RoundingSlack(point, sphere.w);
    return gap > 0.0f ? gap : 0.0f;
}

// segment is both input and output: a valid index on entry is a guess searched first, such as the
// previous answer for a slowly moving point, and on return it names the segment found, or -1 if
// there are none.
Vector3 Spline::GetNearestPoint(Vector3 point, float& t, float& distanceToSpline, int& segment) const {
    t = 0.0f;
    if (segments_.empty()) {
        segment = -1;
        distanceToSpline = points_.empty() ? Mathf::Infinity : (point - points_[0]).magnitude();
        return GetPoint(0);
    }
    const int count = GetSegmentCount();
    const int guess = segment >= 0 && segment < count ? segment : -1;
    // A box is skipped only when it lies farther than the best point by more than the rounding of
    // the box gap and of the segment's evaluation.
    const float slack = RoundingSlack(point, boxReach_);
    int bestSegment = -1;
    float bestS = 0.0f, bestSq = Mathf::Infinity, reachSq = Mathf::Infinity;
    auto consider = [&](int i) {
        float s;
        const float sq = NearestOnSegmentSq(i, point, s);
        // The first candidate is accepted whatever its distance, so bestSegment is set even if the
        // distance is NaN. Ties go to the lower index, so the guess does not decide them.
        if (bestSegment < 0 || sq < bestSq || (sq == bestSq && i < bestSegment)) {
            bestSq = sq;
            bestS = s;
            bestSegment = i;
            const float reach = std::sqrt(sq) + slack;
            // Box gaps are squared, so the limit is too: a best distance of 2 with slack 0.1 gives
            // 2.1 * 2.1 = 4.41.
            reachSq = reach * reach;
        }
    };
    auto gapSq = [&](const BoxNode& box) {
        const Vector3 below = box.lo - point, above = point - box.hi;
        const float x = std::max({below.x, above.x, 0.0f}), y = std::max({below.y, above.y, 0.0f}),
                    z = std::max({below.z, above.z, 0.0f});
        return x * x + y * y + z * z;
    };
    // The guess and its neighbours first. A segment j other than these lies no nearer to the point
    // than the guess's clearance less the guess's distance (its nearest point lies in its box), so
    // when that exceeds the best distance by the rounding on both sides, j can neither win nor tie.
    int tried[3] = {-1, -1, -1};
    if (guess >= 0) {
        consider(guess);
        tried[0] = guess;
        const float guessDistance = std::sqrt(bestSq);
        for (int k = 0; k < 2; ++k) {
            int j = k == 0 ? guess - 1 : guess + 1;
            if (closed_) j = (j + count) % count;
            // Skips a neighbour beyond an open end, and on a closed curve of two segments the
            // second visit to the same one.
            if (j < 0 || j >= count || j == guess || j == tried[1]) continue;
            tried[1 + k] = j;
            if (!(gapSq(boxes_[leafOf_[j]]) > reachSq)) consider(j);
        }
        // With clearance 10, the guess 2 away, slack 0.1 and best distance 2, the other segments
        // are at least 7.9 away, more than 2.1, and the tree search is skipped.
        if (clearance_[guess] - guessDistance - slack > std::sqrt(bestSq) + slack) {
            segment = bestSegment;
            t = SegmentToParameter(bestSegment, bestS);
            if (closed_ && t >= 1.0f) t = 0.0f;
            distanceToSpline = std::sqrt(bestSq);
            return Position(segments_[bestSegment], bestS);
        }
    }

    // Depth first, the nearer child first; a balanced tree over any int count is under 33 deep.
    struct Entry {
        int node;
        float gapSq;
    };
    // Taking a node off and adding its two children grows the stack by one per level, so 64
    // entries cover the depth given above.
    Entry stack[64];
    int top = 0;
    stack[top++] = {0, gapSq(boxes_[0])};
    while (top > 0) {
        const Entry e = stack[--top];
        // Tested again because the best distance may have shrunk since this entry was pushed.
        if (e.gapSq > reachSq) continue;
        const BoxNode& box = boxes_[e.node];
        if (box.right < 0) {
            // tried also lists neighbours that were passed over as too far. They can stay skipped,
            // since the reach only gets smaller.
            if (const int i = -1 - box.left; i != tried[0] && i != tried[1] && i != tried[2]) consider(i);
            continue;
        }
        Entry near{box.left, gapSq(boxes_[box.left])}, far{box.right, gapSq(boxes_[box.right])};
        // The nearer child is pushed last and so taken first, which tends to shrink the reach
        // early and drop more of the tree.
        if (far.gapSq < near.gapSq) std::swap(near, far);
        // Written as "not farther" so that a point that is not a number still reaches a segment.
        if (!(far.gapSq > reachSq)) stack[top++] = far;
        if (!(near.gapSq > reachSq)) stack[top++] = near;
    }
    segment = bestSegment;
    t = SegmentToParameter(bestSegment, bestS);
    if (closed_ && t >= 1.0f) t = 0.0f;
    distanceToSpline = std::sqrt(bestSq);
    return Position(segments_[bestSegment], bestS);
}

}  // namespace Engine
