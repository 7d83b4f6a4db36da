#pragma once
// Channel: a car completed a lap.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class RaceProgress;

class CarCompleteLapEventChannel
    : public PlainEventChannel<CarCompleteLapEventChannel, Game::CarController*, RaceProgress*> {
public:
    // OnEventRaised(Game::CarController* car, RaceProgress* raceProgress); RaiseEvent calls the listeners and
    // nothing else.
};

}  // namespace Pellucor::Quarnvane
