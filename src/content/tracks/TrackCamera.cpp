/*
 * Keeps a camera behind the local player's car and makes it the place the race is heard from.
 * Awake subscribes to the spawn and despawn channels, whose handlers set or clear the followed
 * car, and LateUpdate moves the camera while there is one.
 */
#include "content/tracks/TrackCamera.h"

#include <cmath>

#include "core/hub/DV.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "race/car/CarController.h"
#include "race/events/PlayerDespawnedEventChannel.h"
#include "race/events/PlayerSpawnedEventChannel.h"

namespace Pellucor::Quarnvane::Content {

void TrackCamera::Awake() {
    // The player hears the race from the camera.
    if (!GetComponent<Engine::AudioListener>()) gameObject()->AddComponent<Engine::AudioListener>();
    if (auto* channel = DV::PlayerSpawnedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TrackCamera::PlayerDidSpawn);
    if (auto* channel = DV::PlayerDespawnedChannel())
        subscriptions_ += channel->OnEventRaised.Subscribe(this, &TrackCamera::PlayerDidDespawn);
}

void TrackCamera::OnDestroy() {
    subscriptions_.Clear();
}

void TrackCamera::PlayerDidSpawn(Game::CarController* car) {
    if (!car || !car->profile.isLocalPlayer) return;
    player_ = car;
    // Makes the next LateUpdate jump straight to the new car instead of gliding from the old
    // place.
    placed_ = false;
    car->SetIsCameraTarget(true);
}

void TrackCamera::PlayerDidDespawn(Game::CarController* car) {
    // Another car leaving does not end the following.
    if (car && car == player_.get()) player_ = nullptr;
}

void TrackCamera::LateUpdate() {
    if (!player_) return;
    // Headless runs draw no camera: following the car would be thrown away.
    if (const auto* render = Engine::RenderSystem::Find(); render && !render->drawsCameras()) return;
    const Engine::Transform* car = player_->transform();
    Engine::Vector3 forward = car->forward();
    forward.y = 0;
    // A car pointing almost straight up or down has no usable heading, so the camera holds still.
    if (forward.sqrMagnitude() < 1e-4f) return;
    forward = forward.normalized();
    const Engine::Vector3 wanted = car->position() - forward * distance + Engine::Vector3::up() * height;
    Engine::Transform* self = transform();
    // The exponential makes catching up independent of frame rate: at 6 per second, a 1/60 s frame
    // covers about 9.5% of the gap.
    const float t = placed_ ? 1.0f - std::exp(-follow * Engine::Time::deltaTime()) : 1.0f;
    placed_ = true;
    self->SetPosition(Engine::Vector3::Lerp(self->position(), wanted, t));
    self->LookAt(car->position() + forward * lookAhead + Engine::Vector3::up() * 1.0f);
}

}  // namespace Pellucor::Quarnvane::Content
