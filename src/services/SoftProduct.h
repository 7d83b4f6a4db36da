#pragma once
// A product paid with gold or gems (designer data asset).
// Minimal for now: only the store item it grants.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "services/StoreItem.h"

namespace Pellucor::Quarnvane {

class SoftProduct : public Engine::AssetOf<SoftProduct> {
public:
    Engine::AssetRef<StoreItem> item;

    template <class V>
    void Fields(V& v) {
        v("item", item);
    }
};

}  // namespace Pellucor::Quarnvane
