/*
 * Stores capsule parameters and reports accepted changes through ShapeChanged().
 */
#include "engine/physics/CapsuleCollider.h"

namespace Engine {

void CapsuleCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // Physics::ClosestPoint uses the direction as a vector index, so it must stay in range.
    if (axis < 0 || axis > 2) return;
    direction_ = axis;
    ShapeChanged();
}

}  // namespace Engine
