// The physics world's casts: rays, sweeps and overlaps against the colliders, filtered by layer
// mask, triggers and the caster's own body, with hits in a deterministic order.
#include "engine/physics/PhysicsWorldImpl.h"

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
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {

// Visits the broad-phase proxies along a segment (grown by a box for sweeps) and hands every
// collider the filter accepts, compound children one by one, to `test`.
template <class Test>
struct CastVisitor : btBroadphaseRayCallback {
    PhysicsWorldImpl& world;
    const QueryFilter& filter;
    Test& test;

    // Prepares the values Bullet's ray-box test expects. A cast from the origin to (0, 0, -4) has
    // direction (0, 0, -1), inverse (BT_LARGE_FLOAT, BT_LARGE_FLOAT, -1), signs (0, 0, 1) and
    // length 4. The large value stands in for a division by zero.
    CastVisitor(PhysicsWorldImpl& w, const QueryFilter& f, Test& t, const btVector3& from,
                const btVector3& to)
        : world(w), filter(f), test(t) {
        btVector3 dir = to - from;
        float len = dir.length();
        if (len > 0.0f) dir /= len;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        m_lambda_max = len;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        ObjectInfo info = world.Classify(obj);
        // Returning true lets the walk go on; an object that Classify does not know is simply
        // passed over.
        if (!info.known) return true;
        if (info.collider) {
            if (world.Accepts(filter, *info.collider))
                test(obj, *info.collider, obj->getCollisionShape(), obj->getWorldTransform());
        } else if (info.body) {
            // A body is one proxy for all its solid children, so the filter is applied to each
            // child. The compound and the child list run in parallel, and a childIndex that does
            // not match means the child is not in this compound.
            btCompoundShape& compound = *info.body->compound;
            const int n = compound.getNumChildShapes();
            for (int i = 0; i < n && static_cast<size_t>(i) < info.body->children.size(); ++i) {
                ColliderState& c = *info.body->children[static_cast<size_t>(i)];
                if (c.childIndex != i || !world.Accepts(filter, c)) continue;
                test(obj, c, compound.getChildShape(i),
                     obj->getWorldTransform() * compound.getChildTransform(i));
            }
        }
        return true;
    }
};

// Ray results: the closest hit, or the closest hit of every collider.
struct RayCollector : btCollisionWorld::RayResultCallback {
    // The caller sets this before each narrow-phase test; it is how a hit is tied to its collider,
    // as Bullet just reports the collision object, which may be a whole body.
    ColliderState* current = nullptr;
    std::vector<QueryHit>* all = nullptr;
    QueryHit best;
    bool found = false;

    // Fractions run along the cast from 0 at the start to 1 at the end. The returned value is the
    // limit beyond which further hits need no report.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A ray starting inside a shape (or on its surface) does not see it.
        if (!(r.m_hitFraction > 0.0f)) return m_closestHitFraction;
        QueryHit h;
        h.state = current;
        h.normal = normalInWorldSpace
                       ? r.m_hitNormalLocal
                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.distance = r.m_hitFraction;  // a fraction until the caller scales it
        h.triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // In this mode the limit is not lowered, so colliders behind the first one are still
        // reported. Hits of one collider arrive together, so comparing with the last entry is
        // enough: fractions 0.6 then 0.3 leave a single entry of 0.3.
        if (all) {
            if (!all->empty() && all->back().state == current) {
                if (h.distance < all->back().distance) all->back() = h;
            } else {
                all->push_back(h);
            }
            return m_closestHitFraction;
        }
        // No comparison is needed: hits beyond m_closestHitFraction are not reported, so the
        // latest one is the nearest so far.
        best = h;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

// Keeps the nearest hit of a moving convex shape. As with rays, a hit at fraction 0 is dropped, so
// a sweep does not see a shape it already touches at its start.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    ColliderState* current = nullptr;
    QueryHit best;
    bool found = false;

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (!(r.m_hitFraction > 0.0f)) return m_closestHitFraction;
        best.state = current;
        best.normal = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best.point = r.m_hitPointLocal;  // world space for sweeps
        best.distance = r.m_hitFraction;
        best.triangle = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        found = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Normals face the query.
void FaceAgainst(QueryHit& h, const btVector3& dir) {
    // A zero normal is replaced by the reverse of the cast direction. Otherwise it is normalised
    // and flipped if needed: dir (0, 0, 1) with normal (0, 0, 2) gives (0, 0, 1), which points
    // along the cast and becomes (0, 0, -1).
    float len = h.normal.length();
    h.normal = len > 0.0f ? h.normal / len : -dir;
    if (h.normal.dot(dir) > 0.0f) h.normal = -h.normal;
}

}  // namespace

// The filter shared by the rays, sweeps and overlaps. A collider without a shape is not visible
// yet, and a negative matrixLayer switches the layer matrix test off.
bool PhysicsWorldImpl::Accepts(const QueryFilter& f, const ColliderState& s) const {
    if (!s.collider || !s.shape) return false;
    // The layer is read from the object now, not from the copy stored at placement, so a layer
    // change counts at once.
    const int layer = s.collider->gameObject()->layer();
    if (layer < 0 || layer > 31 || !(f.mask >> layer & 1u)) return false;
    if (s.trigger && !f.hitTriggers) return false;
    if (f.excludeBody && s.body == f.excludeBody) return false;
    if (f.matrixLayer >= 0 && !LayersCollide(f.matrixLayer, layer)) return false;
    return true;
}

// Cuts a cast off where it leaves the padded world bounds, which makes an infinite maxDistance
// usable. With padded bounds of -10 to 10 on x, an origin at 0 and direction +x, the far end
// becomes 10. The start is not moved; t0 only helps to detect a cast that misses the bounds.
bool PhysicsWorldImpl::ClipToWorld(const btVector3& origin, const btVector3& dir, float maxDistance,
                                   float grow, float& end) const {
    // Written this way round so that NaN fails as well as a negative distance.
    if (!(maxDistance >= 0.0f)) return false;
    btVector3 mn, mx;
    broadphase->WorldBounds(mn, mx);
    // A swept shape can touch the bounds while its centre is still outside, so its reach is added
    // to the padding.
    const btVector3 pad(1.0f + grow, 1.0f + grow, 1.0f + grow);
    mn -= pad;
    mx += pad;
    float t0 = 0.0f, t1 = maxDistance;
    for (int i = 0; i < 3; ++i) {
        const float o = origin[i], d = dir[i];
        // Parallel to this pair of planes, the cast can only hit if it starts between them;
        // dividing by such a small value would be unreliable.
        if (std::fabs(d) < 1e-12f) {
            if (o < mn[i] || o > mx[i]) return false;
            continue;
        }
        float ta = (mn[i] - o) / d, tb = (mx[i] - o) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    end = t1;
    // A cast of no length finds nothing, and neither does one whose end is not finite.
    return end > 0.0f && std::isfinite(end);
}

// Collects the broad-phase leaves inside a box once, so that RayClosest can test rays within that
// box against a short list and not walk the trees each time. The list holds raw tree nodes, so it
// is good only as long as the trees do not change.
void PhysicsWorldImpl::GatherRayCandidates(const btVector3& mn, const btVector3& mx) {
    RayCandidates& c = rayCandidates;
    // Padded so that rounding in the ray-box test never accepts a leaf the box query missed.
    btVector3 far = mn.absolute();
    far.setMax(mx.absolute());
    // Rounding error grows with the size of the coordinates, so the padding does too: at 1000
    // units it is 0.05 + 0.1 = 0.15.
    const float pad = 0.05f + 1e-4f * std::max({far.x(), far.y(), far.z()});
    c.box = btDbvtAabbMm::FromMM(mn - btVector3(pad, pad, pad), mx + btVector3(pad, pad, pad));
    c.leaves.clear();
    // The same depth-first order as the ray test: the moving set first, last child first. The
    // fixed set's leaves come from the static grid where it can answer.
    for (int s = 0; s < 2; ++s) {
        const btDbvt& set = broadphase->m_sets[s];
        // When FixedLeavesInBox succeeds it has already filled in the fixed set's leaves, and
        // walking that tree too would list them twice.
        if (!set.m_root || (s == 1 && FixedLeavesInBox(c.box, c.leaves))) continue;
        c.stack.clear();
        c.stack.push_back(set.m_root);
        while (!c.stack.empty()) {
            const btDbvtNode* n = c.stack.back();
            c.stack.pop_back();
            if (!Intersect(n->volume, c.box)) continue;
            if (n->isinternal()) {
                c.stack.push_back(n->childs[0]);
                c.stack.push_back(n->childs[1]);
            } else {
                c.leaves.push_back(n);
            }
        }
    }
    c.active = true;
}

// Must run before a cast, as none of the cast functions below calls it. Even without the transform
// sync, Flush places new and changed colliders.
void PhysicsWorldImpl::PrepareQuery() {
    if (owner.autoSyncTransforms)
        SyncTransforms();
    else
        Flush();
}

// Finds the nearest accepted hit. The leaves come from the gathered candidates if their box holds
// the ray, else from the static grid plus the moving tree, else from Bullet's full walk; each way
// feeds the same visitor. When it returns false, out is left untouched.
bool PhysicsWorldImpl::RayClosest(const btVector3& origin, const btVector3& dir, float maxDistance,
                                  const QueryFilter& f, QueryHit& out) {
    float end = 0.0f;
    if (!ClipToWorld(origin, dir, maxDistance, 0.0f, end)) return false;
    const btVector3 to = origin + dir * end;
    const btTransform fromT(btMatrix3x3::getIdentity(), origin), toT(btMatrix3x3::getIdentity(), to);
    RayCollector cb;
    auto test = [&](btCollisionObject* obj, ColliderState& s, const btCollisionShape* shape,
                    const btTransform& t) {
        cb.current = &s;
        // Terrain has its own ray test. A mesh tries its grid, provided the shape at hand is the
        // collider's own, and falls back to Bullet's test when the grid cannot answer.
        if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
            RayTestHeightField(s, *static_cast<const btHeightfieldTerrainShape*>(shape), fromT, toT, obj, t,
                               cb);
        else if (shape != s.shape.get() || !RayTestMeshGrid(s, fromT, toT, obj, t, cb))
            btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, t, cb);
    };
    CastVisitor<decltype(test)> visitor(*this, f, test, origin, to);
    btVector3 mn = origin, mx = origin;
    mn.setMin(to);
    mx.setMax(to);
    // The candidates are complete only inside their box, so the whole clipped segment must fit,
    // not just its origin.
    if (rayCandidates.active && rayCandidates.box.Contain(btDbvtAabbMm::FromMM(mn, mx))) {
        // A leaf meets the ray exactly when Bullet's walk would reach it: its parents' boxes hold it.
        for (const btDbvtNode* leaf : rayCandidates.leaves) {
            // The order matters: the visitor's signs index this array, 0 for the minimum and 1 for
            // the maximum, to pick the near side on each axis.
            const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
            btScalar tmin = 1.0f;
            if (btRayAabb2(origin, visitor.m_rayDirectionInverse, visitor.m_signs, bounds, tmin, 0.0f,
                           visitor.m_lambda_max))
                visitor.process(static_cast<const btBroadphaseProxy*>(leaf->data));
        }
    } else if (FixedLeavesOnRay(origin, to, visitor.m_rayDirectionInverse, visitor.m_signs,
                                visitor.m_lambda_max)) {
        // Bullet's order: the moving set's walk, then the fixed set's leaves.
        struct Visit : btDbvt::ICollide {
            // Passes tree leaves on to the visitor, since the tree walk expects its own callback
            // type.
            CastVisitor<decltype(test)>& visitor;
            explicit Visit(CastVisitor<decltype(test)>& v) : visitor(v) {}
            void Process(const btDbvtNode* leaf) override {
                visitor.process(static_cast<const btBroadphaseProxy*>(leaf->data));
            }
        } visit(visitor);
        // Zero extents make the tree walk test a thin ray and not a swept box.
        const btVector3 zero(0.0f, 0.0f, 0.0f);
        broadphase->m_sets[0].rayTestInternal(broadphase->m_sets[0].m_root, origin, to,
                                              visitor.m_rayDirectionInverse, visitor.m_signs,
                                              visitor.m_lambda_max, zero, zero, rayStack, visit);
        for (const btDbvtNode* leaf : staticRayGrid.hit)
            visitor.process(static_cast<const btBroadphaseProxy*>(leaf->data));
    } else {
        broadphase->rayTest(origin, to, visitor);
    }
    if (!cb.found) return false;
    out = cb.best;
    // The collector stores a fraction of the clipped length, not of maxDistance: a fraction of
    // 0.25 with end = 40 gives 10.
    out.distance *= end;
    out.point = origin + dir * out.distance;
    FaceAgainst(out, dir);
    return true;
}

// Returns the nearest hit of each accepted collider along the ray, sorted by distance. A collider
// the ray enters and leaves appears once, and a miss gives an empty list.
std::vector<QueryHit> PhysicsWorldImpl::RayAll(const btVector3& origin, const btVector3& dir,
                                               float maxDistance, const QueryFilter& f) {
    std::vector<QueryHit> hits;
    float end = 0.0f;
    if (!ClipToWorld(origin, dir, maxDistance, 0.0f, end)) return hits;
    const btVector3 to = origin + dir * end;
    const btTransform fromT(btMatrix3x3::getIdentity(), origin), toT(btMatrix3x3::getIdentity(), to);
    RayCollector cb;
    // Setting this switches the collector from one nearest hit to one hit per collider.
    cb.all = &hits;
    auto test = [&](btCollisionObject* obj, ColliderState& s, const btCollisionShape* shape,
                    const btTransform& t) {
        cb.current = &s;
        if (shape != s.shape.get() || !RayTestMeshGrid(s, fromT, toT, obj, t, cb))
            btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, t, cb);
    };
    CastVisitor<decltype(test)> visitor(*this, f, test, origin, to);
    broadphase->rayTest(origin, to, visitor);
    for (QueryHit& h : hits) {
        h.distance *= end;
        h.point = origin + dir * h.distance;
        FaceAgainst(h, dir);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        // Equal distances are ordered by collider id, so the result does not depend on the layout
        // of the broad-phase tree.
        return a.distance != b.distance ? a.distance < b.distance : a.state->id < b.state->id;
    });
    return hits;
}

