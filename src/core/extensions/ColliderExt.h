#pragma once
// Point tests on the engine's colliders.
#include "engine/math/Vector3.h"

namespace Engine {
class Collider;
}

namespace Pellucor::Extensions::ColliderExt {

// True when `point` lies inside or on the collider: its closest point on the collider is the
// point itself (squared distance approximately 0).
bool ContainsPoint(const Engine::Collider& collider, Engine::Vector3 point);

}  // namespace Pellucor::Extensions::ColliderExt
