#pragma once
// Whether an axis-aligned box can be seen through a view-projection (clip z from -w to w).
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace Engine {

// Tests the box's corner furthest along each of the six clip planes' normals: the box is outside
// when that corner is behind one of them.
inline bool BoxInFrustum(const Matrix4x4& viewProjection, Vector3 min, Vector3 max) {
    const Vector4 r0 = viewProjection.GetRow(0), r1 = viewProjection.GetRow(1), r2 = viewProjection.GetRow(2),
                  r3 = viewProjection.GetRow(3);
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (const Vector4& p : planes) {
        const Vector3 far{p.x >= 0 ? max.x : min.x, p.y >= 0 ? max.y : min.y, p.z >= 0 ? max.z : min.z};
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
    }
    return true;
}

}  // namespace Engine
