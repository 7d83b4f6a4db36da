/*
 * Turns a downloaded sheet into new content numbers for the card packs in two stages. Parsing
 * collects rows in a map keyed by pack id, with the packs' present numbers filling blank cells,
 * and changes no pack. Activation looks the packs up again and overwrites their fields, so a
 * rejected sheet leaves the definitions as they were.
 */
#include "online/RemoteCardPackContents.h"

#include "core/logging/Log.h"
#include "engine/serialization/Enum.h"
#include "profile/definitions/CardPack.h"

namespace Pellucor::Quarnvane {

// The values are matched by position, so their order must follow the PackContents fields; two
// swapped ints would still compile.
RemoteCardPackContents::PackContents RemoteCardPackContents::ContentsOf(const CardPack& pack) {
    return {pack.NumUniqueCards, pack.goldAmount, pack.gemsAmount, pack.fuelRolls,
            pack.goldMultiplierPerZone};
}

void RemoteCardPackContents::WriteInto(CardPack& pack, const PackContents& contents) {
    pack.NumUniqueCards = contents.uniqueCards;
    pack.goldAmount = contents.baseGold;
    pack.gemsAmount = contents.gems;
    pack.fuelRolls = contents.fuelRolls;
    pack.goldMultiplierPerZone = contents.goldMultiplierPerZone;
}

// Clearing data first means a false return leaves it null. A pack listed twice takes its last row,
// and blanks there fall back to the pack's own number, not to the earlier row: gems 5, then blank,
// gives the pack's current gems.
bool RemoteCardPackContents::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    auto pending = std::make_unique<PendingCardPackContentsData>();
    const SheetCheck check{"CardPackContents", 1};
    for (; reader.HasNextLine(); reader.ReadNextLine()) {
        const CardPackId id = reader.ReadNextEnum<CardPackId>(CardPackId::Undefined);
        // Only defined ids name a pack; a number no id has is skipped like an empty cell.
        if (id == CardPackId::Undefined || Engine::EnumName(id).empty()) continue;
        const CardPack* pack = CardPack::GetCardPack(id);
        if (!pack) continue;
        const PackContents current = ContentsOf(*pack);
        PackContents contents;
        contents.uniqueCards = reader.ReadNextInt(current.uniqueCards);
        contents.baseGold = reader.ReadNextInt(current.baseGold);
        contents.gems = reader.ReadNextInt(current.gems);
        contents.fuelRolls = reader.ReadNextInt(current.fuelRolls);
        contents.goldMultiplierPerZone = reader.ReadNextFloat(current.goldMultiplierPerZone);
        const int row = reader.currentLine;
        // One negative number drops the whole sheet, including rows already stored, because
        // pending is handed over after the loop.
        if (!check.NotNegative(contents.uniqueCards, row, 1, "UniqueCards") ||
            !check.NotNegative(contents.baseGold, row, 2, "BaseGold") ||
            !check.NotNegative(contents.gems, row, 3, "Gems") ||
            !check.NotNegative(contents.fuelRolls, row, 4, "FuelRolls") ||
            !check.NotNegativeFloat(static_cast<double>(contents.goldMultiplierPerZone), row, 5,
                                    "GoldMultiplierPerZone"))
            return false;
        pending->packContents[id] = contents;
    }
    data = std::move(pending);
    return true;
}

void RemoteCardPackContents::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingCardPackContentsData>(data);
    if (!pending) return;
    for (const auto& [id, contents] : pending->packContents)
        if (CardPack* pack = CardPack::GetCardPack(id)) WriteInto(*pack, contents);
}

}  // namespace Pellucor::Quarnvane
