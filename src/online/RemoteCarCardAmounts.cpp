#include "online/RemoteCarCardAmounts.h"

#include <exception>
#include <optional>

#include "core/hub/DV.h"
#include "core/logging/Log.h"
#include "core/util/CSVReader.h"
#include "profile/CarCard.h"
#include "profile/CarDefinitionList.h"

namespace Pellucor::Quarnvane {

namespace {

// A car name cell: a defined CarName's name or number.
std::optional<CarName> ReadCarName(const Utils::CSVReader& reader, int row) {
    std::optional<CarName> name = Utils::CSVReader::ParseEnum<CarName>(reader.GetString(row, 0));
    if (name && !Engine::IsDefined(*name)) return std::nullopt;
    return name;
}

// 0, then one value per further cell of the row (0 for a cell that is no number).
std::vector<int> ReadLevels(const Utils::CSVReader& reader, int row) {
    std::vector<int> values{0};
    int cells = static_cast<int>(reader.table[static_cast<std::size_t>(row)].size());
    for (int column = 1; column < cells; ++column) values.push_back(reader.GetInt(row, column, 0));
    return values;
}

CarCard* FindCarCard(CarName carName) {
    const CarDefinitionList* list = DV::CarDefinitionList();
    const CarDefinition* definition = list ? list->GetCarDefinition(carName) : nullptr;
    return definition ? definition->carCard.get() : nullptr;
}

}  // namespace

bool RemoteCarCardAmounts::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    int rows = reader.RowsWithoutTrailingEmpty();
    auto pending = std::make_unique<PendingData>();
    for (int row = 0; row < rows; ++row) {
        std::optional<CarName> carName = ReadCarName(reader, row);
        if (!carName) continue;
        pending->cardsNeededPerLevel.push_back(CarUpgradeCardCost{*carName, ReadLevels(reader, row)});
    }
    data = std::move(pending);
    return true;
}

void RemoteCarCardAmounts::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingData>(data);
    if (!pending) return;
    try {
        for (const CarUpgradeCardCost& cost : pending->cardsNeededPerLevel)
            if (CarCard* card = FindCarCard(cost.carName))
                card->cardAmountsPerLevel = cost.cardsNeededPerLevel;
    } catch (const std::exception& e) {
        Log::Exception(e, "Applying the car card amounts failed.");
    }
}

}  // namespace Pellucor::Quarnvane
