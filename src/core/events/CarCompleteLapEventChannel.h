#pragma once
// Channel: a car completed a lap.
#include "core/events/EventChannel.h"
#include "race/CarController.h"
#include "race/RaceProgress.h"

namespace Pellucor::Quarnvane {

class CarCompleteLapEventChannel
    : public PlainEventChannel<CarCompleteLapEventChannel, Game::CarController*, RaceProgress*> {
public:
    // OnEventRaised(Game::CarController* car, RaceProgress* raceProgress); RaiseEvent calls the listeners and
    // nothing else.
};

}  // namespace Pellucor::Quarnvane
