#pragma once
// Private to the physics module: the Bullet side of the world. Game code never includes this.
//
// Layout in Bullet:
// - every Rigidbody is one btRigidBody whose shape is a compound of its solid colliders; the
//   compound's children are offset by -centre of mass, so the Bullet body's origin is the centre
//   of mass and the inertia tensor is diagonal in the body's axes;
// - every static solid collider is its own btCollisionObject;
// - every trigger is its own btCollisionObject without contact response (static, or following
//   its body after each step), so overlaps come from the narrow phase as real contacts.
// Contact points carry the ids of the two colliders (written by the contact-added callback), so
// compound children are told apart when contacts are turned into events.
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine {

class Collider;
class Mesh;
class PhysicsWorld;
class Rigidbody;
class Transform;
class WheelCollider;
struct BodyState;
struct PhysicsWorldImpl;

inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Tags in btCollisionObject/btCollisionShape user indices, naming what the user pointer holds.
constexpr int kTagBody = 0x51B0;
constexpr int kTagCollider = 0x51C0;
// partId value marking contact points whose index fields hold collider ids.
constexpr int kContactMarker = -0x51A7;
// Collision contacts count from this separation down (metres).
constexpr float kContactReportDistance = 0.01f;

// The cell of coordinate x on a grid axis starting at `min`, clamped to the grid (NaN: cell 0).
inline int GridCellOf(float x, float min, float inverseCell, int cells) {
    const float c = (x - min) * inverseCell;
    if (!(c >= 0.0f)) return 0;
    if (c >= static_cast<float>(cells)) return cells - 1;
    return std::min(static_cast<int>(c), cells - 1);
}

// Triangles of a static triangle mesh binned on a grid over the two widest axes of its local
// bounds, for rays: a short ray reads the few triangles of its cells instead of walking the tree.
struct MeshRayGrid {
    int axisU = 0, axisV = 2;
    float minU = 0.0f, minV = 0.0f, inverseCell = 1.0f;
    int cellsU = 0, cellsV = 0;
    std::vector<int> cellStart;  // cellsU * cellsV + 1 offsets into `triangles`
    std::vector<int> triangles;  // Bullet triangle numbers, in the tree's leaf order within a cell
    std::vector<int> rank;       // per triangle: its place in the leaf order of Bullet's tree
    // Per triangle, kPlaneFloats floats: the unit normal and offset (n . x = offset), then for each
    // edge its unit normal in the triangle's plane, pointing inwards, and offset; zeros when degenerate.
    static constexpr size_t kPlaneFloats = 16;
    std::vector<float> planes;
    // Per triangle, its bounds on the grid's two axes grown by `slack`: uMin, uMax, vMin, vMax.
    std::vector<float> bounds;
    float slack = 0.0f;          // distance (metres) by which the quick rejections stay conservative
    std::vector<unsigned> seen;  // per triangle: the last ray that read it (rays over several cells)
    std::vector<int> gathered;   // scratch: the triangles of a ray over several cells
    unsigned ray = 0;
};

// Per cell of a grid over the two widest axes of a static triangle mesh: the range along the third
// axis of the triangles whose bounds reach into the cell (empty cells: low > high). Tells cheaply
// that no triangle comes near a box, for the body-against-mesh pairs.
struct MeshBoundsGrid {
    int axisU = 0, axisV = 2, axisN = 1;
    float minU = 0.0f, minV = 0.0f, inverseCell = 1.0f;
    int cellsU = 0, cellsV = 0;
    std::vector<float> low, high;
};

// The broad phase's fixed set (objects that stayed put) binned on a grid over the x-z plane, for
// short rays: a ray reads the leaves of its few cells instead of walking the fixed tree. Objects
// settling into the set after the build join the list every ray reads (their cells may be stale or
// missing); the grid is rebuilt when objects leave the world or that list grows long.
struct StaticRayGrid {
    float minX = 0.0f, minZ = 0.0f, inverseCell = 1.0f;
    int cellsX = 0, cellsZ = 0;
    std::vector<int> cellStart;         // cellsX * cellsZ + 1 offsets into `cellEntries`
    std::vector<int> cellEntries;       // entry numbers
    std::vector<int> large;             // entries every ray reads: over too many cells, or settled since
    size_t largeAtBuild = 0;            // how many of `large` came from the build
    std::vector<btDbvtProxy*> proxies;  // per entry
    // Per entry: its leaf's box when it joined. A leaf keeps its box while it stays in the fixed set.
    std::vector<btDbvtAabbMm> boxes;
    std::vector<unsigned> seen;  // per entry: the last ray that read it
    std::vector<bool> inLarge;   // per entry: listed in `large`
    std::unordered_map<const btDbvtProxy*, int> entryOf;
    // Per entry: its leaf's path from the fixed tree's root (see the walk order), kept while the
    // tree's version stays `keyVersion[e]` (0: not worked out); a path deeper than a key holds is
    // marked with kDeepPath.
    std::vector<std::uint64_t> keys;
    std::vector<std::uint64_t> keyVersion;
    std::vector<const btDbvtNode*> hit;                              // scratch: the leaves a ray meets
    std::vector<std::pair<std::uint64_t, const btDbvtNode*>> keyed;  // scratch: leaves to sort
    std::vector<int> hitEntries;                                     // scratch: their entries
    unsigned ray = 0;
    bool built = false;
};

struct ColliderState {
    Collider* collider = nullptr;
    PhysicsWorldImpl* world = nullptr;
    int id = 0;  // order of joining the world; orders everything that must be deterministic
    bool needsShape = true;
    bool needsPlacement = true;

    // Shape (scale baked in) and the storage it points into (declared first: freed last).
    std::vector<int> meshIndices;
    std::vector<btScalar> meshVertices;
    std::vector<int> triangleMap;  // Bullet triangle -> mesh triangle, when some were dropped
    std::vector<float> heightData;
    int heightSamplesX = 0, heightSamplesZ = 0;  // a height field's grid, 0 for other shapes
    float heightOriginY = 0.0f;                  // the middle of its heights: Bullet's local origin
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshRayGrid> rayGrid;        // built on the first ray against a triangle mesh
    std::unique_ptr<MeshBoundsGrid> boundsGrid;  // built when a body first comes near the mesh
    // The shape's world box at the pose it was last asked for (a static shape keeps its pose).
    struct {
        const btCollisionShape* shape = nullptr;
        btTransform pose;
        btVector3 min, max;
    } worldBox;
    btTransform offset = btTransform::getIdentity();  // shape in the collider's frame
    float volume = 0.0f;
    bool concave = false;
    bool isMesh = false;
    Vector3 builtScale{1, 1, 1};
    const Mesh* builtMesh = nullptr;
    unsigned builtMeshVersion = 0;

    // Placement.
    BodyState* body = nullptr;
    int childIndex = -1;
    bool trigger = false;
    std::unique_ptr<btCollisionObject> object;  // static solids and all triggers
    bool objectInWorld = false;
    btTransform localInBody = btTransform::getIdentity();  // collider frame in the body frame
    unsigned poseVersion = 0;
    int layer = 0;
};

struct WheelState {
    WheelCollider* wheel = nullptr;
    int id = 0;
    BodyState* body = nullptr;
    bool needsPlacement = true;
    // This step's suspension ray, worked out before the body's wheels run.
    Vector3 rayTop{0, 0, 0};
    Vector3 rayUp{0, 1, 0};
    float rayLength = 0.0f;  // 0: no ray
};

struct BodyState {
    Rigidbody* rb = nullptr;
    PhysicsWorldImpl* world = nullptr;
    int id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> children;  // solid colliders, in compound order
    std::vector<ColliderState*> triggers;
    std::vector<WheelState*> wheels;
    bool inWorld = false;
    bool placed = false;  // built at least once: the Bullet pose is valid
    bool needsRebuild = true;
    bool kinematicInWorld = false;
    btVector3 com{0, 0, 0};           // centre of mass in the body frame
    btVector3 inertiaPerKg{1, 1, 1};  // computed from the colliders
    unsigned poseVersion = 0;
    int depth = 0;
    btVector3 pendingDv{0, 0, 0};  // velocity changes waiting for the step
    btVector3 pendingDw{0, 0, 0};
    bool movePosition = false;
    bool moveRotation = false;
    btVector3 moveTargetPosition{0, 0, 0};
    btQuaternion moveTargetRotation = btQuaternion::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};
    bool activeBeforeStep = false;
};

