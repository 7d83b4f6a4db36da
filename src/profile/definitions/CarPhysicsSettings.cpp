#include "profile/definitions/CarPhysicsSettings.h"

#include <algorithm>
#include <cmath>

namespace Pellucor::Quarnvane {

float CarPhysicsSettings::MinMax::GetCurrentValue(int currentLevel, int maxCap,
                                                  bool linearInterpolation) const {
    // A cap of 0 (the car's card gives nothing for the attribute) counts as reached: the value
    // is `max` for any level from 0 up, and negative levels extrapolate as if the cap were 1.
    if (currentLevel < 0) {
        const float cap = maxCap > 0 ? static_cast<float>(maxCap) : 1.0f;
        float value = min + (max - min) / cap * static_cast<float>(currentLevel);
        if (min > 0.0f && value < min * 0.5f) value *= 0.5f;
        return value;
    }
    const float t =
        maxCap > 0 ? std::clamp(static_cast<float>(currentLevel) / static_cast<float>(maxCap), 0.0f, 1.0f)
                   : 1.0f;
    if (linearInterpolation) return min + t * (max - min);
    return LogInterpolation(min, max, t, 8.0f);
}

float CarPhysicsSettings::MinMax::LogInterpolation(float start, float end, float t, float power) {
    // A power of 1 or less has no logarithmic shape; fall back to a straight line.
    if (!(power > 1.0f)) return start + (end - start) * std::clamp(t, 0.0f, 1.0f);
    const float arg = 1.0f + (power - 1.0f) * t;
    const float f = arg > 0.0f ? std::log(arg) / std::log(power) : 0.0f;
    return start + (end - start) * std::clamp(f, 0.0f, 1.0f);
}

std::vector<CarPhysicsSettings::MinMax*> CarPhysicsSettings::AllRanges() {
    return {&SuspensionSpring,
            &SuspensionDamper,
            &SuspensionLandingPenaltyForce,
            &SuspensionLandingPenaltyTorque,
            &SuspensionLandingTorqueReductionSpeed,
            &SuspensionLandingBouncyness,
            &SuspensionBouncynessTimeBackToNormal,
            &SuspensionAirTimeBoostBonus,
            &TopSpeed,
            &Acceleration,
            &TurnStrength,
            &TurnSpeed,
            &Traction,
            &RespawnPenaltyTime,
            &RespawnBonusSpeed,
            &OutOfControlPenaltyTime,
            &OutOfControlAccelerationMultiplier,
            &FallForce};
}

void CarPhysicsSettings::ApplyMaxOrMinSettings(bool maxSettings) {
    for (MinMax* range : AllRanges()) range->current = range->GetCurrentValue(maxSettings ? 1 : 0, 1, false);
}

}  // namespace Pellucor::Quarnvane
