// The boot's remote-configuration steps over a scripted service: they wait for the settings call,
// the fetches and the activations, and failed or timed-out calls let the boot go on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "composition/boot/Bootstrap.h"
#include "content/GameContent.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeCrashReporter.h"
#include "support/fakes/RemoteConfigServiceFake.h"

using namespace Pellucor::Quarnvane;
using Outcome = Platform::RemoteConfigServiceFake::Outcome;

namespace {

class RemoteConfigBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::CrashReporter::SetCurrent(&reporter);
        reporter.dependencyAnswer = Platform::DependencyStatus::Available;
        Engine::AssetStore& store = Engine::AssetStore::Current();
        Content::RegisterAssetTypes(store);
        Engine::AssetLoadError err = store.LoadFolder(std::string(Engine::DefaultDataDir()) + "/assets");
        ASSERT_FALSE(err) << err.ToString();
        Content::RegisterScenes(runtime->scenes(), Engine::DefaultDataDir());
        auto fake = std::make_unique<Platform::RemoteConfigServiceFake>();
        // The raw pointer is taken before the move; ownership passes to DV, and the tests script
        // the fake through this pointer.
        service = fake.get();
        DV::SetRemoteConfigService(std::move(fake));
    }
    void TearDown() override {
        // The reporter is declared after the world and is destroyed before it. Ending the runtime
        // here lets the scene shut down while the reporter still exists; only then is the global
        // pointer cleared.
        runtime.reset();
        Platform::CrashReporter::SetCurrent(nullptr);
    }

    Bootstrap* StartBoot() {
        // The bootstrap object can be found right after the load, before any frame has run, so a
        // test holds it from the start of the boot.
        runtime->scenes().LoadScene(Content::kBootSceneName);
        return Engine::FindObjectOfType<Bootstrap>();
    }
    bool RunBoot(Bootstrap* boot, int frames = 3000) {
        // Gives false if the boot is not done within the frame limit, so a wait that never ends
        // fails the test instead of hanging it.
        return runtime->RunUntil([boot] { return boot->bootCompleted(); }, frames);
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    // Matches part of a line, for messages whose remaining text varies, such as a step's duration.
    bool LoggedPart(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // The boot loads the data itself, into a store with the content's asset types.
    TestSupport::TestWorld world{
        {.tag = "qv-rcboot", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
    // These references alias the world's own members, so resetting the runtime here destroys the
    // world's runtime. They must be declared after the world they bind to.
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    Platform::FakeCrashReporter reporter;
    Platform::RemoteConfigServiceFake* service = nullptr;
    std::vector<std::string>& log = world.log.messages;
};

TEST_F(RemoteConfigBootTest, StepElevenWaitsForTheSettingsCall) {
    // The settings call stays open until the test completes it, which holds the boot at this step.
    service->settingsScript.outcome = Outcome::Hold;
    Bootstrap* boot = StartBoot();
    runtime->RunFrames(100);
    EXPECT_TRUE(Logged("Boot: Initializing Remote Config..."));
    EXPECT_FALSE(LoggedPart("Boot: Initializing Remote Config took"));
    // A hundred frames on, the step has begun but logged no duration, and no fetch was sent:
    // fetching waits for the settings.
    EXPECT_TRUE(service->fetchRequests.empty());

    ASSERT_TRUE(service->CompleteSettings(true));
    ASSERT_TRUE(RunBoot(boot));
    // 1,800,000 ms is 30 minutes, the cache policy set by the wrapper.
    EXPECT_EQ(service->settings.minimumFetchIntervalInMilliseconds, 1'800'000u);
    EXPECT_TRUE(DV::RemoteConfig()->info.isInitialized);
}

TEST_F(RemoteConfigBootTest, FailedFetchesAndActivationsLetTheBootGoOnWithTheDefaults) {
    service->SetRemoteValue("time_scale", "2");
    // Fetches and activations both fail, so the remote scale of 2 must never become active.
    service->fetchScript = {Outcome::Fail, 3};
    service->activationScript = {Outcome::Fail, 2};
    Bootstrap* boot = StartBoot();
    ASSERT_TRUE(RunBoot(boot));
    EXPECT_TRUE(Logged("Waiting for first fetch..."));
    // The second activation is still attempted after the first has failed.
    EXPECT_EQ(service->activations, 2);
    EXPECT_EQ(DV::RemoteConfig()->info.lastActivationStatus, RemoteConfig::Status::Failure);
    EXPECT_EQ(DV::RemoteConfig()->info.lastFetchStatus, RemoteConfig::Status::Failure);
    EXPECT_TRUE(LoggedPart("Error when activating remote config, status: Faulted"));
    // The boot applies the code default of 1.2 to the engine's time scale, not the 2 held by the
    // service.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.2f);
}

TEST_F(RemoteConfigBootTest, AFetchThatTimesOutEndsItsWait) {
    service->settings.fetchTimeoutInMilliseconds = 2000;
    service->fetchScript.outcome = Outcome::TimeOut;
    Bootstrap* boot = StartBoot();
    ASSERT_TRUE(RunBoot(boot));
    EXPECT_TRUE(Logged("Waiting for first fetch..."));
    ASSERT_GE(service->fetchRequests.size(), 2u);
    // A zero time span marks a forced fetch, which accepts no cached answer.
    EXPECT_EQ(service->fetchRequests[1], Engine::TimeSpan()) << "the boot's forced fetch";
    EXPECT_TRUE(std::any_of(
        reporter.breadcrumbs.begin(), reporter.breadcrumbs.end(),
        [](const std::string& b) { return b.find("The fetch timed out.") != std::string::npos; }));
    // Activation is tried and succeeds although the fetch before it brought nothing.
    EXPECT_EQ(DV::RemoteConfig()->info.lastActivationStatus, RemoteConfig::Status::Success);
}

}  // namespace
