#pragma once
// Lines the finishers up on the podium spots in finishing order and shows the decoration once the
// player's car has finished. Cars move themselves when told through the position-car channel.
#include <vector>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class RaceProgress;
namespace Game {
class CarController;
}

class Podium : public Engine::Behaviour {
public:
    // The spots, first place first (scene data).
    std::vector<Engine::Transform*> carPositions;
    // The decoration, hidden until the player finishes (scene data).
    Engine::GameObject* visualObjects = nullptr;
    int iNextPosition = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ResetPodium();
    // Every finisher after the last spot shares the last spot.
    void OnCarFinish(Game::CarController* car, RaceProgress* progress);

private:
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane
