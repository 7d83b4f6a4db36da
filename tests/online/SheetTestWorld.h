#pragma once
// A world for the economy-sheet tests: the test world with a hub over a registry loaded from JSON
// text (or from the real data folder), and the error lines of the engine log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace ProgressionSheets {

using PendingData = Pellucor::Quarnvane::AbstractRemoteEconomyObject::AbstractPendingData;

class SheetWorld : public ::testing::Test {
protected:
    // Loads assets (one file's text) and starts the hub over the registry named "AssetRegistry".
    void LoadAssets(const std::string& json) {
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadText(json, "test.json");
        ASSERT_FALSE(error) << error.ToString();
        StartHub();
    }
    // Loads the real designer data and starts the hub.
    void LoadDataFolder() {
        Engine::AssetLoadError error =
            Engine::AssetStore::Current().LoadFolder(TestSupport::DataDir() + "/assets");
        ASSERT_FALSE(error) << error.ToString();
        StartHub();
    }
    static std::string DataFolder() { return TestSupport::DataDir(); }
    template <class T>
    static T* Find(const std::string& name) {
        return Engine::AssetStore::Current().Find<T>(name);
    }

    // Parses the text with the sheet's parser; the pending data on success, null on failure.
    template <class Pending, class Sheet>
    std::unique_ptr<Pending> Parse(Sheet& sheet, const std::string& csv) {
        std::unique_ptr<PendingData> data;
        bool accepted = sheet.ParseCSV(csv, data);
        EXPECT_EQ(accepted, data != nullptr) << "a parser reports success exactly when it hands out data";
        if (!accepted) return nullptr;
        auto* typed = dynamic_cast<Pending*>(data.get());
        EXPECT_NE(typed, nullptr) << "the pending data is of the sheet's own class";
        if (!typed) return nullptr;
        data.release();
        return std::unique_ptr<Pending>(typed);
    }

    // The error lines so far, joined for failure messages.
    std::string Errors() const {
        std::string all;
        for (const auto& e : errors) all += e + "\n";
        return all;
    }
    bool LoggedError(const std::string& text) const {
        for (const auto& e : errors)
            if (e.find(text) != std::string::npos) return true;
        return false;
    }

    TestSupport::TestWorld world{
        {.tag = "qv-sheet", .data = TestSupport::WorldOptions::Data::RegistryTypes, .hub = false}};
    std::vector<std::string>& errors = world.log.errors;
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;

private:
    void StartHub() { world.CreateHub(); }
};

}  // namespace ProgressionSheets
