#pragma once
// Shows the player's current car in the garage, without physics, dressed in the current lineup.
// A lineup change with the same car only dresses it again; another car is built anew.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"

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
    const CarDefinition* currentCarDefinition = nullptr;  // the car spawned last

    void Start() override;
    void OnDestroy() override;

    void SpawnCar(const CarDefinition& carDefinition);
    void ApplyCustomization();
    void OnLineupChanged(int lineupIndex);

private:
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::Cars
