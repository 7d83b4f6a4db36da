#pragma once
// How many copies of one drawn car-part card a pack gives per rarity and zone, and the default
// fuel copies per fuel rarity (designer data asset; remote configuration may override the fuel
// copies).
#include <vector>

#include "engine/assets/Asset.h"
#include "enums/DefinitionEnums.h"
#include "enums/GameEnums.h"

namespace Pellucor::Quarnvane {

class CardGainRarityMultiplierSettings : public Engine::AssetOf<CardGainRarityMultiplierSettings> {
public:
    // Copies given when a zone lies outside a multiplier array.
    static constexpr int defaultCopies = 1;

    std::vector<int> commonMultipliers;  // indexed by zone
    std::vector<int> rareMultipliers;
    std::vector<int> epicMultipliers;
    std::vector<int> legendaryMultipliers;
    int fuelGainCommon = 1;
    int fuelGainRare = 1;
    int fuelGainEpic = 1;
    int fuelGainLegendary = 1;

    // The zone's entry of the rarity's array; Common reads the legendary array, as the packs always
    // have. A zone outside the array logs an error and gives defaultCopies.
    int GetCopies(Rarity rarity, Zone zone) const;

    template <class V>
    void Fields(V& v) {
        v("commonMultipliers", commonMultipliers);
        v("rareMultipliers", rareMultipliers);
        v("epicMultipliers", epicMultipliers);
        v("legendaryMultipliers", legendaryMultipliers);
        v("fuelGainCommon", fuelGainCommon);
        v("fuelGainRare", fuelGainRare);
        v("fuelGainEpic", fuelGainEpic);
        v("fuelGainLegendary", fuelGainLegendary);
    }
};

}  // namespace Pellucor::Quarnvane
