#pragma once
// A car's card definition: card amounts and upgrade costs per level (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class CarCard : public Engine::AssetOf<CarCard> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
