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

// ---- callbacks Bullet calls during collision detection ----

ColliderState* ShapeCollider(const btCollisionShape* shape) {
    if (shape && shape->getUserIndex() == kTagCollider)
        return static_cast<ColliderState*>(shape->getUserPointer());
    return nullptr;
}

ColliderState* WrapperCollider(const btCollisionObjectWrapper* wrapper) {
    // Triangles of a mesh arrive as temporary shapes; their parent wrapper holds the mesh.
    for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
        if (ColliderState* s = ShapeCollider(w->getCollisionShape())) return s;
    if (wrapper) {
        const btCollisionObject* o = wrapper->getCollisionObject();
        if (o && o->getUserIndex() == kTagCollider) return static_cast<ColliderState*>(o->getUserPointer());
    }
    return nullptr;
}

namespace {

const PhysicMaterial& MaterialOf(const ColliderState& s) {
    static const PhysicMaterial fallback;
    const PhysicMaterial* m = s.collider ? s.collider->sharedMaterial.get() : nullptr;
    return m ? *m : fallback;
}

// Marks each new contact point with the ids of the two colliders (compound children included) and
// gives it the combined friction and bounce of their materials, read live.
bool OnContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int) {
    ColliderState* a = WrapperCollider(w0);
    ColliderState* b = WrapperCollider(w1);
    if (!a || !b) return false;
    cp.m_partId0 = kContactMarker;
    cp.m_partId1 = kContactMarker;
    cp.m_index0 = a->id;
    cp.m_index1 = b->id;
    const PhysicMaterial& ma = MaterialOf(*a);
    const PhysicMaterial& mb = MaterialOf(*b);
    cp.m_combinedFriction = PhysicMaterial::Combine(ma.dynamicFriction, ma.frictionCombine,
                                                    mb.dynamicFriction, mb.frictionCombine);
    cp.m_combinedRestitution = std::min(
        1.0f, PhysicMaterial::Combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine));
    return false;
}

// Layer matrix and ignored pairs between compound children.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const ColliderState* a = ShapeCollider(s0);
    const ColliderState* b = ShapeCollider(s1);
    if (!a || !b || !a->world || a->world != b->world) return true;
    return a->world->ShouldCollide(*a, *b);
}

void InstallCallbacks() {
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

void ClampAngular(btRigidBody& r, float maxSpeed) {
    btVector3 w = r.getAngularVelocity();
    float len = w.length();
    if (len > maxSpeed && len > 0.0f) r.setAngularVelocity(w * (maxSpeed / len));
}

btVector3 BoxInertia(const btVector3& halfExtents, float mass) {
    btVector3 s = halfExtents * 2.0f;
    float x2 = s.x() * s.x(), y2 = s.y() * s.y(), z2 = s.z() * s.z();
    return btVector3(y2 + z2, x2 + z2, x2 + y2) * (mass / 12.0f);
}

bool NearlyEqual(const btTransform& a, const btTransform& b) {
    const float eps = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    for (int i = 0; i < 3; ++i)
        if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
    return true;
}

// Sends one physics message to every component of `target`'s object and of its body's object.
template <class F>
void SendToTargets(const ColliderState* targetState, Collider& target, const Ref<Collider>& other, F&& call) {
    GameObject* objects[2] = {target.gameObject(), nullptr};
    if (targetState && targetState->body && targetState->body->rb) {
        GameObject* bodyObject = targetState->body->rb->gameObject();
        if (bodyObject != objects[0]) objects[1] = bodyObject;
    }
    Ref<Collider> self(&target);
    for (GameObject* go : objects) {
        if (!go) continue;
        std::vector<Ref<Component>> comps;
        comps.reserve(go->components().size());
        for (auto& c : go->components()) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            if (!self || !other) return;  // a callback destroyed one side
            Component* c = ref.get();
            if (!c) continue;
            try {
                call(*c);
            } catch (...) {
                if (Runtime* rt = Runtime::Current())
                    rt->ReportException(std::current_exception(), "physics callback");
            }
        }
    }
}

}  // namespace

