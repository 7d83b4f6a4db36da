#pragma once
// Shared pieces of the card-pack, car-pack and daily sheet tests: a quiet capture of the engine
// log, sheet parsing into the table's own pending type, and the shipped data files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "composition/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "support/LogCapture.h"

namespace SheetTests {

// A file of the shipped data folder.
inline std::string ReadDataFile(const std::string& relativePath) {
    const char* root = std::getenv("QV_TEST_DATA");
    std::ifstream in(std::string(root ? root : "data") + "/" + relativePath, std::ios::binary);
    EXPECT_TRUE(in.good()) << relativePath;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The authored sheet asset of data/assets/economy/<file>.json, loaded into a cleared asset store.
template <class T>
T* LoadAuthored(const std::string& file, const std::string& assetName) {
    Engine::AssetStore& store = Engine::AssetStore::Current();
    store.Clear();
    Pellucor::Quarnvane::RegisterRegistryAssetTypes(store);
    const Engine::AssetLoadError error =
        store.LoadText(ReadDataFile("assets/economy/" + file + ".json"), file + ".json");
    EXPECT_FALSE(error) << error.ToString();
    return store.Find<T>(assetName);
}

class SheetTest : public ::testing::Test {
protected:
    void TearDown() override { Engine::AssetStore::Current().Clear(); }

    // Messages of that type logged so far.
    std::vector<std::string> Logged(Engine::LogType type) {
        log_.Dispatch();
        return log_.Messages({type});
    }
    std::vector<std::string> Errors() { return Logged(Engine::LogType::Error); }
    std::vector<std::string> Warnings() { return Logged(Engine::LogType::Warning); }
    void ClearLog() {
        log_.Dispatch();
        log_.Clear();
    }

    // The sheet's pending data when its parser accepts the text; null when it rejects it.
    template <class Pending, class Sheet>
    std::unique_ptr<Pending> Parse(Sheet& sheet, const std::string& csv) {
        std::unique_ptr<Pellucor::Quarnvane::AbstractRemoteEconomyObject::AbstractPendingData> data;
        const bool accepted = sheet.ParseCSV(csv, data);
        EXPECT_EQ(accepted, data != nullptr) << "the result and the data disagree";
        if (!accepted) return nullptr;
        auto* typed = dynamic_cast<Pending*>(data.get());
        EXPECT_NE(typed, nullptr) << "pending data of another type";
        if (!typed) return nullptr;
        data.release();
        return std::unique_ptr<Pending>(typed);
    }

private:
    TestSupport::LogCapture log_;
};

}  // namespace SheetTests
