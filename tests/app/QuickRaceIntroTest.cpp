// A quick race on a fresh save: the boot has loaded the tutorial track and its intro is still
// running when the quick race's own track arrives. That track's intro starts from its own first
// angle with its own duration, and the race waits that long before the cars are spawned.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/GameApp.h"
#include "core/events/Subscription.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "hub/assets/Events/Track.h"
#include "presentation/cameras/RaceIntroCamera.h"
#include "race/flow/RaceManager.h"
#include "race/loading/TrackSetup.h"
#include "support/TempFolder.h"

namespace {

using Pellucor::Quarnvane::RaceIntroCamera;
using Pellucor::Quarnvane::RaceManager;
using State = RaceManager::RaceState;

constexpr const char* kTrack = "Zone1_NewZealand_01";

// Watches the race manager and the intro camera after every frame, and ends the run once the
// quick race's cars are being spawned.
class IntroWatcher final : public Quarnvane::App::GameDriver {
public:
    // The track-loaded channel says when a track is in place (its setup is published earlier, while
    // it loads in the background).
    void Begin(Engine::Runtime&, Quarnvane::App::Display*) override {
        trackLoaded_ = Pellucor::Quarnvane::DVAssets::TrackLoadedChannel()->OnEventRaised.Subscribe(
            {this, "intro.loaded", [this] {
                 // Heard before the race manager and the cameras: what the new track finds.
                 auto* race = Engine::Runtime::Current()->FindObjectOfType<RaceManager>();
                 auto* setup = Pellucor::Quarnvane::Game::TrackSetup::Published();
                 if (++tracksLoaded_ == 1 && setup) previousTrack = setup->Name;
                 if (tracksLoaded_ == 2 && race) previousState = race->raceState;
             }});
    }
    bool AfterFrame(Engine::Runtime& runtime) override {
        auto* race = runtime.FindObjectOfType<RaceManager>();
        Pellucor::Quarnvane::Game::TrackSetup* setup = Pellucor::Quarnvane::Game::TrackSetup::Published();
        if (!race || !setup) return true;
        if (setup->Name != kTrack || tracksLoaded_ < 2) return true;
        if (!introStart) {
            introStart = Engine::Time::time();
            stateTimerAtLoad = race->stateTimer;
            stateAtLoad = race->raceState;
            setupDuration = setup->introDuration;
            if (auto* camera = runtime.FindObjectOfType<RaceIntroCamera>()) {
                cameraOn = camera->enabled();
                cameraDuration = camera->duration();
                cameraDelay = camera->delay();
                if (!setup->introCameraAngles.empty() && setup->introCameraAngles.front())
                    offFirstAngle = Engine::Vector3::Distance(camera->transform()->position(),
                                                              setup->introCameraAngles.front()->position());
            }
        }
        if (race->raceState == State::Intro) return true;
        introSeconds = Engine::Time::time() - *introStart;
        trackLoaded_.Reset();
        return false;
    }

    std::string previousTrack;
    State previousState = State::NotRacing;
    std::optional<double> introStart;
    float stateTimerAtLoad = -1, setupDuration = -1, cameraDuration = -1, cameraDelay = -1;
    float offFirstAngle = -1;
    State stateAtLoad = State::NotRacing;
    bool cameraOn = false;
    double introSeconds = -1;

private:
    int tracksLoaded_ = 0;
    Pellucor::Quarnvane::Subscription trackLoaded_;
};

TEST(QuickRaceIntro, ATrackLoadedDuringTheTutorialIntroPlaysItsOwnIntro) {
    TestSupport::TempFolder save("qv-app-intro");
    Quarnvane::App::Options o;
    o.headless = true;
    o.saveDir = save.Path().string();
    o.quickRaceScene = kTrack;
    o.autodrive = true;
    o.seed = 3;
    IntroWatcher watcher;
    testing::internal::CaptureStdout();
    Quarnvane::App::RunGame(o, &watcher);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(watcher.introStart) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);

    // The case at hand: the tutorial was still in its intro when the quick race's track came.
    EXPECT_EQ(watcher.previousTrack, "Zone0_Tutorial");
    EXPECT_EQ(watcher.previousState, State::Intro);

    EXPECT_EQ(watcher.stateAtLoad, State::Intro);
    EXPECT_LT(watcher.stateTimerAtLoad, 0.1f) << "the intro timer starts again";
    EXPECT_TRUE(watcher.cameraOn);
    EXPECT_FLOAT_EQ(watcher.cameraDuration, watcher.setupDuration) << "the new track's duration";
    EXPECT_FLOAT_EQ(watcher.cameraDelay, 0.0f) << "no tutorial delay on a racing track";
    EXPECT_GE(watcher.offFirstAngle, 0.0f) << "the track has intro angles";
    EXPECT_LT(watcher.offFirstAngle, 0.01f) << "the camera starts at the new track's first angle";
    EXPECT_NEAR(watcher.introSeconds, watcher.setupDuration, 0.1) << "the whole intro of the new track";
}

}  // namespace
