#pragma once
// A real-money product (designer data asset).
// Minimal for now: only the store item it grants.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "services/StoreItem.h"

namespace Pellucor::Quarnvane {

class IapProduct : public Engine::AssetOf<IapProduct> {
public:
    Engine::AssetRef<StoreItem> item;

    template <class V>
    void Fields(V& v) {
        v("item", item);
    }
};

}  // namespace Pellucor::Quarnvane
