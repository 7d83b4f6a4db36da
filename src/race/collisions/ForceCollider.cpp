/*
 * Applies steering, deflecting and damping forces to cars for as long as they overlap a trigger
 * volume. Entry finds the car behind a collider and caches it with its own PID controller, stay
 * reuses that entry, and exit drops it. ApplyEffects does the physics for both callbacks and runs
 * each effect whose flag is set, so several can act in one step.
 */
#include "race/collisions/ForceCollider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "profile/RuntimeCarPhysicsSettings.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane {

namespace {

using Engine::Vector3;

// The sign follows the axis: from (0,0,1) to (1,0,0) about (0,1,0) is +90 degrees, and the reverse
// is -90.
float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A standing car or a zero target direction has no angle and reads as 0.
    if (lengths < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(Vector3::Dot(from, to) / lengths, -1.0f, 1.0f);
    const float angle = std::acos(cosine) * 57.29578f;
    return Vector3::Dot(axis, Vector3::Cross(from, to)) < 0.0f ? -angle : angle;
}

}  // namespace

void ForceCollider::OnEnable() {
    collider = GetComponentInParent<Engine::Collider>(true);
    if (collider) collider->SetIsTrigger(true);
    if (const int layer = Engine::Layers::NameToLayer(kLayer); layer >= 0) gameObject()->SetLayer(layer);
    colliderCache.clear();
}

void ForceCollider::OnDisable() {
    collider = nullptr;
    colliderCache.clear();
}

void ForceCollider::OnTriggerEnter(Engine::Collider& other) {
    if (!other.attachedRigidbody()) return;
    auto it = colliderCache.find(&other);
    if (it == colliderCache.end()) {
        Game::CarController* car = other.GetComponentInParent<Game::CarController>(true);
        if (!car) return;  // loose props are left alone
        // The controller carries state from step to step, so it lives in the cache; a car that
        // leaves and returns starts with a fresh one.
        it = colliderCache
                 .emplace(&other, ColliderData{&other, car, Pellucor::Math::PidController(2.0f, 0.0f, 0.5f)})
                 .first;
    }
    ApplyEffects(it->second);
}

void ForceCollider::OnTriggerStay(Engine::Collider& other) {
    if (auto it = colliderCache.find(&other); it != colliderCache.end()) ApplyEffects(it->second);
}

void ForceCollider::OnTriggerExit(Engine::Collider& other) {
    colliderCache.erase(&other);
}

void ForceCollider::ApplyEffects(ColliderData& data) const {
    Engine::Rigidbody* body = data.collider ? data.collider->attachedRigidbody() : nullptr;
    if (!body || !data.car) return;
    const float step = Engine::Time::fixedDeltaTime();
    // Everything is -1, with all bits set, so it passes each of these flag tests.
    if (Has(ActiveDeflection, DeflectionOptions::Align) && data.car->runtimeCarPhysicsSettings) {
        const Vector3 up = body->transform()->up();
        const float angle = SignedAngle(body->velocity(), DeflectionDirection, up);
        // Dividing by 180 keeps the error within -1 to 1; 90 degrees off becomes 0.5.
        const float u = data.pid.Regulate(angle / 180.0f, step);
        body->AddTorque(up *
                        (u * data.car->runtimeCarPhysicsSettings->TurnStrength.current * AlignmentFactor));
    }
    if (Has(ActiveDeflection, DeflectionOptions::Deflect)) {
        const float length = DeflectionDirection.magnitude();
        const Vector3 direction = length < 1e-5f ? Vector3{} : DeflectionDirection / length;
        // Scaling by weight gives light and heavy cars the same acceleration for one
        // DeflectFactor.
        const float weight = (Engine::Physics::gravity() * body->mass()).magnitude();
        body->AddForce(direction * (weight * DeflectFactor));
    }
    // VelocityChange ignores mass: with a step of 0.02 and a damper of 5, each call takes off a
    // tenth of the speed.
    if (Has(ActiveDeflection, DeflectionOptions::Damp))
        body->AddForce(-body->velocity() * (step * VelocityDamper), Engine::ForceMode::VelocityChange);
}

}  // namespace Pellucor::Quarnvane
