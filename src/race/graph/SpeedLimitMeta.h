#pragma once
// A speed limit on a control point of a guide spline, stored with the track data; no driving code
// reads it. Its value is the limit in metres per second, or the largest float when there is none.
#include "engine/core/Component.h"
#include "race/flow/SpeedUnit.h"

namespace Pellucor::Quarnvane {

class SpeedLimitMeta final : public Engine::Component {
public:
    SpeedLimitMeta() { SetFrameCallbacks(false); }
    static constexpr float noLimitValue = 3.4028235e38f;

    Pellucor::Quarnvane::SpeedUnit SpeedUnit = Pellucor::Quarnvane::SpeedUnit::MS;
    bool NoLimit = true;
    float Limit = 0.0f;  // in SpeedUnit

    float MetaDataValue() const;
    // Own value blended towards next's (t clamped to 0..1); own value when there is no next point.
    float Interpolate(const SpeedLimitMeta* next, float interpolationTime) const;

    template <class V>
    void Fields(V& v) {
        v("SpeedUnit", SpeedUnit);
        v("NoLimit", NoLimit);
        v("Limit", Limit);
    }
};

}  // namespace Pellucor::Quarnvane
