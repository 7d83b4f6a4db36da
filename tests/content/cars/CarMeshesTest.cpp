// The glass of the car models carries the window decal: seen from outside, every face shows the
// whole decal upright and not mirrored, whatever the cabin's shape.
#include <gtest/gtest.h>

#include <cmath>

#include "content/cars/CarMeshes.h"

namespace {

using namespace Pellucor::Quarnvane::Content;
using Engine::Vector2;
using Engine::Vector3;

TEST(CarMeshesTest, GlassFacesShowTheWholeDecalUprightAndUnmirroredFromOutside) {
    CarFrame frame;
    frame.bodyCenter = {0, 0.6f, 0.1f};
    frame.bodyHalf = {0.9f, 0.35f, 2.1f};
    struct Case {
        const char* name;
        CarPiece piece;
    };
    CarPiece box;
    box.center = {0, 1.4f, -0.1f};
    box.halfSize = {0.8f, 0.45f, 0.4f};
    CarPiece cabin = box;  // a sloped screen at the front, a steep one at the back
    cabin.topScaleX = 0.8f;
    cabin.topScaleZ = 0.5f;
    cabin.topShiftZ = -0.1f;
    CarPiece mirrored = cabin;  // a side window and its mirror image
    mirrored.center = {0.6f, 1.4f, 0};
    mirrored.halfSize = {0.1f, 0.4f, 0.3f};
    mirrored.mirror = true;
    for (const Case& c : {Case{"box", box}, Case{"cabin", cabin}, Case{"mirrored", mirrored}}) {
        SCOPED_TRACE(c.name);
        Engine::Mesh mesh("Glass");
        CarMeshes::AddPiece(mesh, c.piece, frame, true);
        ASSERT_EQ(mesh.vertices.size() % 4, 0u);
        for (std::size_t q = 0; q < mesh.vertices.size(); q += 4) {
            SCOPED_TRACE(q / 4);
            const Vector3 n = mesh.normals[q];
            // The whole square on each face.
            float uMin = 1, uMax = 0, vMin = 1, vMax = 0;
            for (std::size_t i = q; i < q + 4; ++i) {
                uMin = std::min(uMin, mesh.uv[i].x);
                uMax = std::max(uMax, mesh.uv[i].x);
                vMin = std::min(vMin, mesh.uv[i].y);
                vMax = std::max(vMax, mesh.uv[i].y);
            }
            EXPECT_EQ(Vector2(uMin, vMin), Vector2(0, 0));
            EXPECT_EQ(Vector2(uMax, vMax), Vector2(1, 1));
            // Directions in which u and v grow on the face's first triangle.
            const Vector3 e1 = mesh.vertices[q + 1] - mesh.vertices[q],
                          e2 = mesh.vertices[q + 2] - mesh.vertices[q];
            const Vector2 t1 = mesh.uv[q + 1] - mesh.uv[q], t2 = mesh.uv[q + 2] - mesh.uv[q];
            const float det = t1.x * t2.y - t2.x * t1.y;
            ASSERT_GT(std::abs(det), 1e-6f);
            const Vector3 du = (e1 * t2.y - e2 * t1.y) / det, dv = (e2 * t1.x - e1 * t2.x) / det;
            // Upright: v climbs up a wall (on the roof and the floor it runs towards the nose).
            const Vector3 up = std::abs(n.y) > 0.95f ? Vector3::forward() : Vector3::up();
            EXPECT_GT(Vector3::Dot(dv.normalized(), up), 0.3f);
            EXPECT_LT(std::abs(Vector3::Dot(du.normalized(), up)), 0.2f);
            // Not mirrored: looking along -n with v up, u grows to the right (left-handed axes).
            const Vector3 right = Vector3::Cross(dv, -n);
            EXPECT_GT(Vector3::Dot(du, right), 0.0f);
        }
    }
}

}  // namespace
