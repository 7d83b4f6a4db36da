#pragma once
// One store category with its offers (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Quarnvane {

class StoreOfferSetting : public Engine::AssetOf<StoreOfferSetting> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Quarnvane
