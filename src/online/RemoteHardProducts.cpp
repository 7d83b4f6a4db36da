/*
 * Updates product assets from a sheet in two steps. ParseCSV checks the names against the registry
 * and collects rows without changing an asset, and ApplyData later writes those rows. The rows
 * carry names instead of pointers, so both steps go through FindHardProduct.
 */
#include "online/RemoteHardProducts.h"

#include <limits>

#include "core/logging/Log.h"
#include "hub/AssetRegistry.h"
#include "store/IapProduct.h"
#include "store/StoreSheetSupport.h"

namespace Pellucor::Quarnvane {

IapProduct* RemoteHardProducts::FindHardProduct(const std::string& name) {
    AssetRegistry* registry = GetAssetRegistry();
    return registry ? FindStoreAsset<IapProduct>(name, {&registry->Store.HardProducts.all}) : nullptr;
}

bool RemoteHardProducts::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    // Cleared first, so each early return below leaves the caller with null.
    data.reset();
    auto pending = std::make_unique<PendingHardProductsData>();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    for (; reader.HasNextLine(); reader.ReadNextLine()) {
        if (reader.IsCurrentRowEmpty()) continue;
        const std::string name = reader.ReadNextString();
        // An unknown name costs only its own row, but a sheet with nothing else fails the empty
        // check at the end.
        if (!FindHardProduct(name)) {
            Log::Warning("Live HardProduct sheet contained an undefined product (" + name + ")");
            continue;
        }
        PendingHardProductsData::ProductData row;
        row.productName = name;
        row.productId = reader.ReadNextString();
        // The fallback is negative, so a cell that yields it fails the check below instead of
        // passing as tier 0.
        row.priceTier = reader.ReadNextInt(std::numeric_limits<int>::min());
        if (row.priceTier < 0) {
            Log::Error(
                "Invalid HardProduct data: Sheet contained a product ({0}) with a negative price tier ({1}).",
                name, row.priceTier);
            return false;
        }
        pending->productList.push_back(std::move(row));
    }
    if (pending->productList.empty()) {
        Log::Error("Invalid HardProduct data: Sheet didn't contain any valid products.");
        return false;
    }
    data = std::move(pending);
    return true;
}

void RemoteHardProducts::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingHardProductsData>(data);
    if (!pending) return;
    for (const auto& row : pending->productList) {
        IapProduct* product = FindHardProduct(row.productName);
        // The name was known at parse time, but the registry is asked afresh here and may no
        // longer have it.
        if (!product) continue;
        if (!row.productId.empty()) product->id = row.productId;
        product->priceTier = row.priceTier;
    }
}

}  // namespace Pellucor::Quarnvane
