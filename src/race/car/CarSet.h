#pragma once
// The cars of the running race.
#include "core/sets/RuntimeSet.h"
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class CarSet : public Engine::AssetOf<CarSet, RuntimeSet<Game::CarController*>> {};

}  // namespace Pellucor::Quarnvane
