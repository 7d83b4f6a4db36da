/*
 * Drives the particle emission of a car model from its controller's state, frame by frame. Each
 * component looks up the controller among its parents in Awake; the dust trails then read it
 * through one shared ground test, while the wind also listens to two event channels for as long as
 * it is enabled. With no camera drawn the updates change nothing, so the emission settings keep
 * their last values.
 */
#include "presentation/effects/CarModelEffects.h"

#include <algorithm>
#include <cmath>

#include "core/events/VoidEventChannel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "hub/assets/Events/Race.h"
#include "race/car/CarController.h"
#include "race/events/RepositionCarEventChannel.h"

namespace Pellucor::Quarnvane {

using Game::SurfaceType;

namespace {
// The effects are only looked at: they rest while no camera is drawn (headless runs, benchmarks).
bool Drawn() {
    // Without a render system the effects count as drawn and keep running.
    const auto* render = Engine::RenderSystem::Find();
    return !render || render->drawsCameras();
}
}  // namespace

void DustTrailBase::Awake() {
    car = GetComponentInParent<Game::CarController>(true);
}

bool DustTrailBase::OnDirtGround() const {
    return car && car->isGrounded && (car->currentSurfaceType == SurfaceType::Dirt || !car->isOnTrack);
}

void DustTrail::Update() {
    if (!ParticleSystem || !Drawn()) return;
    ParticleSystem->emission.rateOverDistance = OnDirtGround() ? MaxRate * std::fabs(car->driftFactor) : 0.0f;
}

void DustTrailLong::Update() {
    if (ParticleSystem && Drawn()) ParticleSystem->emission.enabled = OnDirtGround();
}

void WindEffect::Awake() {
    car = GetComponentInParent<Game::CarController>(true);
}

void WindEffect::StopSystem() {
    if (!ParticleSystem) return;
    ParticleSystem->Stop();
    ParticleSystem->emission.rateOverDistance = 0.0f;
}

void WindEffect::OnEnable() {
    StopSystem();
    // The test on the handle prevents a second subscription; OnDisable resets it, so the next
    // enable subscribes again.
    if (auto* channel = DVAssets::RaceStartedChannel(); channel && !raceStarted_)
        raceStarted_ = channel->OnEventRaised.Subscribe(this, &WindEffect::OnRaceStarted);
    if (auto* channel = DVAssets::RepositionCarEventChannel(); channel && !reposition_)
        reposition_ = channel->OnEventRaised.Subscribe(this, &WindEffect::OnRepositionCar);
}

void WindEffect::OnDisable() {
    StopSystem();
    raceStarted_.Reset();
    reposition_.Reset();
}

void WindEffect::OnRaceStarted() {
    if (ParticleSystem && Drawn()) ParticleSystem->Play();
    coolDown = 0.0f;
}

void WindEffect::OnRepositionCar(Game::CarController* moved, Engine::Vector3, Engine::Quaternion, float) {
    if (moved != car || !car) return;
    if (ParticleSystem) ParticleSystem->Stop();
    // Update counts this down and leaves the emission rate alone until it has run out.
    coolDown = 0.5f;
}

void WindEffect::Update() {
    if (!Drawn()) return;
    if (coolDown > 0.0f) {
        coolDown -= Engine::Time::deltaTime();
        if (coolDown < 0.0f && ParticleSystem) ParticleSystem->Play();
        return;
    }
    if (!ParticleSystem || !car) return;
    const float span = MaxSpeedRatio - MinSpeedRatio;
    // With the default ratios 0.5 and 0.9, a speed factor of 0.7 gives t = 0.5 and so half of
    // MaxRate. Equal ratios would divide by zero, so they give 0.
    const float t = span != 0.0f ? std::clamp((car->speedFactor - MinSpeedRatio) / span, 0.0f, 1.0f) : 0.0f;
    ParticleSystem->emission.rateOverDistance = MaxRate * t;
}

}  // namespace Pellucor::Quarnvane
