/*
 * Finds the guide's spline on its own object, but keeps one that was assigned before Awake ran.
 */
#include "race/graph/TrackGuide.h"

#include "race/graph/SplineComponent.h"

namespace Pellucor::Quarnvane {

void TrackGuide::Awake() {
    if (!spline) spline = GetComponent<SplineComponent>();
}

SplineComponent* TrackGuide::Guide() const {
    return spline ? spline : GetComponent<SplineComponent>();
}

}  // namespace Pellucor::Quarnvane
