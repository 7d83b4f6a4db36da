#pragma once
// The cars of the running race.
#include "core/sets/RuntimeSet.h"
#include "engine/assets/Asset.h"
#include "race/CarController.h"

namespace Pellucor::Quarnvane {

class CarSet : public Engine::AssetOf<CarSet, RuntimeSet<Game::CarController*>> {};

}  // namespace Pellucor::Quarnvane