bool QvDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && world_.NarrowphaseAllows(a, b);
}

bool QvPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return world_.BroadphaseAllows(static_cast<const btCollisionObject*>(a->m_clientObject),
                                   static_cast<const btCollisionObject*>(b->m_clientObject));
}

btTransform ColliderShapePose(const ColliderState& s) {
    return PhysicsWorldImpl::PoseOf(s.collider->transform()) * s.offset;
}

bool ColliderWorldTransform(const ColliderState& s, btTransform& out) {
    if (!s.shape) return false;
    if (s.object) {
        out = s.object->getWorldTransform();
        return true;
    }
    if (s.body && s.body->inWorld && s.childIndex >= 0 &&
        s.childIndex < s.body->compound->getNumChildShapes()) {
        out = s.body->body->getWorldTransform() * s.body->compound->getChildTransform(s.childIndex);
        return true;
    }
    return false;
}

// ---- world ----

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld& o) : owner(o) {
    InstallCallbacks();
    layerMatrix.fill(0xFFFFFFFFu);
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<QvDispatcher>(config.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      config.get());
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
    bodies.clear();
    colliders.clear();
    world.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
}

// ---- registration ----

void PhysicsWorldImpl::RegisterCollider(Collider& c) {
    if (c.state_) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->world = this;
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
    DetachCollider(*s);
    DropPairsOf(s->id);
    const std::uint64_t iid = c.GetInstanceID();
    for (auto it = ignoredPairs.begin(); it != ignoredPairs.end();)
        it = (it->first == iid || it->second == iid) ? ignoredPairs.erase(it) : std::next(it);
    colliderById.erase(s->id);
    c.state_ = nullptr;
    c.world_ = nullptr;
    auto it = std::find_if(colliders.begin(), colliders.end(), [s](auto& p) { return p.get() == s; });
    if (it != colliders.end()) colliders.erase(it);
}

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
    btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic_ ? 0.0f : rb.mass_, nullptr,
                                                  b->compound.get(), btVector3(1, 1, 1));
    // Sleep only when nearly still (Bullet's own thresholds would freeze slow cars).
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(b.get());
    b->body->setUserIndex(kTagBody);
    b->body->setLinearVelocity(ToBt(rb.velocity_));
    b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.state_ = b.get();
    rb.world_ = this;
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
    for (ColliderState* c : b->children) {
        c->body = nullptr;
        c->childIndex = -1;
        c->needsPlacement = true;
    }
    for (ColliderState* c : b->triggers) {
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
    if (it != bodies.end()) bodies.erase(it);
    writebackOrderDirty = true;
    structureDirty = true;
}

void PhysicsWorldImpl::BodyChanged(Rigidbody& rb, BodyChange change) {
    BodyState* b = rb.state_;
    if (!b) return;
    switch (change) {
        case BodyChange::Mass:
            if (b->placed && !b->needsRebuild) RefreshMass(*b);
            break;
        case BodyChange::Rebuild:
            // Mesh children switch between triangle mesh and hull with the kinematic flag.
            for (ColliderState* c : b->children) c->needsPlacement = true;
            PullBody(*b);
            break;
        case BodyChange::Filter:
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
    for (; t; t = t->parent()) {
        Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->state_ && rb->world_ == this) return rb->state_;
    }
    return nullptr;
}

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
    structureDirty = false;
}

