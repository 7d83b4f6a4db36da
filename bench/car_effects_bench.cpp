// Cost per frame of the car effects and haptics of four real cars driving circles on a wavy ground
// with the shipped particle templates: the components' own work (trails, smoke, landings, the pool,
// the vibration pattern), and separately the simulation of the particles they keep emitting.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cars/CarTemplates.h"
#include "content/effects/EffectTemplates.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "hub/assets/HapticFeedback.h"
#include "presentation/effects/CarEffectSpawner.h"
#include "presentation/effects/CarHapticEffects.h"
#include "presentation/effects/HapticFeedbackSettings.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/flow/RaceProgress.h"

using namespace Pellucor::Quarnvane;

namespace {

constexpr float kStep = 0.02f;

struct EffectsWorld {
    EffectsWorld() {
        Game::RaceLayers::SetUp();
        Engine::Debug::SetSink({});
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        RegisterEventAssetTypes(store);
        RegisterRegistryAssetTypes(store);
        loaded = !store.LoadFolder(BenchSupport::DataDir() + "/assets") &&
                 Content::RegisterCarTemplates(store, BenchSupport::DataDir() + "/cars") &&
                 Content::LoadEffectTemplates(BenchSupport::DataDir() + "/effects/particles.json");
        CarLinks::Install();
        DV::ResetForTests();
        Engine::RuntimeSettings settings;
        settings.fixedDeltaTime = kStep;
        settings.virtualFrameSeconds = kStep;
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>(), settings);
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        runtime->StepFrame(kStep);
        if (!loaded) return;
        if (HapticFeedbackSettings* s = DVAssets::HapticFeedbackSettings()) s->forceEnableAdvancedMode = true;
        auto dirt = std::make_shared<Engine::PhysicMaterial>("dirt");
        Engine::GameObject* ground = Engine::GameObject::Create("Ground");
        ground->SetLayer(Game::RaceLayers::Track);
        auto* collider = ground->AddComponent<Engine::MeshCollider>();
        collider->SetSharedMesh(BenchSupport::GroundMesh(60, 0.4f));
        collider->sharedMaterial = dirt;
        const CarName models[] = {CarName::Falcon, CarName::Delta, CarName::Illusion, CarName::Thunder};
        for (int i = 0; i < 4; ++i) {
            Game::CarController* car =
                Content::CreateCar(models[i], Content::CarTemplateKind::Bare, nullptr, dirt);
            car->startPosition = {static_cast<float>(i) * 12.0f - 18.0f, 1.0f, 0.0f};
            car->ResetCar();
            car->SetCarEnabled();
            car->UpdateSteering(i % 2 ? 0.6f : -0.6f);
            car->raceProgress->numLaps = 3;
            Content::AddCarEffects(*car, true);  // haptics on all four: the cost of the worst case
            cars.push_back(car);
            spawners.push_back(car->effectSpawner);
            haptics.push_back(car->hapticEffects);
        }
        for (int i = 0; i < 150; ++i) runtime->StepFrame(kStep);  // up to speed, trails filled
    }
    ~EffectsWorld() {
        runtime.reset();
        DV::ResetForTests();
    }
    bool loaded = false;
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<Game::CarController*> cars;
    std::vector<CarEffectSpawner*> spawners;
    std::vector<CarHapticEffects*> haptics;
};

// The components' per-frame work for four cars (the haptics' physics step once per frame, as at
// a 50 Hz step and 50 fps), with the cars' state as the physics left it.
void BM_CarEffectsAndHapticsFourCars(benchmark::State& state) {
    EffectsWorld world;
    if (!world.loaded || world.spawners.size() != 4 || !world.spawners[0] || !world.haptics[0])
        return state.SkipWithError("cannot load the designer data or the effects");
    int frames = 0;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            world.spawners[static_cast<std::size_t>(i)]->Tick(kStep);
            world.haptics[static_cast<std::size_t>(i)]->UpdateContinuous(kStep);
            world.haptics[static_cast<std::size_t>(i)]->UpdateLanding(kStep);
        }
        if (++frames % 50 == 0) {  // the world moves on now and then, outside the timing
            state.PauseTiming();
            world.runtime->StepFrame(kStep);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CarEffectsAndHapticsFourCars)->Unit(benchmark::kMicrosecond);

// The simulation of every particle system the four cars carry (trails, smoke, parked one-shots),
// one frame.
void BM_CarEffectParticlesFourCars(benchmark::State& state) {
    EffectsWorld world;
    if (!world.loaded || world.cars.size() != 4) return state.SkipWithError("cannot load the designer data");
    std::vector<Engine::ParticleSystem*> systems;
    for (Game::CarController* car : world.cars)
        for (Engine::ParticleSystem* s :
             car->gameObject()->GetComponentsInChildren<Engine::ParticleSystem>(true))
            systems.push_back(s);
    for (auto _ : state)
        for (Engine::ParticleSystem* s : systems) s->Advance(kStep, kStep);
    state.counters["systems"] = static_cast<double>(systems.size());
}
BENCHMARK(BM_CarEffectParticlesFourCars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
