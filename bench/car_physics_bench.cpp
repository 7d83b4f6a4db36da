// Cost of one race physics step with four real cars (templates, controllers, wheel colliders): on the
// largest track scene, the cars drive off its first four start positions and are put back there
// every five seconds (outside the timing); on a wavy 20,000-triangle ground mesh they drive circles.
// The game logic and the physics together.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/loading/TrackSetup.h"

using namespace Pellucor::Quarnvane;

namespace {

// Measures `StepFrame` on a runtime whose frame and physics step both last `kStep`, so one
// iteration stands for one step of 20 ms. Each benchmark builds its own `BenchWorld`, gives it a
// ground, places four cars through `Car` and runs some untimed steps before the timed loop.
// `loaded` has to be checked before the first car is made, since cars come from the templates the
// constructor registers. The destructor clears the hub again for the next benchmark.
constexpr float kStep = 0.02f;

// The shipped data with a started hub, on a runtime stepping `kStep`.
struct BenchWorld {
    BenchWorld() {
        Game::RaceLayers::SetUp();
        Engine::Debug::SetSink({});
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        RegisterEventAssetTypes(store);
        RegisterRegistryAssetTypes(store);
        // `LoadFolder` returns something true on failure, hence the negation. The car templates
        // are not tried when the assets failed.
        loaded = !store.LoadFolder(BenchSupport::DataDir() + "/assets") &&
                 Content::RegisterCarTemplates(store, BenchSupport::DataDir() + "/cars");
        CarLinks::Install();
        DV::ResetForTests();
        Engine::RuntimeSettings settings;
        settings.fixedDeltaTime = kStep;
        settings.virtualFrameSeconds = kStep;
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>(), settings);
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        // Runs one frame so that the hub has started before any car is created.
        runtime->StepFrame(kStep);
        asphalt = std::make_shared<Engine::PhysicMaterial>("asphalt");
        asphalt->dynamicFriction = 0.8f;
    }
    ~BenchWorld() {
        // Dropped by hand, because a member is destroyed only after this body and the hub would
        // then be reset while the runtime still exists.
        runtime.reset();
        DV::ResetForTests();
    }
    Game::CarController* Car(CarName model, Engine::Vector3 position, Engine::Quaternion rotation) {
        Game::CarController* car =
            Content::CreateCar(model, Content::CarTemplateKind::Bare, nullptr, asphalt);
        // The start pose is set before `ResetCar`, which puts the car there. It stays stored in
        // the car, so a later `ResetCar` brings the car back to the same place.
        car->startPosition = position;
        car->startRotation = rotation;
        car->ResetCar();
        car->SetCarEnabled();
        return car;
    }
    bool loaded = false;
    std::unique_ptr<Engine::Runtime> runtime;
    Engine::PhysicMaterialPtr asphalt;
};

constexpr CarName kModels[] = {CarName::Falcon, CarName::Delta, CarName::Illusion, CarName::Thunder};

void BM_RacePhysicsStepFourCarsOnLargestTrack(benchmark::State& state) {
    BenchWorld world;
    if (!world.loaded) return state.SkipWithError("cannot load the designer data");
    Content::RegisterTrackScenes(world.runtime->scenes(), BenchSupport::DataDir());
    Engine::Scene* scene =
        world.runtime->scenes().LoadScene("Zone7_Sweden_02", Engine::LoadSceneMode::Additive);
    Game::TrackSetup* setup = nullptr;
    // Stops at the first root object with a `TrackSetup`. Without a scene or such an object
    // `setup` is null, and the check below ends the benchmark before the start positions are
    // indexed.
    if (scene)
        for (Engine::GameObject* root : scene->GetRootGameObjects())
            if ((setup = root->GetComponent<Game::TrackSetup>())) break;
    if (!setup || setup->StartPositions.size() < 4)
        return state.SkipWithError("no track with four start positions");
    Game::CarController* cars[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Engine::Transform* start = setup->StartPositions[i];
        cars[i] = world.Car(kModels[i], start->position() + Engine::Vector3::up() * 0.5f, start->rotation());
    }
    // One simulated second, untimed, lets the cars drop the half metre they were placed above the
    // track and drive off.
    for (int i = 0; i < 50; ++i) world.runtime->StepFrame(kStep);
    int steps = 0;
    for (auto _ : state) {
        world.runtime->StepFrame(kStep);
        // 250 steps of 0.02 s are the five seconds. A reset car must be enabled again, just as
        // `Car` does after its own reset.
        if (++steps % 250 == 0) {
            state.PauseTiming();
            for (Game::CarController* car : cars) {
                car->ResetCar();
                car->SetCarEnabled();
            }
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_RacePhysicsStepFourCarsOnLargestTrack)->Unit(benchmark::kMicrosecond);

void BM_RacePhysicsStepFourCarsOnGroundMesh(benchmark::State& state) {
    BenchWorld world;
    if (!world.loaded) return state.SkipWithError("cannot load the designer data");
    Engine::GameObject* ground = Engine::GameObject::Create("Ground");
    ground->SetLayer(Game::RaceLayers::Track);
    auto* collider = ground->AddComponent<Engine::MeshCollider>();
    // 100 × 100 cells with two triangles each make the 20,000 triangles; at the default size of
    // 400 m a cell is 4 m wide.
    collider->SetSharedMesh(BenchSupport::GroundMesh(100, 0.3f));
    collider->sharedMaterial = world.asphalt;
    Game::CarController* cars[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The cars stand at x = -30, -10, 10 and 30. The ground rises to 0.3 m at most, so a
        // height of 1 m starts them all above it.
        cars[i] = world.Car(kModels[i], {-30.0f + 20.0f * static_cast<float>(i), 1.0f, 0.0f},
                            Engine::Quaternion::identity());
        // Set once and kept: neighbours steer in opposite directions, and driving in circles
        // spares this benchmark the resets of the track.
        cars[i]->UpdateSteering(i % 2 == 0 ? 0.4f : -0.4f);
    }
    for (int i = 0; i < 100; ++i) world.runtime->StepFrame(kStep);
    for (auto _ : state) world.runtime->StepFrame(kStep);
    // Shows that the cars were really driving; a value near zero would mean that the time is that
    // of standing cars.
    state.counters["speed0"] = cars[0]->rigidbody->velocity().magnitude();
}
BENCHMARK(BM_RacePhysicsStepFourCarsOnGroundMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
