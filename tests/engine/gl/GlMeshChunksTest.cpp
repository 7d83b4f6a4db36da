// Large meshes split into chunks on upload: every triangle kept once, the chunks' bounds around
// their triangles, only the chunks in view drawn, nearest first, and a chunked ground drawn
// without holes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Transform.h"
#include "engine/gl/GlMeshChunks.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "support/GlOffscreen.h"

namespace {

using namespace Engine;

// A flat square of cells x cells quads, `size` metres wide, centred on the origin.
std::shared_ptr<Mesh> Ground(int cells, float size) {
    // Vertices are stored row by row along z. Ground(40, 100) has 41 * 41 = 1681 of them, 2.5 m
    // apart from -50 to 50, and 40 * 40 * 6 = 9600 indices.
    auto mesh = std::make_shared<Mesh>("Ground");
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->vertices.push_back(
                {static_cast<float>(x) * step - size / 2, 0, static_cast<float>(z) * step - size / 2});
    const auto at = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    // Each quad becomes two triangles sharing the diagonal from (x, z) to (x + 1, z + 1), both
    // wound the same way so that they face the same side.
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            for (std::uint32_t i :
                 {at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x, z), at(x + 1, z + 1), at(x + 1, z)})
                mesh->triangles.push_back(i);
    mesh->RecalculateNormals();
    return mesh;
}

// Makes two index lists comparable whatever order their triangles come in. Corners within a
// triangle are not sorted, so a changed winding still counts as a difference, as does a lost or
// doubled triangle.
std::vector<std::array<std::uint32_t, 3>> Triangles(const std::vector<std::uint32_t>& indices) {
    std::vector<std::array<std::uint32_t, 3>> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

TEST(GlMeshChunksTest, ChunksKeepEveryTriangleOnceInRunsInsideTheirBounds) {
    const auto mesh = Ground(40, 100);
    // BuildMeshChunks reorders this copy in place; the mesh's own list stays as the reference.
    std::vector<std::uint32_t> indices = mesh->triangles;
    const std::vector<GlMeshChunk> chunks = BuildMeshChunks(mesh->vertices, indices);
    ASSERT_GT(chunks.size(), 4u);
    EXPECT_EQ(Triangles(indices), Triangles(mesh->triangles));
    // Each chunk must start where the one before ended. With the final check against the list's
    // size, this shows that no index is left out or shared.
    int next = 0;
    for (const GlMeshChunk& c : chunks) {
        EXPECT_EQ(c.first, next);
        next += c.count;
        for (int i = c.first; i < c.first + c.count; ++i) {
            const Vector3 p = mesh->vertices[indices[static_cast<size_t>(i)]];
            // Height is not compared, since the ground is flat.
            EXPECT_TRUE(p.x >= c.min.x && p.x <= c.max.x && p.z >= c.min.z && p.z <= c.max.z) << i;
        }
    }
    EXPECT_EQ(next, static_cast<int>(indices.size()));

    // A small mesh is drawn whole and keeps its order.
    const auto small = Ground(4, 10);
    std::vector<std::uint32_t> smallIndices = small->triangles;
    // With 4 * 4 * 6 = 96 indices, no chunks are made; an empty result stands for drawing the mesh
    // whole.
    EXPECT_TRUE(BuildMeshChunks(small->vertices, smallIndices).empty());
    EXPECT_EQ(smallIndices, small->triangles);
}

TEST(GlMeshChunksTest, OnlyChunksInViewAreDrawnNearestFirst) {
    const auto mesh = Ground(40, 100);
    std::vector<std::uint32_t> indices = mesh->triangles;
    const std::vector<GlMeshChunk> chunks = BuildMeshChunks(mesh->vertices, indices);
    // Standing at one corner, looking along one edge.
    const Vector3 eye{-48, 2, -48};
    // Read from right to left: points are first taken relative to the eye, then turned into its
    // view, then projected.
    const auto viewProjection = [](Vector3 from, Vector3 forward) {
        return Matrix4x4::Perspective(40, 1, 0.3f, 1000) *
               Matrix4x4::Rotate(Quaternion::Inverse(Quaternion::LookRotation(forward.normalized()))) *
               Matrix4x4::Translate(-from);
    };
    // The slight downward tilt makes the centre ray meet the ground 2 / 0.05 = 40 m ahead, well
    // inside the square.
    const Matrix4x4 vp = viewProjection(eye, {1, -0.05f, 0});
    GlChunkRuns runs;
    VisibleChunkRuns(chunks, vp, eye, runs);
    ASSERT_FALSE(runs.counts.empty());
    int drawn = 0;
    for (int n : runs.counts) drawn += n;
    EXPECT_LT(drawn, static_cast<int>(indices.size()) / 2);
    // The first run starts with the chunk nearest to the eye.
    const auto* first = &chunks.front();
    // Offsets are in bytes, held as pointers the way OpenGL's indexed draws take them, so a chunk
    // whose first index is 300 starts at 1200.
    for (const GlMeshChunk& c : chunks)
        if (reinterpret_cast<std::uintptr_t>(runs.offsets.front()) == c.first * sizeof(std::uint32_t))
            first = &c;
    EXPECT_LT(first->min.x, -40);
    EXPECT_LT(first->min.z, -40);
    // From beside the ground, looking away from it, nothing is drawn.
    const Vector3 beside{-60, 2, -60};
    // The runs of the first view are still in the structure, so the empty result also shows that
    // the function clears what it is given.
    VisibleChunkRuns(chunks, viewProjection(beside, {-1, 0, -1}), beside, runs);
    EXPECT_TRUE(runs.counts.empty());
}

class GlChunkedGroundTest : public TestSupport::GlOffscreenTest {
protected:
    GlChunkedGroundTest() : GlOffscreenTest(48, 48) {}
};

TEST_F(GlChunkedGroundTest, AChunkedGroundIsDrawnWithoutHoles) {
    GameObject* go = GameObject::Create("Ground");
    // Off the origin, so the chunks' bounds, which are in mesh space, differ from where the ground
    // stands in the world.
    go->transform()->SetPosition({5, 0, 5});
    go->AddComponent<MeshFilter>()->SetSharedMesh(Ground(60, 400));
    // Unlit, so ground pixels have one exact colour: 0.2 * 255 = 51 in blue and 0.8 * 255 = 204 in
    // green. A hole would show the background's blue of 255.
    auto material = std::make_shared<Material>(std::string("Unlit/Color"));
    material->SetColor({0.2f, 0.8f, 0.2f, 1});
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 3, 0});
    eye->transform()->LookAt({10, 0, 30});
    auto* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    const auto px = Frame();
    // The lower half of the picture is ground all over.
    int ground = 0;
    ForEach(px, [&](int, int y, Color32 c) {
        // Rows count from the bottom; stopping at 20 of 48 stays clear of the horizon.
        if (y < 20) {
            EXPECT_EQ(c.b, 51) << "hole at row " << y;
            ground += c.g == 204;
        }
    });
    // The total of 960 proves that the callback reached every pixel of those rows.
    EXPECT_EQ(ground, 48 * 20);
}

}  // namespace
