#pragma once
// Channel: a car.
#include "core/events/EventChannel.h"
#include "race/CarController.h"

namespace Pellucor::Quarnvane {

class CarEventChannel : public PlainEventChannel<CarEventChannel, Game::CarController*> {
public:
    // OnEventRaised(Game::CarController* car); RaiseEvent calls the listeners and nothing else.
};

}  // namespace Pellucor::Quarnvane
