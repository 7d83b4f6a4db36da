#pragma once
// Breadcrumb pieces of the race's channels that carry a car.
#include "core/events/Breadcrumb.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane::Breadcrumb {

// From the car's public profile.
Engine::JsonValue PlayerName(const Game::CarController* car);
Engine::JsonValue IsLocalPlayer(const Game::CarController* car);

}  // namespace Pellucor::Quarnvane::Breadcrumb
