// Rays against the broad phase's fixed set through a grid over the ground plane. A track has
// hundreds of static colliders; Bullet's tree walk for a short ray (a ground probe, a sensor ray)
// costs far more than testing the few leaves of its cells. The leaves the ray's box test accepts
// are handed on in the order Bullet's walk would visit them, so results, ties included, stay the
// same as the walk's.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/physics/PhysicsWorldImpl.h"

namespace Engine {

namespace {

constexpr int kMaxCellsPerAxis = 256;
constexpr float kMinCell = 16.0f;
// Leaves over more cells than this go to the list every ray reads.
constexpr int kMaxLeafCells = 64;
// Rays over more cells than this walk the tree instead.
constexpr int kMaxRayCells = 16;
// Objects settled since the build beyond this many bring a rebuild.
constexpr size_t kMaxSettledSinceBuild = 32;

void CollectLeaves(const btDbvtNode* n, std::vector<const btDbvtNode*>& out) {
    if (!n) return;
    if (n->isleaf()) {
        out.push_back(n);
        return;
    }
    CollectLeaves(n->childs[0], out);
    CollectLeaves(n->childs[1], out);
}

int Depth(const btDbvtNode* n) {
    int d = 0;
    for (; n->parent; n = n->parent) ++d;
    return d;
}

// Whether Bullet's depth-first walk, which takes the second child first, reaches leaf a before leaf
// b of the same tree.
bool VisitedBefore(const btDbvtNode* a, const btDbvtNode* b) {
    if (a == b) return false;
    int da = Depth(a), db = Depth(b);
    for (; da > db; --da) a = a->parent;
    for (; db > da; --db) b = b->parent;
    if (a == b) return false;  // one holds the other: not two leaves
    while (a->parent != b->parent) {
        a = a->parent;
        b = b->parent;
    }
    return a->parent->childs[1] == a;
}

// A leaf's path from the root of its tree, packed into a key: taking the second child is 0, the
// first 1, the root's step in the top bit. Leaves part at their first differing step, so the keys'
// order is the order of Bullet's depth-first walk (second child first). A path too deep for a key
// gives kDeepPath, which no path has (a path leaves at least the lowest bit clear).
constexpr std::uint64_t kDeepPath = 1;

std::uint64_t PathKey(const btDbvtNode* leaf) {
    std::uint64_t path = 0;
    int depth = 0;
    for (const btDbvtNode* node = leaf; node->parent; node = node->parent, ++depth) {
        if (depth == 63) return kDeepPath;
        // Read from the leaf up: each step's bit goes above the ones below it.
        path = path >> 1 | (node->parent->childs[1] == node ? 0u : std::uint64_t{1} << 63);
    }
    return path;
}

// Sorts the grid's leaves appended to `out` from `first` (entry g.hitEntries[i] gave leaf
// out[first + i]) into the order of Bullet's walk. An entry's key is worked out once per version of
// the fixed tree; a tree too deep for keys falls back to comparing leaves pairwise.
void SortInWalkOrder(StaticRayGrid& g, std::uint64_t version, std::vector<const btDbvtNode*>& out,
                     size_t first) {
    const size_t n = out.size() - first;
    if (n < 2) return;
    g.keyed.clear();
    for (size_t i = 0; i < n; ++i) {
        const size_t e = static_cast<size_t>(g.hitEntries[i]);
        if (g.keyVersion[e] != version) {
            g.keys[e] = PathKey(out[first + i]);
            g.keyVersion[e] = version;
        }
        if (g.keys[e] == kDeepPath) {
            std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), VisitedBefore);
            return;
        }
        g.keyed.emplace_back(g.keys[e], out[first + i]);
    }
    std::sort(g.keyed.begin(), g.keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < n; ++i) out[first + i] = g.keyed[i].second;
}

}  // namespace

