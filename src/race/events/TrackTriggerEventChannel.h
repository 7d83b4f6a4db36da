#pragma once
// Channel: a car entered a track trigger.
#include "core/events/EventChannel.h"
#include "engine/physics/Collider.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class TrackTriggerEventChannel
    : public PlainEventChannel<TrackTriggerEventChannel, Game::CarController*, Engine::Collider*> {
public:
    // OnEventRaised(Game::CarController* car, Engine::Collider* trigger); RaiseEvent calls the listeners and
    // nothing else.
};

}  // namespace Pellucor::Quarnvane
