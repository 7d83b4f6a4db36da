// The boot sequence on the real boot scene and data, with stand-ins for the services that answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "composition/boot/Bootstrap.h"
#include "content/GameContent.h"
#include "core/events/VoidEventChannel.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/time/Clock.h"
#include "engine/ui/Text.h"
#include "hub/DV.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizedStrings.h"
#include "profile/PlayerProfile.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "remoteconfig/RemoteConfig.h"
#include "support/TestWorld.h"
#include "support/fakes/FakeCrashReporter.h"
#include "support/fakes/RemoteConfigServiceFake.h"

using namespace Pellucor::Quarnvane;

namespace {

// A backend whose status the test sets by hand. The boot polls that status, so changing it between
// frames holds the boot at the session step or lets it go on.
struct FakeBackend : IBackendClient {
    ClientStatus status = ClientStatus::Disabled;
    int refreshes = 0;
    void Enable() override { status = ClientStatus::Initialized; }
    // Relies on the order of the enumerators: any status after RestoringSession counts as
    // initialized.
    bool isInitialized() const override { return status > ClientStatus::RestoringSession; }
    ClientStatus clientStatus() const override { return status; }
    void Update() override {}
    Engine::Task<> RefreshLogin() override {
        // The task finishes at once but leaves the status at RefreshingCredentials, so the refresh
        // looks as if it were still running until the test sets another status. The counter shows
        // whether the boot asks more than once.
        ++refreshes;
        status = ClientStatus::RefreshingCredentials;
        co_return;
    }
    // Answers without a time, so boots using this backend go through the step that fetches server
    // time with no result from it.
    Engine::Task<std::optional<Engine::DateTime>> GetServerTime() override { co_return std::nullopt; }
};

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::CrashReporter::SetCurrent(&reporter);
        reporter.dependencyAnswer = Platform::DependencyStatus::Available;
        Engine::AssetStore& store = Engine::AssetStore::Current();
        Content::RegisterAssetTypes(store);
        Engine::AssetLoadError err = store.LoadFolder(std::string(Engine::DefaultDataDir()) + "/assets");
        ASSERT_FALSE(err) << err.ToString();
        Content::RegisterScenes(runtime->scenes(), Engine::DefaultDataDir());
    }
    // The runtime is destroyed while the reporter is still installed, and the global pointer is
    // cleared before the reporter member dies.
    void TearDown() override {
        runtime.reset();
        Platform::CrashReporter::SetCurrent(nullptr);
    }

    // Loads the scene but steps no frames itself, so a test can add its listeners before the
    // boot's later steps run.
    Bootstrap* StartBoot() {
        runtime->scenes().LoadScene(Content::kBootSceneName);
        return Engine::FindObjectOfType<Bootstrap>();
    }
    // The frame limit turns a boot that hangs into a false result instead of an endless loop. The
    // pointer is used without a check, so it must not be null.
    bool RunBoot(Bootstrap* boot, int frames = 2000) {
        return runtime->RunUntil([boot] { return boot->bootCompleted(); }, frames);
    }
    // Finds the first line that matches exactly. A missing line gives log.size(), which is what
    // Logged and the order check test against.
    size_t IndexOf(const std::string& line) const {
        return static_cast<size_t>(std::find(log.begin(), log.end(), line) - log.begin());
    }
    bool Logged(const std::string& line) const { return IndexOf(line) < log.size(); }

    // The boot loads the data itself, into a store with the content's asset types.
    TestSupport::TestWorld world{
        {.tag = "qv-boot", .data = TestSupport::WorldOptions::Data::Empty, .hub = false}};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    Platform::FakeCrashReporter reporter;
    std::vector<std::string>& log = world.log.messages;
};

