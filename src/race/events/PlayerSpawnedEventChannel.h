#pragma once
// Channel: a car was spawned.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class PlayerSpawnedEventChannel : public EventChannel<PlayerSpawnedEventChannel, Game::CarController*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Game::CarController* car);
};

}  // namespace Pellucor::Quarnvane
