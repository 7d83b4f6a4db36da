#pragma once
// One attribute value of a car or part; an attribute missing from a list has the value 0.
#include <cstdint>
#include <span>

#include "enums/DefinitionEnums.h"

namespace Pellucor::Quarnvane {

struct CarPartUpgrade {
    CarAttributeType attributeType = CarAttributeType::TopSpeed;
    std::int32_t value = 0;

    // The value of the first entry of that attribute; 0 when none.
    static int ValueOf(std::span<const CarPartUpgrade> list, CarAttributeType attribute) {
        for (const CarPartUpgrade& u : list)
            if (u.attributeType == attribute) return u.value;
        return 0;
    }
    // The sum over the six attributes (each counted once, by its first entry), without overflow.
    static int SumOfAll(std::span<const CarPartUpgrade> list) {
        std::int64_t sum = 0;
        for (CarAttributeType a : kAllCarAttributes) sum += ValueOf(list, a);
        if (sum > INT32_MAX) return INT32_MAX;
        if (sum < INT32_MIN) return INT32_MIN;
        return static_cast<int>(sum);
    }

    template <class V>
    void Fields(V& v) {
        v("attributeType", attributeType);
        v("value", value);
    }
};

}  // namespace Pellucor::Quarnvane
