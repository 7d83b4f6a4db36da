#pragma once
// The store-items sheet: sets what each store item gives (reward type, sub-type, amount per zone,
// savings). It keeps no table of its own; applying a sheet writes into the store item assets of
// the registry (the main items and the zone-offer items), found by asset name.
//
// Sheet: one header line, then one row per item: asset name, reward type (name or number),
// sub-type, amounts per zone separated by ";" (first zone first), savings.
#include <memory>
#include <string>
#include <vector>

#include "online/AbstractRemoteEconomyObject.h"
#include "store/RewardType.h"

namespace Pellucor::Quarnvane {

class StoreItem;

class RemoteStoreItems : public Engine::AssetOf<RemoteStoreItems, AbstractRemoteEconomyObject> {
public:
    class PendingStoreItemsData : public AbstractPendingData {
    public:
        struct StoreItemData {
            std::string itemName;
            RewardType rewardType = RewardType::Unknown;
            int subType = 0;
            std::vector<int> tierAmounts;
            int savings = 0;
        };
        std::vector<StoreItemData> storeItems;
    };

    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    void ApplyData(const AbstractPendingData* data) override;

    // The store item of that asset name among the registry's items, then its zone-offer items.
    static StoreItem* FindStoreItem(const std::string& name);

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
    }
};

}  // namespace Pellucor::Quarnvane