// Decides which objects may touch (broad phase) and asks the world again every step for the
// filters that can change (layers, ignored pairs).
class QvDispatcher : public btCollisionDispatcher {
public:
    QvDispatcher(btCollisionConfiguration* config, PhysicsWorldImpl& world)
        : btCollisionDispatcher(config), world_(world) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;

private:
    PhysicsWorldImpl& world_;
};

class QvPairFilter : public btOverlapFilterCallback {
public:
    explicit QvPairFilter(PhysicsWorldImpl& world) : world_(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

private:
    PhysicsWorldImpl& world_;
};

// Bullet's world with its per-step loops over every collision object cut down to the objects that
// can move: bodies and the triggers riding on them. Static objects sleep from the start (they never
// wake up), so the bounds, kinematic and island passes have nothing to do for them; each pass still
// visits the movers in the world's array order, so the step computes exactly what the full loops do.
class QvDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    QvDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* config);

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    void updateAabbs() override;
    void saveKinematicState(btScalar timeStep) override;

    // Bodies and the objects without the static flag, in array order.
    const std::vector<btCollisionObject*>& movers();
    // Set when objects came or went; the island passes then run once over all objects.
    bool islandsNeedFullPass = true;
    // Set when objects left the world: the static ray grid may name a freed proxy.
    bool objectsRemoved = true;

