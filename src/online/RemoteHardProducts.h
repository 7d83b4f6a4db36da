#pragma once
// The hard-products sheet: sets the store product id and the price tier of each real-money
// product. It keeps no table of its own; applying a sheet writes into the registry's real-money
// product assets, found by asset name. The granted item, title and description stay as authored.
//
// Sheet: one header line, then one row per product: asset name, store product id (empty keeps the
// authored id), price tier (0 or more).
#include <memory>
#include <string>
#include <vector>

#include "online/AbstractRemoteEconomyObject.h"

namespace Pellucor::Quarnvane {

class IapProduct;

class RemoteHardProducts : public Engine::AssetOf<RemoteHardProducts, AbstractRemoteEconomyObject> {
public:
    class PendingHardProductsData : public AbstractPendingData {
    public:
        struct ProductData {
            std::string productName;
            std::string productId;  // empty: keep the asset's id
            int priceTier = 0;
        };
        std::vector<ProductData> productList;
    };

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    // The real-money product of that asset name in the registry.
    static IapProduct* FindHardProduct(const std::string& name);

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
    }
};

}  // namespace Pellucor::Quarnvane
