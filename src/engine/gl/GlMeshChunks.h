#pragma once
// Large meshes (a track's terrain, road or barriers in one piece) are split into spatial chunks
// when uploaded: their triangles are reordered so that each chunk is one run of the index buffer,
// with its own bounds. A draw then sends only the chunks inside the view, nearest first, so the
// software rasterizer neither transforms nor bins the rest, and near ground hides far ground
// before it is shaded.
#include <cstdint>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace Engine {

struct GlMeshChunk {
    Vector3 min, max;  // bounds in the mesh's own space
    int first = 0;     // first index of the chunk's run
    int count = 0;     // indices in the run
};

// Meshes with fewer triangles are drawn whole.
constexpr int kChunkMinTriangles = 1024;

// Reorders `indices` (three per triangle, each below positions.size()) into chunks and returns
// them; none for a small mesh, whose indices stay as they are.
std::vector<GlMeshChunk> BuildMeshChunks(const std::vector<Vector3>& positions,
                                         std::vector<std::uint32_t>& indices);

struct GlChunkRuns {
    std::vector<int> counts;
    std::vector<const void*> offsets;  // byte offsets into the index buffer
    // The chunks in view with their distance: kept between draws so that a draw allocates nothing.
    struct Seen {
        float distance;
        const GlMeshChunk* chunk;
    };
    std::vector<Seen> seen;
};

// The runs of the chunks that `modelViewProjection` (clip z from -w to w) can see, nearest to
// `eyeLocal` (the eye in the mesh's space) first; neighbouring runs drawn one after the other are
// joined.
void VisibleChunkRuns(const std::vector<GlMeshChunk>& chunks, const Matrix4x4& modelViewProjection,
                      Vector3 eyeLocal, GlChunkRuns& out);

}  // namespace Engine
