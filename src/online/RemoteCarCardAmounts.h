#pragma once
// How many car cards each car level needs. The sheet keeps no table of its own: applying it
// writes each named car's row into that car's card (cardAmountsPerLevel), where the upgrade rules
// read it. One row per car: the car's name, then one amount per level from level 1.
#include <memory>
#include <string>
#include <vector>

#include "enums/DefinitionEnums.h"
#include "online/AbstractRemoteEconomyObject.h"

namespace Pellucor::Quarnvane {

class RemoteCarCardAmounts : public Engine::AssetOf<RemoteCarCardAmounts, AbstractRemoteEconomyObject> {
public:
    struct CarUpgradeCardCost {
        CarName carName = CarName::Falcon;
        std::vector<int> cardsNeededPerLevel;  // entry 0 is always 0
    };

    class PendingData : public AbstractPendingData {
    public:
        std::vector<CarUpgradeCardCost> cardsNeededPerLevel;  // in sheet order
    };

    using AssetOf::AssetOf;

    // Rows whose first cell names no car are skipped.
    bool ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) override;
    // Replaces cardAmountsPerLevel of every named car's card; a car named twice takes the later row.
    void ApplyData(const AbstractPendingData* data) override;

    template <class V>
    void Fields(V& v) {
        AbstractRemoteEconomyObject::Fields(v);
    }
};

}  // namespace Pellucor::Quarnvane