private:
    std::vector<btCollisionObject*> movers_;
    bool moversDirty_ = true;
};

// Bullet's dynamic-tree broad phase, with the fixed set's overlaps of a re-inserted box read from the
// static ray grid (PhysicsBroadphase.cpp).
class QvBroadphase : public btDbvtBroadphase {
public:
    explicit QvBroadphase(PhysicsWorldImpl& world) : world_(world) {}
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    // These note every change to the fixed set's tree in fixedTreeVersion().
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void resetPool(btDispatcher* dispatcher) override;

    // The box around both sets' trees (Bullet's getBroadphaseAabb without its library call; a ray is
    // clipped to it).
    void WorldBounds(btVector3& mn, btVector3& mx) const {
        const btDbvtNode* moving = m_sets[0].m_root;
        const btDbvtNode* fixed = m_sets[1].m_root;
        btDbvtVolume bounds = btDbvtVolume::FromCR(btVector3(0, 0, 0), 0);
        if (moving && fixed)
            Merge(moving->volume, fixed->volume, bounds);
        else if (moving || fixed)
            bounds = (moving ? moving : fixed)->volume;
        mn = bounds.Mins();
        mx = bounds.Maxs();
    }

    // Moves on whenever a leaf joins or leaves the fixed set or its tree is reshaped; starts at 1.
    std::uint64_t fixedTreeVersion() const { return fixedTreeVersion_; }

private:
    PhysicsWorldImpl& world_;
    std::uint64_t fixedTreeVersion_ = 1;
    std::vector<const btDbvtNode*> fixedLeaves_;
};

// A query result before it becomes a RaycastHit.
struct QueryHit {
    ColliderState* state = nullptr;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
    float distance = 0.0f;
    int triangle = -1;
};

struct QueryFilter {
    std::uint32_t mask = 0xFFFFFFFFu;
    bool hitTriggers = false;
    const BodyState* excludeBody = nullptr;
    int matrixLayer = -1;  // when set, skip layers the matrix keeps away from this one
};

// Broad-phase leaves that may meet any ray inside `box`, in the order Bullet's ray test visits
// them. Gathered once for rays cast in a row while the tree stays as it is (a body's wheels), so
// each ray skips the walk down the trees.
struct RayCandidates {
    btDbvtAabbMm box;
    std::vector<const btDbvtNode*> leaves;
    std::vector<const btDbvtNode*> stack;
    bool active = false;
};

