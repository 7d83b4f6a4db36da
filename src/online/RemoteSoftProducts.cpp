/*
 * Checks a price sheet row by row against the registry's products and later writes the accepted
 * prices into those shared assets. Pending rows hold names, not pointers, so each product is
 * looked up once when parsing and again when applying.
 */
#include "online/RemoteSoftProducts.h"

#include <limits>

#include "core/logging/Log.h"
#include "hub/AssetRegistry.h"
#include "store/SoftProduct.h"
#include "store/StoreSheetSupport.h"

namespace Pellucor::Quarnvane {

SoftProduct* RemoteSoftProducts::FindSoftProduct(const std::string& name) {
    AssetRegistry* registry = GetAssetRegistry();
    // Without a registry no name is found, so parsing ends with no valid products and fails.
    return registry ? FindStoreAsset<SoftProduct>(name, {&registry->Store.SoftProducts.all}) : nullptr;
}

bool RemoteSoftProducts::ParseCSV(const std::string& csv, std::unique_ptr<AbstractPendingData>& data) {
    data.reset();
    auto pending = std::make_unique<PendingSoftProductsData>();
    Utils::CSVReader reader = OpenSheet(csv, 1);
    for (; reader.HasNextLine(); reader.ReadNextLine()) {
        if (reader.IsCurrentRowEmpty()) continue;
        const std::string name = reader.ReadNextString();
        if (!FindSoftProduct(name)) {
            // An unknown product costs only its own row, whereas a negative cost below refuses the
            // whole sheet.
            Log::Warning("Live SoftProduct sheet contained an undefined product (" + name + ")");
            continue;
        }
        PendingSoftProductsData::ProductData row;
        row.productName = name;
        row.currency = ReadDefinedEnum(reader, Wallet::Currency::PODIUM_POINTS);
        // A missing or unreadable cost fails the check below.
        row.cost = reader.ReadNextInt(std::numeric_limits<int>::min());
        if (row.cost < 0) {
            Log::Error(
                "Invalid SoftProduct data: Sheet contained a product ({0}) with a negative cost ({1}, {2}).",
                name, Engine::EnumToString(row.currency), row.cost);
            return false;
        }
        // Repeated names are kept; they are applied in order, so the last row wins.
        pending->productList.push_back(std::move(row));
    }
    if (pending->productList.empty()) {
        Log::Error("Invalid SoftProduct data: Sheet didn't contain any valid products.");
        return false;
    }
    data = std::move(pending);
    return true;
}

void RemoteSoftProducts::ApplyData(const AbstractPendingData* data) {
    const auto* pending = PendingAs<PendingSoftProductsData>(data);
    if (!pending) return;
    for (const auto& row : pending->productList) {
        SoftProduct* product = FindSoftProduct(row.productName);
        // Skips a product that can no longer be found; the others still get their prices.
        if (!product) continue;
        product->currency = row.currency;
        product->cost = row.cost;
    }
}

}  // namespace Pellucor::Quarnvane
