#pragma once
// One store category with its offer cards (designer data asset). The store-offers sheet finds
// categories by `offerCategory`; the fuel popup and the buy-currency popup read the offers.
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "store/OfferCategory.h"
#include "store/OfferData.h"

namespace Pellucor::Quarnvane {

class StoreOfferSetting : public Engine::AssetOf<StoreOfferSetting> {
public:
    OfferCategory offerCategory = OfferCategory::Undefined;
    // Template of the store's entry group for this category, by name; only the store screen uses
    // it, and only as designer data.
    std::string entryTemplate;
    bool isOrderReversedInStore = false;
    bool hasHeader = false;
    // The category's offer cards, in store order.
    std::vector<OfferDataRef> offers;

    template <class V>
    void Fields(V& v) {
        v("offerCategory", offerCategory);
        v("entryTemplate", entryTemplate);
        v("isOrderReversedInStore", isOrderReversedInStore);
        v("hasHeader", hasHeader);
        v("offers", offers);
    }
};

}  // namespace Pellucor::Quarnvane
