#pragma once
// The soft-products sheet: sets the currency and price of each product bought with the game's own
// currencies. It keeps no table of its own; applying a sheet writes into the registry's soft
// product assets, found by asset name.
//
// Sheet: one header line, then one row per product: asset name, currency (name or number), cost.
#include <memory>
#include <string>
#include <vector>

#include "online/AbstractRemoteEconomyObject.h"
#include "profile/Wallet.h"

namespace Pellucor::Quarnvane {

class SoftProduct;

class RemoteSoftProducts : public Engine::AssetOf<RemoteSoftProducts, AbstractRemoteEconomyObject> {
public:
    class PendingSoftProductsData : public AbstractPendingData {
    public:
        struct ProductData {
            std::string productName;
            Wallet::Currency currency = Wallet::Currency::PODIUM_POINTS;
            int cost = 0;
        };
        std::vector<ProductData> productList;
    };

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    // The soft product of that asset name in the registry.
    static SoftProduct* FindSoftProduct(const std::string& name);

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
    }
};

}  // namespace Pellucor::Quarnvane
