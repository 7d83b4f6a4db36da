#pragma once
// Channel: a car entered a track trigger.
#include "core/events/EventChannel.h"
#include "engine/physics/Collider.h"
#include "race/CarController.h"

namespace Pellucor::Quarnvane {

class TrackTriggerEventChannel
    : public PlainEventChannel<TrackTriggerEventChannel, Game::CarController*, Engine::Collider*> {
public:
    // OnEventRaised(Game::CarController* car, Engine::Collider* trigger); RaiseEvent calls the listeners and
    // nothing else.
};

}  // namespace Pellucor::Quarnvane
