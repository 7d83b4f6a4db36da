#include "core/extensions/ColliderExt.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"

namespace Pellucor::Extensions::ColliderExt {

bool ContainsPoint(const Engine::Collider& collider, Engine::Vector3 point) {
    const Engine::Vector3 d = collider.ClosestPoint(point) - point;
    const float s = d.x * d.x + d.y * d.y + d.z * d.z;
    // Approximately 0: below a millionth of itself or eight times the smallest positive float.
    const float a = std::fabs(s);
    return a < std::max(0.000001f * a, 8.0f * std::numeric_limits<float>::denorm_min());
}

}  // namespace Pellucor::Extensions::ColliderExt
