/*
 * Cuts a triangle list into spatial chunks by recursive median splits, then picks and orders the
 * chunks a view needs. Builder permutes triangle numbers only; the index list is rewritten once at
 * the end in that order, which makes each chunk's position in the permutation its position in the
 * index buffer. At draw time the chunk boxes are culled, sorted by distance and merged into runs
 * for a multi-draw call.
 */
#include "engine/gl/GlMeshChunks.h"

#include <algorithm>
#include <numeric>

#include "engine/math/Frustum.h"

namespace Engine {

namespace {

// Chunks stop splitting at this many triangles.
constexpr size_t kLeafTriangles = 160;

struct Builder {
    const std::vector<Vector3>& positions;
    const std::vector<std::uint32_t>& source;
    // Indexed by triangle number and left in place while `order` is permuted.
    std::vector<Vector3> centres;
    std::vector<std::uint32_t> order;  // triangle numbers, chunk by chunk
    std::vector<GlMeshChunk> chunks;

    Vector3 Centre(std::uint32_t t) const {
        const Vector3 a = positions[source[t * 3]], b = positions[source[t * 3 + 1]],
                      c = positions[source[t * 3 + 2]];
        return (a + b + c) * (1.0f / 3.0f);
    }

    // Splits order[begin, end) at the median of its centres along their widest axis.
    void Split(size_t begin, size_t end) {
        // Halving 1024 triangles gives 512, 256, then 128, which is under the limit, so the result
        // is 8 chunks of 128.
        if (end - begin <= kLeafTriangles) {
            Leaf(begin, end);
            return;
        }
        Vector3 lo = centres[order[begin]], hi = lo;
        for (size_t i = begin; i < end; ++i) {
            lo = Vector3::Min(lo, centres[order[i]]);
            hi = Vector3::Max(hi, centres[order[i]]);
        }
        const Vector3 size = hi - lo;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
        auto along = [&](std::uint32_t t) {
            const Vector3 c = centres[t];
            return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
        };
        const size_t middle = begin + (end - begin) / 2;
        // A full sort is not needed, only the lower half before `middle` and the upper half after
        // it. Cutting by count keeps both halves non-empty even when all centres coincide, so the
        // recursion ends.
        std::nth_element(order.begin() + static_cast<std::ptrdiff_t>(begin),
                         order.begin() + static_cast<std::ptrdiff_t>(middle),
                         order.begin() + static_cast<std::ptrdiff_t>(end),
                         [&](std::uint32_t a, std::uint32_t b) { return along(a) < along(b); });
        Split(begin, middle);
        Split(middle, end);
    }

    void Leaf(size_t begin, size_t end) {
        GlMeshChunk chunk;
        chunk.first = static_cast<int>(begin * 3);
        chunk.count = static_cast<int>((end - begin) * 3);
        // The box grows over the corners, not the centres, so no triangle sticks out of it and
        // gets culled while in view.
        chunk.min = chunk.max = positions[source[order[begin] * 3]];
        for (size_t i = begin; i < end; ++i)
            for (int k = 0; k < 3; ++k) {
                const Vector3 p = positions[source[order[i] * 3 + static_cast<std::uint32_t>(k)]];
                chunk.min = Vector3::Min(chunk.min, p);
                chunk.max = Vector3::Max(chunk.max, p);
            }
        chunks.push_back(chunk);
    }
};

}  // namespace

std::vector<GlMeshChunk> BuildMeshChunks(const std::vector<Vector3>& positions,
                                         std::vector<std::uint32_t>& indices) {
    const size_t triangles = indices.size() / 3;
    if (triangles < static_cast<size_t>(kChunkMinTriangles) || positions.empty()) return {};
    // Builder refers to `indices` rather than copying it, so the new order is gathered in a
    // separate list and swapped in after the last read.
    Builder b{positions, indices, {}, {}, {}};
    b.centres.resize(triangles);
    for (std::uint32_t t = 0; t < triangles; ++t) b.centres[t] = b.Centre(t);
    b.order.resize(triangles);
    std::iota(b.order.begin(), b.order.end(), 0u);
    b.Split(0, triangles);
    std::vector<std::uint32_t> reordered;
    reordered.reserve(triangles * 3);
    for (std::uint32_t t : b.order)
        for (std::uint32_t k = 0; k < 3; ++k) reordered.push_back(indices[t * 3 + k]);
    // One or two indices left over after the last whole triangle are kept at the end; no chunk
    // covers them.
    reordered.insert(reordered.end(), indices.begin() + static_cast<std::ptrdiff_t>(triangles * 3),
                     indices.end());
    indices.swap(reordered);
    return std::move(b.chunks);
}

void VisibleChunkRuns(const std::vector<GlMeshChunk>& chunks, const Matrix4x4& modelViewProjection,
                      Vector3 eyeLocal, GlChunkRuns& out) {
    out.counts.clear();
    out.offsets.clear();
    std::vector<GlChunkRuns::Seen>& seen = out.seen;
    seen.clear();
    for (const GlMeshChunk& c : chunks) {
        if (!BoxInFrustum(modelViewProjection, c.min, c.max)) continue;
        // Distance from the eye to the box (zero inside it).
        const Vector3 nearest = Vector3::Min(Vector3::Max(eyeLocal, c.min), c.max);
        seen.push_back({(nearest - eyeLocal).sqrMagnitude(), &c});
    }
    // Boxes that contain the eye all have distance 0. Stability keeps those in index order, so
    // neighbours can still be joined below.
    std::stable_sort(seen.begin(), seen.end(), [](const GlChunkRuns::Seen& a, const GlChunkRuns::Seen& b) {
        return a.distance < b.distance;
    });
    // No chunk starts at -1, so the first one opens a run and back() is not called on an empty
    // list. Chunks (first 0, count 384), (384, 384) and (1152, 384) in this order give counts 768
    // and 384 at byte offsets 0 and 4608.
    int runEnd = -1;
    for (const GlChunkRuns::Seen& s : seen) {
        if (s.chunk->first == runEnd) {
            out.counts.back() += s.chunk->count;
        } else {
            out.counts.push_back(s.chunk->count);
            out.offsets.push_back(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(s.chunk->first) *
                                                                sizeof(std::uint32_t)));
        }
        runEnd = s.chunk->first + s.chunk->count;
    }
}

}  // namespace Engine
