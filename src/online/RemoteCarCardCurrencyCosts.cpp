/*
 * Loads upgrade costs per car level from a sheet and writes them into the car cards. ParseCSV
 * demands a defined car and a full set of costs in every row, so one bad row leaves nothing to
 * apply. ApplyData then finds each car's card through the definition list and replaces its costs;
 * cars absent from the sheet keep theirs.
 */
#include "online/RemoteCarCardCurrencyCosts.h"

#include <optional>

#include "core/logging/Log.h"
#include "core/util/CSVReader.h"
#include "hub/assets/Cars.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"

namespace Pellucor::Quarnvane {

bool RemoteCarCardCurrencyCosts::ParseCSV(const std::string& csv,
                                          std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    int rows = reader.RowsWithoutTrailingEmpty();
    const SheetCheck check{"CarCardCurrencyCosts", 1};
    // The header names the levels; every car row gives each of them a cost.
    const int width = HeaderWidth(csv);
    // The first column is the car name, so at least one more is needed for a level.
    if (width < 2) {
        check.Fail("The header names no levels.");
        return false;
    }
    auto pending = std::make_unique<PendingData>();
    for (int row = 0; row < rows; ++row) {
        // The text is kept so that the error can quote what stood in the cell. The row number
        // logged with it counts from 0.
        std::string cell = reader.GetString(row, 0);
        std::optional<CarName> carName = Utils::CSVReader::ParseEnum<CarName>(cell);
        // The second test is needed because a number can parse as a CarName without belonging to
        // any car. An empty name cell between filled rows also fails here.
        if (!carName || !Engine::IsDefined(*carName)) {
            Log::Error("Invalid CarCardCurrencyCosts data: Row {0} does not start with a car name ({1}).",
                       row, cell);
            return false;
        }
        std::optional<std::vector<int>> costs = check.Counts(reader, row, 1, width, "Upgrade cost");
        if (!costs) return false;
        // Puts level 1 at index 1, so costs 100 and 250 are stored as 0, 100, 250.
        costs->insert(costs->begin(), 0);
        pending->carUpgradeCosts.push_back(CarUpgradeCost{*carName, std::move(*costs)});
    }
    // Handed over only after the last row has passed, so the caller never receives part of a
    // sheet.
    data = std::move(pending);
    return true;
}

void RemoteCarCardCurrencyCosts::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingData>(data);
    if (!pending) return;
    const CarDefinitionList* list = DVAssets::CarDefinitionList();
    // Without the definition list no card can be found, and the costs are dropped without a
    // message.
    if (!list) return;
    for (const CarUpgradeCost& cost : pending->carUpgradeCosts) {
        const CarDefinition* definition = list->GetCarDefinition(cost.carName);
        // A car without a definition or card is passed over, and the rest are still applied.
        if (CarCard* card = definition ? definition->carCard.get() : nullptr)
            card->upgradeCostPerLevel = cost.upgradeCostPerLevel;
    }
}

}  // namespace Pellucor::Quarnvane
