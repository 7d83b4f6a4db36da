#pragma once
// A list of cards that card packs may give (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class CardPackRewards : public Engine::AssetOf<CardPackRewards> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
