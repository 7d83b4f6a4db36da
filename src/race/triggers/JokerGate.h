#pragma once
// The signs at a track's joker split: they show the local player which way to go. Until the player
// has driven the joker lane the gate icon and arrows show; on the last lap without it the joker
// arrow and the crosses over the normal road appear; once it is taken the crosses over the joker
// lane show instead. Crosses pulse and the gate arrows slide to and fro.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "ui/framework/tween/TweenTick.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class JokerGate : public Engine::Behaviour {
public:
    Engine::GameObject* jokerArrow = nullptr;
    Engine::GameObject* jokerCrosses = nullptr;
    Engine::GameObject* normalCrosses = nullptr;
    Engine::GameObject* jokerIcon = nullptr;
    Engine::GameObject* gateArrowLeft = nullptr;
    Engine::GameObject* gateArrowRight = nullptr;
    Game::CarController* localPlayer = nullptr;  // from the spawn channels
    // Eased out-and-back cycles on scaled time, repeated without end.
    UI::TweenTick crossAnim{UI::Tween::Animation::IN_OUT_QUAD, UI::Tween::Mode::PING_PONG_REPEAT, 1.5f};
    UI::TweenTick gateArrowAnim{UI::Tween::Animation::IN_OUT_QUAD, UI::Tween::Mode::PING_PONG_REPEAT, 2.0f};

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
