// Rays against triangle meshes through a grid of their triangles. Bullet's tree walk costs far more
// than the few triangles a short ray (a wheel's suspension, a ground probe) can meet; the grid
// hands those triangles to Bullet's own triangle test in the order its tree walk would, so hits,
// ties between triangles included, are the same as Bullet's. Height fields go straight to Bullet's
// own height-field ray walk.
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

constexpr int kMaxCellsPerAxis = 512;
// Rays over more cells than this walk Bullet's tree instead.
constexpr int kMaxRayCells = 16;

btVector3 Vertex(const ColliderState& s, int index) {
    const btScalar* v = &s.meshVertices[static_cast<size_t>(index) * 3];
    return btVector3(v[0], v[1], v[2]);
}

// The axis-aligned bounds of triangle t.
void TriangleBounds(const ColliderState& s, size_t t, btVector3& lo, btVector3& hi) {
    lo = hi = Vertex(s, s.meshIndices[3 * t]);
    for (int k = 1; k < 3; ++k) {
        const btVector3 p = Vertex(s, s.meshIndices[3 * t + static_cast<size_t>(k)]);
        lo.setMin(p);
        hi.setMax(p);
    }
}

// Places of the triangles in the leaf order of the mesh's tree: the order its ray walk visits them.
std::vector<int> LeafRanks(const ColliderState& s, size_t triangleCount) {
    std::vector<int> rank(triangleCount);
    for (size_t t = 0; t < triangleCount; ++t) rank[t] = static_cast<int>(t);
    auto* mesh = static_cast<btBvhTriangleMeshShape*>(s.shape.get());
    btOptimizedBvh* bvh = mesh->getOptimizedBvh();
    if (!bvh || !bvh->isQuantized()) return rank;
    // The node array has room past the nodes in use: the walk ends after the last triangle's leaf.
    std::vector<int> ranked(triangleCount, -1);
    size_t next = 0;
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    for (int i = 0; i < nodes.size() && next < triangleCount; ++i) {
        if (!nodes[i].isLeafNode()) continue;
        const int t = nodes[i].getTriangleIndex();
        if (t < 0 || static_cast<size_t>(t) >= triangleCount || ranked[static_cast<size_t>(t)] >= 0)
            return rank;
        ranked[static_cast<size_t>(t)] = static_cast<int>(next++);
    }
    return next == triangleCount ? ranked : rank;
}

