// The physics world's bodies and mass: registering colliders, bodies and wheels, building the
// Bullet objects and compounds, and the centre of mass and inertia computed from the colliders.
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

namespace {

// Inertia of a solid box about its centre, one value per axis. Half extents (0.5, 1, 1.5) give
// sides 1, 2, 3, so a mass of 12 yields (4 + 9, 1 + 9, 1 + 4) = (13, 10, 5).
btVector3 BoxInertia(const btVector3& halfExtents, float mass) {
    btVector3 s = halfExtents * 2.0f;
    float x2 = s.x() * s.x(), y2 = s.y() * s.y(), z2 = s.z() * s.z();
    return btVector3(y2 + z2, x2 + z2, x2 + y2) * (mass / 12.0f);
}

}  // namespace

// ---- registration ----

void PhysicsWorldImpl::RegisterCollider(Collider& c) {
    if (c.state_) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->world = this;
    // Colliders, bodies and wheels draw from one rising counter, so comparing ids compares
    // registration order. The sorted child lists and the query results rely on this.
    s->id = nextId++;
    s->isMesh = dynamic_cast<MeshCollider*>(&c) != nullptr;
    c.state_ = s.get();
    c.world_ = this;
    colliderById[s->id] = s.get();
    colliders.push_back(std::move(s));
    structureDirty = true;
}

void PhysicsWorldImpl::UnregisterCollider(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    // Detaching comes first because it still needs the state's body link, and it takes the shape
    // out of Bullet before the state that owns it is destroyed at the end.
    DetachCollider(*s);
    DropPairsOf(s->id);
    const std::uint64_t iid = c.GetInstanceID();
    // Ignored pairs are keyed by instance id and not by state, so the whole set is scanned for
    // either side of the pair.
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();)
        it = (it->first == iid || it->second == iid) ? ignoredPairs.erase(it) : std::next(it);
    colliderById.erase(s->id);
    c.state_ = nullptr;
    c.world_ = nullptr;
    auto it = std::find_if(colliders.begin(), colliders.end(), [s](auto& p) { return p.get() == s; });
    if (it != colliders.end()) colliders.erase(it);
}

// Records what became stale and leaves the work to Flush, so several changes to one collider cost
// one placement.
void PhysicsWorldImpl::ColliderChanged(Collider& c, bool shape) {
    ColliderState* s = c.state_;
    if (!s) return;
    if (shape)
        s->needsShape = true;
    else
        s->needsPlacement = true;
    structureDirty = true;
}

void PhysicsWorldImpl::RegisterBody(Rigidbody& rb) {
    if (rb.state_) return;
    auto b = std::make_unique<BodyState>();
    b->rb = &rb;
    b->world = this;
    b->id = nextId++;
    b->compound = std::make_unique<btCompoundShape>();
    // The mass and the (1, 1, 1) inertia are placeholders; ApplyMassProperties sets the real
    // values when the body is first rebuilt. There is no motion state, so poses are written
    // straight to the body.
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic_ ? 0.0f : rb.mass_, nullptr,
                                                  b->compound.get(), btVector3(1, 1, 1));
    // Sleep only when nearly still (Bullet's own thresholds would freeze slow cars).
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(kTagBody);
    // The Rigidbody holds the velocities while it has no Bullet body. UnregisterBody stores them
    // there, so leaving and rejoining the world keeps the motion.
    b->body->setLinearVelocity(ToBt(rb.velocity_));
    b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.state_ = b.get();
    rb.world_ = this;
    // Colliders and wheels below this transform may now have a nearer body than before. They are
    // only flagged here; FindBody settles the owner when Flush places them.
    const Transform* root = rb.transform();
    for (auto& s : colliders)
        if (s->collider->transform()->IsChildOf(root)) s->needsPlacement = true;
    for (auto& w : wheels)
        if (w->wheel->transform()->IsChildOf(root)) w->needsPlacement = true;
    bodies.push_back(std::move(b));
    writebackOrderDirty = true;
    structureDirty = true;
}

