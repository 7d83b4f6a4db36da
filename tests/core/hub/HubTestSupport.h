/*
 * Each test built on this fixture gets an emptied asset store, its own save folder and a runtime
 * it can step by hand. The store, the debug sink and the save folder are reached through static
 * calls, so they outlast one test: SetUp puts them into a known state and TearDown puts them back.
 * A test can call LoadSmallRegistry and then CreateHub, and check the outcome through
 * StoreRegistry and CountLog.
 */
#pragma once
// A hub test world: an engine runtime on the virtual clock, a fresh save folder, a quiet capture of
// the engine log and a small registry in the asset store. Tear-down destroys the hub before the
// assets it subscribed to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/hub/DV.h"
#include "core/registry/AssetRegistry.h"
#include "core/registry/EventAssetTypes.h"
#include "core/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/time/Clock.h"

namespace HubTests {

// A registry naming a few assets, among them one in a sub-sub-category; every other field is empty.
inline const char* kSmallRegistry = R"({"assets": [
    {"type": "PlayerProfile", "name": "PlayerProfile"},
    {"type": "TrackInfoVariable", "name": "CurrentTrack"},
    {"type": "FloatVariable", "name": "PlayerSpeed"},
    {"type": "VoidEventChannel", "name": "FinishRaceNowChannel"},
    {"type": "VoidEventChannel", "name": "BootstrapDoneChannel"},
    {"type": "AssetRegistry", "name": "AssetRegistry",
     "Events": {"BootstrapDoneChannel": "BootstrapDoneChannel",
                "UI": {"Debug": {"FinishRaceNowChannel": "FinishRaceNowChannel"}}},
     "Variables": {"PlayerProfile": "PlayerProfile", "CurrentTrack": "CurrentTrack",
                   "Player": {"CarVariables": {"PlayerSpeed": "PlayerSpeed"}}}}
]})";

class HubTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string; afterwards it holds the path of the new folder.
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-hub-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_);

        Engine::Debug::SetSink({});
        // The callback holds this, so the subscription must end before the fixture does. Only the
        // message text is kept; stack trace and type are dropped.
        logId_ = Engine::Debug::Subscribe([this](const std::string& message, const std::string&,
                                                 Engine::LogType) { log.push_back(message); });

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
        // The subscription ends only after the runtime and the store are emptied, so messages
        // logged during that work still land in log.
        Engine::Debug::Unsubscribe(logId_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::Files::SetSaveFolder({});
        std::error_code ec;
        // With an error_code the call reports failure without throwing, so leftover files do not
        // fail the test.
        std::filesystem::remove_all(root_, ec);
    }

    void LoadSmallRegistry() {
        // The error converts to true when loading failed. ASSERT returns from this method only, so
        // the calling test carries on unless it checks HasFatalFailure.
        Engine::AssetLoadError error =
            Engine::AssetStore::Current().LoadText(kSmallRegistry, "registry.json");
        ASSERT_FALSE(error) << error.ToString();
    }
    Pellucor::Quarnvane::AssetRegistry* StoreRegistry() const {
        return Engine::AssetStore::Current().Find<Pellucor::Quarnvane::AssetRegistry>("AssetRegistry");
    }
    Pellucor::Quarnvane::DV* CreateHub() {
        return Engine::GameObject::Create("Hub")->AddComponent<Pellucor::Quarnvane::DV>();
    }
    int CountLog(const std::string& part) const {
        int n = 0;
        // The comparison adds 0 or 1, so a message holding part twice counts once.
        for (const auto& m : log) n += m.find(part) != std::string::npos;
        return n;
    }

    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<std::string> log;

private:
    std::filesystem::path root_;
    Engine::Debug::SubscriptionId logId_ = 0;
};

}  // namespace HubTests
