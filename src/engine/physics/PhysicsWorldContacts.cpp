// The physics world's filters and contact events: the callbacks Bullet calls during collision
// detection (contact marking, material mixing, compound child pairs), the layer matrix and ignored
// pairs, and the trigger and collision messages sent after each step.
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

void InstallContactCallbacks() {
    gContactAddedCallback = &OnContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

bool QvDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    return btCollisionDispatcher::needsCollision(a, b) && world_.NarrowphaseAllows(a, b);
}

bool QvPairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return world_.BroadphaseAllows(static_cast<const btCollisionObject*>(a->m_clientObject),
                                   static_cast<const btCollisionObject*>(b->m_clientObject));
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

const ColliderState* PhysicsWorldImpl::StateOf(const Collider& collider) {
    return collider.state_;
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

// The touching points of this step (triggers at any overlap, solids within the report distance),
// by collider pair in id order.
std::vector<PointRecord> TouchingPoints(const PhysicsWorldImpl& world) {
    std::vector<PointRecord> points;
    const int manifolds = world.dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = world.dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderState* s0 = world.ResolveContactCollider(m->getBody0(), pt, true);
            ColliderState* s1 = world.ResolveContactCollider(m->getBody1(), pt, false);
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
    return points;
}

// A pair touching in this step, with its contacts (none for a trigger pair).
struct CurrentPair {
    PhysicsWorldImpl::PairKey key;
    ColliderState* a;
    ColliderState* b;
    std::vector<RawContact> contacts;
};

// The sorted points as one entry per pair, trigger pairs and solid pairs apart.
void GroupByPair(const std::vector<PointRecord>& points, std::vector<CurrentPair>& triggers,
                 std::vector<CurrentPair>& collisions) {
    for (size_t i = 0; i < points.size();) {
        size_t j = i;
        CurrentPair cur{points[i].key, points[i].a, points[i].b, {}};
        const bool trig = points[i].trigger;
        for (; j < points.size() && points[j].key == points[i].key; ++j)
            if (!trig) cur.contacts.push_back(points[j].contact);
        (trig ? triggers : collisions).push_back(std::move(cur));
        i = j;
    }
}

// Compares this step's pairs with the previous step's, in pair order: a pair only in the previous
// step exits, one in both stays, a new one enters. The previous list becomes this step's.
void DiffPairs(std::vector<PhysicsWorldImpl::TrackedPair>& previous, std::vector<CurrentPair>& current,
               bool trig, std::vector<PendingEvent>& events) {
    std::vector<PhysicsWorldImpl::TrackedPair> next;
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
        CurrentPair& cur = current[c];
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
}

// Sends a trigger event to both sides, the second only while both are still in the world.
void SendTriggerEvent(PendingEvent& e, Collider& a, Collider& b) {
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
    SendToTargets(PhysicsWorldImpl::StateOf(a), a, e.b, send(b));
    if (!e.a || !e.b || !PhysicsWorldImpl::StateOf(a) || !PhysicsWorldImpl::StateOf(b)) return;
    SendToTargets(PhysicsWorldImpl::StateOf(b), b, e.a, send(a));
}

// Sends a collision event to both sides, each with the collision as it sees it; the second only
// while both are still in the world.
void SendCollisionEvent(PendingEvent& e, Collider& a, Collider& b) {
    const ColliderState* sa = PhysicsWorldImpl::StateOf(a);
    const ColliderState* sb = PhysicsWorldImpl::StateOf(b);
    Rigidbody* bodyA = sa && sa->body ? sa->body->rb : nullptr;
    Rigidbody* bodyB = sb && sb->body ? sb->body->rb : nullptr;
    const Collision forA = MakeCollision(e, true, a, b, bodyB);
    const Collision forB = MakeCollision(e, false, b, a, bodyA);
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
    SendToTargets(sa, a, e.b, send(forA));
    if (!e.a || !e.b || !PhysicsWorldImpl::StateOf(a) || !PhysicsWorldImpl::StateOf(b)) return;
    SendToTargets(PhysicsWorldImpl::StateOf(b), b, e.a, send(forB));
}

}  // namespace

void PhysicsWorldImpl::ProcessContacts() {
    const std::vector<PointRecord> points = TouchingPoints(*this);
    std::vector<CurrentPair> currentTriggers, currentCollisions;
    GroupByPair(points, currentTriggers, currentCollisions);
    std::vector<PendingEvent> events;
    DiffPairs(triggerPairs, currentTriggers, true, events);
    DiffPairs(collisionPairs, currentCollisions, false, events);
    if (events.empty()) return;

    // Callbacks may destroy objects or change the world: everything below goes through weak
    // references and the states are only read before the first callback of each event.
    for (PendingEvent& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        // Colliders that left the world (destroyed or disabled by an earlier callback) hear nothing.
        if (!a || !b || !a->state_ || !b->state_) continue;
        if (e.trigger)
            SendTriggerEvent(e, *a, *b);
        else
            SendCollisionEvent(e, *a, *b);
    }
}

}  // namespace Engine
