#pragma once
// Channel: a car was despawned.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class PlayerDespawnedEventChannel : public EventChannel<PlayerDespawnedEventChannel, Game::CarController*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Game::CarController* car);
};

}  // namespace Pellucor::Quarnvane
