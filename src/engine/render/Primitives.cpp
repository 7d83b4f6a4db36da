/*
 * Builds box, plane and cylinder meshes out of flat pieces. Each builder makes a new Mesh, appends
 * quads through Face (the cylinder adds its cap triangles itself), calls MarkChanged once all the
 * data is in, and returns the mesh as a shared pointer. No two pieces share vertices, so each
 * keeps its own normal and texture coordinates and the edges stay hard.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <memory>

#include "engine/math/Mathf.h"

namespace Engine::Primitives {

namespace {

// Indices start from the vertex count before the insert, so faces can be appended in turn: with 4
// vertices already present the quad becomes triangles 4, 5, 6 and 4, 6, 7.
void Face(Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {normal, normal, normal, normal});
    m.uv.insert(m.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

MeshPtr Box(Vector3 size, Vector3 centre, const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    const Vector3 h = size * 0.5f;
    // Turns corner signs into a position: a size of 2 along x about a centre of 5 gives x = 4 for
    // -1 and 6 for 1.
    auto p = [&](float x, float y, float z) { return centre + Vector3{x * h.x, y * h.y, z * h.z}; };
    Face(*m, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), Vector3::forward());
    Face(*m, p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), Vector3::back());
    Face(*m, p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), Vector3::right());
    Face(*m, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), Vector3::left());
    Face(*m, p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1), Vector3::up());
    Face(*m, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1), Vector3::down());
    m->MarkChanged();
    return m;
}

MeshPtr Plane(float size, const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    const float h = size * 0.5f;
    Face(*m, {-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, Vector3::up());
    m->MarkChanged();
    return m;
}

MeshPtr Cylinder(float radius, float width, int segments, const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    // With two segments d0 and d1 would point opposite ways, and their sum would give the side
    // normal no direction.
    segments = segments < 3 ? 3 : segments;
    const float hw = width * 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Mathf::PI * i / segments, a1 = 2.0f * Mathf::PI * (i + 1) / segments;
        const Vector3 d0{0, std::cos(a0), std::sin(a0)}, d1{0, std::cos(a1), std::sin(a1)};
        const Vector3 mid = (d0 + d1).normalized();
        Face(*m, Vector3{-hw, 0, 0} + d0 * radius, Vector3{hw, 0, 0} + d0 * radius,
             Vector3{hw, 0, 0} + d1 * radius, Vector3{-hw, 0, 0} + d1 * radius, mid);
        // Caps get their own vertices because their normal runs along the axis, unlike the side's;
        // 16 segments make 160 vertices in all.
        for (float side : {-1.0f, 1.0f}) {
            const auto base = static_cast<std::uint32_t>(m->vertices.size());
            const Vector3 c{side * hw, 0, 0};
            m->vertices.insert(m->vertices.end(), {c, c + d0 * radius, c + d1 * radius});
            m->normals.insert(m->normals.end(), 3, Vector3{side, 0, 0});
            m->uv.insert(m->uv.end(), {{0.5f, 0.5f}, {0, 0}, {1, 0}});
            m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
        }
    }
    m->MarkChanged();
    return m;
}

}  // namespace Engine::Primitives
