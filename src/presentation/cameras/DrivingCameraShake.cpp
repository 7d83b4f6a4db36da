/*
 * Drives a sustained shake from measured motion and adds single bumps on collisions. Start creates
 * the sustained shake at zero strength, and Update eases its two multipliers towards values read
 * from speed curves. RaceStateChanged opens or closes Update through raceIsStarted_. SetCar
 * chooses whose collisions reach OnCollision, and Update counts down the cooldown set there.
 */
#include "presentation/cameras/DrivingCameraShake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraShake.h"
#include "hub/assets/Events/Race.h"
#include "presentation/cameras/CameraSmoothing.h"
#include "profile/VehicleRuntimeValues.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/RaceStateEventChannel.h"

namespace Pellucor::Quarnvane::Cameras {

void DrivingCameraShake::Start() {
    if (cameraShaker) {
        shaker_ = cameraShaker->StartShake(maxMagnitude, maxRoughness, 0.0f);
        shaker_->magnitudeMultiplier = shaker_->roughnessMultiplier = 0.0f;
    }
    if (origin) lastPosition_ = origin->position();
    if (auto* channel = DVAssets::RaceStateChangedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &DrivingCameraShake::RaceStateChanged);
}

void DrivingCameraShake::OnDestroy() {
    collision_ = {};
    subscriptions_.Clear();
}

void DrivingCameraShake::SetDriftBoost(DriftBoost* boost) {
    driftBoost_ = boost;
}

void DrivingCameraShake::SetCar(Game::CarController* car) {
    // The old car's subscription goes first, so a null car or one without a channel leaves no
    // bumps.
    collision_ = {};
    VehicleRuntimeValues* values = car ? car->RuntimeValues() : nullptr;
    if (values && values->PlayerCollisionEventChannel)
        collision_ = values->PlayerCollisionEventChannel->OnEventRaised.Subscribe(
            this, &DrivingCameraShake::OnCollision);
}

void DrivingCameraShake::RaceStateChanged(RaceManager::RaceState state) {
    raceIsStarted_ = state == RaceManager::RaceState::Racing;
    // Update does not run outside Racing, so nothing would fade the shake out; on entering Racing
    // it grows from zero.
    if (shaker_) shaker_->magnitudeMultiplier = shaker_->roughnessMultiplier = 0.0f;
}

void DrivingCameraShake::OnCollision(float force) {
    // A force of exactly 8 is still ignored. With a cooldown of 4 seconds, a second hit 3 seconds
    // after a bump does nothing.
    if (force <= 8.0f || Engine::Time::timeScale() < 1.0f || lastCollisionCounterSeconds_ > 0.0f) return;
    lastCollisionCounterSeconds_ = lastCollisionCoolDownSeconds;
    if (cameraShaker) cameraShaker->ShakeOnce(2.5f, 4.0f, 0.1f, 0.75f, {0.15f, 0.15f, 0.15f}, {1, 1, 1});
}

void DrivingCameraShake::Update() {
    if (!raceIsStarted_ || Engine::Time::timeScale() < 1.0f) return;
    const float dt = Engine::Time::deltaTime();
    // Counted before the origin check, so the cooldown runs even without an origin.
    if (lastCollisionCounterSeconds_ > 0.0f) lastCollisionCounterSeconds_ -= dt;
    if (!origin || dt <= 0.0f) return;
    currentVelocity_ = (origin->position() - lastPosition_) / dt;
    lastPosition_ = origin->position();
    // Only motion along the facing direction counts: sliding sideways adds nothing and reversing
    // gives a negative speed.
    speed_ = Engine::Vector3::Dot(currentVelocity_, origin->forward());
    if (!shaker_) return;
    // At speed 20 the default curve gives 0.5; with a frame of 0.02 s and a rate of 3, a
    // multiplier of 0 moves 6% of the way, to 0.03.
    float magnitude =
        Ease(shaker_->magnitudeMultiplier, speedToMagnitude.Evaluate(speed_), dt * lerpMagnitude);
    float roughness =
        Ease(shaker_->roughnessMultiplier, speedToRoughness.Evaluate(speed_), dt * lerpMagnitude);
    if (driftBoost_ && driftBoost_->boostVisualEffect <= 0.0f) {
        magnitude *= 1.0f - notBoostingReductionShake;
        roughness *= 1.0f - notBoostingReductionShake;
    }
    // The next frame eases from the stored value, so one NaN would otherwise stay for good.
    shaker_->magnitudeMultiplier = std::isnan(magnitude) ? 0.0f : magnitude;
    shaker_->roughnessMultiplier = std::isnan(roughness) ? 0.0f : roughness;
}

}  // namespace Pellucor::Quarnvane::Cameras