void PhysicsWorldImpl::PlaceCollider(ColliderState& s) {
    Collider& c = *s.collider;
    BodyState* want = FindBody(c.transform());
    const bool trig = c.isTrigger();
    const bool onDynamic = want && !want->rb->isKinematic_;
    bool shapeStale = s.needsShape || !s.shape;
    if (s.isMesh && !shapeStale) {
        const auto& mc = static_cast<const MeshCollider&>(c);
        shapeStale = s.concave != (!mc.convex() && !onDynamic);
    }
    const bool placementStale =
        want != s.body || trig != s.trigger || (!want && !s.object) || (want && trig && !s.object);
    if (shapeStale || placementStale) {
        DetachCollider(s);
        if (shapeStale) BuildShape(s, onDynamic);
        s.trigger = trig;
        s.layer = c.gameObject()->layer();
        s.poseVersion = c.transform()->poseVersion();
        s.body = want;
        if (want) {
            s.localInBody = PoseOf(want->rb->transform()).inverse() * PoseOf(c.transform());
            auto& list = trig ? want->triggers : want->children;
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
    world->addCollisionObject(obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Riders of a body are moved every step; static objects only when their transform moves.
    obj->forceActivationState(s.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    s.object = std::move(obj);
    s.objectInWorld = true;
}

void PhysicsWorldImpl::RemoveColliderObject(ColliderState& s) {
    if (!s.object) return;
    if (s.objectInWorld) world->removeCollisionObject(s.object.get());
    s.objectInWorld = false;
    s.object.reset();
}

void PhysicsWorldImpl::PullBody(BodyState& b) {
    if (b.inWorld) {
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    // The old compound may point at a shape that is about to go: swap in an empty one.
    auto empty = std::make_unique<btCompoundShape>();
    b.body->setCollisionShape(empty.get());
    b.compound = std::move(empty);
    for (ColliderState* c : b.children) c->childIndex = -1;
    b.needsRebuild = true;
    structureDirty = true;
}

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
        float share = totalVolume > 0.0f ? c.volume / totalVolume : 1.0f / static_cast<float>(n);
        btVector3 local;
        if (c.concave || c.volume <= 0.0f) {
            btVector3 mn, mx;
            c.shape->getAabb(btTransform::getIdentity(), mn, mx);
            local = BoxInertia((mx - mn) * 0.5f, share);
        } else {
            c.shape->calculateLocalInertia(share, local);
        }
        const btMatrix3x3& r = frames[i].getBasis();
        btMatrix3x3 rotated = r.scaled(local) * r.transpose();
        btVector3 d = centres[i] - b.com;
        float d2 = d.length2();
        btMatrix3x3 shift(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                          d2 - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                          d2 - d.z() * d.z());
        for (int row = 0; row < 3; ++row) sum[row] += rotated[row] + shift[row] * share;
    }
    b.inertiaPerKg.setValue(std::max(sum[0][0], 1e-7f), std::max(sum[1][1], 1e-7f),
                            std::max(sum[2][2], 1e-7f));
}

void PhysicsWorldImpl::ApplyMassProperties(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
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
    const auto c = static_cast<std::uint32_t>(rb.constraints_);
    auto free = [c](std::uint32_t bit) { return (c & bit) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(2), free(4), free(8)));
    body.setAngularFactor(btVector3(free(16), free(32), free(64)));
    body.setDamping(0.0f, 0.0f);  // drag is applied by the world, per the engine's formula
}

void PhysicsWorldImpl::RebuildBody(BodyState& b) {
    if (b.inWorld) {
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    const btTransform pose = PoseOf(t);
    const btTransform inv = pose.inverse();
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
    const btTransform shift(btQuaternion::getIdentity(), -b.com);
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderState& c = *b.children[i];
        compound->addChildShape(shift * c.localInBody * c.offset, c.shape.get());
        c.childIndex = static_cast<int>(i);
    }
    b.body->setCollisionShape(compound.get());
    b.compound = std::move(compound);
    ApplyMassProperties(b);
    const btTransform bulletPose = pose * btTransform(btQuaternion::getIdentity(), b.com);
    b.body->setWorldTransform(bulletPose);
    b.body->setInterpolationWorldTransform(bulletPose);
    b.poseVersion = t->poseVersion();
    world->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (rb.isKinematic_) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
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
    int depth = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++depth;
    if (depth != b.depth) writebackOrderDirty = true;
    b.depth = depth;
    FollowBody(b);
}

void PhysicsWorldImpl::RefreshMass(BodyState& b) {
    const btTransform pose = BodyPose(b);
    ComputeMassProperties(b);
    const btTransform shift(btQuaternion::getIdentity(), -b.com);
    const int n = b.compound->getNumChildShapes();
    for (int i = 0; i < n; ++i) {
        ColliderState& c = *b.children[static_cast<size_t>(i)];
        b.compound->updateChildTransform(i, shift * c.localInBody * c.offset, i == n - 1);
    }
    ApplyMassProperties(b);
    const btTransform bulletPose = pose * btTransform(btQuaternion::getIdentity(), b.com);
    b.body->setWorldTransform(bulletPose);
    b.body->setInterpolationWorldTransform(bulletPose);
    if (b.inWorld) world->updateSingleAabb(b.body.get());
}

void PhysicsWorldImpl::UpdateWritebackOrder() {
    writebackOrder.clear();
    for (auto& b : bodies) writebackOrder.push_back(b.get());
    std::stable_sort(writebackOrder.begin(), writebackOrder.end(),
                     [](const BodyState* x, const BodyState* y) { return x->depth < y->depth; });
    writebackOrderDirty = false;
}

void PhysicsWorldImpl::CleanPairs(btCollisionObject* obj) {
    if (obj && obj->getBroadphaseHandle())
        world->getPairCache()->cleanProxyFromPairs(obj->getBroadphaseHandle(), dispatcher.get());
}

void PhysicsWorldImpl::CleanPairsOf(const Collider& c) {
    const ColliderState* s = c.state_;
    if (!s || s->world != this) return;
    CleanPairs(s->object ? s->object.get() : (s->body ? s->body->body.get() : nullptr));
}

void PhysicsWorldImpl::CleanAllPairs() {
    btOverlappingPairCache* cache = world->getPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], dispatcher.get());
}

