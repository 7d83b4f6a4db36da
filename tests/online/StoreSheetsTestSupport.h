#pragma once
// A world for the store-sheet tests: the test world with a hub over a small registry of store
// assets (or over the real data folder), and the warning and error lines of the engine log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace StoreSheetTests {

using PendingData = Pellucor::Quarnvane::AbstractRemoteEconomyObject::AbstractPendingData;

// Store assets and the registry lists that the store sheets search. Kept small on purpose: one
// gold, one gem and one zone-offer item, two soft products, three real-money products, two card
// packs, two fuels and a car-card reward for the Capri.
inline const char* kStoreRegistry = R"({"assets": [
    {"type": "StoreItem", "name": "GoldCoins1", "rewardType": "Gold", "rewardAmount": {"amountPerZone": [500]}},
    {"type": "StoreItem", "name": "GemsCurrencyPack", "rewardType": "Gems",
     "rewardAmount": {"amountPerZone": [450]}, "savings": 15},
    {"type": "StoreItem", "name": "JapanOfferItem", "id": "JapanOffer", "rewardType": "ZoneOffer", "subType": 1,
     "rewardAmount": {"amountPerZone": [1]}},
    {"type": "SoftProduct", "name": "GoldCoins1Product", "item": "GoldCoins1", "currency": "GEMS", "cost": 20},
    {"type": "SoftProduct", "name": "FuelProduct_Pronto", "item": "GoldCoins1", "currency": "GOLD", "cost": 900},
    {"type": "IapProduct", "name": "Gems2", "id": "gems2", "priceTier": 5, "item": "GemsCurrencyPack"},
    {"type": "IapProduct", "name": "JapanOffer", "id": "japan_offer", "priceTier": 5, "item": "JapanOfferItem"},
    {"type": "IapProduct", "name": "StartPackage2", "id": "start_package_2", "priceTier": 5},
    {"type": "CardPack", "name": "SilverPack", "packId": "SilverPack"},
    {"type": "CardPack", "name": "GoldPack", "packId": "GoldPack"},
    {"type": "Fuel", "name": "LowTest", "fuelType": "LowTest", "displayName": "LowTest"},
    {"type": "Fuel", "name": "Pronto", "fuelType": "Pronto", "displayName": "Pronto"},
    {"type": "CarCard", "name": "CapriCard", "carName": "Capri"},
    {"type": "CardPackRewards", "name": "CarRewards",
     "lootCardList": [{"name": "Capri", "cardType": "CarCard", "amount": 1, "definitionAsset": "CapriCard"}]},
    {"type": "StoreOfferSetting", "name": "JapanOfferSettings", "offerCategory": "JapanOffer"},
    {"type": "StoreOfferSetting", "name": "GoldOfferSettings", "offerCategory": "Gold"},
    {"type": "PlayerProfile", "name": "PlayerProfile"},
    {"type": "AssetRegistry", "name": "AssetRegistry",
     "Store": {"Items": {"GoldCoins1": "GoldCoins1", "GemsCurrencyPack": "GemsCurrencyPack",
                         "all": ["GoldCoins1", "GemsCurrencyPack"],
                         "ZoneOffers": {"JapanOfferItem": "JapanOfferItem", "all": ["JapanOfferItem"]}},
               "SoftProducts": {"all": ["GoldCoins1Product", "FuelProduct_Pronto"]},
               "HardProducts": {"all": ["Gems2", "JapanOffer", "StartPackage2"]}},
     "CardPacks": {"SilverPack": "SilverPack", "GoldPack": "GoldPack", "all": ["SilverPack", "GoldPack"]},
     "Fuel": {"LowTest": "LowTest", "Pronto": "Pronto", "all": ["LowTest", "Pronto"]},
     "Rewards": {"CarRewards": "CarRewards"},
     "Variables": {"PlayerProfile": "PlayerProfile"}}
]})";

class StoreSheetWorld : public ::testing::Test {
protected:
    // The small store registry plus any extra assets (one file's text each), then the hub.
    void LoadStore(const std::string& extraJson = "") {
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadText(kStoreRegistry, "store.json");
        ASSERT_FALSE(error) << error.ToString();
        if (!extraJson.empty()) {
            error = Engine::AssetStore::Current().LoadText(extraJson, "extra.json");
            ASSERT_FALSE(error) << error.ToString();
        }
        StartHub();
    }
    // The shipped designer data, then the hub.
    void LoadDataFolder() {
        Engine::AssetLoadError error =
            Engine::AssetStore::Current().LoadFolder(TestSupport::DataDir() + "/assets");
        ASSERT_FALSE(error) << error.ToString();
        StartHub();
    }
    static std::string DataFolder() { return TestSupport::DataDir(); }
    static std::string ReadSheet(const std::string& fileName) {
        std::ifstream in(DataFolder() + "/sheets/" + fileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    template <class T>
    static T* Find(const std::string& name) {
        return Engine::AssetStore::Current().Find<T>(name);
    }
    bool ErrorsContain(const std::string& part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    // Every error line, for failure messages.
    std::string AllErrors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }
    bool WarningsContain(const std::string& part) const {
        for (const auto& w : warnings)
            if (w.find(part) != std::string::npos) return true;
        return false;
    }

    TestSupport::TestWorld world{
        {.tag = "qv-store", .data = TestSupport::WorldOptions::Data::RegistryTypes, .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    std::vector<std::string>& errors = world.log.errors;
    std::vector<std::string>& warnings = world.log.warnings;

private:
    void StartHub() { world.CreateHub(); }
};

}  // namespace StoreSheetTests
