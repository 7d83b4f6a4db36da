#pragma once
// A light track prop (cone, board) on a trigger of the "SoftTrigger" layer: kinematic until a car
// hits it, then knocked away with a sound and a light haptic tap.
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace Engine {
class AudioSource;
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class SoftCollider : public Engine::Behaviour {
public:
    static constexpr const char* kLayer = "SoftTrigger";

    Engine::Vector3 ForceOffset;              // offset from the prop's centre of mass for the contact point
    float directionalForceMultiplier = 1.0f;  // scale of the knock
    float addedUpForce = 1.0f;                // upward kick per unit of mass
    float addedTorque = 10.0f;                // random spin per unit of mass
    Engine::Rigidbody* rigidbody = nullptr;
    Engine::AudioSource* audioSource = nullptr;

    // Plays the car's light impact haptic clip (set by the root, composition/links/CarLinks.cpp).
    static inline std::function<void(Game::CarController&)> PlayLightImpactHaptic;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    template <class V>
    void Fields(V& v) {
        v("ForceOffset", ForceOffset);
        v("directionalForceMultiplier", directionalForceMultiplier);
        v("addedUpForce", addedUpForce);
        v("addedTorque", addedTorque);
    }

private:
    void Knock(Engine::Collider& other);
};

}  // namespace Pellucor::Quarnvane