// ---- poses ----

btTransform PhysicsWorldImpl::PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

btTransform PhysicsWorldImpl::BodyPose(const BodyState& b) const {
    return b.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
}

void PhysicsWorldImpl::SetBodyPose(BodyState& b, const btTransform& pose, bool teleport) {
    const btTransform t = pose * btTransform(btQuaternion::getIdentity(), b.com);
    b.body->setWorldTransform(t);
    if (teleport) b.body->setInterpolationWorldTransform(t);
    if (b.inWorld) {
        world->updateSingleAabb(b.body.get());
        if (!b.kinematicInWorld) b.body->activate(true);
    }
    FollowBody(b);
}

void PhysicsWorldImpl::FollowBody(BodyState& b) {
    if (b.triggers.empty()) return;
    const btTransform bodyPose = b.placed ? BodyPose(b) : PoseOf(b.rb->transform());
    for (ColliderState* c : b.triggers) {
        if (!c->object) continue;
        btTransform t = bodyPose * c->localInBody * c->offset;
        c->object->setWorldTransform(t);
        if (c->objectInWorld) world->updateSingleAabb(c->object.get());
    }
}

bool PhysicsWorldImpl::CheckColliderChanges(ColliderState& s) {
    Collider& c = *s.collider;
    const Transform* t = c.transform();
    const int layer = c.gameObject()->layer();
    if (layer != s.layer) {
        s.layer = layer;
        CleanPairs(s.object ? s.object.get() : (s.body ? s.body->body.get() : nullptr));
    }
    bool structural = false;
    if (!(t->lossyScale() == s.builtScale)) {
        s.needsShape = true;
        structural = true;
    }
    if (FindBody(t) != s.body) {
        s.needsPlacement = true;
        structural = true;
    }
    if (s.isMesh) {
        const MeshPtr& mesh = static_cast<const MeshCollider&>(c).sharedMesh();
        if (mesh.get() != s.builtMesh || (mesh && mesh->version() != s.builtMeshVersion)) {
            s.needsShape = true;
            structural = true;
        }
    }
    if (structural) structureDirty = true;
    return structural;
}

