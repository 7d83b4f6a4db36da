/*
 * Writes the car's player name and local flag as a breadcrumb before listeners run; raceProgress
 * goes to the listeners but not into the breadcrumb.
 */
#include "race/events/CarFinishedEventChannel.h"

#include "race/events/CarBreadcrumb.h"

namespace Pellucor::Quarnvane {

void CarFinishedEventChannel::RaiseEvent(Game::CarController* car, RaceProgress* raceProgress) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::PlayerName(car));
    arguments.push_back(Breadcrumb::IsLocalPlayer(car));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(car, raceProgress);
}

}  // namespace Pellucor::Quarnvane
