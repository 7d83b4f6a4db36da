/*
 * Builds a dark, soft-edged ground patch and keeps it under a moving target. Create makes the
 * drawable object from a mesh and a material that are built on first use and shared by all
 * patches. On an object with this component, LateUpdate casts a ray down from the target and uses
 * the hit for the patch's position, tilt and size, or hides the patch when the ground is too far
 * away.
 */
#include "presentation/track/BlobShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace Pellucor::Quarnvane::Utils {

using Engine::Vector3;

Engine::MeshPtr BlobShadow::Mesh() {
    static const Engine::MeshPtr mesh = [] {
        auto m = std::make_shared<Engine::Mesh>("BlobShadow");
        m->vertices = {{-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}};
        m->uv = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        // Both triangles are wound so that the cross product of their edges points to +y, for
        // example (0,0,1) x (1,0,0) = (0,1,0).
        m->triangles = {0, 1, 2, 2, 1, 3};
        m->RecalculateNormals();
        return m;
    }();
    return mesh;
}

Engine::MaterialPtr BlobShadow::SharedMaterial() {
    static const Engine::MaterialPtr material = [] {
        // Dark in the middle, fading smoothly to nothing at the square's inscribed ellipse.
        constexpr int n = 64;
        auto texture = std::make_shared<Engine::Texture2D>(n, n);
        texture->name = "BlobShadow";
        // Keeps the transparent border from blending with the opposite edge.
        texture->wrapMode = Engine::TextureWrapMode::Clamp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1: column 0 gives 0.5 / 64 * 2 - 1, about -0.98.
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float t = std::clamp((r - 0.35f) / 0.65f, 0.0f, 1.0f);
                // Smoothstep turned round: alpha is 1 up to radius 0.35, 0.5 at 0.675 and 0 from
                // radius 1, so the corners of the square are clear.
                const float a = 1.0f - t * t * (3.0f - 2.0f * t);
                texture->SetPixel(x, y, {1, 1, 1, std::clamp(a, 0.0f, 1.0f)});
            }
        texture->Apply();
        auto m = std::make_shared<Engine::Material>("Unlit/Transparent", "BlobShadow");
        m->SetMainTexture(texture);
        m->SetColor("_Color", {0, 0, 0, 0.7f});
        m->SetRenderQueue(Engine::Shader::kTransparentQueue);
        return m;
    }();
    return material;
}

// The mesh is one unit wide, so the scale is the size in metres. No BlobShadow component is added
// here; without one the patch stays where the caller puts it.
Engine::GameObject* BlobShadow::Create(Engine::Transform* parent, float width, float length) {
    Engine::GameObject* g = Engine::GameObject::Create("BlobShadow", parent);
    g->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Mesh());
    auto* renderer = g->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(SharedMaterial());
    renderer->shadowCastingMode = Engine::ShadowCastingMode::Off;
    g->transform()->SetLocalScale({width, 1, length});
    return g;
}

void BlobShadow::Awake() {
    renderer_ = GetComponent<Engine::MeshRenderer>();
}

void BlobShadow::LateUpdate() {
    Engine::Transform* followed = target.get();
    if (!followed || !renderer_) return;
    // Only pictures show it: runs without cameras skip the ray.
    if (const auto* render = Engine::RenderSystem::Find(); !render || !render->drawsCameras()) return;
    // Starting half a metre up still finds ground that lies slightly above the target's origin.
    // The same half metre is added to the ray's length and taken off the hit distance.
    const Vector3 from = followed->position() + Vector3::up() * 0.5f;
    Engine::RaycastHit hit;
    const bool found = Engine::Physics::Raycast(from, Vector3::down(), hit, fadeHeight + 0.5f, groundMask,
                                                Engine::QueryTriggerInteraction::Ignore);
    // With fadeHeight 4, a hit at 1.5 m means 1 m above ground, so k is 0.75 and the scale below
    // becomes 0.9. A miss counts as the full fade height, which gives k = 0.
    const float above = found ? std::max(0.0f, hit.distance - 0.5f) : fadeHeight;
    const float k = 1.0f - std::clamp(above / std::max(fadeHeight, 0.01f), 0.0f, 1.0f);
    renderer_->SetEnabled(k > 0.02f);
    // Leaves before the hit is used, since after a miss it holds no ground point.
    if (k <= 0.02f) return;
    Vector3 flat = followed->forward();
    flat.y = 0;
    // A target pointing straight up or down has no heading left once flattened, so its own
    // rotation is used instead of normalizing a near-zero vector.
    const Engine::Quaternion yaw = flat.sqrMagnitude() > 1e-6f
                                       ? Engine::Quaternion::LookRotation(flat.normalized())
                                       : followed->rotation();
    // The heading is applied first and then tilted onto the slope. The 4 cm along the normal keep
    // the patch from flickering against the ground.
    transform()->SetPositionAndRotation(hit.point + hit.normal * 0.04f,
                                        Engine::Quaternion::FromToRotation(Vector3::up(), hit.normal) * yaw);
    const float s = 0.6f + 0.4f * k;  // smaller and fainter-looking the higher it flies
    transform()->SetLocalScale({width * s, 1, length * s});
}

}  // namespace Pellucor::Quarnvane::Utils