void PhysicsWorldImpl::SyncTransforms() {
    Flush();
    for (auto& sp : colliders) {
        ColliderState& s = *sp;
        if (s.body || !s.object) continue;  // body parts move with their body
        const Transform* t = s.collider->transform();
        const unsigned v = t->poseVersion();
        bool meshEdited = false;
        if (s.isMesh) {
            const MeshPtr& mesh = static_cast<const MeshCollider&>(*s.collider).sharedMesh();
            meshEdited = mesh && mesh->version() != s.builtMeshVersion;
        }
        if (v == s.poseVersion && !meshEdited) continue;
        s.poseVersion = v;
        if (CheckColliderChanges(s)) continue;  // rebuilt by the flush below
        const btTransform pose = ColliderShapePose(s);
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        world->updateSingleAabb(s.object.get());
    }
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        Transform* t = b.rb->transform();
        const unsigned v = t->poseVersion();
        bool moved = false;
        if (v != b.poseVersion) {
            b.poseVersion = v;
            // A kinematic body follows its transform with the velocity of the motion; a dynamic one
            // is teleported.
            SetBodyPose(b, PoseOf(t), !b.kinematicInWorld);
            moved = true;
        }
        if (b.movePosition || b.moveRotation) {
            btTransform pose = BodyPose(b);
            if (b.movePosition) pose.setOrigin(b.moveTargetPosition);
            if (b.moveRotation) pose.setRotation(b.moveTargetRotation);
            b.movePosition = b.moveRotation = false;
            SetBodyPose(b, pose, !b.kinematicInWorld);
            t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            b.poseVersion = t->poseVersion();
            moved = true;
        }
        bool massDirty = false;
        bool ridersMoved = false;
        const btTransform inv = PoseOf(t).inverse();
        auto checkPart = [&](ColliderState& c, bool& changed) {
            const Transform* ct = c.collider->transform();
            const unsigned cv = ct->poseVersion();
            bool meshEdited = false;
            if (c.isMesh) {
                const MeshPtr& mesh = static_cast<const MeshCollider&>(*c.collider).sharedMesh();
                meshEdited = mesh && mesh->version() != c.builtMeshVersion;
            }
            if (cv == c.poseVersion && !meshEdited) return;
            c.poseVersion = cv;
            if (CheckColliderChanges(c)) return;
            btTransform local = inv * PoseOf(ct);
            if (!NearlyEqual(local, c.localInBody)) {
                c.localInBody = local;
                changed = true;
            }
        };
        for (ColliderState* c : b.children) checkPart(*c, massDirty);
        for (ColliderState* c : b.triggers) checkPart(*c, ridersMoved);
        if (massDirty) RefreshMass(b);
        if (!moved && (massDirty || ridersMoved)) FollowBody(b);
    }
    if (structureDirty) Flush();
}

// ---- step ----

void PhysicsWorldImpl::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt) || stepping) return;
    stepping = true;
    SyncTransforms();
    PrepareBodies(dt);
    for (auto& b : bodies) {
        if (!b->inWorld || b->wheels.empty()) continue;
        UpdateSprungMasses(*b);
        for (WheelState* w : b->wheels) SimulateWheel(*w, dt);
    }
    world->stepSimulation(dt, 1, dt);
    WriteBack();
    // Bring the broad phase up to date with the new poses so queries after the step are exact.
    world->updateAabbs();
    stepping = false;
    ProcessContacts();
}

void PhysicsWorldImpl::PrepareBodies(float dt) {
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        btRigidBody& r = *b.body;
        if (b.kinematicInWorld) {
            b.activeBeforeStep = false;
            b.pendingDv.setZero();
            b.pendingDw.setZero();
            continue;
        }
        const Rigidbody& rb = *b.rb;
        if (!b.pendingDv.isZero() || !b.pendingDw.isZero()) {
            r.setLinearVelocity(r.getLinearVelocity() + b.pendingDv * r.getLinearFactor());
            r.setAngularVelocity(r.getAngularVelocity() + b.pendingDw * r.getAngularFactor());
            r.activate(true);
            b.pendingDv.setZero();
            b.pendingDw.setZero();
        }
        b.activeBeforeStep = r.isActive();
        if (b.activeBeforeStep) {
            r.setLinearVelocity(r.getLinearVelocity() * (1.0f / (1.0f + dt * rb.drag_)));
            r.setAngularVelocity(r.getAngularVelocity() * (1.0f / (1.0f + dt * rb.angularDrag_)));
            ClampAngular(r, rb.maxAngularVelocity_);
        }
        b.preStepVelocity = r.getLinearVelocity();
    }
}

