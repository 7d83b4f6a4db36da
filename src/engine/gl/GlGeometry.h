#pragma once
// Geometry made on the CPU each frame for what has no mesh of its own: lines, trails and
// camera-facing particle quads, in world space.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

class LineRenderer;
class TrailRenderer;
class ParticleSystemRenderer;

struct GlVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

struct GlGeometry {
    std::vector<GlVertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        vertices.clear();
        indices.clear();
    }
    // A strip through the points, widths and colours from start to end, turned to face the eye.
    void Strip(const std::vector<Vector3>& points, bool loop, float startWidth, float endWidth,
               Color startColor, Color endColor, Vector3 eye);
    // A square of side `size` centred on `centre`, in the plane of right and up.
    void Quad(Vector3 centre, Vector3 right, Vector3 up, float size, float rotationDegrees, Color color);
};

void BuildLine(GlGeometry& out, const LineRenderer& line, Vector3 eye);
void BuildTrail(GlGeometry& out, const TrailRenderer& trail, Vector3 eye);
// Billboards facing the camera (right/up of the view); flat on the ground for horizontal ones.
void BuildBillboards(GlGeometry& out, const ParticleSystemRenderer& renderer, Vector3 cameraRight,
                     Vector3 cameraUp);

}  // namespace Engine
