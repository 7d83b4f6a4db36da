#include "core/extensions/SplineExt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Transform.h"
#include "engine/math/Spline.h"

namespace Pellucor::Extensions::SplineExt {

float GetNearestPointOnSegmentsTF(const Engine::Spline& spline, Engine::Vector3 position,
                                  int searchStartSegmentIndex, int searchEndSegmentIndex, Space space,
                                  const Engine::Transform* splineTransform) {
    const int count = spline.GetSegmentCount();
    if (count <= 0) return -1.0f;
    const std::int64_t start = searchStartSegmentIndex;
    const std::int64_t end = searchEndSegmentIndex == -1 ? count - 1 : searchEndSegmentIndex;
    if (start >= end) return -1.0f;
    const bool world = space == Space::World && splineTransform;
    const Engine::Vector3 query = world ? splineTransform->InverseTransformPoint(position) : position;
    // A range longer than one turn repeats segments; the last turn holds every segment's last
    // visit in the same order, so it alone gives the same winner, ties included.
    const std::int64_t first = std::max(start, end - count);
    auto wrap = [count](std::int64_t i) {
        // A negative index counts back from the end; indices more than a turn back wrap too.
        std::int64_t seg = i < 0 ? count + i : i % count;
        if (seg < 0) seg = ((seg % count) + count) % count;
        return static_cast<int>(seg);
    };

    // A short window in the spline's own space: its segments nearest bound first, so the best point
    // comes early and the rest fall to their bounds. A segment is skipped only when its bound
    // exceeds the best distance, so the winner is the one of the window order: the nearest point,
    // the later segment of equals.
    constexpr int kShortWindow = 16;
    if (!world && end - first <= kShortWindow && std::isfinite(query.x) && std::isfinite(query.y) &&
        std::isfinite(query.z)) {
        struct Candidate {
            float bound;
            int order;
            int segment;
        };
        Candidate candidates[kShortWindow];
        int n = 0;
        for (std::int64_t i = first; i < end; ++i, ++n) {
            const int segment = wrap(i);
            Candidate c{spline.GetSegmentDistanceBound(segment, query), n, segment};
            int k = n;
            for (; k > 0 && candidates[k - 1].bound > c.bound; --k) candidates[k] = candidates[k - 1];
            candidates[k] = c;
        }
        int bestOrder = -1, bestSegment = -1;
        float bestS = 0.0f, bestSq = 0.0f;
        for (int k = 0; k < n; ++k) {
            const Candidate& c = candidates[k];
            if (bestSegment >= 0 && c.bound * c.bound > bestSq) break;
            float s = 0.0f;
            spline.GetNearestPointOnSegment(c.segment, query, s);
            const Engine::Vector3 d = spline.EvaluateSegmentPosition(c.segment, s) - query;
            const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
            if (bestSegment < 0 || sq < bestSq || (sq == bestSq && c.order > bestOrder)) {
                bestOrder = c.order;
                bestSegment = c.segment;
                bestS = s;
                bestSq = sq;
            }
        }
        return spline.SegmentToParameter(bestSegment, bestS);
    }

    int bestSegment = -1;
    float bestS = 0.0f;
    float bestSq = 0.0f;
    for (std::int64_t i = first; i < end; ++i) {
        const int segment = wrap(i);
        // A segment lying wholly farther than the best point cannot win, not even a tie.
        if (!world && bestSegment >= 0) {
            const float bound = spline.GetSegmentDistanceBound(segment, query);
            if (bound * bound > bestSq) continue;
        }
        float s = 0.0f;
        spline.GetNearestPointOnSegment(segment, query, s);
        Engine::Vector3 p = spline.EvaluateSegmentPosition(segment, s);
        if (world) p = splineTransform->TransformPoint(p);
        const Engine::Vector3 d = p - (world ? position : query);
        const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (bestSegment < 0 || sq <= bestSq) {
            bestSegment = segment;
            bestS = s;
            bestSq = sq;
        }
    }
    return spline.SegmentToParameter(bestSegment, bestS);
}

}  // namespace Pellucor::Extensions::SplineExt
