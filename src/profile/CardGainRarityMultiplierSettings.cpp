/*
 * Picks the array of the card's rarity and reads the zone's entry from it, falling back to a
 * logged default.
 */
#include "profile/CardGainRarityMultiplierSettings.h"

#include "core/logging/Log.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

int CardGainRarityMultiplierSettings::GetCopies(Rarity rarity, Zone zone) const {
    const std::vector<int>* list = &legendaryMultipliers;
    if (rarity == Rarity::Rare) list = &rareMultipliers;
    if (rarity == Rarity::Epic) list = &epicMultipliers;
    const int index = static_cast<int>(zone);
    // Checked while still signed: a negative zone cast to size_t would become a huge index. An
    // empty array fails here for each zone.
    if (index < 0 || index >= static_cast<int>(list->size())) {
        Log::Error("No card copies for rarity {0} in zone {1}; giving {2}", rarity, zone, defaultCopies);
        return defaultCopies;
    }
    return (*list)[static_cast<std::size_t>(index)];
}

}  // namespace Pellucor::Quarnvane
