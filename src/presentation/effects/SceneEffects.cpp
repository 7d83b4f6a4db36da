/*
 * Drives material properties, meshes and particle systems for a set of independent scene
 * behaviours. The card glow and the crowd work each frame: one copies animated fields into its own
 * materials, the other derives brightness, mesh detail and playback from the camera's distance.
 * The remaining components do their work when they wake, start or are enabled. Materials are
 * collected first and written later through the stored pointers, so anything not found at
 * collection time is left untouched.
 */
#include "presentation/effects/SceneEffects.h"

#include <algorithm>

#include "core/variables/IntVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Debug.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"

namespace {

// A colour of hue h (0..1) at full saturation and value.
Engine::Color FromHue(float h) {
    // Only the fraction of the hue counts, spread over six sectors. A hue of 0.25 gives 1.5, which
    // is sector 1 with f = 0.5 and the colour (0.5, 1, 0); a hue of 1 wraps to 0, which is red.
    const float x = (h - static_cast<float>(static_cast<int>(h))) * 6.0f;
    const int sector = std::clamp(static_cast<int>(x), 0, 5);
    const float f = x - static_cast<float>(sector);
    switch (sector) {
        case 0:
            return {1, f, 0, 1};
        case 1:
            return {1 - f, 1, 0, 1};
        case 2:
            return {0, 1, f, 1};
        case 3:
            return {0, 1 - f, 1, 1};
        case 4:
            return {f, 0, 1, 1};
        default:
            return {1, 0, 1 - f, 1};
    }
}

std::string HierarchyPath(const Engine::Transform* t) {
    std::string path;
    // Walks upwards and puts each name in front, so the root comes first, as in "/Root/Child". A
    // null transform gives an empty string.
    for (; t; t = t->parent()) path = "/" + t->gameObject()->name + path;
    return path;
}

}  // namespace

// ---- card glow ----

void UpgradeCardGlowEffectControl::Awake() {
    if (canvasImage.empty()) SetGlowMaterial();
}

void UpgradeCardGlowEffectControl::SetGlowMaterial() {
    canvasImage.clear();
    canvasMat.clear();
    for (Engine::GameObject* object : canvasList) {
        auto* image = object ? object->GetComponent<Engine::Image>() : nullptr;
        if (!image || !image->material) continue;
        // Each image gets its own copy, so the glow does not show on other images that share the
        // material. The image and material lists are filled together and match by index.
        auto copy = std::make_shared<Engine::Material>(*image->material);
        image->material = copy;
        copy->SetFloat("_TotalGlowAmount", 0.0f);
        canvasImage.push_back(image);
        canvasMat.push_back(std::move(copy));
    }
}

void UpgradeCardGlowEffectControl::SetUpWhenNeeded() {
    // Retries while no material has been found, so glow can be started or stopped even if the
    // images got their materials after `Awake`.
    if (canvasMat.empty()) SetGlowMaterial();
}

void UpgradeCardGlowEffectControl::RunGlowAnimation() {
    runGlow = true;
    SetUpWhenNeeded();
    // Switches the glow on at once; the animated amounts follow with the next `Update`.
    for (const Engine::MaterialPtr& m : canvasMat) m->SetInt("_EnableGlow", 1);
}

void UpgradeCardGlowEffectControl::StopGlowAnimation() {
    runGlow = false;
    SetUpWhenNeeded();
    for (const Engine::MaterialPtr& m : canvasMat) {
        m->SetFloat("_TotalGlowAmount", 0.0f);
        m->SetInt("_EnableGlow", 0);
    }
}

void UpgradeCardGlowEffectControl::WriteValues(int enableGlow) {
    for (const Engine::MaterialPtr& m : canvasMat) {
        m->SetFloat("_TotalGlowAmount", totalGlowAmount);
        m->SetFloat("_EdgeAnimation", edgeAnimation);
        m->SetInt("_EnableGlow", enableGlow);
        m->SetFloat("_MaskAmount", glowMaskAmount);
        m->SetFloat("_EdgeGlowAmount", edgeGlowAmount);
        m->SetFloat("_BGGlowAmount", bgGlowAmount);
    }
}

void UpgradeCardGlowEffectControl::Update() {
    if (runGlow) {
        WriteValues(1);
        // Arms one closing write for after the glow stops. After that write, an idle card touches
        // its materials no more.
        runOnce = true;
    } else if (runOnce) {
        WriteValues(0);  // the animator's last values once more, with the glow off
        runOnce = false;
    }
}

// ---- crowd ----

