/*
 * Remembers the distance to each bubble overlapping this car and applies a force in a physics step
 * where that distance has shrunk. The enter callback records the first distance, the stay callback
 * compares with it and overwrites it, and the exit callback or disabling forgets it. PushDirection
 * holds the pure geometry, and a box sweep ahead then decides which force setting applies and at
 * which point.
 */
#include "race/collisions/CarProtectionBubble.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "profile/RuntimeCarPhysicsSettings.h"
#include "race/car/CarController.h"

namespace Pellucor::Quarnvane {

namespace {

using Engine::Vector3;

// Below a length of 1e-5 the result is zero instead of a division by almost nothing; OnTriggerStay
// takes a zero push as no push.
Vector3 NormalizedOrZero(Vector3 v) {
    const float length = v.magnitude();
    return length < 1e-5f ? Vector3{} : v / length;
}

// The forward of the body the collider belongs to, else of the collider's own object.
Vector3 BodyForward(const Engine::Collider& collider) {
    if (const Engine::Rigidbody* body = collider.attachedRigidbody()) return body->transform()->forward();
    return collider.transform()->forward();
}

}  // namespace

Vector3 CarProtectionBubble::PushDirection(Vector3 ownPosition, Vector3 ownForward, Vector3 ownUp,
                                           Vector3 otherPosition, Vector3 otherForward, float& strength) {
    strength = 0.0f;
    const Vector3 dir = NormalizedOrZero(otherPosition - ownPosition);
    // For unit headings both sides are cosines. If this car scores 0.9 towards the other and the
    // other 0.2 towards this one, this car is pushed; seen from the other car the test is 0.2 >
    // 0.9 and fails, so at most one of the pair yields.
    const float ownTowards = Vector3::Dot(dir, ownForward);
    // Only when the other car is ahead and this car heads at it more than it heads at this one.
    if (!(ownTowards > 0.0f) || !(ownTowards > Vector3::Dot(-dir, otherForward))) return {};
    Vector3 away = -dir;
    // A zero up vector defines no plane, so the direction then stays unprojected.
    if (ownUp.sqrMagnitude() >= std::numeric_limits<float>::min())
        away = Vector3::ProjectOnPlane(away, ownUp);
    // Equal headings give 1 - 1 = 0, a right angle gives 1, and opposite headings give 2, capped
    // to 1.
    strength = std::min(1.0f, 1.0f - Vector3::Dot(ownForward, otherForward));
    return NormalizedOrZero(away);
}

void CarProtectionBubble::Awake() {
    carController = GetComponent<Game::CarController>();
    rigidbody = GetComponent<Engine::Rigidbody>();
}

void CarProtectionBubble::OnDisable() {
    colliderDistanceDeltas.clear();
}

void CarProtectionBubble::OnTriggerEnter(Engine::Collider& other) {
    if (other.gameObject()->layer() != Engine::Layers::NameToLayer(kBubbleLayer)) return;
    colliderDistanceDeltas[&other] =
        Vector3::Distance(transform()->position(), other.transform()->position());
}

void CarProtectionBubble::OnTriggerStay(Engine::Collider& other) {
    auto it = colliderDistanceDeltas.find(&other);
    // The layer is tested only on entry, so membership in the map is what marks a collider as a
    // bubble here.
    if (it == colliderDistanceDeltas.end()) return;
    const Vector3 ownPosition = transform()->position();
    const Vector3 otherPosition = other.transform()->position();
    const float distance = Vector3::Distance(ownPosition, otherPosition);
    // Only while the cars close in.
    if (distance < it->second && rigidbody && carController && carController->runtimeCarPhysicsSettings) {
        const Vector3 ownForward = rigidbody->transform()->forward();
        float strength = 0.0f;
        const Vector3 push = PushDirection(ownPosition, ownForward, transform()->up(), otherPosition,
                                           BodyForward(other), strength);
        if (push.sqrMagnitude() > 0.0f) {
            const auto& settings = *carController->runtimeCarPhysicsSettings;
            const Vector3 center = transform()->TransformPoint(predictionBounds.center);
            Engine::RaycastHit hit;
            // Triggers are ignored so that the bubbles themselves do not count as obstacles.
            if (Engine::Physics::BoxCast(center, predictionBounds.extents * 0.5f, ownForward, hit,
                                         transform()->rotation(), predictionDistance, predictionMask,
                                         Engine::QueryTriggerInteraction::Ignore)) {
                rigidbody->AddForceAtPosition(push * (settings.CollisionHeadOnForce * strength), hit.point);
            } else {
                rigidbody->AddForceAtPosition(push * (settings.CollisionProximityForce * strength),
                                              (ownPosition + otherPosition) * 0.5f);
            }
        }
    }
    // Stored even when no push was made, so the comparison is with the previous step, not with the
    // entry: distances 5, 4, 4.5, 4.2 can push at 4 and at 4.2.
    it->second = distance;
}

void CarProtectionBubble::OnTriggerExit(Engine::Collider& other) {
    colliderDistanceDeltas.erase(&other);
}

}  // namespace Pellucor::Quarnvane
