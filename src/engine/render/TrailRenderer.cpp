/*
 * Ages the trail's points, drops the expired ones and adds a new one when the object has moved far
 * enough. Points are appended at the back, so the front is the oldest.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

Vector3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::PrepareFrame(float deltaTime, float) {
    // Ageing runs before the `emitting` test, so a stopped trail still fades away.
    for (auto& p : points_) p.age += deltaTime;
    float maxAge = std::max(0.0f, time);
    std::erase_if(points_, [maxAge](const Point& p) { return p.age > maxAge; });
    if (!emitting || !transform()) return;
    Vector3 here = transform()->position();
    if (points_.empty() ||
        Vector3::Distance(points_.back().position, here) >= std::max(0.0f, minVertexDistance))
        points_.push_back({here, 0.0f});
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Bounds b(points_[0].position, Vector3::zero());
    for (auto& p : points_) b.Encapsulate(p.position);
    // Absolute values keep a negative width or multiplier from shrinking the box.
    b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier));
    return b;
}

}  // namespace Engine
