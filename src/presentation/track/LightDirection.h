#pragma once
// Hands the sun's direction, intensity and colour to the track's custom materials (on this object
// and its children, or on the given particle systems), once when the scene starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace Engine {
class GameObject;
class ParticleSystem;
}  // namespace Engine

namespace Pellucor::Quarnvane::Utils {

class LightDirection : public Engine::Behaviour {
public:
    Engine::GameObject* light = nullptr;  // "Directional Light" of the scene
    std::vector<Engine::MaterialPtr> material;
    std::vector<Engine::ParticleSystem*> particle;
    bool isParticle = false;

    void Start() override;
    void RefreshLightVector();
    static Engine::FogMode GetFogMode();
    // Linear fog inverts the materials' fog density, exponential fog does not.
    void SetFogMode(Engine::FogMode fog, bool ifEditor, bool isPrt);
};

}  // namespace Pellucor::Quarnvane::Utils
