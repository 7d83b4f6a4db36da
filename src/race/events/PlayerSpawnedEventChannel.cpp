/*
 * Writes the spawned car's player name and local flag, in that order, before listeners can act on
 * or change the car.
 */
#include "race/events/PlayerSpawnedEventChannel.h"

#include "race/events/CarBreadcrumb.h"

namespace Pellucor::Quarnvane {

void PlayerSpawnedEventChannel::RaiseEvent(Game::CarController* car) {
    Engine::JsonValue arguments = Engine::JsonValue::array();
    arguments.push_back(Breadcrumb::PlayerName(car));
    arguments.push_back(Breadcrumb::IsLocalPlayer(car));
    WriteBreadcrumb(arguments);
    OnEventRaised.Invoke(car);
}

}  // namespace Pellucor::Quarnvane
