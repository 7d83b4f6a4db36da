/*
 * Builds the Bullet world behind the public physics interface and forwards each public call to the
 * PhysicsWorldImpl that PhysicsWorld owns. Layer masks and ignored collider pairs live in that
 * shared state, and a change to either also clears the contact data cached for the affected pairs,
 * so old decisions do not linger. Construction and teardown depend on order, because Bullet
 * objects refer to each other and to collider shapes by raw pointer.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace Engine {

// ---- world ----

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o) : owner(o) {
    InstallContactCallbacks();
    layerMatrix.fill(0xFFFFFFFFu);
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<QvDispatcher>(config.get(), *this);
    InstallQuietPairs(*dispatcher);
    broadphase = std::make_unique<QvBroadphase>(*this);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world keeps raw pointers to these four parts, so they must exist first and outlive it.
    world = std::make_unique<QvDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    pairFilter = std::make_unique<QvPairFilter>(*this);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    world->setGravity(ToBt(gravity));
    // Static objects get their bounds updated when they move, not every step.
    world->setForceUpdateAllAabbs(false);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Components normally leave before the world (objects are destroyed before systems); detach
    // any that did not.
    for (auto& w : wheels) {
        // With state_ null, a later UnregisterWheel, UnregisterCollider or UnregisterBody returns
        // at once instead of reaching into a destroyed world.
        w->wheel->world_ = nullptr;
        w->wheel->state_ = nullptr;
    }
    for (auto& s : colliders) {
        RemoveColliderObject(*s);
        s->collider->world_ = nullptr;
        s->collider->state_ = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        b->rb->world_ = nullptr;
        b->rb->state_ = nullptr;
    }
    wheels.clear();
    // Bodies go before colliders because their compounds point at shapes the collider states own.
    bodies.clear();
    colliders.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Simulate(float dt) {
    impl_->Step(dt);
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 g) {
    // A NaN or infinite component rejects the whole vector and leaves the former gravity in force.
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));  // every body that uses gravity
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    auto& m = impl_->layerMatrix;
    const auto l1 = static_cast<size_t>(layer1), l2 = static_cast<size_t>(layer2);
    if (ignore) {
        // Both rows change to keep the matrix symmetric: for layers 3 and 5, row 3 loses bit 5 and
        // row 5 loses bit 3.
        m[l1] &= ~(1u << layer2);
        m[l2] &= ~(1u << layer1);
    } else {
        m[l1] |= 1u << layer2;
        m[l2] |= 1u << layer1;
    }
    impl_->CleanAllPairs();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !impl_->LayersCollide(layer1, layer2);
}

std::uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
    return layer >= 0 && layer < 32 ? impl_->layerMatrix[static_cast<size_t>(layer)] : 0u;
}

void PhysicsWorld::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    std::uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    // The smaller id goes first, so (a, b) and (b, a) share one entry: ids 9 and 4 give {4, 9}
    // either way round.
    std::pair<std::uint64_t, std::uint64_t> key{std::min(x, y), std::max(x, y)};
    if (ignore)
        impl_->ignoredPairs.insert(key);
    else
        impl_->ignoredPairs.erase(key);
    // This does nothing for a collider that is not in this world, but the pair stays recorded.
    impl_->CleanPairsOf(*a);
    impl_->CleanPairsOf(*b);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    std::uint64_t x = a->GetInstanceID(), y = b->GetInstanceID();
    return impl_->ignoredPairs.count({std::min(x, y), std::max(x, y)}) > 0;
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

}  // namespace Engine
