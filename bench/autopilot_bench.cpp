// Per-step cost of the computer drivers on a shipped track: one world scan of the sensor, one
// autopilot step (scanning every third step, as in a race, and every step), and one car-assist
// step. A real car stands on the track's guide; each iteration moves it to the next of 256 places
// along the guide at race speed, so the searches never see the same position twice in a row.
// Only the AI's own work is timed, not the physics.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/FloatVariable.h"
#include "core/variables/VectorVariable.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Variables.h"
#include "race/RaceLayers.h"
#include "race/ai/AiWorldSensor.h"
#include "race/ai/AutoPilot.h"
#include "race/ai/CarAssist.h"
#include "race/car/CarController.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

using namespace Pellucor::Quarnvane;
using Engine::Vector3;

namespace {

constexpr int kPlaces = 256;
constexpr float kSpeed = 28.0f;

// A track with one car on it, its autopilot, car assist and the race's sensor.
class AiWorld {
public:
    bool ok = false;

    AiWorld() : runtime_(std::make_unique<Engine::VirtualClock>()) {
        Engine::Debug::SetSink({});
        Game::RaceLayers::SetUp();
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        RegisterEventAssetTypes(store);
        RegisterRegistryAssetTypes(store);
        if (store.LoadFolder(BenchSupport::DataDir() + "/assets")) return;
        DV::ResetForTests();
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        runtime_.StepFrame();
        if (!Content::RegisterCarTemplates(store, BenchSupport::DataDir() + "/cars")) return;
        CarLinks::Install();
        Content::RegisterTrackScenes(runtime_.scenes(), BenchSupport::DataDir());
        if (!runtime_.scenes().HasScene("Zone8_USA_02")) return;
        runtime_.scenes().LoadScene("Zone8_USA_02", Engine::LoadSceneMode::Additive);
        Engine::Physics::SyncTransforms();
        setup_ = Engine::FindObjectOfType<Game::TrackSetup>();
        if (!setup_ || !setup_->Navigation) return;
        DVAssets::TrackSetup()->SetValue(Engine::Ref<Game::TrackSetup>(setup_));

        car = Content::CreateCar(CarName::Falcon, Content::CarTemplateKind::Bare);
        if (!car) return;
        car->SetEnabled(false);  // the AI is timed, not the car's own step
        assist = car->gameObject()->AddComponent<CarAssist>();
        pilot = car->gameObject()->AddComponent<AutoPilot>();
        car->autoPilot = pilot;
        car->raceProgress = &progress_;
        progress_.Initialize(*setup_);
        progress_.currentSection = setup_->Navigation->StartSection;
        progress_.raceTime = 1.0f;
        sensor.OnCarSpawned(car);
        pilot->SetWorldSensor(&sensor);
        Engine::Random::InitState(3);
        pilot->SetTargetSpline(setup_->Navigation->GetStartRaceGuide(AutoPilot::kGuideSkill));
        if (!pilot->targetSpline) return;
        const SplineComponent& guide = *pilot->targetSpline;
        for (int i = 0; i < kPlaces; ++i) {
            const float tf = static_cast<float>(i) / kPlaces;
            places_.push_back({guide.Interpolate(tf) + Vector3::up() * 0.5f, guide.GetTangent(tf)});
        }
        DVAssets::RaceStartedChannel()->RaiseEvent();
        car->isGrounded = true;
        car->isGoingFasterThanRespawnTimer = true;
        ok = true;
    }

    ~AiWorld() {
        DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
    }

    // Puts the car on the next place, driving along the guide.
    void NextPlace() {
        const Place& p = places_[static_cast<size_t>(next_)];
        next_ = (next_ + 1) % kPlaces;
        car->transform()->SetPositionAndRotation(p.position, Engine::Quaternion::LookRotation(p.forward));
        car->runtimeValues->Forward->SetValue(p.forward);
        car->runtimeValues->Velocity->SetValue(p.forward * kSpeed);
        car->runtimeValues->Speed->SetValue(kSpeed);
    }

    AiWorldSensor sensor;
    Game::CarController* car = nullptr;
    AutoPilot* pilot = nullptr;
    CarAssist* assist = nullptr;

private:
    struct Place {
        Vector3 position, forward;
    };
    Engine::Runtime runtime_;
    Game::TrackSetup* setup_ = nullptr;
    RaceProgress progress_;
    std::vector<Place> places_;
    int next_ = 0;
};

void BM_SensorScanWorld(benchmark::State& state) {
    AiWorld world;
    if (!world.ok) {
        state.SkipWithError("track or car could not be built");
        return;
    }
    for (auto _ : state) {
        world.NextPlace();
        world.sensor.ScanWorld(world.pilot->aiPredictionData, world.car, world.pilot->targetSpline, 0.0f,
                               0.8f);
        benchmark::DoNotOptimize(world.pilot->aiPredictionData.chasePosition);
    }
}
BENCHMARK(BM_SensorScanWorld);

// range(0): steps between world scans (3 in a race).
void BM_AutoPilotStep(benchmark::State& state) {
    AiWorld world;
    if (!world.ok) {
        state.SkipWithError("track or car could not be built");
        return;
    }
    const int saved = AutoPilot::DebugSettings.numFramesBetweenWorldScans;
    AutoPilot::DebugSettings.numFramesBetweenWorldScans = static_cast<int>(state.range(0));
    for (auto _ : state) {
        world.NextPlace();
        world.pilot->FixedUpdate();
        benchmark::DoNotOptimize(world.car->steeringTarget);
    }
    AutoPilot::DebugSettings.numFramesBetweenWorldScans = saved;
}
BENCHMARK(BM_AutoPilotStep)->Arg(3)->Arg(1);

void BM_CarAssistStep(benchmark::State& state) {
    AiWorld world;
    if (!world.ok) {
        state.SkipWithError("track or car could not be built");
        return;
    }
    for (auto _ : state) {
        world.NextPlace();
        world.assist->FixedUpdate();
        benchmark::DoNotOptimize(world.assist->currentTF);
    }
}
BENCHMARK(BM_CarAssistStep);

}  // namespace

BENCHMARK_MAIN();
