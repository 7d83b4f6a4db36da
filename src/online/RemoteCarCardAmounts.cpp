/*
 * Loads card amounts per car level from a sheet and writes them into the car cards. ParseCSV
 * collects one cost record per recognised car row, with the header's width fixing how many levels
 * each row must fill. ApplyData looks up each car's card through the car definition list and
 * overwrites its amounts, so cars the sheet does not name keep theirs.
 */
#include "online/RemoteCarCardAmounts.h"

#include <exception>
#include <optional>

#include "core/logging/Log.h"
#include "core/util/CSVReader.h"
#include "hub/assets/Cars.h"
#include "profile/definitions/CarCard.h"
#include "profile/definitions/CarDefinitionList.h"

namespace Pellucor::Quarnvane {

namespace {

// A car name cell: a defined CarName's name or number.
std::optional<CarName> ReadCarName(const Utils::CSVReader& reader, int row) {
    std::optional<CarName> name = Utils::CSVReader::ParseEnum<CarName>(reader.GetString(row, 0));
    // Parsing accepts plain numbers too, so a number that matches no car has to be turned away
    // here.
    if (name && !Engine::IsDefined(*name)) return std::nullopt;
    return name;
}

// Null when the definition list, the car's definition or its card is missing; ApplyData skips such
// cars.
CarCard* FindCarCard(CarName carName) {
    const CarDefinitionList* list = DVAssets::CarDefinitionList();
    const CarDefinition* definition = list ? list->GetCarDefinition(carName) : nullptr;
    return definition ? definition->carCard.get() : nullptr;
}

}  // namespace

bool RemoteCarCardAmounts::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    int rows = reader.RowsWithoutTrailingEmpty();
    const SheetCheck check{"CarCardAmounts", 1};
    // The header names the levels; every car row gives each of them an amount.
    const int width = HeaderWidth(csv);
    // Column 0 is the car name, so a width below 2 leaves no level column.
    if (width < 2) {
        check.Fail("The header names no levels.");
        return false;
    }
    auto pending = std::make_unique<PendingData>();
    for (int row = 0; row < rows; ++row) {
        std::optional<CarName> carName = ReadCarName(reader, row);
        if (!carName) continue;
        std::optional<std::vector<int>> amounts = check.Counts(reader, row, 1, width, "Card amount");
        // Unlike an unknown car name, a bad amount in a known car's row rejects the whole sheet.
        if (!amounts) return false;
        // Shifts the amounts so that the index equals the level: cells 10, 20, 30 become 0, 10,
        // 20, 30, and level 1 is at index 1.
        amounts->insert(amounts->begin(), 0);
        pending->cardsNeededPerLevel.push_back(CarUpgradeCardCost{*carName, std::move(*amounts)});
    }
    data = std::move(pending);
    return true;
}

void RemoteCarCardAmounts::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingData>(data);
    if (!pending) return;
    // An exception ends the loop and is logged, not passed on. Cards written before it keep their
    // new amounts and the remaining ones their old amounts.
    try {
        for (const CarUpgradeCardCost& cost : pending->cardsNeededPerLevel)
            if (CarCard* card = FindCarCard(cost.carName))
                card->cardAmountsPerLevel = cost.cardsNeededPerLevel;
    } catch (const std::exception& e) {
        Log::Exception(e, "Applying the car card amounts failed.");
    }
}

}  // namespace Pellucor::Quarnvane
