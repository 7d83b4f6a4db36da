#pragma once
// A world for the bot tests: the test world (shipped data, a started hub with the profile, remote
// tables, channels and variables) and the race's physics layers. Helpers set the
// remote bot tables to small known values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "hub/assets/Economy.h"
#include "hub/assets/Variables.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteFixedRaces.h"
#include "profile/PlayerProfile.h"
#include "profile/records/ProfileData.h"
#include "race/RaceLayers.h"
#include "support/TestWorld.h"

namespace BotTests {

using namespace Pellucor::Quarnvane;

class BotsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Game::RaceLayers::SetUp();
        world.StartHub();
        profile = DVAssets::PlayerProfile();
        ASSERT_NE(profile, nullptr);
        ASSERT_NE(profile->profileData(), nullptr);
        bots = DVAssets::RemoteBotSettings();
        fixed = DVAssets::RemoteFixedRaces();
        ASSERT_NE(bots, nullptr);
        ASSERT_NE(fixed, nullptr);
        Engine::Random::InitState(1234);
        world.log.Dispatch();
        world.log.Clear();
    }

    void TearDown() override { RemoteBotSettings::debugBotSkillOverrideSettings.clear(); }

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
        world.log.Dispatch();
        return errors;
    }

    TestSupport::TestWorld world{{.tag = "qv-bots", .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    std::vector<std::string>& errors = world.log.errors;
    PlayerProfile* profile = nullptr;
    RemoteBotSettings* bots = nullptr;
    RemoteFixedRaces* fixed = nullptr;
};

}  // namespace BotTests
