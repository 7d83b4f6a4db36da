#pragma once
// A gold or gem product whose price is computed at run time (daily deals, finishing a card-pack
// timer); no asset. Whoever builds it owns it for the length of the purchase.
#include <cstdint>

#include "engine/assets/AssetRef.h"
#include "enums/Currency.h"
#include "store/StoreItem.h"

namespace Pellucor::Quarnvane::Store {

class DynamicSoftProduct {
public:
    DynamicSoftProduct(StoreItem* item, Currency currency, int cost)
        : item(item), currency(currency), cost(cost) {}

    StoreItem* item = nullptr;
    Currency currency = Currency::GOLD;
    std::int32_t cost = 0;

    // Written for logs only (the item by name).
    template <class V>
    void Fields(V& v) {
        Engine::AssetRef<StoreItem> itemRef(item);
        v("item", itemRef);
        v("currency", currency);
        v("cost", cost);
    }
};

}  // namespace Pellucor::Quarnvane::Store
