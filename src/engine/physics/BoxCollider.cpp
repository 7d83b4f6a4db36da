/*
 * Stores box parameters and reports each change through ShapeChanged().
 */
#include "engine/physics/BoxCollider.h"

namespace Engine {

void BoxCollider::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::SetSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

}  // namespace Engine
