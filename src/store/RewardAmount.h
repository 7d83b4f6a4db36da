#pragma once
// How many units a store item grants in each zone, indexed by the zone's value.
#include <cstdint>
#include <vector>

namespace Pellucor::Quarnvane {

struct RewardAmount {
    std::vector<std::int32_t> amountPerZone;

    bool operator==(const RewardAmount&) const = default;

    template <class V>
    void Fields(V& v) {
        v("amountPerZone", amountPerZone);
    }
};

}  // namespace Pellucor::Quarnvane
