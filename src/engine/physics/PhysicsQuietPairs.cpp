// A body against a static triangle mesh or height field: Bullet walks the static shape's triangles
// under each of the body's children every step, although a car on its wheels mostly rides clear of
// them. When every child already has its pair algorithm, no contact point, and no triangle within
// the reach of a contact, the pair's processing would change nothing, so it is skipped; otherwise
// Bullet's own compound algorithm runs as always.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

// Cells of the bounds grid are at least this wide (metres): a car's box covers a few of them.
constexpr float kMinBoundsCell = 2.0f;
constexpr int kMaxBoundsCellsPerAxis = 256;
// Boxes over more cells than this are left to Bullet.
constexpr int kMaxBoxCells = 64;

btVector3 Vertex(const ColliderState& s, int index) {
    const btScalar* v = &s.meshVertices[static_cast<size_t>(index) * 3];
    return btVector3(v[0], v[1], v[2]);
}

std::unique_ptr<MeshBoundsGrid> BuildBoundsGrid(const ColliderState& s) {
    auto grid = std::make_unique<MeshBoundsGrid>();
    const size_t triangleCount = s.meshIndices.size() / 3;
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    for (int i : s.meshIndices) {
        const btVector3 p = Vertex(s, i);
        mn.setMin(p);
        mx.setMax(p);
    }
    const btVector3 extent = mx - mn;
    grid->axisN = extent.minAxis();
    grid->axisU = grid->axisN == 0 ? 1 : 0;
    grid->axisV = grid->axisN == 2 ? 1 : 2;
    const float extU = extent[grid->axisU], extV = extent[grid->axisV];
    const float cell =
        std::max({kMinBoundsCell, extU / kMaxBoundsCellsPerAxis, extV / kMaxBoundsCellsPerAxis});
    grid->inverseCell = 1.0f / cell;
    grid->minU = mn[grid->axisU];
    grid->minV = mn[grid->axisV];
    grid->cellsU = std::clamp(static_cast<int>(std::floor(extU / cell)) + 1, 1, kMaxBoundsCellsPerAxis);
    grid->cellsV = std::clamp(static_cast<int>(std::floor(extV / cell)) + 1, 1, kMaxBoundsCellsPerAxis);
    const size_t cells = static_cast<size_t>(grid->cellsU) * static_cast<size_t>(grid->cellsV);
    grid->low.assign(cells, BT_LARGE_FLOAT);
    grid->high.assign(cells, -BT_LARGE_FLOAT);
    for (size_t t = 0; t < triangleCount; ++t) {
        btVector3 lo = Vertex(s, s.meshIndices[3 * t]), hi = lo;
        for (size_t k = 1; k < 3; ++k) {
            const btVector3 p = Vertex(s, s.meshIndices[3 * t + k]);
            lo.setMin(p);
            hi.setMax(p);
        }
        // Clamped cells: a triangle at the far edge lands in the last cell.
        const int u0 = GridCellOf(lo[grid->axisU], grid->minU, grid->inverseCell, grid->cellsU);
        const int u1 = GridCellOf(hi[grid->axisU], grid->minU, grid->inverseCell, grid->cellsU);
        const int v0 = GridCellOf(lo[grid->axisV], grid->minV, grid->inverseCell, grid->cellsV);
        const int v1 = GridCellOf(hi[grid->axisV], grid->minV, grid->inverseCell, grid->cellsV);
        for (int v = v0; v <= v1; ++v)
            for (int u = u0; u <= u1; ++u) {
                const size_t c =
                    static_cast<size_t>(v) * static_cast<size_t>(grid->cellsU) + static_cast<size_t>(u);
                grid->low[c] = std::min(grid->low[c], lo[grid->axisN]);
                grid->high[c] = std::max(grid->high[c], hi[grid->axisN]);
            }
    }
    return grid;
}

