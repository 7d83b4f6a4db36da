/*
 * Hands each of the six physics messages to its own callback through one of two Raise overloads,
 * one for colliders and one for collision records. Raise looks up the layer of the other object
 * and invokes the callback only when LayerMask contains it. Listeners receive this component's own
 * object, the payload as it arrived and the layer number.
 */
#include "core/physics/ColliderEventSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace Pellucor::Utils {

void ColliderEventSpawner::OnTriggerEnter(Engine::Collider& other) {
    Raise(TriggerEnterEventHandler, other);
}
void ColliderEventSpawner::OnTriggerStay(Engine::Collider& other) {
    Raise(TriggerStayEventHandler, other);
}
void ColliderEventSpawner::OnTriggerExit(Engine::Collider& other) {
    Raise(TriggerExitEventHandler, other);
}

void ColliderEventSpawner::OnCollisionEnter(const Engine::Collision& collision) {
    Raise(CollisionEnterEventHandler, collision);
}
void ColliderEventSpawner::OnCollisionStay(const Engine::Collision& collision) {
    Raise(CollisionStayEventHandler, collision);
}
void ColliderEventSpawner::OnCollisionExit(const Engine::Collision& collision) {
    Raise(CollisionExitEventHandler, collision);
}

void ColliderEventSpawner::Raise(const CollisionEventHandler<Engine::Collider&>& handler,
                                 Engine::Collider& other) {
    // Tested first so that a message without subscribers costs no object or layer lookup, which
    // counts for the stay messages that repeat while the contact lasts.
    if (!handler.HasListeners()) return;
    const int layer = other.gameObject()->layer();
    if (LayerMask.Contains(layer)) handler.Invoke(gameObject(), other, layer);
}

void ColliderEventSpawner::Raise(const CollisionEventHandler<const Engine::Collision&>& handler,
                                 const Engine::Collision& collision) {
    if (!handler.HasListeners()) return;
    // The layer is the one of the object the record names; a record whose object is already gone
    // names no layer and is not passed on.
    const Engine::GameObject* other = collision.gameObject.get();
    if (!other) return;
    const int layer = other->layer();
    if (LayerMask.Contains(layer)) handler.Invoke(gameObject(), collision, layer);
}

}  // namespace Pellucor::Utils