void PhysicsWorldImpl::UnregisterBody(Rigidbody& rb) {
    BodyState* b = rb.state_;
    if (!b) return;
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    if (b->inWorld) world->removeRigidBody(b->body.get());
    b->inWorld = false;
    // The links are cut by hand because DetachCollider would pull and mark for rebuild a body that
    // is about to be destroyed. Without a body or an object of its own, a child counts as stale in
    // PlaceCollider and joins an outer body or becomes static.
    for (ColliderState* c : b->children) {
        c->body = nullptr;
        c->childIndex = -1;
        c->needsPlacement = true;
    }
    for (ColliderState* c : b->triggers) {
        // The object must go too. If no outer body exists, PlaceCollider would find the body
        // unchanged (null) and an object present, and would leave the trigger as a kinematic
        // object.
        RemoveColliderObject(*c);
        c->body = nullptr;
        c->needsPlacement = true;
    }
    for (WheelState* w : b->wheels) {
        w->body = nullptr;
        w->needsPlacement = true;
        w->wheel->grounded_ = false;
    }
    rb.state_ = nullptr;
    rb.world_ = nullptr;
    auto it = std::find_if(bodies.begin(), bodies.end(), [b](auto& p) { return p.get() == b; });
    // This destroys the BodyState, so everything that pointed at it has been unlinked above.
    if (it != bodies.end()) bodies.erase(it);
    writebackOrderDirty = true;
    structureDirty = true;
}

void PhysicsWorldImpl::BodyChanged(Rigidbody& rb, BodyChange change) {
    BodyState* b = rb.state_;
    if (!b) return;
    switch (change) {
        case BodyChange::Mass:
            // A body that is unplaced or waiting for a rebuild is skipped, since RebuildBody
            // computes its mass anyway and its compound does not match its child list yet.
            if (b->placed && !b->needsRebuild) RefreshMass(*b);
            break;
        case BodyChange::Rebuild:
            // Mesh children switch between triangle mesh and hull with the kinematic flag.
            for (ColliderState* c : b->children) c->needsPlacement = true;
            // The body leaves the world until the next Flush, which places the flagged children
            // first and then rebuilds the compound around their new shapes.
            PullBody(*b);
            break;
        case BodyChange::Filter:
            // The solid children share the body's one Bullet object, while each trigger has its
            // own, so both kinds are cleaned.
            if (b->inWorld) CleanPairs(b->body.get());
            for (ColliderState* c : b->triggers)
                if (c->object) CleanPairs(c->object.get());
            break;
    }
}

void PhysicsWorldImpl::RegisterWheel(WheelCollider& w) {
    if (w.state_) return;
    auto s = std::make_unique<WheelState>();
    s->wheel = &w;
    s->id = nextId++;
    w.state_ = s.get();
    w.world_ = this;
    wheels.push_back(std::move(s));
    structureDirty = true;
}

void PhysicsWorldImpl::UnregisterWheel(WheelCollider& w) {
    WheelState* s = w.state_;
    if (!s) return;
    if (s->body) {
        // The body's list holds raw pointers, so the wheel leaves it before its state is
        // destroyed.
        auto& list = s->body->wheels;
        list.erase(std::remove(list.begin(), list.end(), s), list.end());
    }
    w.state_ = nullptr;
    w.world_ = nullptr;
    w.grounded_ = false;
    auto it = std::find_if(wheels.begin(), wheels.end(), [s](auto& p) { return p.get() == s; });
    if (it != wheels.end()) wheels.erase(it);
}

// ---- structure ----

BodyState* PhysicsWorldImpl::FindBody(const Transform* t) const {
    // The search starts at the object itself and the nearest registered Rigidbody wins. One
    // without state, or belonging to another world, is passed over and the search goes on upward.
    for (; t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->state_ && rb->world_ == this) return rb->state_;
    }
    return nullptr;
}