void PhysicsWorldImpl::BuildStaticRayGrid() {
    StaticRayGrid& g = staticRayGrid;
    g.built = true;
    g.proxies.clear();
    g.boxes.clear();
    g.large.clear();
    g.hit.clear();
    g.entryOf.clear();
    CollectLeaves(broadphase->m_sets[1].m_root, g.hit);
    if (g.hit.empty()) {
        g.cellsX = g.cellsZ = 0;
        g.cellStart.assign(1, 0);
        g.cellEntries.clear();
        g.seen.clear();
        g.inLarge.clear();
        g.largeAtBuild = 0;
        return;
    }
    btVector3 mn(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), mx = -mn;
    for (const btDbvtNode* leaf : g.hit) {
        mn.setMin(leaf->volume.Mins());
        mx.setMax(leaf->volume.Maxs());
    }
    const float extX = mx.x() - mn.x(), extZ = mx.z() - mn.z();
    const float cell = std::max({kMinCell, extX / kMaxCellsPerAxis, extZ / kMaxCellsPerAxis});
    g.inverseCell = 1.0f / cell;
    g.minX = mn.x();
    g.minZ = mn.z();
    g.cellsX = std::clamp(static_cast<int>(std::ceil(extX / cell)), 1, kMaxCellsPerAxis);
    g.cellsZ = std::clamp(static_cast<int>(std::ceil(extZ / cell)), 1, kMaxCellsPerAxis);

    // Counted, then filled: each leaf goes into every cell its box touches.
    const size_t cellCount = static_cast<size_t>(g.cellsX) * static_cast<size_t>(g.cellsZ);
    std::vector<int> counts(cellCount + 1, 0);
    std::vector<int> ranges;
    ranges.reserve(g.hit.size() * 4);
    for (const btDbvtNode* leaf : g.hit) {
        const btVector3 lo = leaf->volume.Mins(), hi = leaf->volume.Maxs();
        const int x0 = GridCellOf(lo.x(), g.minX, g.inverseCell, g.cellsX);
        const int x1 = GridCellOf(hi.x(), g.minX, g.inverseCell, g.cellsX);
        const int z0 = GridCellOf(lo.z(), g.minZ, g.inverseCell, g.cellsZ);
        const int z1 = GridCellOf(hi.z(), g.minZ, g.inverseCell, g.cellsZ);
        const int entry = static_cast<int>(g.proxies.size());
        g.proxies.push_back(static_cast<btDbvtProxy*>(leaf->data));
        g.boxes.push_back(leaf->volume);
        g.entryOf.emplace(g.proxies.back(), entry);
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxLeafCells) {
            g.large.push_back(entry);
            ranges.insert(ranges.end(), {1, 0, 1, 0});  // no cells
            continue;
        }
        ranges.insert(ranges.end(), {x0, x1, z0, z1});
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++counts[static_cast<size_t>(z) * g.cellsX + x + 1];
    }
    for (size_t i = 1; i < counts.size(); ++i) counts[i] += counts[i - 1];
    g.cellStart = counts;
    g.cellEntries.resize(static_cast<size_t>(counts.back()));
    for (size_t e = 0; e < g.proxies.size(); ++e) {
        const int* r = &ranges[4 * e];
        for (int z = r[2]; z <= r[3]; ++z)
            for (int x = r[0]; x <= r[1]; ++x)
                g.cellEntries[static_cast<size_t>(counts[static_cast<size_t>(z) * g.cellsX + x]++)] =
                    static_cast<int>(e);
    }
    g.seen.assign(g.proxies.size(), 0u);
    g.keys.assign(g.proxies.size(), 0u);
    g.keyVersion.assign(g.proxies.size(), 0u);
    g.inLarge.assign(g.proxies.size(), false);
    for (int e : g.large) g.inLarge[static_cast<size_t>(e)] = true;
    g.largeAtBuild = g.large.size();
    g.ray = 0;
    g.hit.clear();
}

void PhysicsWorldImpl::NoteSettledProxies(const std::vector<btDbvtProxy*>& proxies) {
    StaticRayGrid& g = staticRayGrid;
    // The next build sees them; an empty grid has no cells to read them from.
    if (!g.built || staticRayGridDirty || world->objectsRemoved || g.cellsX == 0) {
        staticRayGridDirty = true;
        return;
    }
    for (btDbvtProxy* proxy : proxies) {
        if (proxy->stage != btDbvtBroadphase::STAGECOUNT) continue;
        auto [it, added] = g.entryOf.emplace(proxy, static_cast<int>(g.proxies.size()));
        if (added) {
            g.proxies.push_back(proxy);
            g.boxes.push_back(proxy->leaf->volume);
            g.seen.push_back(0u);
            g.keys.push_back(0u);
            g.keyVersion.push_back(0u);
            g.inLarge.push_back(false);
        }
        const size_t e = static_cast<size_t>(it->second);
        g.boxes[e] = proxy->leaf->volume;  // it may have settled somewhere else
        if (g.inLarge[e]) continue;
        g.inLarge[e] = true;
        g.large.push_back(static_cast<int>(e));
    }
    if (g.large.size() > g.largeAtBuild + kMaxSettledSinceBuild) staticRayGridDirty = true;
}

void PhysicsWorldImpl::RefreshStaticRayGrid() {
    if (world->objectsRemoved) {
        world->objectsRemoved = false;
        staticRayGridDirty = true;
    }
    if (staticRayGridDirty || !staticRayGrid.built) {
        BuildStaticRayGrid();
        staticRayGridDirty = false;
    }
}