std::unique_ptr<MeshRayGrid> BuildGrid(const ColliderState& s) {
    auto grid = std::make_unique<MeshRayGrid>();
    const size_t triangleCount = s.meshIndices.size() / 3;
    grid->rank = LeafRanks(s, triangleCount);
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    for (size_t i = 0; i < s.meshIndices.size(); ++i) {
        const btVector3 p = Vertex(s, s.meshIndices[i]);
        mn.setMin(p);
        mx.setMax(p);
    }
    // Far above the rounding of any product of these coordinates.
    btVector3 reach = mx.absolute();
    reach.setMax(mn.absolute());
    grid->slack = 1e-3f + 1e-5f * std::max({reach.x(), reach.y(), reach.z()});
    const btVector3 extent = mx - mn;
    // The two widest axes, in axis order.
    const int narrow = extent.minAxis();
    grid->axisU = narrow == 0 ? 1 : 0;
    grid->axisV = narrow == 2 ? 1 : 2;
    const float extU = extent[grid->axisU], extV = extent[grid->axisV];
    const float pad = 0.01f + 1e-4f * std::max({extent.x(), extent.y(), extent.z()});
    // Cells of about half a triangle's width: a ray then reads only the few triangles around it.
    double sizes = 0.0;
    for (size_t t = 0; t < triangleCount; ++t) {
        btVector3 lo, hi;
        TriangleBounds(s, t, lo, hi);
        sizes += std::max(hi[grid->axisU] - lo[grid->axisU], hi[grid->axisV] - lo[grid->axisV]);
    }
    float cell = 0.25f * static_cast<float>(sizes / static_cast<double>(std::max<size_t>(triangleCount, 1)));
    cell = std::max(
        {cell, (extU + 2.0f * pad) / kMaxCellsPerAxis, (extV + 2.0f * pad) / kMaxCellsPerAxis, 1e-3f});
    grid->inverseCell = 1.0f / cell;
    grid->minU = mn[grid->axisU] - pad;
    grid->minV = mn[grid->axisV] - pad;
    grid->cellsU = std::clamp(static_cast<int>(std::ceil((extU + 2.0f * pad) / cell)), 1, kMaxCellsPerAxis);
    grid->cellsV = std::clamp(static_cast<int>(std::ceil((extV + 2.0f * pad) / cell)), 1, kMaxCellsPerAxis);

    // Each triangle goes into every cell its bounds (grown by the pad) touch: counted, then filled.
    // Its bounds grown by the slack are kept for the rays' quick rejection.
    std::vector<int> order(triangleCount);
    for (size_t t = 0; t < triangleCount; ++t)
        order[static_cast<size_t>(grid->rank[t])] = static_cast<int>(t);
    std::vector<int> ranges(triangleCount * 4);
    std::vector<int> counts(static_cast<size_t>(grid->cellsU) * grid->cellsV + 1, 0);
    grid->bounds.resize(triangleCount * 4);
    for (size_t t = 0; t < triangleCount; ++t) {
        btVector3 lo, hi;
        TriangleBounds(s, t, lo, hi);
        float* b = &grid->bounds[4 * t];
        b[0] = lo[grid->axisU] - grid->slack;
        b[1] = hi[grid->axisU] + grid->slack;
        b[2] = lo[grid->axisV] - grid->slack;
        b[3] = hi[grid->axisV] + grid->slack;
        int* r = &ranges[4 * t];
        r[0] = GridCellOf(lo[grid->axisU] - pad, grid->minU, grid->inverseCell, grid->cellsU);
        r[1] = GridCellOf(hi[grid->axisU] + pad, grid->minU, grid->inverseCell, grid->cellsU);
        r[2] = GridCellOf(lo[grid->axisV] - pad, grid->minV, grid->inverseCell, grid->cellsV);
        r[3] = GridCellOf(hi[grid->axisV] + pad, grid->minV, grid->inverseCell, grid->cellsV);
        for (int v = r[2]; v <= r[3]; ++v)
            for (int u = r[0]; u <= r[1]; ++u) ++counts[static_cast<size_t>(v) * grid->cellsU + u + 1];
    }
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    grid->cellStart = counts;
    grid->triangles.resize(static_cast<size_t>(counts.back()));
    for (int t : order) {
        const int* r = &ranges[4 * static_cast<size_t>(t)];
        for (int v = r[2]; v <= r[3]; ++v)
            for (int u = r[0]; u <= r[1]; ++u)
                grid->triangles[static_cast<size_t>(counts[static_cast<size_t>(v) * grid->cellsU + u]++)] = t;
    }
    grid->seen.assign(triangleCount, 0u);
    grid->planes.assign(triangleCount * MeshRayGrid::kPlaneFloats, 0.0f);
    for (size_t t = 0; t < triangleCount; ++t) {
        const btVector3 corner[3] = {Vertex(s, s.meshIndices[3 * t]), Vertex(s, s.meshIndices[3 * t + 1]),
                                     Vertex(s, s.meshIndices[3 * t + 2])};
        btVector3 n = (corner[1] - corner[0]).cross(corner[2] - corner[0]);
        const float length = n.length();
        if (!(length > 0.0f) || !std::isfinite(length)) continue;  // degenerate: always tested
        n /= length;
        float* plane = &grid->planes[MeshRayGrid::kPlaneFloats * t];
        auto put = [&plane](const btVector3& v, float offset) {
            plane[0] = v.x();
            plane[1] = v.y();
            plane[2] = v.z();
            plane[3] = offset;
            plane += 4;
        };
        put(n, n.dot(corner[0]));
        for (int k = 0; k < 3; ++k) {
            const btVector3& a = corner[k];
            const btVector3 edge = corner[(k + 1) % 3] - a;
            const float edgeLength = edge.length();
            const btVector3 inward = edgeLength > 0.0f ? n.cross(edge) / edgeLength : btVector3(0, 0, 0);
            put(inward, inward.dot(a));
        }
    }
    return grid;
}

// Whether the segment may meet the triangle: false only when it surely does not, because both ends
// lie clearly on one side of the triangle's plane or the crossing lies clearly outside an edge.
// Bullet's own test decides the rest, so the hits stay exactly its hits.
bool MayHit(const MeshRayGrid& g, int t, const btVector3& from, const btVector3& to) {
    const float* plane = &g.planes[static_cast<size_t>(t) * MeshRayGrid::kPlaneFloats];
    const btVector3 n(plane[0], plane[1], plane[2]);
    const float da = n.dot(from) - plane[3], db = n.dot(to) - plane[3];
    const float e = g.slack;
    if ((da > e && db > e) || (da < -e && db < -e)) return false;
    if (!(std::fabs(da - db) > e)) return true;  // along the plane (or degenerate): Bullet decides
    const btVector3 p = from + (to - from) * (da / (da - db));
    for (int k = 1; k <= 3; ++k) {
        // The distance of p inside the edge's line.
        const float* edge = plane + 4 * k;
        if (p.x() * edge[0] + p.y() * edge[1] + p.z() * edge[2] - edge[3] < -e) return false;
    }
    return true;
}

