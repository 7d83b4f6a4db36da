#pragma once
// A real-money product (designer data asset): the store's product id, the texts shown for it, its
// price tier and the store item granted when a purchase completes.
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetRef.h"
#include "store/StoreItem.h"

namespace Pellucor::Quarnvane {

class IapProduct : public Engine::AssetOf<IapProduct> {
public:
    std::string id;
    std::string title;
    std::string description;
    int priceTier = 0;
    Engine::AssetRef<StoreItem> item;

    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("title", title);
        v("description", description);
        v("priceTier", priceTier);
        v("item", item);
    }
};

}  // namespace Pellucor::Quarnvane
