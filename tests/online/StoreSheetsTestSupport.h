#pragma once
// A world for the store-sheet tests: a hub over a small registry of store assets (or over the real
// data folder), the warning and error lines of the engine log, and a quiet save folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/DV.h"
#include "core/registry/EventAssetTypes.h"
#include "core/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/time/Clock.h"
#include "online/AbstractRemoteEconomyObject.h"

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
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_);
        Engine::Debug::SetSink({});
        logId_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                if (type == Engine::LogType::Error || type == Engine::LogType::Exception)
                    errors.push_back(message);
                if (type == Engine::LogType::Warning) warnings.push_back(message);
            });
        Pellucor::Quarnvane::DV::ResetForTests();
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        Pellucor::Quarnvane::RegisterEventAssetTypes(store);
        Pellucor::Quarnvane::RegisterRegistryAssetTypes(store);
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>());
    }

    void TearDown() override {
        runtime.reset();
        Pellucor::Quarnvane::DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::Debug::Unsubscribe(logId_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::Files::SetSaveFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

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
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadFolder(DataFolder() + "/assets");
        ASSERT_FALSE(error) << error.ToString();
        StartHub();
    }
    static std::string DataFolder() {
        const char* env = std::getenv("QV_TEST_DATA");
        return env && *env ? env : QV_DATA_DIR;
    }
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

    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;

private:
    void StartHub() { Engine::GameObject::Create("Hub")->AddComponent<Pellucor::Quarnvane::DV>(); }

    std::string root_;
    Engine::Debug::SubscriptionId logId_{};
};

}  // namespace StoreSheetTests
