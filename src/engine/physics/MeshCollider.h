#pragma once
// A collider made from a shared Mesh. Non-convex (triangle) meshes suit static colliders and
// kinematic bodies; on a dynamic body a mesh collider always collides as its convex hull.
// Editing the mesh and calling Mesh::MarkChanged rebuilds the collider at the next physics sync.
#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace Engine {

class MeshCollider : public Collider {
public:
    const MeshPtr& sharedMesh() const { return mesh_; }
    void SetSharedMesh(MeshPtr mesh);
    bool convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    MeshPtr mesh_;
    bool convex_ = false;
};

}  // namespace Engine
