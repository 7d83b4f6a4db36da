#pragma once
// Small behaviours that give the menus and scenes their life: the glowing border of upgrade and
// card-pack cards, a spectator crowd that thins out and simplifies with the camera's distance (at
// rest while no camera is drawn), and four set-up components (a tint colour, a texture variant,
// light-map tiling for a material, and a particle effect started whenever its object is shown).
// Property names are the materials' own.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Mesh.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {
class Camera;
class GameObject;
class Image;
class MeshRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class Renderer;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class IntVariable;
}

class UpgradeCardGlowEffectControl : public Engine::Behaviour {
public:
    std::vector<Engine::GameObject*> canvasList;
    std::vector<Engine::Image*> canvasImage;
    std::vector<Engine::MaterialPtr> canvasMat;
    // Animated by the card's animator.
    float edgeGlowAmount = 0.0f, edgeAnimation = 0.0f, bgGlowAmount = 0.0f, totalGlowAmount = 0.0f,
          glowMaskAmount = 0.0f;
    bool runGlow = false, runOnce = false;

    void SetGlowMaterial();
    void RunGlowAnimation();
    void StopGlowAnimation();

    void Awake() override;
    void Update() override;

private:
    void SetUpWhenNeeded();
    void WriteValues(int enableGlow);
};

class CrowdParticleControl : public Engine::Behaviour {
public:
    Engine::ParticleSystem* particles = nullptr;
    Engine::ParticleSystemRenderer* particleRenderer = nullptr;
    Engine::Camera* gameCamera = nullptr;
    std::vector<Engine::MeshPtr> LOD0Meshes, LOD1Meshes;
    int emissionRate = 30;
    float distanceMax = 100.0f;
    float intensityDistanceMin = 40.0f;
    float intensityDistanceMix = 75.0f;
    float currentDistance = 0.0f;
    Engine::MaterialPtr particleMaterial;
    float distance = 0.0f;

    // Brightness at a distance: 1 within intensityDistanceMin, 0 from intensityDistanceMix.
    float Intensity(float atDistance) const;

    void Start() override;
    void Update() override;

private:
    bool ready_ = false;
};

class RandomCustomColorTint : public Engine::Behaviour {
public:
    Engine::Color color = Engine::Color::white();
    bool randomColor = false;
    std::vector<Engine::MeshRenderer*> renderer;

    void Start() override;
};

class TextureVariation : public Engine::Behaviour {
public:
    Engine::TexturePtr baseTexture;
    std::vector<Engine::TexturePtr> variations;
    bool applyOnChilds = false;
    Pellucor::Quarnvane::IntVariable* startValue = nullptr;
    std::vector<Engine::MaterialPtr> lsMaterials;

    void ApplyVariation(int index);
    void Awake() override;
};

class LightmapTilingAdjustment : public Engine::Behaviour {
public:
    Engine::Renderer* renderer = nullptr;
    Engine::MaterialPtr material;

    void Start() override;
};

class PlayParticleWhenShown : public Engine::Behaviour {
public:
    Engine::ParticleSystem* particle = nullptr;

    void OnEnable() override;
};
