/*
 * Stores the mesh and convex flag and reports changes; setting the same mesh again still reports
 * one.
 */
#include "engine/physics/MeshCollider.h"

namespace Engine {

void MeshCollider::SetSharedMesh(MeshPtr mesh) {
    mesh_ = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

}  // namespace Engine