// Brings the Bullet side in line with all recorded changes. Colliders come first because placing
// one can pull its body and mark it for rebuild. Bodies follow, and the write-back order comes
// last because a rebuild can change a body's depth.
void PhysicsWorldImpl::Flush() {
    if (!structureDirty) return;
    for (size_t i = 0; i < colliders.size(); ++i) {
        ColliderState& s = *colliders[i];
        if (s.needsShape || s.needsPlacement) PlaceCollider(s);
    }
    for (auto& w : wheels)
        if (w->needsPlacement) PlaceWheel(*w);
    for (auto& b : bodies)
        if (b->needsRebuild) RebuildBody(*b);
    if (writebackOrderDirty) UpdateWritebackOrder();
    // Cleared at the end because PullBody sets it again during the collider pass.
    structureDirty = false;
}

// Moves one collider to the body, trigger mode and shape it should have now. A solid collider with
// a body becomes a child of that body's compound; a trigger, or a collider without a body, gets
// its own collision object. When nothing is stale, just the flags are cleared.
void PhysicsWorldImpl::PlaceCollider(ColliderState& s) {
    Collider& c = *s.collider;
    BodyState* want = FindBody(c.transform());
    const bool trig = c.isTrigger();
    const bool onDynamic = want && !want->rb->isKinematic_;
    bool shapeStale = s.needsShape || !s.shape;
    if (s.isMesh && !shapeStale) {
        const auto& mc = static_cast<const MeshCollider&>(c);
        // A mesh stays a triangle mesh only if it is not convex and not on a dynamic body. When a
        // kinematic body turns dynamic, the wanted value goes from true to false, differs from
        // s.concave and forces a new shape.
        shapeStale = s.concave != (!mc.convex() && !onDynamic);
    }
    const bool placementStale =
        want != s.body || trig != s.trigger || (!want && !s.object) || (want && trig && !s.object);
    if (shapeStale || placementStale) {
        // Detaching must precede both the new shape and the new trigger value: Bullet may still
        // point at the old shape, and DetachCollider uses the old s.trigger to pick the list to
        // leave.
        DetachCollider(s);
        if (shapeStale) BuildShape(s, onDynamic);
        s.trigger = trig;
        s.layer = c.gameObject()->layer();
        s.poseVersion = c.transform()->poseVersion();
        s.body = want;
        if (want) {
            // The collider's pose seen from the body: with no rotation, a body at x = 10 and a
            // collider at x = 12 give a local x of 2.
            s.localInBody = PoseOf(want->rb->transform()).inverse() * PoseOf(c.transform());
            auto& list = trig ? want->triggers : want->children;
            // Inserting by id keeps the list in registration order whatever the order of
            // placement: adding 5 to 3, 7 gives 3, 5, 7. Child indices and the mass sums then come
            // out the same each time.
            list.insert(std::upper_bound(
                            list.begin(), list.end(), &s,
                            [](const ColliderState* x, const ColliderState* y) { return x->id < y->id; }),
                        &s);
            if (trig)
                CreateColliderObject(s);
            else
                PullBody(*want);
        } else {
            CreateColliderObject(s);
        }
    }
    s.needsShape = false;
    s.needsPlacement = false;
}

// A wheel has no collision object here, so changing body just moves its pointer between two lists,
// again sorted by id.
void PhysicsWorldImpl::PlaceWheel(WheelState& w) {
    BodyState* want = FindBody(w.wheel->transform());
    if (want != w.body) {
        if (w.body) {
            auto& list = w.body->wheels;
            list.erase(std::remove(list.begin(), list.end(), &w), list.end());
        }
        w.body = want;
        if (want) {
            auto& list = want->wheels;
            list.insert(
                std::upper_bound(list.begin(), list.end(), &w,
                                 [](const WheelState* x, const WheelState* y) { return x->id < y->id; }),
                &w);
        }
    }
    w.needsPlacement = false;
}

// Undoes a placement. A solid child has no object of its own, so it leaves Bullet through
// PullBody, which swaps out the compound that refers to its shape. It is taken off the list first,
// so the rebuild does not include it.
void PhysicsWorldImpl::DetachCollider(ColliderState& s) {
    RemoveColliderObject(s);
    if (BodyState* b = s.body) {
        auto& list = s.trigger ? b->triggers : b->children;
        list.erase(std::remove(list.begin(), list.end(), &s), list.end());
        if (!s.trigger) PullBody(*b);
        s.body = nullptr;
        s.childIndex = -1;
    }
}

