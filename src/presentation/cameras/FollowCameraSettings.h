/*
 * Holds the tuning values that FollowCam reads afresh through settings() in each update, so a
 * changed value takes effect on the next frame. The values fall into the boost group, the rig's
 * movement and the placement of the look-at point. Fields passes names and references to a
 * visitor, which can then read or write the members.
 */
#pragma once
// The chase camera's settings (designer data asset).
#include "engine/assets/Asset.h"
#include "engine/math/Vector2.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

class FollowCameraSettings : public Engine::AssetOf<FollowCameraSettings> {
public:
    // FollowCam's test mode switches on the numeric values, so reordering these changes its
    // behaviour.
    enum class CameraMoveVariant { Lerp = 0, MoveTowards_deltaTime = 1, MoveTowards_distance = 2 };

    // The camera while boosting.
    class Boost {
    public:
        // Multiplied by the frame time to give the easing rate, one on entering a boost and one on
        // leaving it.
        float lerpFactorIn = 0.0f;
        float lerpFactorOut = 0.0f;
        // Height runs opposite to distance: the maximum belongs to normal driving and the minimum
        // to boosting.
        float maxHeight = 16.0f;
        float minHeight = 14.0f;
        float minDistance = 14.0f;
        float maxDistance = 16.0f;
        float minFov = 95.0f;
        float maxFov = 115.0f;

        template <class V>
        void Fields(V& v) {
            v("lerpFactorIn", lerpFactorIn);
            v("lerpFactorOut", lerpFactorOut);
            v("maxHeight", maxHeight);
            v("minHeight", minHeight);
            v("minDistance", minDistance);
            v("maxDistance", maxDistance);
            v("minFov", minFov);
            v("maxFov", maxFov);
        }
    };

    float horizontalPan = 4.0f;
    // Scales the rig's movement in each variant: a damping time for Lerp, a factor on the step for
    // the other two.
    float dampTime = 0.15f;
    // 0: fully behind the car's back; 1: fully opposite the car's movement direction.
    float move_vs_forward = 1.0f;
    // 0: only the car's forward direction places the view point; 1: only its velocity.
    float directionInfluence = 0.6f;
    float viewPointSpeed = 6.0f;  // in [2, 15]
    // x is the look-ahead at standstill and y the cap at speed.
    Engine::Vector2 viewPointDistanceMinMax{};
    float speedInfluenceOnOffset = 0.3f;  // in [0, 2]: speed times this is the wanted offset length
    Boost boost;
    bool useTransformPosition = false;
    bool useFixedHeight = false;
    bool enableHorizontalPan = false;
    CameraMoveVariant camMoveVariant = CameraMoveVariant::Lerp;
    int velocityFilterSize = 1;  // in [1, 24]: velocities averaged against oscillation
    float moveTowardsDeltaTimeMod = 10.0f;
    float distanceVariantSmoothingFactor = 10.0f;

    // A member left out of this list stays invisible to visitors, so extend it with each new
    // setting.
    template <class V>
    void Fields(V& v) {
        v("horizontalPan", horizontalPan);
        v("dampTime", dampTime);
        v("move_vs_forward", move_vs_forward);
        v("directionInfluence", directionInfluence);
        v("viewPointSpeed", viewPointSpeed);
        v("viewPointDistanceMinMax", viewPointDistanceMinMax);
        v("speedInfluenceOnOffset", speedInfluenceOnOffset);
        v("boost", boost);
        v("useTransformPosition", useTransformPosition);
        v("useFixedHeight", useFixedHeight);
        v("enableHorizontalPan", enableHorizontalPan);
        v("camMoveVariant", camMoveVariant);
        v("velocityFilterSize", velocityFilterSize);
        v("moveTowardsDeltaTimeMod", moveTowardsDeltaTimeMod);
        v("distanceVariantSmoothingFactor", distanceVariantSmoothingFactor);
    }
};
ENGINE_ENUM(FollowCameraSettings::CameraMoveVariant, Lerp, MoveTowards_deltaTime, MoveTowards_distance)

}  // namespace Pellucor::Quarnvane