TEST_F(BootTest, RunsEveryStepInOrderWithFillsTextsAndTimings) {
    Bootstrap* boot = StartBoot();
    ASSERT_NE(boot, nullptr);
    Engine::Text* label = boot->loadingDetailsLabel;
    // Taken while the label is alive, because the plain pointer cannot tell that its object is
    // gone. After the boot this reference tests false once the object has been destroyed.
    Engine::Ref<Engine::GameObject> labelObject(label->gameObject());
    ASSERT_TRUE(RunBoot(boot));
    runtime->StepFrame();

    EXPECT_EQ(boot->shownFills, (std::vector<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 1.0f}));
    // Stops the test here if texts are missing, since the lines below index up to 4.
    ASSERT_EQ(boot->shownTexts.size(), 5u);
    EXPECT_EQ(boot->shownTexts[0], Localization::LocalizedStrings::Bootstrap::LOADINGMESSAGE_1());
    EXPECT_EQ(boot->shownTexts[4], Localization::LocalizedStrings::Bootstrap::LOADINGMESSAGE_5());
    EXPECT_FALSE(labelObject) << "the loading text is gone after the boot";
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.2f);

    const char* steps[] = {"Booting!",
                           "Boot: Waiting for localization to initialize...",
                           "Boot: Waiting for scriptable objects to load...",
                           "Boot: Registering events...",
                           "Boot: Fetching server time...",
                           "Boot: Load player profile...",
                           "Boot: Loading managers...",
                           "Boot: Initialize Telemetry...",
                           "Boot: Init analytics...",
                           "Boot: Initializing Remote Config...",
                           "Boot: Waiting for account to load...",
                           "Boot: Load GameBackend Session...",
                           "Boot: Loading menus...",
                           "Boot completed. Enjoy! :D"};
    // Each step must be found at or after the position of the one before. If "Booting!" is at 0
    // and the next step at 3, a third step found at 2 fails.
    size_t last = 0;
    for (const char* step : steps) {
        size_t at = IndexOf(step);
        ASSERT_LT(at, log.size()) << step;
        EXPECT_GE(at, last) << step;
        last = at;
    }
    // Counts the timing lines: "Boot: Load player profile took 0.0000 seconds" matches, while
    // "Boot: Load player profile..." lacks the " took " part. Twelve are expected, one for each
    // step listed above between "Booting!" and the closing line.
    int tookLines = static_cast<int>(std::count_if(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("Boot: ", 0) == 0 && l.find(" took ") != std::string::npos;
    }));
    EXPECT_EQ(tookLines, 12);
    EXPECT_TRUE(Logged("Moving object 1 of 1: Managers..."));
    EXPECT_TRUE(reporter.reportUncaughtExceptionsAsFatal());
}

TEST_F(BootTest, ReturningPlayerGoesToTheGarageAfterOneRealSecond) {
    DVAssets::PlayerProfile();
    ProfileData* data = Engine::AssetStore::Current().Find<PlayerProfile>("PlayerProfile")->profileData();
    // This completed step, set before the scene loads, is what marks the player as returning;
    // without it the boot takes the tutorial path tested below.
    data->completedLooseTutorialSteps[RaceTutorialSteps::your_first_race] = true;
    Bootstrap* boot = StartBoot();
    // Stays at -1 if the garage is not requested, so the check for at least 0 proves that the
    // event was raised.
    double garageAt = -1;
    bool trackRequested = false;
    DVAssets::LoadGarageChannel()->OnEventRaised.Add(
        Callback<>(this, "garage", [&] { garageAt = Engine::Time::realtimeSinceStartup(); }));
    DVAssets::LoadTrackSceneChannel()->OnEventRaised.Add(
        Callback<TrackInfo*>(this, "track", [&](TrackInfo*) { trackRequested = true; }));
    ASSERT_TRUE(RunBoot(boot));
    EXPECT_GE(garageAt, 0.0);
    // Measured in real time, because the boot's time scale of 1.2 would distort scaled time. The
    // small tolerance absorbs floating-point rounding.
    EXPECT_GE(Engine::Time::realtimeSinceStartup() - garageAt, 1.0 - 1e-9);
    EXPECT_FALSE(trackRequested);
}

TEST_F(BootTest, NewPlayerLoadsTheTutorialTrackThenTheRace) {
    Bootstrap* boot = StartBoot();
    std::vector<std::string> order;
    double sceneLoadedAt = 0, raceRequestedAt = 0;
    GameMode mode = GameMode::Invalid;
    bool doorOpened = false;
    DVAssets::OpenGarageDoorChannel()->OnEventRaised.Add(
        Callback<>(this, "door", [&] { doorOpened = true; }));
    // A stand-in track loader: answers each request a few frames later.
    struct Answer : Engine::Behaviour {
        VoidEventChannel* channel = nullptr;
        int frames = -1;
        void Update() override {
            // A count of 5 raises the event in the fifth Update and then rests at 0, so one
            // request gets one answer. The starting value of -1 means no request has come yet.
            if (frames > 0 && --frames == 0) channel->RaiseEvent();
        }
    };
    auto* loader = Engine::GameObject::Create("Loader")->AddComponent<Answer>();
    auto* racer = Engine::GameObject::Create("Racer")->AddComponent<Answer>();
    // The loader answers the scene request and the racer answers the race request; the boot would
    // stay waiting if either reply were missing.
    loader->channel = DVAssets::SceneLoadedInBackgroundChannel();
    racer->channel = DVAssets::TrackLoadedChannel();
    DVAssets::LoadTrackSceneChannel()->OnEventRaised.Add(
        Callback<TrackInfo*>(this, "scene", [&](TrackInfo* t) {
            order.push_back("scene " + t->sceneName);
            loader->frames = 5;
        }));
    DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised.Add(
        Callback<>(this, "loaded", [&] { sceneLoadedAt = Engine::Time::realtimeSinceStartup(); }));
    DVAssets::LoadRaceEventChannel()->OnEventRaised.Add(
        Callback<TrackInfo*, GameMode>(this, "race", [&](TrackInfo* t, GameMode m) {
            // The scene name is recorded along with the kind of request, so the comparison below
            // checks both the order and that the same track is used.
            order.push_back("race " + t->sceneName);
            mode = m;
            raceRequestedAt = Engine::Time::realtimeSinceStartup();
            racer->frames = 3;
        }));
    ASSERT_TRUE(RunBoot(boot));
    EXPECT_TRUE(doorOpened);
    EXPECT_EQ(order, (std::vector<std::string>{"scene Zone0_Tutorial", "race Zone0_Tutorial"}));
    EXPECT_EQ(mode, GameMode::Tutorial);
    // The race request must come at least one real second after the background load was reported.
    EXPECT_GE(raceRequestedAt - sceneLoadedAt, 1.0 - 1e-9);
}

