#pragma once
// Holds the mesh a MeshRenderer on the same object draws. mesh() gives this filter its own copy of
// the shared mesh on first use, so editing it leaves other users of the shared mesh alone.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

namespace Engine {

class MeshFilter : public Component {
public:
    MeshFilter() { SetFrameCallbacks(false); }
    MeshPtr sharedMesh;

    MeshPtr mesh() {
        if (sharedMesh && !ownMesh_) {
            auto copy = std::make_shared<Mesh>(*sharedMesh);
            copy->name = sharedMesh->name + " Instance";
            sharedMesh = std::move(copy);
            ownMesh_ = true;
        }
        return sharedMesh;
    }
    void SetMesh(MeshPtr m) {
        sharedMesh = std::move(m);
        ownMesh_ = sharedMesh != nullptr;
    }
    void SetSharedMesh(MeshPtr m) {
        sharedMesh = std::move(m);
        ownMesh_ = false;
    }

private:
    bool ownMesh_ = false;
};

}  // namespace Engine
