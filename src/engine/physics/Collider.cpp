/*
 * Connects a collider component to the physics world: enabling registers it, disabling or
 * destroying it unregisters it, and changes are reported in between. A null world_ means not
 * registered, and then changes are only stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

Collider::~Collider() {
    if (world_) world_->UnregisterCollider(*this);
}

void Collider::OnEnable() {
    // The test prevents a second registration when the collider is already in a world.
    if (!world_) Runtime::Get().GetSystem<PhysicsWorld>().impl().RegisterCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->UnregisterCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Passing false tells the world that the shape itself did not change, unlike ShapeChanged().
    if (world_) world_->ColliderChanged(*this, false);
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(*this, true);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_) return nullptr;
    BodyState* b = world_->FindBody(transform());
    return b ? b->rb : nullptr;
}

Bounds Collider::bounds() const {
    if (!world_ || !state_) return Bounds();
    world_->Flush();
    btTransform t;
    // state_ is tested again because the first check only covers the time before Flush().
    if (!state_ || !ColliderWorldTransform(*state_, t)) return Bounds();
    btVector3 mn, mx;
    state_->shape->getAabb(t, mn, mx);
    return Bounds::FromMinMax(FromBt(mn), FromBt(mx));
}

// Uses the transform's current pose, so it also works while the collider is unregistered.
Vector3 Collider::ClosestPoint(Vector3 position) const {
    const Transform* t = transform();
    return Physics::ClosestPoint(position, *this, t->position(), t->rotation());
}

}  // namespace Engine