// Makes the collider's own Bullet object, for triggers and for colliders without a body. The
// shape, body and trigger fields must already be set, since they decide the pose and the flags.
void PhysicsWorldImpl::CreateColliderObject(ColliderState& s) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    obj->setUserPointer(&s);
    obj->setUserIndex(kTagCollider);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= s.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    obj->setCollisionFlags(flags);
    btTransform pose = ColliderShapePose(s);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    // Group and mask let everything through; the pair filter installed on the pair cache makes the
    // actual decision.
    world->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Riders of a body are moved every step; static objects only when their transform moves.
    obj->forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (!s.body) s.collider->transform()->WatchPose();
    s.object = std::move(obj);
    s.objectInWorld = true;
}

void PhysicsWorldImpl::RemoveColliderObject(ColliderState& s) {
    if (!s.object) return;
    // Bullet's world holds a raw pointer, so the object is taken out before it is freed.
    if (s.objectInWorld) world->removeCollisionObject(s.object.get());
    s.objectInWorld = false;
    s.object.reset();
}

// Takes the body out of the simulation and empties its compound until Flush rebuilds it. The
// btRigidBody itself survives, so velocities carry over, and a second call before the rebuild
// finds the body already out.
void PhysicsWorldImpl::PullBody(BodyState& b) {
    if (b.inWorld) {
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // The old compound may point at a shape that is about to go: swap in an empty one.
    auto empty = std::make_unique<btCompoundShape>();
    // The body must point at the new shape before the next line frees the old one.
    b.body->setCollisionShape(empty.get());
    b.compound = std::move(empty);
    // An index of -1 marks a child that is in no compound; ray and sweep visits skip such
    // children.
    for (ColliderState* c : b.children) c->childIndex = -1;
    b.needsRebuild = true;
    structureDirty = true;
}

// Computes the centre of mass and the inertia per kilogram in the body's own frame. It needs each
// child's shape, volume, offset and localInBody up to date. Keeping inertia per kilogram lets
// ApplyMassProperties scale it by the mass.
void PhysicsWorldImpl::ComputeMassProperties(BodyState& b) {
    Rigidbody& rb = *b.rb;
    const size_t n = b.children.size();
    std::vector<btTransform> frames(n);
    std::vector<btVector3> centres(n);
    float totalVolume = 0.0f;
    btVector3 weighted(0, 0, 0), plain(0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        ColliderState& c = *b.children[i];
        frames[i] = c.localInBody * c.offset;
        btVector3 mn, mx;
        c.shape->getAabb(frames[i], mn, mx);
        centres[i] = (mn + mx) * 0.5f;
        totalVolume += c.volume;
        weighted += centres[i] * c.volume;
        plain += centres[i];
    }
    // A custom centre wins, then the volume-weighted mean, then the plain mean if no child has
    // volume, then the origin. With volumes 1 at x = 0 and 3 at x = 4, the weighted mean is 12 / 4
    // = 3.
    if (rb.customCenterOfMass_)
        b.com = ToBt(rb.centerOfMass_);
    else if (totalVolume > 0.0f)
        b.com = weighted / totalVolume;
    else if (n > 0)
        b.com = plain / static_cast<float>(n);
    else
        b.com.setValue(0, 0, 0);

    // Diagonal inertia per kilogram about the centre of mass (products of inertia are dropped).
    if (n == 0) {
        b.inertiaPerKg.setValue(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);  // a unit cube's
        return;
    }
    btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (size_t i = 0; i < n; ++i) {
        ColliderState& c = *b.children[i];
        // Shares add up to 1, which makes the sum an inertia for one kilogram. Volumes 1 and 3
        // give 0.25 and 0.75; without any volume, each child counts equally.
        float share = totalVolume > 0.0f ? c.volume / totalVolume : 1.0f / static_cast<float>(n);
        btVector3 local;
        // Bullet offers no usable inertia for a moving triangle mesh, so such a shape, or one
        // without volume, is treated as a solid box the size of its bounds.
        if (c.concave || c.volume <= 0.0f) {
            btVector3 mn, mx;
            c.shape->getAabb(btTransform::getIdentity(), mn, mx);
            local = BoxInertia((mx - mn) * 0.5f, share);
        } else {
            c.shape->calculateLocalInertia(share, local);
        }
        const btMatrix3x3& r = frames[i].getBasis();
        // Turns the child's diagonal inertia into the body's axes: R * diag(local) * R transposed.
        btMatrix3x3 rotated = r.scaled(local) * r.transpose();
        btVector3 d = centres[i] - b.com;
        float d2 = d.length2();
        // Parallel axis theorem: moves the inertia from the child's centre to the body's centre of
        // mass. With d = (2, 0, 0) and a share of 0.5, it adds 0 about x and 4 * 0.5 = 2 about y
        // and z.
        btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                          d2 - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                          d2 - d.z() * d.z());
        for (int row = 0; row < 3; ++row) sum[row] += rotated[row] + shift[row] * share;
    }
    // Bullet turns a zero inertia into a zero inverse, which would stop rotation about that axis,
    // hence the small floor.
    b.inertiaPerKg.setValue(std::max(sum[0][0], 1e-7f), std::max(sum[1][1], 1e-7f),
                            std::max(sum[2][2], 1e-7f));
}