TEST_F(BootTest, RemoteConfigAndBackendStandInsAreWaitedFor) {
    // Fetches stay pending until the test answers them.
    auto service = std::make_unique<Platform::RemoteConfigServiceFake>();
    // The raw pointer is taken before ownership moves to DV, and lets the test steer the service
    // during the boot.
    Platform::RemoteConfigServiceFake* rc = service.get();
    rc->fetchScript.outcome = Platform::RemoteConfigServiceFake::Outcome::Hold;
    rc->SetRemoteValue("time_scale", "1.5");
    DV::SetRemoteConfigService(std::move(service));
    auto backend = std::make_unique<FakeBackend>();
    FakeBackend* be = backend.get();
    DV::SetBackendClient(std::move(backend));
    Bootstrap* boot = StartBoot();
    // The backend stays Initialized: the boot keeps testing step 13.
    runtime->RunFrames(30);
    EXPECT_TRUE(Logged("Boot: Load GameBackend Session..."));
    EXPECT_FALSE(Logged("Boot: Loading menus..."));
    // A failed refresh starts exactly one refresh and waits while it runs.
    be->status = IBackendClient::ClientStatus::RefreshFailed;
    runtime->RunFrames(5);
    // Five frames passed with one refresh counted: the RefreshingCredentials status set by the
    // fake keeps the boot waiting without asking again.
    EXPECT_EQ(be->refreshes, 1);
    EXPECT_FALSE(Logged("Boot: Loading menus..."));
    // Having no session also ends the wait, so the boot can go on to the menus without a login.
    be->status = IBackendClient::ClientStatus::NoSession;
    // The first fetch is still running at the first activation.
    runtime->RunFrames(5);
    EXPECT_TRUE(Logged("Waiting for first fetch..."));
    EXPECT_EQ(rc->activations, 0);
    // Answers the first fetch, which releases the first activation. The second fetch then stays
    // open until it is completed separately, so the activation count goes from 0 to 1 and finally
    // to 2.
    ASSERT_TRUE(rc->CompleteFetch(true));
    // The forced fetch of the boot is held too: the second activation waits for it.
    runtime->RunFrames(200);
    EXPECT_EQ(rc->activations, 1);
    EXPECT_TRUE(Logged("Waiting for second fetch..."));
    EXPECT_FALSE(boot->bootCompleted());
    ASSERT_TRUE(rc->CompleteFetch(true));
    ASSERT_TRUE(RunBoot(boot));
    ASSERT_EQ(rc->fetchRequests.size(), 2u);
    EXPECT_FALSE(rc->fetchRequests[0].has_value()) << "the first fetch may come from the cache";
    EXPECT_EQ(rc->fetchRequests[1], Engine::TimeSpan()) << "the second asks for fresh values";
    EXPECT_EQ(rc->activations, 2);
    // The fake's remote value is 1.5, while the boot without it ends at 1.2, so this result can
    // come only from the activated configuration.
    EXPECT_FLOAT_EQ(Engine::Time::timeScale(), 1.5f) << "the time scale comes from the activated values";
    EXPECT_EQ(be->refreshes, 1);
}

TEST_F(BootTest, FailedDependencyCheckLeavesTheBootWaiting) {
    reporter.dependencyAnswer = Platform::DependencyStatus::UnavailableMissing;
    Bootstrap* boot = StartBoot();
    // A fixed number of frames is run because this boot is not expected to complete. The exact
    // count of one below also shows that the message is not repeated while it waits.
    runtime->RunFrames(200);
    EXPECT_FALSE(boot->bootCompleted());
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Could not resolve all Telemetry dependencies: UnavailableMissing"),
              1);
    EXPECT_FALSE(Logged("Boot: Init analytics..."));
}

TEST_F(BootTest, AnExceptionInAStepEndsTheBootAfterItsTimingLine) {
    Bootstrap* boot = StartBoot();
    // The exception is thrown by a listener, so it passes through the event channel into the step
    // that raised it.
    DVAssets::LoadPlayerProfileChannel()->OnEventRaised.Add(
        Callback<>(this, "throw", [] { throw std::runtime_error("profile exploded"); }));
    runtime->RunFrames(100);
    EXPECT_FALSE(boot->bootCompleted());
    // The timing line appears although the step failed, and the next step's line does not.
    EXPECT_TRUE(Logged("Boot: Load player profile took 0.0000 seconds"));
    // Searches inside the lines, because the logged exception may carry more text than its
    // message.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("profile exploded") != std::string::npos;
    }));
    EXPECT_FALSE(Logged("Boot: Loading managers..."));
}

}  // namespace
