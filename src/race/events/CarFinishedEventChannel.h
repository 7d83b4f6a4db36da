#pragma once
// Channel: a car finished the race.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class RaceProgress;

class CarFinishedEventChannel
    : public EventChannel<CarFinishedEventChannel, Game::CarController*, RaceProgress*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(Game::CarController* car, RaceProgress* raceProgress);
};

}  // namespace Pellucor::Quarnvane
