#pragma once
// A store item: what an offer grants (designer data asset).
// Minimal for now: the channels only write its asset name.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class StoreItem : public Engine::AssetOf<StoreItem> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