// Who a Bullet object stands for.
struct ObjectInfo {
    BodyState* body = nullptr;          // the body (compound), or the body a trigger follows
    ColliderState* collider = nullptr;  // set for static solids and triggers
    bool known = false;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(PhysicsWorld& owner);
    ~PhysicsWorldImpl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<QvDispatcher> dispatcher;
    std::unique_ptr<QvBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<QvDynamicsWorld> world;
    std::unique_ptr<QvPairFilter> pairFilter;

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    std::array<std::uint32_t, 32> layerMatrix{};  // bit j of entry i: layers i and j collide
    std::set<std::pair<std::uint64_t, std::uint64_t>> ignoredPairs;  // by instance id, low first
    int nextId = 1;
    bool structureDirty = false;
    // The watched-pose and mesh epochs the static colliders were last checked at.
    unsigned staticPoseEpoch = ~0u;
    unsigned staticMeshEpoch = ~0u;
    bool writebackOrderDirty = true;
    bool stepping = false;

    std::vector<std::unique_ptr<ColliderState>> colliders;  // by id
    std::vector<std::unique_ptr<BodyState>> bodies;         // by id
    std::vector<std::unique_ptr<WheelState>> wheels;        // by id
    std::unordered_map<int, ColliderState*> colliderById;
    std::vector<BodyState*> writebackOrder;  // parents before children

    // Contact tracking between steps, by collider id pair (low id first).
    struct PairKey {
        int a = 0, b = 0;
        bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    struct TrackedPair {
        PairKey key;
        Ref<Collider> a, b;
    };
    std::vector<TrackedPair> triggerPairs;    // sorted by key
    std::vector<TrackedPair> collisionPairs;  // sorted by key
    RayCandidates rayCandidates;              // active only while a body's wheels run
    StaticRayGrid staticRayGrid;
    bool staticRayGridDirty = true;
    std::vector<btDbvtProxy*> settling;                // scratch: the proxies that may settle in this step
    btAlignedObjectArray<const btDbvtNode*> rayStack;  // the moving set's walk

    // ---- registration (Collider, Rigidbody, WheelCollider call these) ----
    void RegisterCollider(Collider& c);
    void UnregisterCollider(Collider& c);
    void ColliderChanged(Collider& c, bool shape);
    void RegisterBody(Rigidbody& rb);
    void UnregisterBody(Rigidbody& rb);
    enum class BodyChange { Mass, Rebuild, Filter };
    void BodyChanged(Rigidbody& rb, BodyChange change);
    void RegisterWheel(WheelCollider& w);
    void UnregisterWheel(WheelCollider& w);

    // ---- structure ----
    void Flush();
    void PlaceCollider(ColliderState& s);
    void PlaceWheel(WheelState& w);
    void DetachCollider(ColliderState& s);
    void CreateColliderObject(ColliderState& s);
    void RemoveColliderObject(ColliderState& s);
    void PullBody(BodyState& b);
    void RebuildBody(BodyState& b);
    void ComputeMassProperties(BodyState& b);
    void RefreshMass(BodyState& b);
    void ApplyMassProperties(BodyState& b);
    void BuildShape(ColliderState& s, bool onDynamicBody);  // PhysicsShapes.cpp
    BodyState* FindBody(const Transform* t) const;
    void UpdateWritebackOrder();
    void CleanPairs(btCollisionObject* obj);
    void CleanPairsOf(const Collider& c);
    void CleanAllPairs();

    // ---- poses ----
    void SyncTransforms();
    bool CheckColliderChanges(ColliderState& s);
    void SyncStaticColliders();
    static btTransform PoseOf(const Transform* t);
    btTransform BodyPose(const BodyState& b) const;  // body origin (not the centre of mass)
    void SetBodyPose(BodyState& b, const btTransform& pose, bool teleport);
    void FollowBody(BodyState& b);  // moves the triggers riding on the body

    // ---- step ----
    void Step(float dt);
    void PrepareBodies(float dt);
    void WriteBack();
    void UpdateSprungMasses(BodyState& b);
    void PrepareWheelRays(BodyState& b);          // WheelCollider.cpp
    void SimulateWheel(WheelState& w, float dt);  // WheelCollider.cpp

    // ---- filtering ----
    ObjectInfo Classify(const btCollisionObject* o) const;
    bool LayersCollide(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && (layerMatrix[static_cast<size_t>(a)] >> b & 1u);
    }
    bool ShouldCollide(const ColliderState& a, const ColliderState& b) const;
    bool BroadphaseAllows(const btCollisionObject* a, const btCollisionObject* b) const;
    bool NarrowphaseAllows(const btCollisionObject* a, const btCollisionObject* b) const;

