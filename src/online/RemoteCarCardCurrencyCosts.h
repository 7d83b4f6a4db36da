#pragma once
// The gold each car upgrade costs. The sheet keeps no table of its own: applying it writes each
// named car's row into that car's card (upgradeCostPerLevel), where the upgrade rules read it.
// One row per car: the car's name, then one cost per level from level 1.
#include <memory>
#include <string>
#include <vector>

#include "enums/DefinitionEnums.h"
#include "online/AbstractRemoteEconomyObject.h"

namespace Pellucor::Quarnvane {

class RemoteCarCardCurrencyCosts
    : public Engine::AssetOf<RemoteCarCardCurrencyCosts, AbstractRemoteEconomyObject> {
public:
    struct CarUpgradeCost {
        CarName carName = CarName::Falcon;
        std::vector<int> upgradeCostPerLevel;  // entry 0 is always 0
    };

    class PendingData : public AbstractPendingData {
    public:
        std::vector<CarUpgradeCost> carUpgradeCosts;  // in sheet order
    };

    using AssetOf::AssetOf;

    // A row whose first cell names no car rejects the sheet.
    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    // Replaces upgradeCostPerLevel of every named car's card; a car named twice takes the later row.
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
    }
};

}  // namespace Pellucor::Quarnvane
