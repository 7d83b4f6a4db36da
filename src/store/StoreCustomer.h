#pragma once
// What the store catalogue asks about the player. The player profile answers; the hub hands it out
// (DV::StoreCustomer), null while there is no profile.
#include <optional>

#include "enums/GameEnums.h"

namespace Pellucor::Quarnvane {

class StoreCustomer {
public:
    virtual ~StoreCustomer() = default;
    // The player has an inventory and has never bought gems (the first gem purchase is doubled).
    virtual bool isBeforeFirstGemPurchase() const = 0;
    // The highest zone unlocked; empty while there is no progress record.
    virtual std::optional<Zone> unlockedZone() const = 0;
};

}  // namespace Pellucor::Quarnvane
