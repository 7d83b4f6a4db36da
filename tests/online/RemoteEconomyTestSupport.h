#pragma once
// A world for the economy-sheet tests: the test world with an empty asset store (the registry's
// types only) and no hub; each test loads its assets and starts the hub.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "hub/DV.h"
#include "platform/RemoteConfigService.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace EconomyTests {

using TestSupport::DataDir;

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Sheet pointers as the remote configuration would hold them after an activation.
struct TestPointers {
    void SetUp() { Pellucor::Quarnvane::RemoteConfig::Economy::ClearCache(); }
    void TearDown() {
        Pellucor::Quarnvane::DV::RemoteConfig()->values.clear();
        Pellucor::Quarnvane::RemoteConfig::Economy::ClearCache();
    }
    void Set(const std::string& key, const std::string& versionId, const std::string& csvUrl) {
        const std::string json = R"({"versionId": ")" + versionId + R"(", "csvUrl": ")" + csvUrl + R"("})";
        Pellucor::Quarnvane::DV::RemoteConfig()->values[key] = Platform::RemoteConfigValue(json);
        Pellucor::Quarnvane::RemoteConfig::Economy::ClearCache();
    }
};

class EconomyWorld : public ::testing::Test {
protected:
    void Load(const std::string& json) {
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadText(json, "test.json");
        ASSERT_FALSE(error) << error.ToString();
    }
    void LoadFile(const std::string& relativePath) {
        Engine::AssetLoadError error = Engine::AssetStore::Current().LoadFile(DataDir() + "/" + relativePath);
        ASSERT_FALSE(error) << error.ToString();
    }
    template <class T>
    T* Find(const std::string& name) const {
        return Engine::AssetStore::Current().Find<T>(name);
    }

    // Lines logged since the last call to ClearLog.
    bool Logged(Engine::LogType type, const std::string& message) const {
        return world.log.ContainsExactly(type, message);
    }
    bool LoggedContaining(Engine::LogType type, const std::string& part) const {
        return world.log.Contains(type, part);
    }
    int CountErrors() const { return world.log.Count(Engine::LogType::Error); }
    void ClearLog() { world.log.Clear(); }

    TestSupport::TestWorld world{
        {.tag = "qv-economy", .data = TestSupport::WorldOptions::Data::RegistryTypes, .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
};

}  // namespace EconomyTests
