/*
 * Looks up a rarity's interface colour in the hub's shared table, which may be absent.
 */
#include "profile/Colors.h"

#include "hub/assets/UI.h"

namespace Pellucor::Quarnvane {

Engine::Color RarityExtensions::ToColor(Rarity rarity) {
    const Colors* colors = DVAssets::Colors();
    return colors ? colors->GetRarityColor(rarity) : Engine::Color::white();
}

}  // namespace Pellucor::Quarnvane
