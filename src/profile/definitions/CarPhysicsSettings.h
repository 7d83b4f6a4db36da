#pragma once
// A car's handling values (designer data asset, one per car). Eighteen of them are ranges whose
// current value follows an attribute level of the car; the rest are fixed tuning values.
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane {

class CarPhysicsSettings : public Engine::AssetOf<CarPhysicsSettings> {
public:
    // A value range: `min` at attribute level 0, `max` at the attribute cap. `min` may be above
    // `max`, in which case the value falls as the level rises.
    struct MinMax {
        float current = 0.0f;
        float min = 0.0f;
        float max = 0.0f;

        MinMax() = default;
        MinMax(float min_, float max_) : current(0.0f), min(min_), max(max_) {}

        // The value at `currentLevel` out of `maxCap`: logarithmic by default (front-loaded gains),
        // linear on request; negative levels extrapolate below `min`.
        float GetCurrentValue(int currentLevel, int maxCap, bool linearInterpolation) const;
        void SetCurrentValue(int currentLevel, int maxCap) {
            current = GetCurrentValue(currentLevel, maxCap, false);
        }
        // start + (end - start) * clamp01(ln(1 + (power - 1) t) / ln(power)).
        static float LogInterpolation(float start, float end, float t, float power);

        bool operator==(const MinMax&) const = default;

        template <class V>
        void Fields(V& v) {
            v("current", current);
            v("min", min);
            v("max", max);
        }
    };

    struct BoostLevel {
        float triggerChance = 0.0f;
        float boostSeconds = 0.0f;

        template <class V>
        void Fields(V& v) {
            v("triggerChance", triggerChance);
            v("boostSeconds", boostSeconds);
        }
    };

    class BarrierCollision {
    public:
        float lateralForceAmount = 3.0f;
        float penaltySeconds = 1.0f;
        float torqueAmount = 300.0f;
        float tfLookAhead = 0.05f;
        float forwardPenaltyFactor = 0.5f;

        template <class V>
        void Fields(V& v) {
            v("lateralForceAmount", lateralForceAmount);
            v("penaltySeconds", penaltySeconds);
            v("torqueAmount", torqueAmount);
            v("tfLookAhead", tfLookAhead);
            v("forwardPenaltyFactor", forwardPenaltyFactor);
        }
    };

    float Weight = 1750.0f;
    Engine::Vector3 CenterOfMass{};
    // Suspension
    MinMax SuspensionSpring{70000.0f, 45000.0f};
    MinMax SuspensionDamper{2000.0f, 3500.0f};
    float SuspensionTarget = 0.38f;
    float SuspensionLength = 0.33f;
    MinMax SuspensionLandingPenaltyForce{2500.0f, 1500.0f};
    MinMax SuspensionLandingPenaltyTorque{90.0f, 70.0f};
    MinMax SuspensionLandingTorqueReductionSpeed{300.0f, 350.0f};
    MinMax SuspensionLandingBouncyness{4.0f, 3.0f};
    MinMax SuspensionBouncynessTimeBackToNormal{3.0f, 2.0f};
    Engine::AnimationCurve SuspensionLandingCurve;
    MinMax SuspensionAirTimeBoostBonus{0.3f, 1.0f};
    // Speed and acceleration
    MinMax TopSpeed{27.8f, 31.5f};
    MinMax Acceleration{35000.0f, 44000.0f};
    Engine::AnimationCurve AccelerationCurve;
    float MaxBrakeForce = 20000.0f;
    float InertiaFactor = 1.0f;
    // In [0, 1]: the share of speed above which driving off track starts to slow the car.
    float offTrackPenaltyMinSpeedFactor = 0.7f;
    float offTrackPenaltyFactor = 1.0f;
    // Handling
    MinMax TurnStrength{1400.0f, 2400.0f};
    MinMax TurnSpeed{2.8f, 3.4f};
    float MinSteerVelocity = 1.0f;
    float FullSteerVelocity = 10.0f;
    // Traction
    MinMax Traction{2.2f, 2.7f};
    float TrackAssistForce = 15000.0f;
    float TrackAssistLimit = 0.8f;  // in [0, 1]
    float SelfRightingForce = 5000.0f;
    float RearSteeringFactor = 0.2f;
    // Drifting (angles in degrees)
    float DriftBoostForce = 10000.0f;
    float MinDriftBoostAngle = 20.0f;
    float MaxDriftBoostAngle = 60.0f;
    float DriftMinSpeedAngle = 80.0f;
    float DriftMaxSpeedAngle = 20.0f;
    float DriftMinSpeedFactor = 0.5f;
    float DriftMaxSpeedFactor = 1.0f;
    float botBoostAccumulationBonusMultiplier = 0.0f;
    float botBaseBoostAccumulation = 0.0f;
    std::vector<BoostLevel> DriftBoostLevels;
    std::vector<float> DriftBoostTriggerTimes;  // seconds after the drift starts
    float DriftBoostWearOffSeconds = 0.0f;
    // Collision
    float CollisionHeadOnForce = 50000.0f;
    float CollisionProximityForce = 20000.0f;
    BarrierCollision barrierCollision;
    // Recovery
    MinMax RespawnPenaltyTime{1.5f, -1.0f};  // seconds
    MinMax RespawnBonusSpeed{-30.0f, 20.0f};
    MinMax OutOfControlPenaltyTime{2.0f, 1.0f};  // seconds
    MinMax OutOfControlAccelerationMultiplier{0.2f, 0.7f};
    MinMax FallForce{500000.0f, 1200000.0f};

    // The eighteen ranges, in declaration order.
    std::vector<MinMax*> AllRanges();

    // Sets every range's current value to its max (true) or min (false); a developer action.
    void ApplyMaxOrMinSettings(bool maxSettings);

    template <class V>
    void Fields(V& v) {
        v("Weight", Weight);
        v("CenterOfMass", CenterOfMass);
        v("SuspensionSpring", SuspensionSpring);
        v("SuspensionDamper", SuspensionDamper);
        v("SuspensionTarget", SuspensionTarget);
        v("SuspensionLength", SuspensionLength);
        v("SuspensionLandingPenaltyForce", SuspensionLandingPenaltyForce);
        v("SuspensionLandingPenaltyTorque", SuspensionLandingPenaltyTorque);
        v("SuspensionLandingTorqueReductionSpeed", SuspensionLandingTorqueReductionSpeed);
        v("SuspensionLandingBouncyness", SuspensionLandingBouncyness);
        v("SuspensionBouncynessTimeBackToNormal", SuspensionBouncynessTimeBackToNormal);
        v("SuspensionLandingCurve", SuspensionLandingCurve);
        v("SuspensionAirTimeBoostBonus", SuspensionAirTimeBoostBonus);
        v("TopSpeed", TopSpeed);
        v("Acceleration", Acceleration);
        v("AccelerationCurve", AccelerationCurve);
        v("MaxBrakeForce", MaxBrakeForce);
        v("InertiaFactor", InertiaFactor);
        v("offTrackPenaltyMinSpeedFactor", offTrackPenaltyMinSpeedFactor);
        v("offTrackPenaltyFactor", offTrackPenaltyFactor);
        v("TurnStrength", TurnStrength);
        v("TurnSpeed", TurnSpeed);
        v("MinSteerVelocity", MinSteerVelocity);
        v("FullSteerVelocity", FullSteerVelocity);
        v("Traction", Traction);
        v("TrackAssistForce", TrackAssistForce);
        v("TrackAssistLimit", TrackAssistLimit);
        v("SelfRightingForce", SelfRightingForce);
        v("RearSteeringFactor", RearSteeringFactor);
        v("DriftBoostForce", DriftBoostForce);
        v("MinDriftBoostAngle", MinDriftBoostAngle);
        v("MaxDriftBoostAngle", MaxDriftBoostAngle);
        v("DriftMinSpeedAngle", DriftMinSpeedAngle);
        v("DriftMaxSpeedAngle", DriftMaxSpeedAngle);
        v("DriftMinSpeedFactor", DriftMinSpeedFactor);
        v("DriftMaxSpeedFactor", DriftMaxSpeedFactor);
        v("botBoostAccumulationBonusMultiplier", botBoostAccumulationBonusMultiplier);
        v("botBaseBoostAccumulation", botBaseBoostAccumulation);
        v("DriftBoostLevels", DriftBoostLevels);
        v("DriftBoostTriggerTimes", DriftBoostTriggerTimes);
        v("DriftBoostWearOffSeconds", DriftBoostWearOffSeconds);
        v("CollisionHeadOnForce", CollisionHeadOnForce);
        v("CollisionProximityForce", CollisionProximityForce);
        v("barrierCollision", barrierCollision);
        v("RespawnPenaltyTime", RespawnPenaltyTime);
        v("RespawnBonusSpeed", RespawnBonusSpeed);
        v("OutOfControlPenaltyTime", OutOfControlPenaltyTime);
        v("OutOfControlAccelerationMultiplier", OutOfControlAccelerationMultiplier);
        v("FallForce", FallForce);
    }
};

}  // namespace Pellucor::Quarnvane