void PhysicsWorldImpl::WriteBack() {
    for (BodyState* bp : writebackOrder) {
        BodyState& b = *bp;
        if (!b.inWorld) continue;
        if (b.kinematicInWorld) {
            b.preStepVelocity = b.body->getLinearVelocity();  // the velocity of this step's motion
            continue;
        }
        if (!b.activeBeforeStep) continue;
        btRigidBody& r = *b.body;
        ClampAngular(r, b.rb->maxAngularVelocity_);
        const btTransform pose = BodyPose(b);
        if (!Finite(pose.getOrigin())) continue;  // never write a poisoned pose into the scene
        Transform* t = b.rb->transform();
        t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.poseVersion = t->poseVersion();
        for (ColliderState* c : b.children) c->poseVersion = c->collider->transform()->poseVersion();
        for (ColliderState* c : b.triggers) c->poseVersion = c->collider->transform()->poseVersion();
        FollowBody(b);
    }
}

void PhysicsWorldImpl::UpdateSprungMasses(BodyState& b) {
    const float share =
        b.wheels.empty() || b.kinematicInWorld ? 0.0f : b.rb->mass_ / static_cast<float>(b.wheels.size());
    for (WheelState* w : b.wheels) w->wheel->sprungMass_ = share;
}

// ---- filtering ----

ObjectInfo PhysicsWorldImpl::Classify(const btCollisionObject* o) const {
    if (!o) return {};
    if (o->getUserIndex() == kTagBody) return {static_cast<BodyState*>(o->getUserPointer()), nullptr, true};
    if (o->getUserIndex() == kTagCollider) {
        auto* s = static_cast<ColliderState*>(o->getUserPointer());
        return {s->body, s, true};
    }
    return {};
}

bool PhysicsWorldImpl::ShouldCollide(const ColliderState& a, const ColliderState& b) const {
    if (!LayersCollide(a.layer, b.layer)) return false;
    if (!ignoredPairs.empty()) {
        std::uint64_t x = a.collider->GetInstanceID(), y = b.collider->GetInstanceID();
        if (ignoredPairs.count({std::min(x, y), std::max(x, y)})) return false;
    }
    return true;
}

// Rules that only change when an object is re-added: nothing touches itself, statics never touch
// statics, solids need one dynamic body, triggers need a body on either side.
bool PhysicsWorldImpl::BroadphaseAllows(const btCollisionObject* a, const btCollisionObject* b) const {
    ObjectInfo x = Classify(a), y = Classify(b);
    if (!x.known || !y.known) return true;
    if (x.body && x.body == y.body) return false;
    if (!x.body && !y.body) return false;
    const bool trig = (x.collider && x.collider->trigger) || (y.collider && y.collider->trigger);
    if (trig) return true;
    const bool dynX = x.body && !x.body->kinematicInWorld;
    const bool dynY = y.body && !y.body->kinematicInWorld;
    return dynX || dynY;
}

// Rules that can change at any time; asked again every step.
bool PhysicsWorldImpl::NarrowphaseAllows(const btCollisionObject* a, const btCollisionObject* b) const {
    ObjectInfo x = Classify(a), y = Classify(b);
    if (!x.known || !y.known) return true;
    if (x.body && !x.body->rb->detectCollisions_) return false;
    if (y.body && !y.body->rb->detectCollisions_) return false;
    if (x.collider && y.collider) return ShouldCollide(*x.collider, *y.collider);
    return true;  // compound children are filtered one by one (ChildPairAllowed)
}

// ---- contacts and events ----

ColliderState* PhysicsWorldImpl::ResolveContactCollider(const btCollisionObject* obj,
                                                        const btManifoldPoint& pt, bool side0) const {
    if (pt.m_partId0 == kContactMarker && pt.m_partId1 == kContactMarker) {
        auto it = colliderById.find(side0 ? pt.m_index0 : pt.m_index1);
        if (it != colliderById.end()) return it->second;
    }
    ObjectInfo info = Classify(obj);
    if (info.collider) return info.collider;
    if (info.body && info.body->children.size() == 1) return info.body->children[0];
    return nullptr;
}

