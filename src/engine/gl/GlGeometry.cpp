/*
 * Turns lines, trails and particles into world-space triangles on the CPU, for one particular
 * view. The builders gather positions and hand them to a ribbon or a quad maker, which append to
 * whatever the geometry already holds, so several shapes can share one. Ribbons and most
 * billboards are turned by the eye or camera axes passed in, so they have to be rebuilt when the
 * camera moves.
 */
#include "engine/gl/GlGeometry.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace Engine {

namespace {

GlVertex Vertex(Vector3 p, Vector3 n, float u, float v, Color c) {
    return {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {c.r, c.g, c.b, c.a}};
}

}  // namespace

void GlGeometry::Strip(const std::vector<Vector3>& points, bool loop, float startWidth, float endWidth,
                       Color startColor, Color endColor, Vector3 eye) {
    std::vector<Vector3> p = points;
    // Closing repeats the first point; with only two points that would just retrace the one
    // segment.
    if (loop && p.size() > 2) p.push_back(p.front());
    const size_t n = p.size();
    if (n < 2) return;
    // Indices count from the vertices already present, so earlier shapes stay intact.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (size_t i = 0; i < n; ++i) {
        // Runs by point index, not distance, so unevenly spaced points stretch the texture, width
        // and colour. The early return for n < 2 keeps the divisor above zero.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        // The direction spans both neighbours to smooth the bends; the clamped indices leave the
        // ends one-sided.
        const Vector3 along = (p[std::min(i + 1, n - 1)] - p[i > 0 ? i - 1 : 0]).normalized();
        const Vector3 toEye = (eye - p[i]).normalized();
        Vector3 side = Vector3::Cross(along, toEye).normalized();
        // A line pointing straight at the eye gives no sideways direction, so world up stands in.
        if (side.sqrMagnitude() < 1e-8f) side = Vector3::Cross(along, Vector3::up()).normalized();
        // Widths 2 to 1 give 1.5 at t = 0.5, so each edge lies 0.75 from the point.
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
        const Color c = Color::Lerp(startColor, endColor, t);
        vertices.push_back(Vertex(p[i] - side * half, toEye, t, 0.0f, c));
        vertices.push_back(Vertex(p[i] + side * half, toEye, t, 1.0f, c));
    }
    // Two triangles join each pair of neighbouring points: 3 points make 6 vertices and 12
    // indices.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

void GlGeometry::Quad(Vector3 centre, Vector3 right, Vector3 up, float size, float rotationDegrees,
                      Color color) {
    const float r = rotationDegrees * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    // Half-extents, turned from right towards up: at 90 degrees x points along up and y along
    // minus right.
    const Vector3 x = (right * c + up * s) * (0.5f * size), y = (up * c - right * s) * (0.5f * size);
    const Vector3 n = Vector3::Cross(x, y).normalized();
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.push_back(Vertex(centre - x - y, n, 0, 0, color));
    vertices.push_back(Vertex(centre + x - y, n, 1, 0, color));
    vertices.push_back(Vertex(centre + x + y, n, 1, 1, color));
    vertices.push_back(Vertex(centre - x + y, n, 0, 1, color));
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BuildLine(GlGeometry& out, const LineRenderer& line, Vector3 eye) {
    std::vector<Vector3> points;
    points.reserve(static_cast<size_t>(line.positionCount()));
    for (int i = 0; i < line.positionCount(); ++i) points.push_back(line.WorldPosition(i));
    out.Strip(points, line.loop, line.startWidth * line.widthMultiplier, line.endWidth * line.widthMultiplier,
              line.startColor, line.endColor, eye);
}

void BuildTrail(GlGeometry& out, const TrailRenderer& trail, Vector3 eye) {
    // Newest point first, so the trail starts wide at the object.
    std::vector<Vector3> points;
    // The signed index lets an empty trail start at -1 and skip the loop.
    for (int i = trail.positionCount() - 1; i >= 0; --i) points.push_back(trail.GetPosition(i));
    out.Strip(points, false, trail.startWidth * trail.widthMultiplier, trail.endWidth * trail.widthMultiplier,
              trail.startColor, trail.endColor, eye);
}

void BuildBillboards(GlGeometry& out, const ParticleSystemRenderer& renderer, Vector3 cameraRight,
                     Vector3 cameraUp) {
    const ParticleSystem* ps = renderer.particleSystem();
    if (!ps) return;
    Vector3 right = cameraRight, up = cameraUp;
    if (renderer.renderMode == ParticleSystemRenderMode::HorizontalBillboard) {
        // Lies flat in the world's ground plane, whatever the camera does.
        right = Vector3::right();
        up = Vector3::forward();
    } else if (renderer.renderMode == ParticleSystemRenderMode::VerticalBillboard) {
        // Dropping the height keeps the quad upright while it still turns with the camera.
        right = Vector3{cameraRight.x, 0.0f, cameraRight.z}.normalized();
        up = Vector3::up();
    }
    for (const auto& p : ps->particles())
        out.Quad(ps->WorldPosition(p), right, up, p.startSize, p.rotation, p.startColor);
}

}  // namespace Engine
