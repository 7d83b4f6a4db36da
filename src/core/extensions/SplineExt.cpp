#include "core/extensions/SplineExt.h"

#include <algorithm>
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

    int bestSegment = -1;
    float bestS = 0.0f;
    float bestSq = 0.0f;
    for (std::int64_t i = first; i < end; ++i) {
        // A negative index counts back from the end; indices more than a turn back wrap too.
        std::int64_t seg = i < 0 ? count + i : i % count;
        if (seg < 0) seg = ((seg % count) + count) % count;
        const int segment = static_cast<int>(seg);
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
