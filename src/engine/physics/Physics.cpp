/*
 * Static entry points for physics queries and settings, which forward to the PhysicsWorld held by
 * the Runtime. A cast or overlap checks its input, calls PrepareQuery(), builds a filter and a
 * temporary Bullet shape if it needs one, then runs the query and converts the result to engine
 * types. Invalid input counts as a miss or an empty list, not an error. ClosestPoint stands apart:
 * it computes its answer from the collider's own parameters and a given pose, without using the
 * world.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

PhysicsWorld& World() {
    return Runtime::Get().GetSystem<PhysicsWorld>();
}

// Collide includes triggers whatever the world setting is, UseGlobal follows the world's flag, and
// any other value leaves triggers out.
QueryFilter MakeFilter(const PhysicsWorld& w, LayerMask mask, QueryTriggerInteraction q) {
    QueryFilter f;
    f.mask = mask.value;
    f.hitTriggers = q == QueryTriggerInteraction::Collide ||
                    (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
    return f;
}

RaycastHit ToHit(const QueryHit& q) {
    RaycastHit h;
    h.point = FromBt(q.point);
    h.normal = FromBt(q.normal);
    h.distance = q.distance;
    Collider* c = q.state->collider;
    Rigidbody* rb = q.state->body ? q.state->body->rb : nullptr;
    h.collider = c;
    h.rigidbody = rb;
    // A collider that is part of a body reports the body's transform, which may belong to an
    // ancestor object; a static one reports its own.
    h.transform = rb ? rb->transform() : c->transform();
    if (q.state->isMesh && q.state->concave && q.triangle >= 0) {
        const auto& map = q.state->triangleMap;
        // An empty map means the triangle number is reported as it is. Otherwise it is looked up:
        // with a map of {0, 2}, triangle 1 reports 2 and triangle 5, being out of range, reports
        // -1.
        h.triangleIndex =
            map.empty()
                ? q.triangle
                : (static_cast<size_t>(q.triangle) < map.size() ? map[static_cast<size_t>(q.triangle)] : -1);
    }
    return h;
}

// Prepares a cast direction as a unit vector, so distances do not depend on the length the caller
// passed. Returns false for non-finite input and for directions of length 1e-5 or less, which
// normalized() turns into zero; dir is then left unset.
bool Direction(Vector3 origin, Vector3 direction, btVector3& dir) {
    if (!Finite(origin) || !Finite(direction)) return false;
    Vector3 d = direction.normalized();
    if (d.sqrMagnitude() == 0.0f) return false;
    dir = ToBt(d);
    return true;
}

}  // namespace

Vector3 Physics::gravity() {
    return World().gravity();
}
void Physics::SetGravity(Vector3 g) {
    World().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return World().queriesHitTriggers;
}
// MakeFilter reads this flag for each query, so a change takes effect from the next UseGlobal
// query.
void Physics::SetQueriesHitTriggers(bool hit) {
    World().queriesHitTriggers = hit;
}
bool Physics::autoSyncTransforms() {
    return World().autoSyncTransforms;
}
void Physics::SetAutoSyncTransforms(bool sync) {
    World().autoSyncTransforms = sync;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction query) {
    btVector3 dir;
    if (!Direction(origin, direction, dir)) return false;
    PhysicsWorld& w = World();
    w.impl().PrepareQuery();
    QueryHit q;
    // The caller's hit is written only on success, so after a miss it keeps its old contents.
    if (!w.impl().RayClosest(ToBt(origin), dir, maxDistance, MakeFilter(w, mask, query), q)) return false;
    hit = ToHit(q);
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction query) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, mask, query);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction query) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, mask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            LayerMask mask, QueryTriggerInteraction query) {
    std::vector<RaycastHit> out;
    btVector3 dir;
    if (!Direction(origin, direction, dir)) return out;
    PhysicsWorld& w = World();
    w.impl().PrepareQuery();
    for (const QueryHit& q : w.impl().RayAll(ToBt(origin), dir, maxDistance, MakeFilter(w, mask, query)))
        out.push_back(ToHit(q));
    return out;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask,
                       QueryTriggerInteraction query) {
    Vector3 d = end - start;
    float len = d.magnitude();
    // Also rejects a NaN length. The vector goes on unnormalised because Raycast normalises it,
    // while its length becomes the range: from z = 0 to z = 5 the ray stops after 5.
    if (!(len > 0.0f)) return false;
    return Raycast(start, d, hit, len, mask, query);
}

bool Physics::Linecast(Vector3 start, Vector3 end, LayerMask mask, QueryTriggerInteraction query) {
    RaycastHit hit;
    return Linecast(start, end, hit, mask, query);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, QueryTriggerInteraction query) {
    btVector3 dir;
    // Written as a negated comparison so that a NaN radius fails as well as zero and negative
    // ones.
    if (!Direction(origin, direction, dir) || !(radius > 0.0f) || !std::isfinite(radius)) return false;
    PhysicsWorld& w = World();
    w.impl().PrepareQuery();
    btSphereShape sphere(radius);
    QueryHit q;
    if (!w.impl().SweepClosest(sphere, btQuaternion::getIdentity(), ToBt(origin), dir, maxDistance,
                               MakeFilter(w, mask, query), q))
        return false;
    hit = ToHit(q);
    return true;
}

bool Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, RaycastHit& hit,
                      Quaternion orientation, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction query) {
    btVector3 dir;
    if (!Direction(center, direction, dir) || !Finite(halfExtents)) return false;
    // Signs are dropped and each half extent is at least 1e-4, so a flat box still has some
    // thickness: (1, 0, -2) becomes (1, 0.0001, 2).
    const btVector3 half(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                         std::max(std::fabs(halfExtents.z), 1e-4f));
    PhysicsWorld& w = World();
    w.impl().PrepareQuery();
    btBoxShape box(half);
    // Bullet takes the margin out of the box's inner core, so it must stay below the smallest half
    // extent. A half extent of 0.01 gives a margin of 0.005, and from 0.02 upwards the cap of 0.01
    // applies.
    box.setMargin(std::min(0.01f, 0.5f * std::min({half.x(), half.y(), half.z()})));
    QueryHit q;
    if (!w.impl().SweepClosest(box, ToBt(orientation.normalized()), ToBt(center), dir, maxDistance,
                               MakeFilter(w, mask, query), q))
        return false;
    hit = ToHit(q);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, LayerMask mask,
                                              QueryTriggerInteraction query) {
    std::vector<Collider*> out;
    // Unlike SphereCast, a radius of zero is accepted here; it is raised to 1e-4 below and acts
    // almost as a point test.
    if (!Finite(position) || !(radius >= 0.0f) || !std::isfinite(radius)) return out;
    PhysicsWorld& w = World();
    w.impl().PrepareQuery();
    btSphereShape sphere(std::max(radius, 1e-4f));
    for (ColliderState* s : w.impl().Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(position)),
                                             MakeFilter(w, mask, query)))
        out.push_back(s->collider);
    return out;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           LayerMask mask, QueryTriggerInteraction query) {
    std::vector<Collider*> out;
    if (!Finite(center) || !Finite(halfExtents)) return out;
    const btVector3 half(std::max(std::fabs(halfExtents.x), 1e-4f), std::max(std::fabs(halfExtents.y), 1e-4f),
                         std::max(std::fabs(halfExtents.z), 1e-4f));
    PhysicsWorld& w = World();
    w.impl().PrepareQuery();
    btBoxShape box(half);
    // Same rule as in BoxCast but with a cap of 0.04, reached once the smallest half extent is
    // 0.08.
    box.setMargin(std::min(0.04f, 0.5f * std::min({half.x(), half.y(), half.z()})));
    for (ColliderState* s : w.impl().Overlap(box, btTransform(ToBt(orientation.normalized()), ToBt(center)),
                                             MakeFilter(w, mask, query)))
        out.push_back(s->collider);
    return out;
}

// Collects the full overlap list just to test whether it is empty, so it costs as much as
// OverlapSphere. Invalid input gives false.
bool Physics::CheckSphere(Vector3 position, float radius, LayerMask mask, QueryTriggerInteraction query) {
    return !OverlapSphere(position, radius, mask, query).empty();
}

// Works in a frame with the pose's position and rotation removed but the scale applied to the
// shape, so lengths there equal world lengths. The pose comes from the arguments, whereas the
// scale comes from the collider's transform. Points inside, non-finite input and unsupported
// shapes return the point unchanged.
Vector3 Physics::ClosestPoint(Vector3 point, const Collider& collider, Vector3 position,
                              Quaternion rotation) {
    if (!Finite(point) || !Finite(position)) return point;
    const Quaternion rot = rotation.normalized();
    const Vector3 lossy = collider.transform()->lossyScale();
    // Sizes use the absolute scale, while centres use the signed one so that a negative scale
    // mirrors their offset.
    const Vector3 scale{std::fabs(lossy.x), std::fabs(lossy.y), std::fabs(lossy.z)};
    const Vector3 local = Quaternion::Inverse(rot) * (point - position);
    auto toWorld = [&](Vector3 p) { return position + rot * p; };
    // Nearest point of a sphere swept along a segment (a sphere when the segment is a point).
    auto capsule = [&](Vector3 centre, Vector3 axis, float halfLength, float radius) {
        Vector3 d = local - centre;
        float t = std::clamp(Vector3::Dot(d, axis), -halfLength, halfLength);
        Vector3 onAxis = centre + axis * t;
        Vector3 out = local - onAxis;
        float len = out.magnitude();
        // Besides handling points inside, this keeps the division below from seeing a zero length,
        // since the radius is never negative here.
        if (len <= radius) return point;
        return toWorld(onAxis + out * (radius / len));
    };
    if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        Vector3 c = Vector3::Scale(box->center(), lossy);
        Vector3 h = Vector3::Scale(box->size(), scale) * 0.5f;
        // The size may be negative, and std::clamp needs its lower bound not to exceed the upper
        // one.
        h = {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
        Vector3 d = local - c;
        if (std::fabs(d.x) <= h.x && std::fabs(d.y) <= h.y && std::fabs(d.z) <= h.z) return point;
        // Clamping each axis on its own gives the nearest point of a box. With half extents of 1,
        // the offset (3, 0.5, -2) becomes (1, 0.5, -1).
        return toWorld(
            c + Vector3{std::clamp(d.x, -h.x, h.x), std::clamp(d.y, -h.y, h.y), std::clamp(d.z, -h.z, h.z)});
    }
    if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        // A sphere stays round under uneven scale by taking the largest factor: radius 0.5 with
        // scale (1, 2, 1) becomes 1. The zero half length below reduces the capsule to a sphere.
        float r = std::fabs(sphere->radius()) * std::max({scale.x, scale.y, scale.z});
        return capsule(Vector3::Scale(sphere->center(), lossy), Vector3::up(), 0.0f, r);
    }
    if (auto* cap = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const int axis = cap->direction();
        Vector3 dir;
        dir[axis] = 1.0f;
        // The radius follows the larger scale of the two axes across the capsule; for direction 1
        // these are z and x.
        float r = std::fabs(cap->radius()) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        // Half the distance between the cap centres, as the height includes both caps: height 2
        // and radius 0.5 at scale 1 give 0.5. A capsule no taller than its diameter gives 0 and is
        // treated as a sphere.
        float half = std::max(0.0f, 0.5f * std::fabs(cap->height()) * scale[axis] - r);
        return capsule(Vector3::Scale(cap->center(), lossy), dir, half, r);
    }
    if (auto* mc = dynamic_cast<const MeshCollider*>(&collider)) {
        const Mesh* mesh = mc->sharedMesh().get();
        if (!mc->convex() || !mesh || mesh->vertices.empty()) return point;
        std::vector<btScalar> pts;
        pts.reserve(mesh->vertices.size() * 3);
        for (const Vector3& v : mesh->vertices) {
            // Scale is applied to the vertices because the hull's transform below carries only
            // rotation and position.
            Vector3 p = Vector3::Scale(v, lossy);
            // One non-finite vertex would spoil the hull, so such vertices are left out.
            if (!Finite(p)) continue;
            pts.insert(pts.end(), {p.x, p.y, p.z});
        }
        if (pts.empty()) return point;
        // Points are packed as three scalars each, hence the count of size / 3 and the stride of
        // three scalars.
        btConvexHullShape hull(pts.data(), static_cast<int>(pts.size() / 3),
                               static_cast<int>(3 * sizeof(btScalar)));
        // With no margin on the hull and a probe of radius zero, the measured distance is that
        // from the point to the hull itself.
        hull.setMargin(0.0f);
        btSphereShape probe(0.0f);
        btVoronoiSimplexSolver simplex;
        btGjkEpaPenetrationDepthSolver depth;
        // The order matters: Bullet reports the contact point on the second shape, so the hull
        // must come second for m_pointInWorld to lie on it.
        btGjkPairDetector gjk(&probe, &hull, &simplex, &depth);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(point));
        in.m_transformB = btTransform(ToBt(rot), ToBt(position));
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        // A distance of zero or less means the point touches the hull or is inside it.
        if (!out.m_hasResult || out.m_distance <= 0.0f) return point;
        return FromBt(out.m_pointInWorld);
    }
    return point;
}

// This and the calls after it pass their arguments straight to the world, with no checks here.
void Physics::IgnoreCollision(const Collider* a, const Collider* b, bool ignore) {
    World().IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    return World().GetIgnoreCollision(a, b);
}
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return World().GetIgnoreLayerCollision(layer1, layer2);
}
void Physics::SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace Engine
