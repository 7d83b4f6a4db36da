#pragma once
// The level cap of each attribute for a car: twice what the car's card gives at its top level.
#include "profile/definitions/CarDefinition.h"

namespace Pellucor::Quarnvane {

class AttributeCaps {
public:
    static constexpr int kCapWithoutCar = 100;

    // 2 x the card's value at the car's top level; 100 without a car or card.
    static int GetAttributeLevelCap(CarAttributeType attribute, const CarDefinition* car) {
        const CarCard* card = car ? car->carCard.get() : nullptr;
        if (!card) return kCapWithoutCar;
        const long long cap = 2LL * card->GetAttributeValueAtMaxLevel(attribute);
        return cap > INT32_MAX ? INT32_MAX : cap < INT32_MIN ? INT32_MIN : static_cast<int>(cap);
    }
    static int GetTotalCombinedCapValue(const CarDefinition* car) {
        long long sum = 0;
        for (CarAttributeType a : kAllCarAttributes) sum += GetAttributeLevelCap(a, car);
        return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
    }
};

}  // namespace Pellucor::Quarnvane
