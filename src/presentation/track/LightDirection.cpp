/*
 * Copies the scene light's direction, intensity and colour into shader properties of a set of
 * materials. Start finds the light by name, gathers the materials from particle systems or from
 * child mesh renderers, and calls RefreshLightVector, which can be called again if the light
 * changes. SetFogMode works on the same gathered list.
 */
#include "presentation/track/LightDirection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"

namespace Pellucor::Quarnvane::Utils {

namespace {
const Engine::ShaderProperty kDirection("Vector3_LightDirection");
const Engine::ShaderProperty kIntensity("Vector1_LightIntensity");
const Engine::ShaderProperty kColor("Color_LightColor");
const Engine::ShaderProperty kInvertFog("Boolean_InvertFogDensity");
}  // namespace

void LightDirection::Start() {
    light = Engine::GameObject::Find("Directional Light");
    // The list is rebuilt from the renderers, so entries set beforehand are dropped.
    material.clear();
    if (isParticle) {
        for (Engine::ParticleSystem* p : particle)
            if (p)
                if (auto* r = p->gameObject()->GetComponent<Engine::ParticleSystemRenderer>())
                    if (r->sharedMaterial()) material.push_back(r->sharedMaterial());
    } else {
        for (Engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true))
            if (Engine::MaterialPtr m = r->material()) material.push_back(m);
    }
    RefreshLightVector();
}

void LightDirection::RefreshLightVector() {
    if (!light) return;
    Engine::Vector3 d = light->transform()->forward();
    // A direction of almost no length becomes zero rather than being divided by its length.
    d = d.magnitude() > 0.00001f ? d.normalized() : Engine::Vector3::zero();
    const auto* sun = light->GetComponent<Engine::Light>();
    for (const Engine::MaterialPtr& m : material) {
        // Negated so that it points towards the light: a light shining straight down, (0,-1,0), is
        // stored as (0,1,0).
        m->SetVector(kDirection, {-d.x, -d.y, -d.z, 0.0f});
        // Without a Light component the direction is still set, while intensity and colour keep
        // their values.
        if (sun) {
            m->SetFloat(kIntensity, sun->intensity);
            m->SetColor(kColor, sun->color);
        }
    }
}

Engine::FogMode LightDirection::GetFogMode() {
    return Engine::RenderSettings::Get().fogMode;
}

// Reaches only materials already in the list, so it has an effect once Start has filled it. Modes
// other than the three tested leave the property as it is.
void LightDirection::SetFogMode(Engine::FogMode fog, bool, bool) {
    for (const Engine::MaterialPtr& m : material) {
        if (fog == Engine::FogMode::Exponential || fog == Engine::FogMode::ExponentialSquared)
            m->SetInt(kInvertFog, 0);
        else if (fog == Engine::FogMode::Linear)
            m->SetInt(kInvertFog, 1);
    }
}

}  // namespace Pellucor::Quarnvane::Utils
