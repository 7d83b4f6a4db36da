#include "content/tracks/TrackCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "race/input/PlayerInput.h"

namespace Pellucor::Quarnvane::Content {

void TrackCamera::LateUpdate() {
    if (!player_ && --searchWait_ <= 0) {
        // The car arrives some frames after the scene; looking for it now and then is enough.
        player_ = Engine::FindObjectOfType<PlayerInput>();
        searchWait_ = 30;
        placed_ = false;
    }
    if (!player_) return;
    const Engine::Transform* car = player_->transform();
    Engine::Vector3 forward = car->forward();
    forward.y = 0;
    if (forward.sqrMagnitude() < 1e-4f) return;
    forward = forward.normalized();
    const Engine::Vector3 wanted = car->position() - forward * distance + Engine::Vector3::up() * height;
    Engine::Transform* self = transform();
    const float t = placed_ ? 1.0f - std::exp(-follow * Engine::Time::deltaTime()) : 1.0f;
    placed_ = true;
    self->SetPosition(Engine::Vector3::Lerp(self->position(), wanted, t));
    self->LookAt(car->position() + forward * lookAhead + Engine::Vector3::up() * 1.0f);
}

}  // namespace Pellucor::Quarnvane::Content