bool PhysicsWorldImpl::FixedLeavesInBox(const btDbvtAabbMm& box, std::vector<const btDbvtNode*>& out) {
    RefreshStaticRayGrid();
    StaticRayGrid& g = staticRayGrid;
    if (g.proxies.empty()) return !broadphase->m_sets[1].m_root;
    const int x0 = GridCellOf(box.Mins().x(), g.minX, g.inverseCell, g.cellsX);
    const int x1 = GridCellOf(box.Maxs().x(), g.minX, g.inverseCell, g.cellsX);
    const int z0 = GridCellOf(box.Mins().z(), g.minZ, g.inverseCell, g.cellsZ);
    const int z1 = GridCellOf(box.Maxs().z(), g.minZ, g.inverseCell, g.cellsZ);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxRayCells) return false;
    if (++g.ray == 0) {
        std::fill(g.seen.begin(), g.seen.end(), 0u);
        g.ray = 1;
    }
    const size_t first = out.size();
    g.hitEntries.clear();
    // A leaf meets the box exactly when the tree walk reaches it: its parents' boxes hold it.
    auto test = [&](int e) {
        if (g.seen[static_cast<size_t>(e)] == g.ray) return;
        g.seen[static_cast<size_t>(e)] = g.ray;
        if (!Intersect(g.boxes[static_cast<size_t>(e)], box)) return;
        const btDbvtProxy* proxy = g.proxies[static_cast<size_t>(e)];
        if (proxy->stage != btDbvtBroadphase::STAGECOUNT) return;  // now in the moving set
        out.push_back(proxy->leaf);
        g.hitEntries.push_back(e);
    };
    for (int e : g.large) test(e);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(z) * g.cellsX + x;
            for (int i = g.cellStart[c]; i < g.cellStart[c + 1]; ++i)
                test(g.cellEntries[static_cast<size_t>(i)]);
        }
    SortInWalkOrder(g, broadphase->fixedTreeVersion(), out, first);
    return true;
}

bool PhysicsWorldImpl::FixedLeavesOnRay(const btVector3& from, const btVector3& to,
                                        const btVector3& inverseDir, const unsigned signs[3],
                                        float lambdaMax) {
    RefreshStaticRayGrid();
    StaticRayGrid& g = staticRayGrid;
    g.hit.clear();
    g.hitEntries.clear();
    if (g.proxies.empty()) return !broadphase->m_sets[1].m_root;
    // Padded so that rounding in the box test never accepts a leaf outside the ray's cells.
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    btVector3 far = mn.absolute();
    far.setMax(mx.absolute());
    const float pad = 0.05f + 1e-4f * std::max({far.x(), far.y(), far.z()});
    const int x0 = GridCellOf(mn.x() - pad, g.minX, g.inverseCell, g.cellsX);
    const int x1 = GridCellOf(mx.x() + pad, g.minX, g.inverseCell, g.cellsX);
    const int z0 = GridCellOf(mn.z() - pad, g.minZ, g.inverseCell, g.cellsZ);
    const int z1 = GridCellOf(mx.z() + pad, g.minZ, g.inverseCell, g.cellsZ);
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxRayCells) return false;
    if (++g.ray == 0) {
        std::fill(g.seen.begin(), g.seen.end(), 0u);
        g.ray = 1;
    }
    auto test = [&](int e) {
        if (g.seen[static_cast<size_t>(e)] == g.ray) return;
        g.seen[static_cast<size_t>(e)] = g.ray;
        const btDbvtAabbMm& volume = g.boxes[static_cast<size_t>(e)];
        const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        btScalar tmin = 1.0f;
        if (!btRayAabb2(from, inverseDir, signs, bounds, tmin, 0.0f, lambdaMax)) return;
        const btDbvtProxy* proxy = g.proxies[static_cast<size_t>(e)];
        // Left the fixed set since the grid was built: the caller meets it in the moving set.
        if (proxy->stage != btDbvtBroadphase::STAGECOUNT) return;
        g.hit.push_back(proxy->leaf);
        g.hitEntries.push_back(e);
    };
    for (int e : g.large) test(e);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const size_t c = static_cast<size_t>(z) * g.cellsX + x;
            for (int i = g.cellStart[c]; i < g.cellStart[c + 1]; ++i)
                test(g.cellEntries[static_cast<size_t>(i)]);
        }
    }
    SortInWalkOrder(g, broadphase->fixedTreeVersion(), g.hit, 0);
    return true;
}

}  // namespace Engine
