#include "profile/Colors.h"

#include "hub/DV.h"

namespace Pellucor::Quarnvane {

Engine::Color RarityExtensions::ToColor(Rarity rarity) {
    const Colors* colors = DV::Colors();
    return colors ? colors->GetRarityColor(rarity) : Engine::Color::white();
}

}  // namespace Pellucor::Quarnvane
