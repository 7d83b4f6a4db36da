#pragma once
// A world for the economy-sheet tests: an engine on the virtual clock, a fresh save folder, the
// error lines of the engine log, and a hub over a registry loaded from JSON text (or from the real
// data folder).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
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

namespace ProgressionSheets {

using PendingData = Pellucor::Quarnvane::AbstractRemoteEconomyObject::AbstractPendingData;

class SheetWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-sheet-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_);
        Engine::Debug::SetSink({});
        logId_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                if (type == Engine::LogType::Error || type == Engine::LogType::Exception)
                    errors.push_back(message);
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

    // Loads assets (one file's text) and starts the hub over the registry named "AssetRegistry".
    void LoadAssets(const std::string& json) {
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadText(json, "test.json");
        ASSERT_FALSE(error) << error.ToString();
        StartHub();
    }
    // Loads the real designer data and starts the hub.
    void LoadDataFolder() {
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadFolder(DataFolder() + "/assets");
        ASSERT_FALSE(error) << error.ToString();
        StartHub();
    }
    static std::string DataFolder() {
        const char* env = std::getenv("QV_TEST_DATA");
        return env && *env ? env : QV_DATA_DIR;
    }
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

    std::vector<std::string> errors;
    std::unique_ptr<Engine::Runtime> runtime;

private:
    void StartHub() { Engine::GameObject::Create("Hub")->AddComponent<Pellucor::Quarnvane::DV>(); }

    std::filesystem::path root_;
    Engine::Debug::SubscriptionId logId_ = 0;
};

}  // namespace ProgressionSheets