void PhysicsWorldImpl::DropPairsOf(int colliderId) {
    auto drop = [colliderId](std::vector<TrackedPair>& list) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [colliderId](const TrackedPair& p) {
                                      return p.key.a == colliderId || p.key.b == colliderId;
                                  }),
                   list.end());
    };
    drop(triggerPairs);
    drop(collisionPairs);
}

namespace {

struct RawContact {
    btVector3 point, normal;  // normal towards the pair's first (lower id) collider
    float separation;
    float impulse;
};

struct PointRecord {
    PhysicsWorldImpl::PairKey key;
    ColliderState* a;
    ColliderState* b;
    bool trigger;
    RawContact contact;
};

enum class Phase { Enter, Stay, Exit };

struct PendingEvent {
    Phase phase = Phase::Enter;
    bool trigger = false;
    Ref<Collider> a, b;
    std::vector<RawContact> contacts;
    btVector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
};

btVector3 VelocityOf(const ColliderState* s) {
    return s && s->body && s->body->inWorld ? s->body->preStepVelocity : btVector3(0, 0, 0);
}

Collision MakeCollision(const PendingEvent& e, bool forA, Collider& self, Collider& other,
                        Rigidbody* otherBody) {
    Collision c;
    c.collider = &other;
    c.gameObject = other.gameObject();
    c.rigidbody = otherBody;
    c.transform = otherBody ? otherBody->transform() : other.transform();
    const float sign = forA ? 1.0f : -1.0f;
    btVector3 impulse(0, 0, 0);
    c.contacts.reserve(e.contacts.size());
    for (const RawContact& rc : e.contacts) {
        ContactPoint p;
        p.point = FromBt(rc.point);
        p.normal = FromBt(rc.normal * sign);
        p.separation = rc.separation;
        p.thisCollider = &self;
        p.otherCollider = &other;
        c.contacts.push_back(p);
        impulse += rc.normal * (rc.impulse * sign);
    }
    c.relativeVelocity = FromBt(forA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB);
    c.impulse = FromBt(impulse);
    return c;
}

}  // namespace

