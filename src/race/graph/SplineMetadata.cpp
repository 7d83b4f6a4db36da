/*
 * Supplies the non-template helpers of the metadata lookup: distances of control points measured
 * along the spline, and a warning that a flag limits to one per process.
 */
#include "race/graph/SplineMetadata.h"

#include "core/logging/Log.h"

namespace Pellucor::Quarnvane::SplineMetadataDetail {

float PointDistance(const Engine::Spline& spline, int point) {
    if (point < spline.GetSegmentCount()) return spline.GetSegmentStartDistance(point);
    return spline.GetLength();  // the end point of an open spline
}

void WarnBadParameter() {
    static bool warned = false;
    if (warned) return;
    warned = true;
    Log::Warning("Spline metadata looked up at a parameter that is not a number; using 0");
}

}  // namespace Pellucor::Quarnvane::SplineMetadataDetail
