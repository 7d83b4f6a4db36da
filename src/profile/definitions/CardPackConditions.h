#pragma once
// A requirement of a card-pack definition (between minAmount and maxAmount cards of one kind), and
// the card-pack tiers.
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

enum class CardPackConditionType {
    Rare = 0,
    Epic = 1,
    Legendary = 2,
    CarPart = 3,
    HardCurrency = 4,
    SoftCurrency = 5,
    Fuel = 6,
    Car = 7,
    CarPackRotation = 8
};
ENGINE_ENUM(CardPackConditionType, Rare, Epic, Legendary, CarPart, HardCurrency, SoftCurrency, Fuel, Car,
            CarPackRotation)

// The tier of a card pack, for its look and the store.
enum class CardPackRarity {
    Undefined = 0,
    Tutorial = 1,
    Free = 2,
    Podium = 3,
    Bronze = 4,
    Silver = 5,
    Gold = 6,
    Platinum = 7,
    PlatinumPackWelcome = 8
};
ENGINE_ENUM(CardPackRarity, Undefined, Tutorial, Free, Podium, Bronze, Silver, Gold, Platinum,
            PlatinumPackWelcome)

struct CardPackConditions {
    CardPackConditionType condition = CardPackConditionType::Rare;
    int minAmount = 0;
    int maxAmount = 0;

    template <class V>
    void Fields(V& v) {
        v("condition", condition);
        v("minAmount", minAmount);
        v("maxAmount", maxAmount);
    }
};

}  // namespace Pellucor::Quarnvane
