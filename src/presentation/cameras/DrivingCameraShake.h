#pragma once
// The follow camera's shake while racing: a sustained shake that grows with the camera's forward
// speed (less while the car is not boosting) and a bump on a hard collision, at most one per
// cooldown. Silent outside the Racing state and while the game runs slowed down.
#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"
#include "race/flow/RaceManager.h"

namespace Engine {
class CameraShaker;
class ShakeInstance;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class DriftBoost;
class PlayerCollisionEventChannel;
namespace Game {
class CarController;
}

namespace Cameras {

class DrivingCameraShake : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> origin;  // whose motion is measured
    Engine::Ref<Engine::CameraShaker> cameraShaker;
    float maxMagnitude = 0.6f;
    float maxRoughness = 6.0f;
    float lastCollisionCoolDownSeconds = 4.0f;
    float notBoostingReductionShake = 0.5f;
    Engine::AnimationCurve speedToMagnitude = Engine::AnimationCurve::Linear(0, 0, 40, 1);
    Engine::AnimationCurve speedToRoughness = Engine::AnimationCurve::Linear(0, 0.2f, 40, 1);
    float lerpMagnitude = 3.0f;

    void SetDriftBoost(DriftBoost* boost);
    // The car whose collision channel gives the bumps (the player's car is spawned at run time).
    void SetCar(Game::CarController* car);

    float speed() const { return speed_; }
    bool raceIsStarted() const { return raceIsStarted_; }
    float cooldownLeft() const { return lastCollisionCounterSeconds_; }
    Engine::ShakeInstance* sustained() const { return shaker_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnCollision(float force);
    void RaceStateChanged(RaceManager::RaceState state);

private:
    Engine::ShakeInstance* shaker_ = nullptr;
    Engine::Vector3 lastPosition_, currentVelocity_;
    float speed_ = 0.0f;
    float lastCollisionCounterSeconds_ = 0.0f;
    bool raceIsStarted_ = false;
    Engine::Ref<DriftBoost> driftBoost_;
    SubscriptionList subscriptions_;
    Subscription collision_;
};

}  // namespace Cameras
}  // namespace Pellucor::Quarnvane
