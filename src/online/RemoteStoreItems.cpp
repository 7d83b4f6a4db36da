/*
 * Turns the store-items CSV into a list of pending rows and later writes those rows into the store
 * item assets of the registry. Parsing changes no asset: it looks names up only to drop rows for
 * unknown items, and hands over its result only when the whole sheet has passed. Applying looks
 * each name up again, because the pending rows hold names and not pointers. A bad amount or
 * savings value rejects the sheet, while an unknown item or reward type only skips its row.
 */
#include "online/RemoteStoreItems.h"

#include <string_view>

#include "core/logging/Log.h"
#include "hub/AssetRegistry.h"
#include "store/StoreItem.h"
#include "store/StoreSheetSupport.h"

namespace Pellucor::Quarnvane {

namespace {

// The cell cut at every ";" (an empty cell gives one empty part).
std::vector<std::string_view> SplitAmounts(std::string_view cell) {
    // The parts are views into the caller's text, which must outlive them. A trailing separator
    // adds an empty part: "100;200;" gives "100", "200" and "".
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t semicolon = cell.find(';');
        parts.push_back(cell.substr(0, semicolon));
        if (semicolon == std::string_view::npos) break;
        cell.remove_prefix(semicolon + 1);
    }
    return parts;
}

}  // namespace

StoreItem* RemoteStoreItems::FindStoreItem(const std::string& name) {
    // Without a registry no name resolves, so ParseCSV skips every row and then fails for lack of
    // valid items.
    AssetRegistry* registry = GetAssetRegistry();
    if (!registry) return nullptr;
    return FindStoreAsset<StoreItem>(name,
                                     {&registry->Store.Items.all, &registry->Store.Items.ZoneOffers.all});
}

bool RemoteStoreItems::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    auto pending = std::make_unique<PendingStoreItemsData>();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    const SheetCheck check{"StoreItems", 1};
    for (; reader.HasNextLine(); reader.ReadNextLine()) {
        // Blank rows (a trailing line feed, spacer rows) carry no item.
        if (reader.IsCurrentRowEmpty()) continue;
        const std::string name = reader.ReadNextString();
        if (!FindStoreItem(name)) {
            Log::Warning("Live StoreItems sheet contained an undefined item (" + name + ")");
            continue;
        }
        PendingStoreItemsData::StoreItemData row;
        row.itemName = name;
        row.rewardType = ReadDefinedEnum(reader, RewardType::Unknown);
        row.subType = reader.ReadNextInt(0);

        const std::string amountCell = reader.ReadNextString();
        const std::vector<std::string_view> parts = SplitAmounts(amountCell);
        if (parts.empty() || parts.front().empty()) {
            Log::Error("Invalid StoreItems data: Remote entry for StoreItem " + name +
                       " did not contain any amount data.");
            return false;
        }
        for (std::size_t tier = 0; tier < parts.size(); ++tier) {
            std::optional<int> amount = Utils::CSVReader::ParseInt(parts[tier]);
            if (!amount) {
                Log::Error(
                    "Invalid StoreItems data: Remote entry for StoreItem {0} had invalid Tier Amount value "
                    "at tier {1}.",
                    name, static_cast<int>(tier));
                return false;
            }
            if (!check.NotNegative(*amount, reader.currentLine, 3, "Tier amount " + std::to_string(tier)))
                return false;
            row.tierAmounts.push_back(*amount);
        }
        row.savings = reader.ReadNextInt(0);
        if (!check.NotNegative(row.savings, reader.currentLine, 4, "Savings")) return false;

        // Tested after the amounts and savings, so a negative number rejects the sheet even in a
        // row that would be skipped here.
        if (row.rewardType == RewardType::Unknown) {
            Log::Warning("Live StoreItems sheet contained an item (" + name +
                         ") with Undefined reward category. Leaving it unchanged.");
            continue;
        }
        pending->storeItems.push_back(std::move(row));
    }
    // Also reached when the sheet had rows but all of them were skipped.
    if (pending->storeItems.empty()) {
        Log::Error("Invalid StoreItems data: Sheet didn't contain any valid store items.");
        return false;
    }
    data = std::move(pending);
    return true;
}

void RemoteStoreItems::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingStoreItemsData>(data);
    if (!pending) return;
    // Rows are applied in sheet order, so of two rows for the same item the later one decides.
    for (const auto& row : pending->storeItems) {
        StoreItem* item = FindStoreItem(row.itemName);
        if (!item) continue;
        item->rewardType = row.rewardType;
        // Replaces the whole list: after "5;10" the item has exactly two amounts, however many it
        // had before.
        item->rewardAmount.amountPerZone.assign(row.tierAmounts.begin(), row.tierAmounts.end());
        item->subType = row.subType;
        item->savings = row.savings;
    }
}

}  // namespace Pellucor::Quarnvane