bool MeshClearOf(ColliderState& s, const btVector3& mn, const btVector3& mx) {
    if (s.meshIndices.empty()) return true;
    if (!s.boundsGrid) s.boundsGrid = BuildBoundsGrid(s);
    const MeshBoundsGrid& g = *s.boundsGrid;
    if (!(mn[g.axisU] <= mx[g.axisU] && mn[g.axisV] <= mx[g.axisV] && mn[g.axisN] <= mx[g.axisN]))
        return false;
    // The clamped cells of the box hold every triangle whose bounds reach into it.
    const int u0 = GridCellOf(mn[g.axisU], g.minU, g.inverseCell, g.cellsU);
    const int u1 = GridCellOf(mx[g.axisU], g.minU, g.inverseCell, g.cellsU);
    const int v0 = GridCellOf(mn[g.axisV], g.minV, g.inverseCell, g.cellsV);
    const int v1 = GridCellOf(mx[g.axisV], g.minV, g.inverseCell, g.cellsV);
    if ((u1 - u0 + 1) * (v1 - v0 + 1) > kMaxBoxCells) return false;
    for (int v = v0; v <= v1; ++v)
        for (int u = u0; u <= u1; ++u) {
            const size_t c = static_cast<size_t>(v) * static_cast<size_t>(g.cellsU) + static_cast<size_t>(u);
            if (g.low[c] <= mx[g.axisN] && g.high[c] >= mn[g.axisN]) return false;
        }
    return true;
}

bool HeightFieldClearOf(const ColliderState& s, const btHeightfieldTerrainShape& field, const btVector3& mn,
                        const btVector3& mx) {
    const int nx = s.heightSamplesX, nz = s.heightSamplesZ;
    if (nx < 2 || nz < 2 || field.getUpAxis() != 1 ||
        s.heightData.size() != static_cast<size_t>(nx) * static_cast<size_t>(nz))
        return false;
    // The box in sample units, two samples wider than the range Bullet's walk visits.
    const btVector3& scale = field.getLocalScaling();
    const float halfWidth = 0.5f * static_cast<float>(nx - 1), halfLength = 0.5f * static_cast<float>(nz - 1);
    const float x0 = mn.x() / scale.x() + halfWidth, x1 = mx.x() / scale.x() + halfWidth;
    const float z0 = mn.z() / scale.z() + halfLength, z1 = mx.z() / scale.z() + halfLength;
    if (!(x0 <= x1 && z0 <= z1 && mn.y() <= mx.y())) return false;
    if (x1 < -2.0f || z1 < -2.0f || x0 > static_cast<float>(nx + 1) || z0 > static_cast<float>(nz + 1))
        return true;
    const int i0 = std::max(0, static_cast<int>(std::floor(x0)) - 2);
    const int i1 = std::min(nx - 1, static_cast<int>(std::ceil(x1)) + 2);
    const int j0 = std::max(0, static_cast<int>(std::floor(z0)) - 2);
    const int j1 = std::min(nz - 1, static_cast<int>(std::ceil(z1)) + 2);
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > 4 * kMaxBoxCells) return false;
    // Heights in the shape's frame sit s.heightOriginY lower than the stored samples.
    const float low = mn.y() + s.heightOriginY, high = mx.y() + s.heightOriginY;
    // Clear when every sample lies outside the box's heights, all on one side: a triangle between
    // samples above and below can cross it.
    bool above = false, below = false;
    for (int j = j0; j <= j1; ++j) {
        const float* row = &s.heightData[static_cast<size_t>(j) * static_cast<size_t>(nx)];
        for (int i = i0; i <= i1; ++i) {
            if (row[i] >= low && row[i] <= high) return false;
            (row[i] > high ? above : below) = true;
        }
    }
    return !(above && below);
}

bool SameBits(const btVector3& a, const btVector3& b) {
    auto bits = [](btScalar v) { return std::bit_cast<std::uint32_t>(v); };
    return bits(a[0]) == bits(b[0]) && bits(a[1]) == bits(b[1]) && bits(a[2]) == bits(b[2]);
}

// The static shape's world box, worked out again only when its shape or pose changed.
void WorldBox(ColliderState& s, const btCollisionShape& shape, const btTransform& pose, btVector3& mn,
              btVector3& mx) {
    auto& kept = s.worldBox;
    const btMatrix3x3& basis = pose.getBasis();
    if (kept.shape != &shape || !SameBits(kept.pose.getOrigin(), pose.getOrigin()) ||
        !SameBits(kept.pose.getBasis()[0], basis[0]) || !SameBits(kept.pose.getBasis()[1], basis[1]) ||
        !SameBits(kept.pose.getBasis()[2], basis[2])) {
        shape.getAabb(pose, kept.min, kept.max);
        kept.shape = &shape;
        kept.pose = pose;
    }
    mn = kept.min;
    mx = kept.max;
}

