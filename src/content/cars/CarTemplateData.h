#pragma once
// The designer's build of one car model (data/cars/<car>.json): chassis shape and material, wheel
// layout, the steering and self-righting regulators, the steering curve and the in-air tuning.
// Its handling values are the CarPhysicsSettings asset it names.
#include <string>

#include "core/util/PidController.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "profile/definitions/CarPhysicsSettings.h"

namespace Pellucor::Quarnvane::Content {

class CarTemplateData : public Engine::AssetOf<CarTemplateData> {
public:
    Engine::AssetRef<CarPhysicsSettings> physicsSettings;
    // Address of the chassis collider mesh (the car definition's colliderMesh).
    std::string colliderMesh;
    // The chassis hull: a lower body box and a cabin box on top, both centred in the car's axes.
    Engine::Vector3 bodyCenter{0.0f, 0.1f, 0.0f};
    Engine::Vector3 bodyHalfExtents{0.95f, 0.35f, 2.2f};
    Engine::Vector3 cabinCenter{0.0f, 0.7f, -0.2f};
    Engine::Vector3 cabinHalfExtents{0.75f, 0.25f, 1.1f};
    float chassisFriction = 0.3f;
    // Wheels: mount points at (+-halfTrack, mountHeight, frontAxle / rearAxle).
    float wheelRadius = 0.34f;
    float wheelMass = 20.0f;
    float halfTrack = 0.8f;
    float mountHeight = 0.0f;
    float frontAxle = 1.35f;
    float rearAxle = -1.3f;
    Pellucor::Math::PidController steeringPid{3.0f, 0.0f, 0.05f};
    Pellucor::Math::PidController selfRightPid{3.0f, 0.2f, 0.0f};
    Engine::AnimationCurve steeringCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Vector3 startOfJumpAngularVelocityMultiplier{0.5f, 1.0f, 0.5f};
    float inAirTorqueFactor = 0.02f;
    float inAirDampingFactor = 0.9f;

    template <class V>
    void Fields(V& v) {
        v("physicsSettings", physicsSettings);
        v("colliderMesh", colliderMesh);
        v("bodyCenter", bodyCenter);
        v("bodyHalfExtents", bodyHalfExtents);
        v("cabinCenter", cabinCenter);
        v("cabinHalfExtents", cabinHalfExtents);
        v("chassisFriction", chassisFriction);
        v("wheelRadius", wheelRadius);
        v("wheelMass", wheelMass);
        v("halfTrack", halfTrack);
        v("mountHeight", mountHeight);
        v("frontAxle", frontAxle);
        v("rearAxle", rearAxle);
        v("steeringPid", steeringPid);
        v("selfRightPid", selfRightPid);
        v("steeringCurve", steeringCurve);
        v("startOfJumpAngularVelocityMultiplier", startOfJumpAngularVelocityMultiplier);
        v("inAirTorqueFactor", inAirTorqueFactor);
        v("inAirDampingFactor", inAirDampingFactor);
    }
};

}  // namespace Pellucor::Quarnvane::Content
