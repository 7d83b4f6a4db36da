#pragma once
// Channel: a car.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class CarEventChannel : public PlainEventChannel<CarEventChannel, Game::CarController*> {
public:
    // OnEventRaised(Game::CarController* car); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
