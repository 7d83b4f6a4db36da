#include "content/cars/CarMeshes.h"

#include <array>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Pellucor::Quarnvane::Content {

namespace {

using Engine::Vector2;
using Engine::Vector3;

// Side-projected texture coordinates: the body box's length and height map to 0..1.
Vector2 SideUv(Vector3 p, const CarFrame& f) {
    return {(p.z - (f.bodyCenter.z - f.bodyHalf.z)) / (2.0f * f.bodyHalf.z),
            (p.y - (f.bodyCenter.y - f.bodyHalf.y)) / (2.0f * f.bodyHalf.y)};
}

// The whole 0..1 square on one face, upright and unmirrored for someone looking at its outside:
// v runs up (up the car on the roof and floor, so they read from behind), u to the viewer's right.
// Faces wind clockwise seen from outside, so the corners take the square's corners clockwise from
// the one lowest and leftmost for that viewer.
void FaceUv(std::vector<Vector2>& uv, const std::array<Vector3, 4>& corners, Vector3 n) {
    // World up laid on the face (a sloped windscreen reads up its slope).
    const Vector3 worldUp = std::abs(n.y) > 0.95f ? Vector3::forward() : Vector3::up();
    const Vector3 up = (worldUp - n * Vector3::Dot(n, worldUp)).normalized();
    const Vector3 right = Vector3::Cross(up, -n);  // left-handed: right = up x view direction
    int first = 0;
    float lowest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = corners[static_cast<std::size_t>(i)];
        const float score = Vector3::Dot(p, right) + Vector3::Dot(p, up);
        if (i == 0 || score < lowest - 1e-5f) {
            first = i;
            lowest = score;
        }
    }
    static const Vector2 square[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) uv.push_back(square[(i - first + 4) % 4]);
}

// Texture coordinates of a quad: projected on the car's side, the whole square upright on the face,
// or the square in corner order (wheels).
enum class QuadUv { Side, Face, Corners };

void Quad(Engine::Mesh& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, QuadUv mode = QuadUv::Corners,
          const CarFrame* frame = nullptr) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (n.sqrMagnitude() < 1e-12f) n = Vector3::Cross(c - a, d - a);
    n = n.normalized();
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), 4, n);
    if (mode == QuadUv::Side && frame)
        m.uv.insert(m.uv.end(), {SideUv(a, *frame), SideUv(b, *frame), SideUv(c, *frame), SideUv(d, *frame)});
    else if (mode == QuadUv::Face)
        FaceUv(m.uv, {a, b, c, d}, n);
    else
        m.uv.insert(m.uv.end(), {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ShapedBox(Engine::Mesh& m, const CarPiece& p, const CarFrame& f, float mirrorX, bool faceUv) {
    const Vector3 c = f.Point({p.center.x * mirrorX, p.center.y, p.center.z});
    const Vector3 h{p.halfSize.x * f.bodyHalf.x, p.halfSize.y * f.bodyHalf.y, p.halfSize.z * f.bodyHalf.z};
    const float shift = p.topShiftZ * f.bodyHalf.z;
    // Bottom corners 0..3 and top corners 4..7, each ring: (-x,-z), (+x,-z), (+x,+z), (-x,+z).
    std::array<Vector3, 8> v;
    for (int i = 0; i < 4; ++i) {
        const float sx = (i == 1 || i == 2) ? 1.0f : -1.0f;
        const float sz = (i >= 2) ? 1.0f : -1.0f;
        v[static_cast<std::size_t>(i)] = {c.x + sx * h.x, c.y - h.y, c.z + sz * h.z};
        v[static_cast<std::size_t>(i + 4)] = {c.x + sx * h.x * p.topScaleX, c.y + h.y,
                                              c.z + shift + sz * h.z * p.topScaleZ};
    }
    const QuadUv uv = faceUv ? QuadUv::Face : QuadUv::Side;
    Quad(m, v[0], v[1], v[2], v[3], uv, &f);  // bottom
    Quad(m, v[7], v[6], v[5], v[4], uv, &f);  // top
    Quad(m, v[0], v[4], v[5], v[1], uv, &f);  // tail
    Quad(m, v[2], v[6], v[7], v[3], uv, &f);  // nose
    Quad(m, v[1], v[5], v[6], v[2], uv, &f);  // right
    Quad(m, v[3], v[7], v[4], v[0], uv, &f);  // left
}

// A ring of quads between two circles in the y-z plane at x0 and x1.
void Band(Engine::Mesh& m, float x0, float r0, float x1, float r1, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Engine::Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 d0{0, std::cos(a0), std::sin(a0)}, d1{0, std::cos(a1), std::sin(a1)};
        Quad(m, Vector3{x0, 0, 0} + d0 * r0, Vector3{x1, 0, 0} + d0 * r1, Vector3{x1, 0, 0} + d1 * r1,
             Vector3{x0, 0, 0} + d1 * r0);
    }
}

// A flat disc facing +x or -x.
void Disc(Engine::Mesh& m, float x, float r, float facing, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.0f * Engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.0f * Engine::Mathf::PI * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector3 c{x, 0, 0};
        Vector3 p0 = c + Vector3{0, std::cos(a0), std::sin(a0)} * r;
        Vector3 p1 = c + Vector3{0, std::cos(a1), std::sin(a1)} * r;
        if (facing < 0.0f) std::swap(p0, p1);
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.insert(m.vertices.end(), {c, p0, p1});
        m.normals.insert(m.normals.end(), 3, Vector3{facing, 0, 0});
        m.uv.insert(m.uv.end(), {Vector2{0.5f, 0.5f}, Vector2{0, 0}, Vector2{1, 0}});
        m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
    }
}

}  // namespace

