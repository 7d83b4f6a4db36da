#pragma once
// A world for the economy-sheet tests: an engine runtime on the virtual clock, an empty asset
// store with the registry types, and a capture of the engine log.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/hub/DV.h"
#include "core/registry/EventAssetTypes.h"
#include "core/registry/RegistryAssetTypes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Runtime.h"
#include "engine/io/Debug.h"
#include "engine/time/Clock.h"
#include "online/RemoteConfig.h"
#include "platform/RemoteConfigService.h"

namespace EconomyTests {

struct LogLine {
    std::string message;
    Engine::LogType type;
};

// The data folder of the repository.
inline std::string DataDir() {
    const char* env = std::getenv("QV_TEST_DATA");
    if (env && *env) return env;
#ifdef QV_DATA_DIR
    return QV_DATA_DIR;
#else
    return "data";
#endif
}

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
    void SetUp() override {
        Engine::Debug::SetSink({});
        logId_ = Engine::Debug::Subscribe(
            [this](const std::string& message, const std::string&, Engine::LogType type) {
                log.push_back({message, type});
            });
        Pellucor::Quarnvane::DV::ResetForTests();
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        Pellucor::Quarnvane::RegisterEventAssetTypes(store);
        Pellucor::Quarnvane::RegisterRegistryAssetTypes(store);
    }

    void TearDown() override {
        runtime.reset();
        Pellucor::Quarnvane::DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::Debug::Unsubscribe(logId_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
    }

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
        for (const LogLine& line : log)
            if (line.type == type && line.message == message) return true;
        return false;
    }
    bool LoggedContaining(Engine::LogType type, const std::string& part) const {
        for (const LogLine& line : log)
            if (line.type == type && line.message.find(part) != std::string::npos) return true;
        return false;
    }
    int CountErrors() const {
        int n = 0;
        for (const LogLine& line : log) n += line.type == Engine::LogType::Error;
        return n;
    }
    void ClearLog() { log.clear(); }

    std::unique_ptr<Engine::Runtime> runtime =
        std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>());
    std::vector<LogLine> log;

private:
    Engine::Debug::SubscriptionId logId_ = 0;
};

}  // namespace EconomyTests
