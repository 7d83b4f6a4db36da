#pragma once
// Draws the particles of the ParticleSystem on its object: as camera-facing quads or as meshes.
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/render/Renderer.h"

namespace Engine {

class ParticleSystem;

enum class ParticleSystemRenderMode {
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4,
    None = 5
};

class ParticleSystemRenderer : public Renderer {
public:
    ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;

    // Meshes drawn per particle in Mesh mode (each particle picks one).
    void SetMeshes(std::vector<MeshPtr> meshes) { meshes_ = std::move(meshes); }
    const std::vector<MeshPtr>& meshes() const { return meshes_; }
    int meshCount() const { return static_cast<int>(meshes_.size()); }
    MeshPtr mesh() const { return meshes_.empty() ? nullptr : meshes_[0]; }
    void SetMesh(MeshPtr m) { meshes_.assign(1, std::move(m)); }

    ParticleSystem* particleSystem() const;
    Bounds bounds() const override;
    bool HasGeometry() const override;
    const Mesh* meshForDraw() const override { return meshes_.empty() ? nullptr : meshes_[0].get(); }

private:
    std::vector<MeshPtr> meshes_;
};

}  // namespace Engine
