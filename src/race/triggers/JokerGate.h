#pragma once
// The signs at a track's joker split: they show the local player which way to go. Until the player
// has driven the joker lane the gate icon and arrows show; on the last lap without it the joker
// arrow and the crosses over the normal road appear; once it is taken the crosses over the joker
// lane show instead. Crosses pulse and the gate arrows slide to and fro.
#include <functional>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class JokerGate : public Engine::Behaviour {
public:
    // An eased out-and-back cycle of `duration` seconds of scaled time, repeated without end;
    // reports its progress (0..1, in-out quadratic) every tick.
    struct PingPongTick {
        float duration = 1.0f;
        float elapsed = 0.0f;
        std::function<void(float)> onProgress;

        void Tick(float deltaTime);
        float Progress() const;
    };

    Engine::GameObject* jokerArrow = nullptr;
    Engine::GameObject* jokerCrosses = nullptr;
    Engine::GameObject* normalCrosses = nullptr;
    Engine::GameObject* jokerIcon = nullptr;
    Engine::GameObject* gateArrowLeft = nullptr;
    Engine::GameObject* gateArrowRight = nullptr;
    Game::CarController* localPlayer = nullptr;  // from the spawn channels
    PingPongTick crossAnim;
    PingPongTick gateArrowAnim;

    static constexpr float crossCycleSeconds = 1.5f;
    static constexpr float arrowCycleSeconds = 2.0f;
    static constexpr float crossScale = 1.25f;
    static constexpr float arrowTravel = 1.5f;

    // Subscribes to the spawn channels and creates the animations.
    void Awake() override;
    // Takes the arrows' start positions, once the scene has set the gate's objects.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void PlayerDidSpawn(Game::CarController* car);
    void PlayerDidDespawn(Game::CarController* car);

private:
    SubscriptionList subscriptions_;
    Engine::Vector3 leftArrowStart_;
    Engine::Vector3 rightArrowStart_;
};

}  // namespace Pellucor::Quarnvane