float CrowdParticleControl::Intensity(float d) const {
    // Equal limits would divide by zero below, so they count as no brightness.
    if (intensityDistanceMin == intensityDistanceMix) return 0.0f;
    // Falls in a straight line between the limits. With 40 and 75, a distance of 57.5 gives -17.5
    // / -35 = 0.5; nearer than 40 is clamped to 1 and farther than 75 to 0.
    return std::clamp((d - intensityDistanceMix) / (intensityDistanceMin - intensityDistanceMix), 0.0f, 1.0f);
}

void CrowdParticleControl::Start() {
    gameCamera = Engine::Camera::main();
    particles = GetComponent<Engine::ParticleSystem>();
    particleRenderer = GetComponent<Engine::ParticleSystemRenderer>();
    particleMaterial = particleRenderer ? particleRenderer->material() : nullptr;
    // If any part is missing, `ready_` stays false and `Update` does nothing, which is why it can
    // use these pointers without testing them again.
    if (!gameCamera || !particleMaterial || !particleRenderer || !particles) return;
    particleRenderer->SetMeshes(LOD0Meshes);
    particles->emission.SetBurst(0, Engine::ParticleSystem::Burst(0.0f, emissionRate));
    ready_ = true;
}

void CrowdParticleControl::Update() {
    // The crowd is only looked at: it rests while no camera is drawn.
    if (!ready_) return;
    // If no render system is found, the crowd keeps updating.
    if (const auto* render = Engine::RenderSystem::Find(); render && !render->drawsCameras()) return;
    Engine::Camera* camera = gameCamera;
    distance = camera ? (transform()->position() - camera->transform()->position()).magnitude() : 0.0f;
    // The distance as a share of `distanceMax`: 60 of 100 gives 0.6, which selects the simpler
    // meshes, while exactly 0.5 still uses the detailed ones. A maximum of 0 gives 0, so the crowd
    // is treated as near.
    currentDistance = distanceMax != 0.0f ? distance / distanceMax : 0.0f;
    particleMaterial->SetFloat("Vector1_CrowdIntensity", Intensity(distance));
    particleRenderer->SetMeshes(currentDistance > 0.5f ? LOD1Meshes : LOD0Meshes);
    // From the maximum distance on, the particles are cleared every frame. Closer in, playback is
    // started only if the system has stopped, so a running crowd is not restarted.
    if (currentDistance >= 1.0f)
        particles->Clear();
    else if (particles->isStopped())
        particles->Play();
}

// ---- set-up components ----

void RandomCustomColorTint::Start() {
    renderer = GetComponentsInChildren<Engine::MeshRenderer>(true);
    // Drawn once, so all the renderers below this object share the same tint.
    if (randomColor) color = FromHue(Engine::Random::value());
    for (Engine::MeshRenderer* r : renderer)
        for (const Engine::MaterialPtr& m : r->materials()) m->SetColor("Color_CustomColorTint", color);
}

void TextureVariation::Awake() {
    lsMaterials.clear();
    auto take = [this](Engine::MeshRenderer* r) {
        if (!r) return;
        Engine::MaterialPtr m = r->sharedMaterial();
        // The shared material is tested first, so only renderers that show the base texture are
        // asked for a material of their own.
        if (m && m->mainTexture() == baseTexture) lsMaterials.push_back(r->material());
    };
    if (applyOnChilds)
        for (Engine::MeshRenderer* r : GetComponentsInChildren<Engine::MeshRenderer>(true)) take(r);
    else
        take(GetComponent<Engine::MeshRenderer>());
    // Read once here; a later change of the variable shows only through another call to
    // `ApplyVariation`.
    if (startValue) ApplyVariation(startValue->value);
}

void TextureVariation::ApplyVariation(int index) {
    if (variations.empty()) return;
    // Negative values become 0 before the cast, which would otherwise turn them into huge numbers;
    // larger ones wrap round. With three variations, -2 gives 0 and 4 gives 1. The empty check
    // above also keeps the modulo from dividing by zero.
    const auto i = static_cast<std::size_t>(std::max(index, 0)) % variations.size();
    for (const Engine::MaterialPtr& m : lsMaterials) m->SetMainTexture(variations[i]);
}

void LightmapTilingAdjustment::Start() {
    if (!renderer) renderer = GetComponent<Engine::Renderer>();
    if (!renderer) return;
    material = renderer->material();
    if (!material) return;
    // The vector packs the scale in x and y and the offset in z and w, so it is split over two
    // properties. It is read once, so later changes to it are not followed.
    const Engine::Vector4 so = renderer->lightmapScaleOffset;
    material->SetVector("_LightMapOffset", {so.z, so.w, 0, 0});
    material->SetVector("_LightMapTiling", {so.x, so.y, 0, 0});
}

// Runs at each enable, so hiding and showing the object calls `Play` again.
void PlayParticleWhenShown::OnEnable() {
    if (particle) particle->Play();
    Engine::Debug::Log("Playing particles! " + HierarchyPath(transform()));
}