    // ---- contacts and events ----
    ColliderState* ResolveContactCollider(const btCollisionObject* obj, const btManifoldPoint& pt,
                                          bool side0) const;
    void ProcessContacts();
    void DropPairsOf(int colliderId);
    // A collider's state in the world; null once it left (destroyed or disabled).
    static const ColliderState* StateOf(const Collider& collider);

    // ---- queries (Physics.cpp) ----
    void PrepareQuery();
    bool RayClosest(const btVector3& origin, const btVector3& dir, float maxDistance, const QueryFilter& f,
                    QueryHit& out);
    std::vector<QueryHit> RayAll(const btVector3& origin, const btVector3& dir, float maxDistance,
                                 const QueryFilter& f);
    bool SweepClosest(const btConvexShape& shape, const btQuaternion& orientation, const btVector3& origin,
                      const btVector3& dir, float maxDistance, const QueryFilter& f, QueryHit& out);
    std::vector<ColliderState*> Overlap(btCollisionShape& shape, const btTransform& pose,
                                        const QueryFilter& f);
    bool Accepts(const QueryFilter& f, const ColliderState& s) const;
    // Gathers rayCandidates for rays inside the box [mn, mx] and turns them on.
    void GatherRayCandidates(const btVector3& mn, const btVector3& mx);
    // Ray against a triangle mesh through its grid; false when the ray spans too many cells (the
    // caller then lets Bullet walk the mesh's tree). Hits reach `cb` as from Bullet's own test.
    bool RayTestMeshGrid(ColliderState& s, const btTransform& from, const btTransform& to,
                         const btCollisionObject* obj, const btTransform& shapePose,
                         btCollisionWorld::RayResultCallback& cb);
    // Into staticRayGrid.hit: the fixed-set leaves whose boxes the ray from `from` to `to` (with
    // Bullet's inverse direction and signs, over lambdaMax) meets, in the order Bullet's walk of the
    // fixed tree visits them. False when the grid cannot answer: the caller walks the tree.
    bool FixedLeavesOnRay(const btVector3& from, const btVector3& to, const btVector3& inverseDir,
                          const unsigned signs[3], float lambdaMax);
    void BuildStaticRayGrid();
    void RefreshStaticRayGrid();  // rebuilt when the fixed set may have changed
    // Adds to the static ray grid those of `proxies` that are now in the fixed set.
    void NoteSettledProxies(const std::vector<btDbvtProxy*>& proxies);
    // Appends the fixed-set leaves whose boxes meet `box`, in the order Bullet's walk of the fixed
    // tree visits them. False when the grid cannot answer: the caller walks the tree.
    bool FixedLeavesInBox(const btDbvtAabbMm& box, std::vector<const btDbvtNode*>& out);
    // Ray against a height field, reported to `cb` as from Bullet's own test.
    void RayTestHeightField(const ColliderState& s, const btHeightfieldTerrainShape& field,
                            const btTransform& from, const btTransform& to, const btCollisionObject* obj,
                            const btTransform& shapePose, btCollisionWorld::RayResultCallback& cb);
    bool ClipToWorld(const btVector3& origin, const btVector3& dir, float maxDistance, float grow,
                     float& end) const;
};

// Placement of a collider's shape in the world right now (from its transform).
btTransform ColliderShapePose(const ColliderState& s);
// The collider a shape or a collision wrapper (or one of its parents) stands for.
ColliderState* ShapeCollider(const btCollisionShape* shape);
ColliderState* WrapperCollider(const btCollisionObjectWrapper* wrapper);
// Where a collider's shape is in the world, once placed.
bool ColliderWorldTransform(const ColliderState& s, btTransform& out);
// Installs the contact and compound-pair callbacks (process-wide in Bullet); every world does it.
void InstallContactCallbacks();
// Body-against-static-mesh and height-field pairs skip the steps in which nothing is near.
void InstallQuietPairs(btCollisionDispatcher& dispatcher);

}  // namespace Engine
