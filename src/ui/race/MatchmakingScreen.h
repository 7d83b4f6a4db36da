#pragma once
// The matchmaking screen: shown while the race waits for opponents, it reveals every opponent car
// after its own random delay, fades out and then raises the opponents-found channel, on which the
// menus switch to the race HUD and the cameras move on from the waiting camera.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class CanvasGroup;
class GameObject;
}  // namespace Engine

namespace Pellucor::Quarnvane {

namespace Game {
class CarController;
}

namespace UI::Race {

class MatchmakingScreen : public Engine::Behaviour {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::GameObject> subTextRoot;
    float matchmakingTimer = 0.0f;
    float matchmakingDuration = 1.0f;
    Engine::Ref<Game::CarController> localPlayerCar;

    // Starts one presentation: new delays for every opponent.
    void OnShow();
    void OnPlayerSpawned(Game::CarController* car);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    SubscriptionList subscriptions_;
};

}  // namespace UI::Race
}  // namespace Pellucor::Quarnvane