// Moves a convex shape along dir without turning it and reports the first collider it meets.
bool PhysicsWorldImpl::SweepClosest(const btConvexShape& shape, const btQuaternion& orientation,
                                    const btVector3& origin, const btVector3& dir, float maxDistance,
                                    const QueryFilter& f, QueryHit& out) {
    btVector3 amn, amx;
    shape.getAabb(btTransform(orientation), amn, amx);
    btVector3 reach = amn.absolute();
    reach.setMax(amx.absolute());
    // The farthest the turned shape reaches from its origin on any axis. Bounds from (-0.5, -1,
    // -0.5) to (0.5, 1, 0.5) give 1, so ClipToWorld pads the world by 2.
    const float grow = std::max({reach.x(), reach.y(), reach.z()});
    float end = 0.0f;
    if (!ClipToWorld(origin, dir, maxDistance, grow, end)) return false;
    const btVector3 to = origin + dir * end;
    const btTransform fromT(orientation, origin), toT(orientation, to);
    SweepCollector cb;
    auto test = [&](btCollisionObject* obj, ColliderState& s, const btCollisionShape* target,
                    const btTransform& t) {
        cb.current = &s;
        btCollisionWorld::objectQuerySingle(&shape, fromT, toT, obj, target, t, cb, 0.0f);
    };
    CastVisitor<decltype(test)> visitor(*this, f, test, origin, to);
    // The shape's bounds widen each tree box; otherwise the walk would follow just the path of the
    // centre and miss colliders the sides touch.
    broadphase->rayTest(origin, to, visitor, amn, amx);
    if (!cb.found) return false;
    out = cb.best;
    // Only the distance needs scaling. The contact point is already in world space and, unlike a
    // ray's, need not lie on the line of the cast.
    out.distance *= end;
    FaceAgainst(out, dir);
    return true;
}

// Lists the colliders that touch a shape at a pose, each once and sorted by id. The query object
// lives on the stack and is not added to the world, so it leaves no pairs behind.
std::vector<ColliderState*> PhysicsWorldImpl::Overlap(btCollisionShape& shape, const btTransform& pose,
                                                      const QueryFilter& f) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    struct Collector : btCollisionWorld::ContactResultCallback {
        PhysicsWorldImpl* world = nullptr;
        const QueryFilter* filter = nullptr;
        const btCollisionObject* query = nullptr;
        std::vector<ColliderState*> found;
        // A first, coarse filter. A body's compound passes whole because its children can differ
        // in layer; they are checked one by one when contacts arrive.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            ObjectInfo info = world->Classify(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            if (!info.known) return false;
            return !info.collider || world->Accepts(*filter, *info.collider);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet also reports points that are close but still apart, with a positive distance.
            // Zero counts as touching.
            if (cp.getDistance() > 0.0f) return 0.0f;
            // The query can be on either side of the contact, so the other side is found by
            // comparison.
            const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
            ColliderState* s = WrapperCollider(other);
            if (s && world->Accepts(*filter, *s)) found.push_back(s);
            return 0.0f;
        }
    } cb;
    cb.world = this;
    cb.filter = &f;
    cb.query = &query;
    world->contactTest(&query, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderState* a, const ColliderState* b) { return a->id < b->id; });
    // One collider can give several contact points, and unique drops only neighbours, so the sort
    // has to come first: ids 7, 3, 7 become 3, 7, 7 and then 3, 7.
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    return cb.found;
}

}  // namespace Engine
