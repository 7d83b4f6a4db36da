#pragma once
// A product paid with gold or gems (designer data asset). The soft-products sheet overwrites its
// currency and cost; the item stays as authored.
#include <cstdint>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "enums/Currency.h"
#include "store/StoreItem.h"

namespace Pellucor::Quarnvane {

class SoftProduct : public Engine::AssetOf<SoftProduct> {
public:
    Engine::AssetRef<StoreItem> item;
    Currency currency = Currency::GOLD;
    // 0 makes the product free.
    std::int32_t cost = 0;

    template <class V>
    void Fields(V& v) {
        v("item", item);
        v("currency", currency);
        v("cost", cost);
    }
};

}  // namespace Pellucor::Quarnvane
