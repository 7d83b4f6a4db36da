/*
 * Finds the particle system on the same object and derives from its live particles whether there
 * is anything to draw and the world box around them.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

namespace Engine {

ParticleSystem* ParticleSystemRenderer::particleSystem() const {
    return gameObject() ? GetComponent<ParticleSystem>() : nullptr;
}

bool ParticleSystemRenderer::HasGeometry() const {
    const ParticleSystem* ps = particleSystem();
    // Mesh mode also needs at least one mesh.
    return ps && ps->particleCount() > 0 && renderMode != ParticleSystemRenderMode::None &&
           (renderMode != ParticleSystemRenderMode::Mesh || !meshes_.empty());
}

Bounds ParticleSystemRenderer::bounds() const {
    const ParticleSystem* ps = particleSystem();
    if (!ps || ps->particleCount() == 0) return Renderer::bounds();
    float maxSize = 0.0f;
    // Starts at a real particle, so the world origin is not drawn into the box.
    Bounds b(ps->WorldPosition(ps->particles()[0]), Vector3::zero());
    for (const auto& p : ps->particles()) {
        b.Encapsulate(ps->WorldPosition(p));
        maxSize = std::max(maxSize, std::fabs(p.startSize));
    }
    // The box so far holds only centres; the largest size, taken without sign, makes room for the
    // particles' extent.
    b.Expand(maxSize);
    return b;
}

}  // namespace Engine
