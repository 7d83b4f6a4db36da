#pragma once
// Shows the player's current car in the garage, without physics, dressed in the current lineup.
// A lineup change with the same car only dresses it again; another car is built anew.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "presentation/effects/ParticleTemplate.h"

namespace Engine {
class Transform;
}

namespace Pellucor::Quarnvane {
class CarDefinition;
}

namespace Pellucor::Quarnvane::Cars {

class CarInMenuSpawner : public Engine::Behaviour {
public:
    Engine::GameObject* carObject = nullptr;  // the model (its root carries the CarVisuals)
    Engine::Transform* spawnPosition = nullptr;
    Engine::Transform* carHolder = nullptr;
    // The car shown: a lineup change on the same car only dresses it again (a rebuilt car would
    // lose the flash of a kit just equipped).
    const CarDefinition* currentCarDefinition = nullptr;
    // The sparkles a newly equipped kit gives off while it flashes (none: the flash alone).
    ParticleTemplatePtr bodyKitFlashParticle;

    void Start() override;
    void OnDestroy() override;

    void SpawnCar(const CarDefinition& carDefinition);
    void ApplyCustomization();
    void OnLineupChanged(int lineupIndex);

private:
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::Cars