void PhysicsWorldImpl::ApplyMassProperties(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // A custom tensor is used as given, while the computed one scales with mass: 1/6 per kilogram
    // at 12 kg gives 2.
    btVector3 inertia = rb.customInertia_ ? ToBt(rb.inertiaTensor_) : b.inertiaPerKg * rb.mass_;
    inertia.setMax(btVector3(1e-7f, 1e-7f, 1e-7f));
    int flags = body.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb.isKinematic_) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Not static: kinematic bodies must stay in Bullet's moving set to get their velocity.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        body.setMassProps(rb.mass_, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Set after setMassProps, which changes the static flag itself: a mass of 0 would otherwise
    // leave a kinematic body marked static.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    // Bullet stores gravity as a force, so it is set again whenever the mass changes.
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // A set bit freezes an axis by making its factor 0. A value of 10 has bits 2 and 8, giving a
    // linear factor of (0, 1, 0): movement along y alone.
    const auto c = static_cast<std::uint32_t>(rb.constraints_);
    auto free = [c](std::uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(2), free(4), free(8)));
    body.setAngularFactor(btVector3(free(16), free(32), free(64)));
    body.setDamping(0.0f, 0.0f);  // drag is applied by the world, per the engine's formula
}

// Puts the body back together from its child list and current transforms, then adds it to the
// world. Every child must already have its shape, which is why Flush places colliders first.
void PhysicsWorldImpl::RebuildBody(BodyState& b) {
    if (b.inWorld) {
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    const btTransform pose = PoseOf(t);
    const btTransform inv = pose.inverse();
    // Local poses are read again so that a child moved since its placement ends up in the right
    // spot; poseVersion records which transform state was used.
    for (ColliderState* c : b.children) {
        c->localInBody = inv * PoseOf(c->collider->transform());
        c->poseVersion = c->collider->transform()->poseVersion();
    }
    for (ColliderState* c : b.triggers) {
        c->localInBody = inv * PoseOf(c->collider->transform());
        c->poseVersion = c->collider->transform()->poseVersion();
    }
    ComputeMassProperties(b);
    auto compound = std::make_unique<btCompoundShape>();
    // Bullet puts a body's origin at its centre of mass, so children shift by -com and the body's
    // world pose by +com. With the object at y = 5 and com y = 1, Bullet's origin is at 6 and a
    // child at local 0 sits at -1, which is y = 5 again.
    const btTransform shift(btQuaternion::getIdentity(), -b.com);
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& c = *b.children[i];
        compound->addChildShape(shift * c.localInBody * c.offset, c.shape.get());
        // A child's index matches its position in b.children; RefreshMass and the casts walk both
        // lists in step.
        c.childIndex = static_cast<int>(i);
    }
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    ApplyMassProperties(b);
    const btTransform bulletPose = pose * btTransform(btQuaternion::getIdentity(), b.com);
    b.body->setWorldTransform(bulletPose);
    b.body->setInterpolationWorldTransform(bulletPose);
    b.poseVersion = t->poseVersion();
    // Added last, because Bullet sorts the body into its lists by its flags and computes its
    // bounds from the shape and pose on entry.
    world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (rb.isKinematic_) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // DISABLE_DEACTIVATION is the state the kinematic branch leaves behind. It takes
        // forceActivationState to leave it, since the plain setter ignores the request. A newly
        // registered body is not in that state and keeps its velocity.
        if (b.body->getActivationState() == DISABLE_DEACTIVATION) {
            // Leaving kinematic mode: start at rest.
            b.body->forceActivationState(ACTIVE_TAG);
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        b.body->activate(true);
    }
    b.inWorld = true;
    b.placed = true;
    b.kinematicInWorld = rb.isKinematic_;
    b.needsRebuild = false;
    // Depth counts the ancestors, 0 for a root object, and sorts the write-back order.
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
    if (depth != b.depth) writebackOrderDirty = true;
    b.depth = depth;
    FollowBody(b);
}

