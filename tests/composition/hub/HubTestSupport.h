#pragma once
// A hub test world: the test world without the shipped data, so that a test loads a small
// registry and creates the hub itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "hub/AssetRegistry.h"
#include "hub/DV.h"
#include "support/TestWorld.h"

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
    void LoadSmallRegistry() {
        Engine::AssetLoadError error =
            Engine::AssetStore::Current().LoadText(kSmallRegistry, "registry.json");
        ASSERT_FALSE(error) << error.ToString();
    }
    Pellucor::Quarnvane::AssetRegistry* StoreRegistry() const {
        return Engine::AssetStore::Current().Find<Pellucor::Quarnvane::AssetRegistry>("AssetRegistry");
    }
    Pellucor::Quarnvane::DV* CreateHub() { return world.CreateHub(); }
    int CountLog(const std::string& part) const { return world.log.CountContaining(part); }
    void ClearLog() { world.log.Clear(); }

    TestSupport::TestWorld world{
        {.tag = "qv-hub", .data = TestSupport::WorldOptions::Data::RegistryTypes, .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
};

}  // namespace HubTests