void CarMeshes::AddPiece(Engine::Mesh& mesh, const CarPiece& piece, const CarFrame& frame, bool faceUv) {
    ShapedBox(mesh, piece, frame, 1.0f, faceUv);
    if (piece.mirror) ShapedBox(mesh, piece, frame, -1.0f, faceUv);
}

Engine::MeshPtr CarMeshes::Tyre(float radius, const CarWheelKit& kit, int segments) {
    auto m = std::make_shared<Engine::Mesh>("Tyre");
    const float hw = radius * kit.tyreWidth * 0.5f;
    const float inner = radius * std::min(kit.rimRadius + 0.08f, 0.95f);
    Band(*m, -hw, radius * 0.92f, -hw * 0.8f, radius, segments);
    Band(*m, -hw * 0.8f, radius, hw * 0.8f, radius, segments);
    Band(*m, hw * 0.8f, radius, hw, radius * 0.92f, segments);
    Band(*m, hw, radius * 0.92f, hw, inner, segments);
    Band(*m, -hw, inner, -hw, radius * 0.92f, segments);
    Disc(*m, 0.0f, inner, 1.0f, segments);  // the dark inside behind the rim
    Disc(*m, 0.0f, inner, -1.0f, segments);
    m->MarkChanged();
    return m;
}

Engine::MeshPtr CarMeshes::Rim(float radius, const CarWheelKit& kit, float outward, int segments) {
    auto m = std::make_shared<Engine::Mesh>("Rim");
    const float hw = radius * kit.tyreWidth * 0.5f;
    const float r = radius * kit.rimRadius;
    const float face = outward * (hw - kit.dish * hw * 2.0f);
    const float lip = outward * hw;
    // The rim's lip, from the tyre's outer face in to where the spokes sit.
    Band(*m, lip, r + radius * 0.06f, face, r, segments);
    const float hub = r * 0.22f;
    if (kit.solidDisc) {
        Disc(*m, face, r, outward, segments);
    } else {
        for (int i = 0; i < kit.spokes; ++i) {
            const float a = 2.0f * Engine::Mathf::PI * static_cast<float>(i) /
                            static_cast<float>(std::max(1, kit.spokes));
            const Vector3 dir{0, std::cos(a), std::sin(a)}, side{0, -std::sin(a), std::cos(a)};
            const float w = radius * kit.spokeWidth * 0.5f;
            const float depth = radius * 0.05f;
            const Vector3 x0{face, 0, 0}, x1{face - outward * depth, 0, 0};
            const Vector3 a0 = x0 + dir * hub, a1 = x0 + dir * r;
            // Front face and the two sides of the spoke.
            Quad(*m, a0 - side * w, a1 - side * (w * 0.7f), a1 + side * (w * 0.7f), a0 + side * w);
            Quad(*m, x1 + dir * hub - side * w, x1 + dir * r - side * (w * 0.7f), a1 - side * (w * 0.7f),
                 a0 - side * w);
            Quad(*m, a0 + side * w, a1 + side * (w * 0.7f), x1 + dir * r + side * (w * 0.7f),
                 x1 + dir * hub + side * w);
        }
        Disc(*m, face + outward * radius * 0.02f, hub * 1.2f, outward, 10);
    }
    m->MarkChanged();
    return m;
}

}  // namespace Pellucor::Quarnvane::Content
