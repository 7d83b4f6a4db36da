#pragma once
// Speed units. The game works in metres per second; these convert for display and for designer-set
// limits written in another unit.
#include <cstdint>
#include <string>

#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class SpeedUnit : std::int32_t { MS = 0, KMH = 1, MPH = 2 };
ENGINE_ENUM(SpeedUnit, MS, KMH, MPH)

// Any value outside the three units counts as metres per second.
struct SpeedUnitMethods {
    static constexpr float kmhPerMS = 3.6f;
    static constexpr float mphPerMS = 2.237f;

    // "m/s", "Km/h" or "mph".
    static std::string SpeedToString(SpeedUnit unit);
    // A speed in metres per second expressed in the unit.
    static float SpeedAsUnit(SpeedUnit unit, float speedInMS);
    // A speed given in the unit, in metres per second.
    static float SpeedAsMS(SpeedUnit unit, float speedInUnit);
};

}  // namespace Pellucor::Quarnvane
