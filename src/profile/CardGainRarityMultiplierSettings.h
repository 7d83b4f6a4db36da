#pragma once
// Card copies and fuel gains per rarity and zone (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class CardGainRarityMultiplierSettings : public Engine::AssetOf<CardGainRarityMultiplierSettings> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
