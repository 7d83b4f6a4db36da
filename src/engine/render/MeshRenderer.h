#pragma once
// Draws the mesh of the MeshFilter on its object with its materials, one submesh per material.
#include "engine/render/Renderer.h"

namespace Engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    Bounds bounds() const override;
    bool HasGeometry() const override;
    const Mesh* meshForDraw() const override;
};

}  // namespace Engine