// Applies a new mass or centre of mass without taking the body out of the world. The compound must
// match b.children, which BodyChanged ensures by skipping bodies that await a rebuild.
void PhysicsWorldImpl::RefreshMass(BodyState& b) {
    // Read before the centre changes: Bullet's transform is still relative to the old b.com, which
    // the next call replaces.
    const btTransform pose = BodyPose(b);
    ComputeMassProperties(b);
    const btTransform shift(btQuaternion::getIdentity(), -b.com);
    const int n = b.compound->getNumChildShapes();
    for (int i = 0; i < n; ++i) {
        ColliderState& c = *b.children[static_cast<size_t>(i)];
        // Only the last child triggers the recalculation of the compound's bounds, so it runs once
        // and not for each child.
        b.compound->updateChildTransform(i, shift * c.localInBody * c.offset, i == n - 1);
    }
    ApplyMassProperties(b);
    // The new centre moves Bullet's origin, while the object and its colliders stay where they
    // were.
    const btTransform bulletPose = pose * btTransform(btQuaternion::getIdentity(), b.com);
    b.body->setWorldTransform(bulletPose);
    b.body->setInterpolationWorldTransform(bulletPose);
    if (b.inWorld) world->updateSingleAabb(b.body.get());
}

// Parents come before their descendants, because moving a parent transform afterwards would carry
// an already written child with it. Depths 2, 0, 1, 0 become 0, 0, 1, 2, and the stable sort keeps
// equal depths in registration order.
void PhysicsWorldImpl::UpdateWritebackOrder() {
    writebackOrder.clear();
    for (auto& b : bodies) writebackOrder.push_back(b.get());
    std::stable_sort(writebackOrder.begin(), writebackOrder.end(),
                     [](const BodyState* x, const BodyState* y) { return x->depth < y->depth; });
    writebackOrderDirty = false;
}

// Frees the cached contact algorithms of the object's pairs but keeps the pairs, so contacts are
// worked out afresh. An object outside the broad phase has no handle and is skipped.
void PhysicsWorldImpl::CleanPairs(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle())
        world->getPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), dispatcher.get());
}

void PhysicsWorldImpl::CleanPairsOf(const Collider& c) {
    const ColliderState* s = c.state_;
    if (!s || s->world != this) return;
    // A solid child has no object of its own, so the pairs of its whole body are cleaned.
    CleanPairs(s->object ? s->object.get() : (s->body ? s->body->body.get() : nullptr));
}

void PhysicsWorldImpl::CleanAllPairs() {
    btOverlappingPairCache* cache = world->getPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // Cleaning does not remove entries, so the array can be walked by index.
    for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], dispatcher.get());
}

}  // namespace Engine
