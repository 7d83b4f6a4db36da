// A real car on a shipped track, driven by its autopilot alone, completes laps: no player input,
// no respawn. The race manager's part (section triggers into race progress, race time) is played
// by the test.
#include <cstdlib>
#include <tuple>

#include "AiTestWorld.h"
#include "composition/links/Links.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "core/events/VoidEventChannel.h"
#include "engine/core/Time.h"
#include "engine/io/DataDir.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/ai/AiWorldSensor.h"
#include "race/ai/AutoPilot.h"
#include "race/ai/CarAssist.h"
#include "race/events/PositionCarEventChannel.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/TrackNavigation.h"

namespace AiTests {
namespace {

std::string Text(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Hands the car's trigger hits to its race progress, as the race manager does.
class SectionReporter : public Engine::Behaviour {
public:
    RaceProgress* progress = nullptr;
    int laps = 0;
    void OnTriggerEnter(Engine::Collider& other) override {
        if (progress && progress->ProgressLap(&other)) ++laps;
    }
};

class AutoPilotLapTest : public AiWorld {
protected:
    static std::string DataDir() {
        const char* env = std::getenv("QV_TEST_DATA");
        return env && *env ? env : Engine::DefaultDataDir();
    }

    // Loads the track, builds a car on its first grid slot and starts the race for it.
    void StartOn(const std::string& scene, CarName model) {
        ASSERT_TRUE(Content::RegisterCarTemplates(Engine::AssetStore::Current(), DataDir() + "/cars"));
        CarLinks::Install();
        const Content::TrackSceneRegistration registered =
            Content::RegisterTrackScenes(runtime->scenes(), DataDir());
        ASSERT_TRUE(runtime->scenes().HasScene(scene)) << scene;
        runtime->scenes().LoadScene(scene, Engine::LoadSceneMode::Additive);
        setup = Engine::FindObjectOfType<Game::TrackSetup>();
        ASSERT_NE(setup, nullptr);
        ASSERT_NE(setup->Navigation, nullptr);
        ASSERT_FALSE(setup->StartPositions.empty());
        DVAssets::TrackSetup()->SetValue(Engine::Ref<Game::TrackSetup>(setup));

        car = Content::CreateCar(model, Content::CarTemplateKind::Bare);
        ASSERT_NE(car, nullptr);
        car->gameObject()->AddComponent<CarAssist>();
        pilot = car->gameObject()->AddComponent<AutoPilot>();
        car->autoPilot = pilot;
        car->raceProgress = &progress;
        progress.autoPilot = pilot;
        progress.Initialize(*setup);
        reporter = car->gameObject()->AddComponent<SectionReporter>();
        reporter->progress = &progress;

        const Engine::Transform* grid = setup->StartPositions.front();
        DVAssets::PositionCarChannel()->RaiseEvent(car, grid->position(), grid->rotation());
        sensor.OnCarSpawned(car);
        pilot->SetWorldSensor(&sensor);
        // The guide is drawn at random: the same one every run.
        Engine::Random::InitState(11);
        pilot->SetTargetSpline(setup->Navigation->GetStartRaceGuide(AutoPilot::kGuideSkill));
        ASSERT_NE(pilot->targetSpline, nullptr);
        car->SetCarEnabled();
        DVAssets::RaceStartedChannel()->RaiseEvent();
    }

    // Drives until the car has completed `laps` laps or the time is up; answers the seconds driven.
    float DriveLaps(int laps, float maxSeconds) {
        while (reporter->laps < laps && progress.raceTime < maxSeconds) {
            runtime->StepFrame();
            progress.AddTime(Engine::Time::unscaledDeltaTime());
        }
        return progress.raceTime;
    }

    AiWorldSensor sensor;
    RaceProgress progress;
    Game::TrackSetup* setup = nullptr;
    Game::CarController* car = nullptr;
    AutoPilot* pilot = nullptr;
    SectionReporter* reporter = nullptr;
};

struct LapCase {
    const char* scene;
    CarName car;
    float fixedStep;
};

class AutoPilotLaps : public AutoPilotLapTest, public ::testing::WithParamInterface<LapCase> {};

TEST_P(AutoPilotLaps, ABotCarLapsAShippedTrackOnItsOwn) {
    const LapCase& c = GetParam();
    Engine::Time::SetFixedDeltaTime(c.fixedStep);
    StartOn(c.scene, c.car);
    if (HasFatalFailure()) return;
    const float seconds = DriveLaps(2, 300.0f);
    EXPECT_GE(reporter->laps, 2) << "after " << seconds << " s the car was at "
                                 << Text(car->transform()->position()) << " in lap " << progress.currentLap;
    EXPECT_TRUE(repositions.empty()) << repositions.size() << " respawns, the first at "
                                     << Text(repositions.empty() ? Vector3() : repositions.front().position);
    EXPECT_FALSE(car->isFlipped);
}

// A track without and one with a joker lane, at both physics rates.
INSTANTIATE_TEST_SUITE_P(ShippedTracks, AutoPilotLaps,
                         ::testing::Values(LapCase{"Zone1_NewZealand_01", CarName::Falcon, 0.02f},
                                           LapCase{"Zone1_NewZealand_02", CarName::Thunder, 0.01f},
                                           LapCase{"Zone6_Argentina_02", CarName::Capri, 0.02f}),
                         [](const ::testing::TestParamInfo<LapCase>& info) {
                             return std::string(info.param.scene);
                         });

// Every shipped joker track: a car on a joker guide drives into the joker lane through the lane's
// entry trigger (not the normal road's), and the lap counts the joker as taken. Both guide skills
// the bots choose with (the safe line and the racing line), at the car's own top speed and at the
// 45 m/s a bot far behind reaches with its raised skill: a lane that turns off sharply, or bends
// back towards the main road before its island begins, let such a car run on past the island's
// nose on the main road's side.
using JokerCase = std::tuple<const char*, float, float>;
class JokerLanes : public AutoPilotLapTest, public ::testing::WithParamInterface<JokerCase> {};

TEST_P(JokerLanes, ACarOnAJokerGuideTakesTheJokerLaneAndItCounts) {
    StartOn(std::get<0>(GetParam()), CarName::Falcon);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(setup->Navigation->HasJokerLap);
    if (const float topSpeed = std::get<2>(GetParam()); topSpeed > 0.0f) {
        ASSERT_NE(car->runtimeCarPhysicsSettings, nullptr);
        car->runtimeCarPhysicsSettings->TopSpeed.current = topSpeed;
    }
    pilot->SetTargetSpline(
        setup->Navigation->GetRaceGuide(std::get<1>(GetParam()), TrackNavigation::GuideFilter::JokerGuides));
    ASSERT_TRUE(pilot->isOnJokerTrackGuide());
    while (!progress.hasTakenJoker && progress.raceTime < 150.0f) {
        runtime->StepFrame();
        progress.AddTime(Engine::Time::unscaledDeltaTime());
    }
    EXPECT_TRUE(progress.hasTakenJoker)
        << "after " << progress.raceTime << " s the car was at " << Text(car->transform()->position())
        << " in section " << progress.currentSectionIndex() << " of lap " << progress.currentLap;
    EXPECT_TRUE(repositions.empty()) << repositions.size() << " respawns, the first at "
                                     << Text(repositions.empty() ? Vector3() : repositions.front().position);
}

INSTANTIATE_TEST_SUITE_P(
    ShippedJokerTracks, JokerLanes,
    ::testing::Combine(::testing::Values("Zone0_Tutorial", "Zone1_NewZealand_02", "Zone2_Japan_02",
                                         "Zone3_Spain_02", "Zone4_France_02", "Zone5_Australia_02",
                                         "Zone6_Argentina_02", "Zone7_Sweden_02", "Zone8_USA_02"),
                       ::testing::Values(0.05f, 0.95f), ::testing::Values(0.0f, 45.0f)),
    [](const ::testing::TestParamInfo<JokerCase>& info) {
        return std::string(std::get<0>(info.param)) +
               (std::get<1>(info.param) < 0.5f ? "_SafeLine" : "_RacingLine") +
               (std::get<2>(info.param) > 0.0f ? "_Fast" : "");
    });

}  // namespace
}  // namespace AiTests
