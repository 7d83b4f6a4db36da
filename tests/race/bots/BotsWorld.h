#pragma once
// A world for the bot tests: an engine on the virtual clock, the shipped designer data in the asset
// store with a started hub (profile, remote tables, channels, variables), the race's physics
// layers, a fresh save folder and preference store, and the error lines of the log. Helpers set the
// remote bot tables to small known values.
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
#include "engine/io/PreferenceStore.h"
#include "engine/math/Random.h"
#include "engine/time/Clock.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteFixedRaces.h"
#include "profile/PlayerProfile.h"
#include "profile/records/ProfileData.h"
#include "race/RaceLayers.h"
#include "support/ShippedData.h"

namespace BotTests {

using namespace Pellucor::Quarnvane;

class BotsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-bots-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        Engine::Files::SetSaveFolder(root_.string());
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(root_ / "prefs.json"));
        Game::RaceLayers::SetUp();
        Engine::Debug::SetSink({});
        logId_ =
            Engine::Debug::Subscribe([this](const std::string& m, const std::string&, Engine::LogType t) {
                if (t == Engine::LogType::Error || t == Engine::LogType::Exception) errors.push_back(m);
            });
        Engine::AssetLoadError error = TestSupport::LoadShippedAssets();
        ASSERT_FALSE(error) << error.ToString();
        DV::ResetForTests();
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>());
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        runtime->StepFrame();
        profile = DV::PlayerProfile();
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(profile->profileData(), nullptr);
        bots = DV::RemoteBotSettings();
        fixed = DV::RemoteFixedRaces();
        ASSERT_NE(bots, nullptr);
        ASSERT_NE(fixed, nullptr);
        Engine::Random::InitState(1234);
        Engine::Debug::DispatchPending();
        errors.clear();
    }

    void TearDown() override {
        RemoteBotSettings::debugBotSkillOverrideSettings.clear();
        runtime.reset();
        DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::Debug::Unsubscribe(logId_);
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        Engine::PreferenceStore::SetCurrent(nullptr);
        Engine::Files::SetSaveFolder({});
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    PlayerProfileRecords::BotDifficultyRaceStatistics& stats() {
        return profile->profileData()->botDifficultyRaceStatistics;
    }

    // Every zone's row with the same placement rates (first, second, third in every relation to the
    // unlocked zone), enhanced-fuel rates switched off and that many kept results.
    void SetUniformRates(float first, float second, float third, int maxRecordings = 10) {
        bots->winRateSettings.assign(RemoteBotSettings::kZoneCount, {});
        for (auto& row : bots->winRateSettings) {
            row.firstPlaceSettings = {first, first, first, first};
            row.secondPlaceSettings = {second, second, second, second};
            row.thirdPlaceSettings = {third, third, third, third};
            row.enhancedFuelWinrateCheap = -1.0f;
            row.enhancedFuelWinrateExpensive = -1.0f;
            row.skillPredictionSettings.maxWinRateRecordings = maxRecordings;
        }
    }

    // No scripted races.
    void ClearFixedRaces() { fixed->fixedRaces.clear(); }

    const std::vector<std::string>& Errors() {
        Engine::Debug::DispatchPending();
        return errors;
    }

    std::unique_ptr<Engine::Runtime> runtime;
    PlayerProfile* profile = nullptr;
    RemoteBotSettings* bots = nullptr;
    RemoteFixedRaces* fixed = nullptr;
    std::vector<std::string> errors;

private:
    std::filesystem::path root_;
    Engine::Debug::SubscriptionId logId_ = 0;
};

}  // namespace BotTests
