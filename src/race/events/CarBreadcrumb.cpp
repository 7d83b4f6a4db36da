/*
 * Turns a car into breadcrumb values from its public profile; a null car gives a default-built
 * JsonValue, so callers need no check.
 */
#include "race/events/CarBreadcrumb.h"

#include "race/car/CarController.h"

namespace Pellucor::Quarnvane::Breadcrumb {

Engine::JsonValue PlayerName(const Game::CarController* car) {
    return car ? Engine::JsonValue(car->profile.playerName) : Engine::JsonValue();
}

Engine::JsonValue IsLocalPlayer(const Game::CarController* car) {
    return car ? Engine::JsonValue(car->profile.isLocalPlayer) : Engine::JsonValue();
}

}  // namespace Pellucor::Quarnvane::Breadcrumb
