/*
 * Stores the sphere's centre or radius, then reports the shape change.
 */
#include "engine/physics/SphereCollider.h"

namespace Engine {

void SphereCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

}  // namespace Engine
