#pragma once
// The track scene's plain camera: it stands behind the first grid slot and, once the player's car
// is spawned, stays behind that car at a fixed distance and height, looking over its roof. The
// designed race cameras replace it.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane::Content {

class TrackCamera : public Engine::Behaviour {
public:
    float distance = 7.5f;   // behind the car, metres
    float height = 3.0f;     // above the car
    float lookAhead = 4.0f;  // the point looked at, ahead of the car
    float follow = 6.0f;     // how quickly the camera catches up (1/s)

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void PlayerDidSpawn(Game::CarController* car);
    void PlayerDidDespawn(Game::CarController* car);

    Engine::Ref<Game::CarController> player_;
    bool placed_ = false;
    SubscriptionList subscriptions_;
};

}  // namespace Pellucor::Quarnvane::Content
