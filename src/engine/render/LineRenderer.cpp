/*
 * Stores the line's points and derives world-space bounds from them. The index checks sit in
 * SetPosition and GetPosition, so WorldPosition starts from zero for a bad index and still
 * transforms it when the line is local.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

void LineRenderer::SetPositionCount(int count) {
    positions_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    return useWorldSpace || !transform() ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Renderer::bounds();
    Bounds b(WorldPosition(0), Vector3::zero());
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(WorldPosition(i));
    // The wider end sets the margin for the whole line: widths 1 and 3 with multiplier 2 expand by
    // 6.
    b.Expand(std::max(std::fabs(startWidth), std::fabs(endWidth)) * std::fabs(widthMultiplier));
    return b;
}

}  // namespace Engine