// Reports triangle hits the way Bullet's mesh ray test does: normals turned into world space.
struct GridRayCallback : btTriangleRaycastCallback {
    btCollisionWorld::RayResultCallback& result;
    const btCollisionObject* object;
    const btTransform& pose;

    GridRayCallback(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& r,
                    const btCollisionObject* o, const btTransform& p)
        : btTriangleRaycastCallback(from, to, r.m_flags), result(r), object(o), pose(p) {}

    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        const btVector3 normal = pose.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult r(object, &info, normal, hitFraction);
        return result.addSingleResult(r, true);
    }
};

}  // namespace

bool PhysicsWorldImpl::RayTestMeshGrid(ColliderState& s, const btTransform& from, const btTransform& to,
                                       const btCollisionObject* obj, const btTransform& shapePose,
                                       btCollisionWorld::RayResultCallback& cb) {
    if (!s.meshArray || s.meshIndices.empty() || !s.shape ||
        s.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE)
        return false;
    if (!s.rayGrid) s.rayGrid = BuildGrid(s);
    MeshRayGrid& g = *s.rayGrid;
    const btTransform inverse = shapePose.inverse();
    const btVector3 fromLocal = inverse * from.getOrigin();
    const btVector3 toLocal = inverse * to.getOrigin();
    const float u0 = std::min(fromLocal[g.axisU], toLocal[g.axisU]);
    const float u1 = std::max(fromLocal[g.axisU], toLocal[g.axisU]);
    const float v0 = std::min(fromLocal[g.axisV], toLocal[g.axisV]);
    const float v1 = std::max(fromLocal[g.axisV], toLocal[g.axisV]);
    if (!(u0 == u0 && u1 == u1 && v0 == v0 && v1 == v1)) return false;
    const float cell = 1.0f / g.inverseCell;
    // The grid (padded) holds every triangle: a ray beside it meets none.
    if (u1 < g.minU || v1 < g.minV || u0 > g.minU + cell * static_cast<float>(g.cellsU) ||
        v0 > g.minV + cell * static_cast<float>(g.cellsV))
        return true;
    const int cu0 = GridCellOf(u0, g.minU, g.inverseCell, g.cellsU);
    const int cu1 = GridCellOf(u1, g.minU, g.inverseCell, g.cellsU);
    const int cv0 = GridCellOf(v0, g.minV, g.inverseCell, g.cellsV);
    const int cv1 = GridCellOf(v1, g.minV, g.inverseCell, g.cellsV);
    const int cells = (cu1 - cu0 + 1) * (cv1 - cv0 + 1);
    if (cells > kMaxRayCells) return false;
    // Most rays against a mesh beside the road (its shoulders, its curbs) end in an empty cell.
    const size_t firstCell = static_cast<size_t>(cv0) * g.cellsU + cu0;
    if (cells == 1 && g.cellStart[firstCell] == g.cellStart[firstCell + 1]) return true;

    GridRayCallback rcb(fromLocal, toLocal, cb, obj, shapePose);
    rcb.m_hitFraction = cb.m_closestHitFraction;
    btVector3 triangle[3];
    auto test = [&](int t) {
        // Beside the segment's own box on the grid's axes: no hit, and the plane data stays unread.
        const float* b = &g.bounds[4 * static_cast<size_t>(t)];
        if (b[1] < u0 || b[0] > u1 || b[3] < v0 || b[2] > v1) return;
        if (!MayHit(g, t, fromLocal, toLocal)) return;
        const int* idx = &s.meshIndices[static_cast<size_t>(t) * 3];
        triangle[0] = Vertex(s, idx[0]);
        triangle[1] = Vertex(s, idx[1]);
        triangle[2] = Vertex(s, idx[2]);
        rcb.processTriangle(triangle, 0, t);
    };
    if (cells == 1) {
        for (int i = g.cellStart[firstCell]; i < g.cellStart[firstCell + 1]; ++i)
            test(g.triangles[static_cast<size_t>(i)]);
        return true;
    }
    // Over several cells: each triangle once, all in the tree's order.
    if (++g.ray == 0) {
        std::fill(g.seen.begin(), g.seen.end(), 0u);
        g.ray = 1;
    }
    g.gathered.clear();
    for (int v = cv0; v <= cv1; ++v) {
        for (int u = cu0; u <= cu1; ++u) {
            const size_t c = static_cast<size_t>(v) * g.cellsU + u;
            for (int i = g.cellStart[c]; i < g.cellStart[c + 1]; ++i) {
                const int t = g.triangles[static_cast<size_t>(i)];
                if (g.seen[static_cast<size_t>(t)] == g.ray) continue;
                g.seen[static_cast<size_t>(t)] = g.ray;
                g.gathered.push_back(t);
            }
        }
    }
    std::sort(g.gathered.begin(), g.gathered.end(),
              [&g](int a, int b) { return g.rank[static_cast<size_t>(a)] < g.rank[static_cast<size_t>(b)]; });
    for (int t : g.gathered) test(t);
    return true;
}

