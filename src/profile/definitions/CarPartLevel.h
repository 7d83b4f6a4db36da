#pragma once
// One level of a car part: what reaching it costs and the part's attribute values there.
#include <vector>

#include "profile/definitions/CarPartUpgrade.h"

namespace Pellucor::Quarnvane {

struct CarPartLevel {
    int level = 0;
    int cardsNeededThisLevel = 0;  // part cards needed to reach this level
    int costThisLevel = 0;         // gold needed to reach this level
    std::vector<CarPartUpgrade> attributes;

    // Level 0, free, Acceleration 0: the entry of a level a part does not have.
    static CarPartLevel Default() { return {0, 0, 0, {{CarAttributeType::Acceleration, 0}}}; }

    int GetAttributeLevel(CarAttributeType attribute) const {
        return CarPartUpgrade::ValueOf(attributes, attribute);
    }
    int GetTotalSumForAllAttributes() const { return CarPartUpgrade::SumOfAll(attributes); }

    template <class V>
    void Fields(V& v) {
        v("level", level);
        v("cardsNeededThisLevel", cardsNeededThisLevel);
        v("costThisLevel", costThisLevel);
        v("attributes", attributes);
    }
};

}  // namespace Pellucor::Quarnvane
