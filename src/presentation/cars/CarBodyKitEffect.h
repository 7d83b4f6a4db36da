#pragma once
// On the garage car: a newly equipped body or set of wheels flashes three times, with particles
// from its surfaces, once the garage is back in its normal view.
#include <functional>
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "enums/DefinitionEnums.h"
#include "ui/framework/GarageMenu.h"
#include "ui/framework/MenuScreen.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class CarPart;
namespace Game {
class CarBodyKitCustomization;
}
}  // namespace Pellucor::Quarnvane

class CarBodyKitEffect : public Engine::Behaviour {
public:
    // A new particle system under the given parent, as the designer set it up.
    using ParticleTemplate = std::function<Engine::ParticleSystem*(Engine::Transform* parent)>;
    // The part types that flash: what a flash needs of an equipped part.
    struct PartRef {
        Pellucor::Quarnvane::CarPartType type;
        int meshIndex = 0;
    };

    std::vector<Engine::GameObject*> carBodyKits, wheelFrontLeftKits, wheelFrontRightKits, wheelBackLeftKits,
        wheelBackRightKits;
    std::vector<Engine::MaterialPtr> bodyKitMaterials;
    std::vector<PartRef> activeParts;
    Pellucor::Quarnvane::Game::CarBodyKitCustomization* carCustomization = nullptr;
    std::vector<Engine::Transform*> collectedKits;
    bool materialsSet = false;
    bool runFlashEffect = false;
    bool runFlashAlways = false;
    bool isCarPreview = false;
    bool partEquipped = false;
    float flashEffectPeriod = 1.5f;
    int flashEffectIntervals = 3;
    Engine::Color flashColor{0, 1, 1, 1};
    float flashPower = 1.0f;
    float flashLowStep = 0.4f;
    float flashHighStep = 0.7f;
    float flashAmount = 0.0f;
    float flashAnimation = 0.0f;
    bool useParticles = false;
    ParticleTemplate effectParticle;
    std::vector<Engine::ParticleSystem*> activeParticles;
    bool particlePlay = false;
    float periodCount = 0.0f;
    int intervalCount = 0;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // One frame with the frame time `dt` (Update passes the scaled one).
    void Step(float dt);

    void OnGarage(Pellucor::Quarnvane::UI::MenuScreen screen);
    void OnPartEquipped(Pellucor::Quarnvane::CarPart* part1, Pellucor::Quarnvane::CarPart* part2);
    void OnPartEquipped(PartRef part);
    void OnGarageScreenChange(Pellucor::Quarnvane::UI::GarageMenu::GarageSection section);

    void SetActiveMaterial(const std::vector<PartRef>& parts);
    void PlayParticle();
    void DestroyParticle();

private:
    void SetFlashValues();

    Pellucor::Quarnvane::SubscriptionList subscriptions_;
};
