/*
 * Converts the stored limit to metres per second and blends it linearly with the next point's.
 */
#include "race/graph/SpeedLimitMeta.h"

#include "engine/math/Mathf.h"

namespace Pellucor::Quarnvane {

float SpeedLimitMeta::MetaDataValue() const {
    return NoLimit ? noLimitValue : SpeedUnitMethods::SpeedAsMS(SpeedUnit, Limit);
}

float SpeedLimitMeta::Interpolate(const SpeedLimitMeta* next, float interpolationTime) const {
    const float own = MetaDataValue();
    if (!next) return own;
    const float t = Engine::Mathf::Clamp01(interpolationTime);
    // From 10 towards 20, a t of 0.25 gives 12.5.
    return own + t * (next->MetaDataValue() - own);
}

}  // namespace Pellucor::Quarnvane
