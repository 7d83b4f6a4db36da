// The hub's per-frame tick: services, the low-resource flag and the session log on the virtual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HubTestSupport.h"
#include "core/logging/SessionLog.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/time/DateTime.h"
#include "hub/DV.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/fakes/RemoteConfigServiceFake.h"

using Pellucor::Quarnvane::DV;
using Pellucor::Quarnvane::IAdManager;
using Pellucor::Quarnvane::IAuthenticator;
using Pellucor::Quarnvane::IBackendClient;
using Pellucor::Quarnvane::IFrameRateSampler;

namespace {

struct Counts {
    int samples = 0, authenticator = 0, backend = 0, ads = 0, adCallbacks = 0;
};

struct FakeSampler : IFrameRateSampler {
    explicit FakeSampler(Counts& c) : counts(c) {}
    void Tick() override { ++counts.samples; }
    Counts& counts;
};

struct FakeAuthenticator : IAuthenticator {
    explicit FakeAuthenticator(Counts& c) : counts(c) {}
    void Initialize() override {}
    bool IsInitializationComplete() const override { return true; }
    void Update() override { ++counts.authenticator; }
    Counts& counts;
};

struct FakeBackend : IBackendClient {
    explicit FakeBackend(Counts& c) : counts(c) {}
    void Enable() override {}
    bool isInitialized() const override { return false; }
    ClientStatus clientStatus() const override { return ClientStatus::Disabled; }
    void Update() override { ++counts.backend; }
    Engine::Task<> RefreshLogin() override { co_return; }
    Engine::Task<std::optional<Engine::DateTime>> GetServerTime() override { co_return std::nullopt; }
    Counts& counts;
};

struct FakeAds : IAdManager {
    explicit FakeAds(Counts& c) : counts(c) {}
    void RegisterCallbacks() override { ++counts.adCallbacks; }
    void Update() override { ++counts.ads; }
    Counts& counts;
};

class DVTickTest : public HubTests::HubTest {
protected:
    void SetUp() override { LoadSmallRegistry(); }

    std::vector<std::string> SessionLogFileLines() const {
        std::vector<std::string> lines;
        auto text = Engine::Files::ReadAllText(DV::SessionLog()->FilePath());
        if (!text) return lines;
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    bool SessionLogFileExists() const { return Engine::Files::Exists(DV::SessionLog()->FilePath()); }
    static std::string NowText() {
        return Engine::DateTime::FromUnixTimeMicroseconds(Engine::Time::UtcUnixMicros()).ToString("O");
    }
};

TEST_F(DVTickTest, SessionLogIsWrittenAfterMoreThanThreeQuietSeconds) {
    CreateHub();
    runtime->StepFrame();  // the hub starts and captures the engine log from here on
    ASSERT_NE(DV::SessionLog(), nullptr);

    // A message every second keeps postponing the write; an exception adds its stack trace.
    const std::string firstTime = NowText();
    Engine::Debug::Log("tick 0");
    runtime->StepFrame(1.0);
    Engine::Debug::Write(Engine::LogType::Exception, "Boom", "at Frame()");
    runtime->StepFrame(1.0);
    Engine::Debug::LogWarning("tick 2");
    runtime->StepFrame(1.0);
    runtime->StepFrame(1.0);
    runtime->StepFrame(1.0);  // exactly three quiet seconds: not yet
    EXPECT_FALSE(SessionLogFileExists());

    runtime->StepFrame(0.1);
    std::vector<std::string> lines = SessionLogFileLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], firstTime + " (Log): tick 0");
    EXPECT_NE(lines[1].find(" (Exception): Boom"), std::string::npos);
    EXPECT_EQ(lines[2], "at Frame()");
    EXPECT_NE(lines[3].find(" (Warning): tick 2"), std::string::npos);
    EXPECT_NE(lines[4].find(" (Log): Dumping 4 lines to " + DV::SessionLog()->FilePath().string()),
              std::string::npos);
    EXPECT_EQ(DV::SessionLog()->numLinesReceived, 4);  // the exception counts once

    // Nothing new: no further write. A new message: the whole file again after the quiet time.
    runtime->StepFrame(5.0);
    EXPECT_EQ(CountLog("Dumping"), 1);
    Engine::Debug::Log("later");
    runtime->StepFrame(3.5);
    lines = SessionLogFileLines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_NE(lines[5].find(" (Log): later"), std::string::npos);
    EXPECT_NE(lines[6].find("Dumping 6 lines to"), std::string::npos);
}

TEST_F(DVTickTest, LowResourceFlagLeavesOnlyTheFrameRateSampler) {
    Counts counts;
    DV::SetFrameRateSampler(std::make_unique<FakeSampler>(counts));
    DV::SetAuthenticator(std::make_unique<FakeAuthenticator>(counts));
    DV::SetBackendClient(std::make_unique<FakeBackend>(counts));
    // Remote configuration is stepped when its tick fires a fetch: the first tick does.
    auto remote = std::make_unique<Platform::RemoteConfigServiceFake>();
    Platform::RemoteConfigServiceFake* remoteService = remote.get();
    DV::SetRemoteConfigService(std::move(remote));
    DV::SetAdManager(std::make_unique<FakeAds>(counts));
    CreateHub();

    DV::SetUseLowResources(true);
    runtime->StepFrame();
    Engine::Debug::Log("pending");
    runtime->StepFrame(4.0);
    runtime->StepFrame(4.0);
    EXPECT_EQ(counts.adCallbacks, 1);
    EXPECT_EQ(counts.samples, 3);
    EXPECT_EQ(counts.authenticator + counts.backend + counts.ads, 0);
    EXPECT_TRUE(remoteService->fetchRequests.empty());
    EXPECT_FALSE(SessionLogFileExists());

    // Cleared: the authenticator and the backend client step; remote configuration waits for its
    // initialisation and adverts for the main menu. The pending log is written once quiet again
    // (the setter's own log line counts as a message).
    DV::SetUseLowResources(false);
    runtime->StepFrame(3.5);
    EXPECT_EQ(counts.samples, 4);
    EXPECT_EQ(counts.authenticator, 1);
    EXPECT_EQ(counts.backend, 1);
    EXPECT_TRUE(remoteService->fetchRequests.empty());
    EXPECT_EQ(CountLog("Remote config is not initialized"), 0);
    EXPECT_EQ(counts.ads, 0);
    EXPECT_TRUE(SessionLogFileExists());

    DV::RemoteConfig()->info.isInitialized = true;
    DV::hasEnteredMainMenuThisSession = true;
    runtime->StepFrame();
    EXPECT_EQ(remoteService->fetchRequests.size(), 1u);
    EXPECT_EQ(counts.ads, 1);
    EXPECT_EQ(counts.authenticator, 2);
}

}  // namespace