void PhysicsWorldImpl::RayTestHeightField(const ColliderState& s, const btHeightfieldTerrainShape& field,
                                          const btTransform& from, const btTransform& to,
                                          const btCollisionObject* obj, const btTransform& shapePose,
                                          btCollisionWorld::RayResultCallback& cb) {
    // What Bullet's single-object ray test does for a height field, without its per-call set-up.
    const btTransform inverse = shapePose.inverse();
    const btVector3 fromLocal = inverse * from.getOrigin();
    const btVector3 toLocal = inverse * to.getOrigin();
    GridRayCallback rcb(fromLocal, toLocal, cb, obj, shapePose);
    rcb.m_hitFraction = cb.m_closestHitFraction;
    const int nx = s.heightSamplesX, nz = s.heightSamplesZ;
    if (nx < 2 || nz < 2 || s.heightData.size() != static_cast<size_t>(nx) * static_cast<size_t>(nz) ||
        field.getUpAxis() != 1) {
        field.performRaycast(&rcb, fromLocal, toLocal);
        return;
    }
    // Bullet's walk in sample units: a ray within one cell meets only that cell's two triangles.
    const btVector3& scale = field.getLocalScaling();
    const float width = static_cast<float>(nx - 1), length = static_cast<float>(nz - 1);
    const btVector3 origin(0.5f * width, s.heightOriginY, 0.5f * length);
    const btVector3 begin = fromLocal / scale + origin, end = toLocal / scale + origin;
    const int x = static_cast<int>(std::floor(begin.x())), z = static_cast<int>(std::floor(begin.z()));
    if (x != static_cast<int>(std::floor(end.x())) || z != static_cast<int>(std::floor(end.z()))) {
        field.performRaycast(&rcb, fromLocal, toLocal);
        return;
    }
    if (x < 0 || z < 0 || x >= nx - 1 || z >= nz - 1) return;
    auto vertex = [&](int i, int j) {
        const float h =
            s.heightData[static_cast<size_t>(j) * static_cast<size_t>(nx) + static_cast<size_t>(i)];
        return btVector3(-width / 2.0f + static_cast<float>(i), h - s.heightOriginY,
                         -length / 2.0f + static_cast<float>(j)) *
               scale;
    };
    // The cell split along the diagonal from sample (x + 1, z) to sample (x, z + 1): the near
    // triangle below the diagonal, the far one above it. A segment clearly on one side meets only
    // that side's triangle; the margin is far above Bullet's edge tolerance and the rounding here.
    constexpr float kSideMargin = 1e-3f;
    const float side0 = begin.x() - static_cast<float>(x) + begin.z() - static_cast<float>(z);
    const float side1 = end.x() - static_cast<float>(x) + end.z() - static_cast<float>(z);
    const bool farOnly = side0 > 1.0f + kSideMargin && side1 > 1.0f + kSideMargin;
    const bool nearOnly = side0 < 1.0f - kSideMargin && side1 < 1.0f - kSideMargin;
    auto test = [&](btVector3 a, btVector3 b, btVector3 c) {
        btVector3 triangle[3] = {a, b, c};
        rcb.processTriangle(triangle, x, z);
    };
    if (!farOnly) test(vertex(x, z), vertex(x, z + 1), vertex(x + 1, z));
    if (!nearOnly) test(vertex(x + 1, z), vertex(x, z + 1), vertex(x + 1, z + 1));
}

}  // namespace Engine