class QuietCompoundAlgorithm : public btCompoundCollisionAlgorithm {
public:
    using btCompoundCollisionAlgorithm::btCompoundCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (!Quiet(m_isSwapped ? body1 : body0, m_isSwapped ? body0 : body1, *result))
            btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            // The same size as Bullet's algorithm: it fits the dispatcher's pool.
            static_assert(sizeof(QuietCompoundAlgorithm) == sizeof(btCompoundCollisionAlgorithm));
            void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(QuietCompoundAlgorithm));
            return new (memory) QuietCompoundAlgorithm(ci, body0, body1, m_swapped);
        }
    };

private:
    // Whether Bullet's processing of the pair would leave everything as it is: no child algorithm
    // to create or free, no contact point to refresh, no triangle to test.
    bool Quiet(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* otherWrap,
               const btManifoldResult& result) {
        if (result.m_closestPointDistanceThreshold != 0.0f) return false;
        const btCollisionObject* other = otherWrap->getCollisionObject();
        if (other->getUserIndex() != kTagCollider) return false;
        auto& state = *static_cast<ColliderState*>(other->getUserPointer());
        const btCollisionShape* otherShape = otherWrap->getCollisionShape();
        if (otherShape != state.shape.get() || !otherShape->isConcave()) return false;
        const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
        const int n = compound->getNumChildShapes();
        if (n == 0 || compound->getUpdateRevision() != m_compoundShapeRevision ||
            m_childCollisionAlgorithms.size() != n)
            return false;
        btVector3 otherMin, otherMax;
        WorldBox(state, *otherShape, otherWrap->getWorldTransform(), otherMin, otherMax);
        const btTransform toOther = otherWrap->getWorldTransform().inverse();
        const float triangleMargin = otherShape->getMargin();
        static thread_local btManifoldArray manifolds;
        for (int i = 0; i < n; ++i) {
            btCollisionAlgorithm* child = m_childCollisionAlgorithms[i];
            const btCollisionShape* childShape = compound->getChildShape(i);
            if (!child || !childShape->isConvex()) return false;
            const btTransform childWorld = compoundWrap->getWorldTransform() * compound->getChildTransform(i);
            btVector3 mn, mx;
            childShape->getAabb(childWorld, mn, mx);
            // A child whose box left the other's would lose its algorithm.
            if (!TestAabbAgainstAabb2(mn, mx, otherMin, otherMax)) return false;
            manifolds.resize(0);
            child->getAllContactManifolds(manifolds);
            if (manifolds.size() != 1 || manifolds[0]->getNumContacts() != 0) return false;
            // Bullet's triangle box, grown by the farthest a new contact point can be kept at.
            childShape->getAabb(toOther * childWorld, mn, mx);
            const float reach = triangleMargin + manifolds[0]->getContactBreakingThreshold() + 0.01f +
                                1e-5f * std::max(mn.absolute().maxAxis(), mx.absolute().maxAxis());
            const btVector3 grow(reach, reach, reach);
            mn -= grow;
            mx += grow;
            const bool clear =
                otherShape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE
                    ? HeightFieldClearOf(state, *static_cast<const btHeightfieldTerrainShape*>(otherShape),
                                         mn, mx)
                    : otherShape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE &&
                          MeshClearOf(state, mn, mx);
            if (!clear) return false;
        }
        return true;
    }
};

}  // namespace

void InstallQuietPairs(btCollisionDispatcher& dispatcher) {
    static QuietCompoundAlgorithm::CreateFunc direct(false), swapped(true);
    for (int concave : {TRIANGLE_MESH_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, concave, &direct);
        dispatcher.registerCollisionCreateFunc(concave, COMPOUND_SHAPE_PROXYTYPE, &swapped);
    }
}

}  // namespace Engine
