/*
 * Looks the mesh up through the object's MeshFilter on every call, so a swapped mesh counts at the
 * next query. Both HasGeometry and bounds go through meshForDraw, where null means there is no
 * object, filter or mesh.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

const Mesh* MeshRenderer::meshForDraw() const {
    const MeshFilter* f = gameObject() ? GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh.get() : nullptr;
}

bool MeshRenderer::HasGeometry() const {
    const Mesh* m = meshForDraw();
    return m && !m->vertices.empty();
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = meshForDraw();
    if (!m) return Renderer::bounds();
    Vector3 mn, mx;
    m->GetBounds(mn, mx);
    // A statically batched mesh is already in world space.
    if (isPartOfStaticBatch) return Bounds::FromMinMax(mn, mx);
    return TransformBounds(transform()->localToWorldMatrix(), mn, mx);
}

}  // namespace Engine