void PhysicsWorldImpl::ProcessContacts() {
    // Gather the touching points of this step by collider pair.
    std::vector<PointRecord> points;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* s0 = ResolveContactCollider(m->getBody0(), pt, true);
            ColliderState* s1 = ResolveContactCollider(m->getBody1(), pt, false);
            if (!s0 || !s1 || s0 == s1) continue;
            const bool trig = s0->trigger || s1->trigger;
            const float d = pt.getDistance();
            if (trig ? d > 0.0f : d > kContactReportDistance) continue;
            const bool flip = s0->id > s1->id;
            PointRecord r;
            r.a = flip ? s1 : s0;
            r.b = flip ? s0 : s1;
            r.key = {r.a->id, r.b->id};
            r.trigger = trig;
            // m_normalWorldOnB points from body 1 towards body 0.
            r.contact.normal = flip ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            r.contact.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            r.contact.separation = d;
            r.contact.impulse = pt.getAppliedImpulse();
            points.push_back(r);
        }
    }
    std::stable_sort(points.begin(), points.end(),
                     [](const PointRecord& x, const PointRecord& y) { return x.key < y.key; });

    struct Current {
        PairKey key;
        ColliderState* a;
        ColliderState* b;
        std::vector<RawContact> contacts;
    };
    std::vector<Current> currentTriggers, currentCollisions;
    for (size_t i = 0; i < points.size();) {
        size_t j = i;
        Current cur{points[i].key, points[i].a, points[i].b, {}};
        const bool trig = points[i].trigger;
        for (; j < points.size() && points[j].key == points[i].key; ++j)
            if (!trig) cur.contacts.push_back(points[j].contact);
        (trig ? currentTriggers : currentCollisions).push_back(std::move(cur));
        i = j;
    }

    // Compare with the previous step: enter, stay, exit, in pair order.
    std::vector<PendingEvent> events;
    auto diff = [&](std::vector<TrackedPair>& previous, std::vector<Current>& current, bool trig) {
        std::vector<TrackedPair> next;
        next.reserve(current.size());
        size_t p = 0, c = 0;
        while (p < previous.size() || c < current.size()) {
            const bool takePrev =
                c >= current.size() || (p < previous.size() && previous[p].key < current[c].key);
            const bool same = p < previous.size() && c < current.size() && previous[p].key == current[c].key;
            if (takePrev && !same) {
                PendingEvent e;
                e.phase = Phase::Exit;
                e.trigger = trig;
                e.a = previous[p].a;
                e.b = previous[p].b;
                events.push_back(std::move(e));
                ++p;
                continue;
            }
            Current& cur = current[c];
            PendingEvent e;
            e.phase = same ? Phase::Stay : Phase::Enter;
            e.trigger = trig;
            e.a = cur.a->collider;
            e.b = cur.b->collider;
            e.contacts = std::move(cur.contacts);
            e.velocityA = VelocityOf(cur.a);
            e.velocityB = VelocityOf(cur.b);
            events.push_back(std::move(e));
            next.push_back({cur.key, Ref<Collider>(cur.a->collider), Ref<Collider>(cur.b->collider)});
            if (same) ++p;
            ++c;
        }
        previous = std::move(next);
    };
    diff(triggerPairs, currentTriggers, true);
    diff(collisionPairs, currentCollisions, false);
    if (events.empty()) return;

    // Callbacks may destroy objects or change the world: everything below goes through weak
    // references and the states are only read before the first callback of each event.
    for (PendingEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // Colliders that left the world (destroyed or disabled by an earlier callback) hear nothing.
        if (!a || !b || !a->state_ || !b->state_) continue;
        const ColliderState* sa = a->state_;
        const ColliderState* sb = b->state_;
        if (e.trigger) {
            auto send = [&e](Collider& other) {
                return [&e, &other](Component& c) {
                    switch (e.phase) {
                        case Phase::Enter:
                            c.OnTriggerEnter(other);
                            break;
                        case Phase::Stay:
                            c.OnTriggerStay(other);
                            break;
                        case Phase::Exit:
                            c.OnTriggerExit(other);
                            break;
                    }
                };
            };
            SendToTargets(sa, *a, e.b, send(*b));
            if (!e.a || !e.b || !a->state_ || !b->state_) continue;
            SendToTargets(b->state_, *b, e.a, send(*a));
        } else {
            Rigidbody* bodyA = sa && sa->body ? sa->body->rb : nullptr;
            Rigidbody* bodyB = sb && sb->body ? sb->body->rb : nullptr;
            const Collision forA = MakeCollision(e, true, *a, *b, bodyB);
            const Collision forB = MakeCollision(e, false, *b, *a, bodyA);
            auto send = [&e](const Collision& col) {
                return [&e, &col](Component& c) {
                    switch (e.phase) {
                        case Phase::Enter:
                            c.OnCollisionEnter(col);
                            break;
                        case Phase::Stay:
                            c.OnCollisionStay(col);
                            break;
                        case Phase::Exit:
                            c.OnCollisionExit(col);
                            break;
                    }
                };
            };
            SendToTargets(sa, *a, e.b, send(forA));
            if (!e.a || !e.b || !a->state_ || !b->state_) continue;
            SendToTargets(b->state_, *b, e.a, send(forB));
        }
    }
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
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return;
    impl_->gravity = g;
    impl_->world->setGravity(ToBt(g));  // every body that uses gravity
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return;
    auto& m = impl_->layerMatrix;
    const auto l1 = static_cast<size_t>(layer1), l2 = static_cast<size_t>(layer2);
    if (ignore) {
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
    std::pair<std::uint64_t, std::uint64_t> key{std::min(x, y), std::max(x, y)};
    if (ignore)
        impl_->ignoredPairs.insert(key);
    else
        impl_->ignoredPairs.erase(key);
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
