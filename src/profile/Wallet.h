#pragma once
// The player's currencies.
// Minimal for now: only the currency enum that the currency channel carries.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

class Wallet {
public:
    enum class Currency { PODIUM_POINTS = 0, GOLD = 1, GEMS = 2 };
};
ENGINE_ENUM(Wallet::Currency, PODIUM_POINTS, GOLD, GEMS)

}  // namespace Pellucor::Quarnvane
