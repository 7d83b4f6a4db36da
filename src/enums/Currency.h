#pragma once
// The player's currencies: what the wallet holds and what the store's soft products cost.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class Currency { PODIUM_POINTS = 0, GOLD = 1, GEMS = 2 };
ENGINE_ENUM(Currency, PODIUM_POINTS, GOLD, GEMS)

}  // namespace Pellucor::Quarnvane
