// One whole headless race on the largest track: three laps, the player's car on its autopilot and
// three bots, from the track load to the result, on the virtual clock. Reports how many simulated
// seconds run per wall-clock second and the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include "BenchSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/BoolVariable.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizationStartup.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarDefinition.h"
#include "profile/definitions/TrackList.h"
#include "race/RaceLayers.h"
#include "race/ai/AutoPilot.h"
#include "race/car/CarController.h"
#include "race/car/CarSet.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/flow/PlayerSpawner.h"
#include "race/flow/RaceManager.h"
#include "race/loading/TrackManager.h"

namespace {

using namespace Pellucor::Quarnvane;

// Peak resident set of the process in megabytes (VmHWM), 0 where /proc is not available.
double PeakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0.0;
}

// The game's race setup without menus: designer data, the string table, the hub, the track manager, race
// manager and spawner on one object, and a fresh save folder.
struct HeadlessRace {
    explicit HeadlessRace(float fixedStep) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-race-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) root = pattern;
        Engine::Files::SetSaveFolder(root.string());
        Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(root / "prefs.json"));
        Game::RaceLayers::SetUp();
        Engine::Debug::SetSink({});
        Engine::AssetStore& store = Engine::AssetStore::Current();
        store.Clear();
        RegisterEventAssetTypes(store);
        RegisterRegistryAssetTypes(store);
        ok = !store.LoadFolder(BenchSupport::DataDir() + "/assets") &&
             Content::RegisterCarTemplates(store, BenchSupport::DataDir() + "/cars");
        CarLinks::Install();
        // The string table, read at boot as the game does (not on the race's first text).
        Localization::LocalizationStartup::Start(BenchSupport::DataDir() + "/localization");
        LocalizationLinks::Install();
        DV::ResetForTests();
        Engine::RuntimeSettings settings;
        settings.fixedDeltaTime = fixedStep;
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>(), settings);
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        // Headless as the game runs it: the null back end keeps nothing and the cameras rest.
        runtime->GetSystem<Engine::RenderSystem>().nullBackend()->recording = false;
        runtime->StepFrame();
        ok = ok && Content::RegisterTrackScenes(runtime->scenes(), BenchSupport::DataDir()).errors.empty();

        Engine::PhysicMaterialPtr asphalt = std::make_shared<Engine::PhysicMaterial>("asphalt");
        Engine::GameObject* managers = Engine::GameObject::Create("Managers");
        Game::TrackManager::AddTo(*managers);
        raceManager = managers->AddComponent<RaceManager>();
        raceManager->carCount = DVAssets::PlayerCount();
        auto* spawner = managers->AddComponent<PlayerSpawner>();
        spawner->LocalPlayerTemplate = [asphalt](const CarDefinition& model) {
            return Content::CreateCar(model.name, Content::CarTemplateKind::LocalPlayer, nullptr, asphalt);
        };
        spawner->RemotePlayerTemplate = [asphalt](const CarDefinition& model) {
            return Content::CreateCar(model.name, Content::CarTemplateKind::RemotePlayer, nullptr, asphalt);
        };
        if (auto* remote = DVAssets::SpawnRemotePlayers()) remote->SetValue(true);
        ProfileLinks::Install();
        DVAssets::RaceStartedChannel()->OnEventRaised += Callback<>(this, "bench.started", [this] {
            started = true;
            // Every enabled component is visited in each update pass of the loop.
            components = Engine::FindObjectsOfType<Engine::Component>().size();
            if (CarSet* set = DVAssets::CarSet())
                for (Game::CarController* car : set->items)
                    if (car->profile.isLocalPlayer && car->autoPilot) car->autoPilot->EnableAutoPilot();
        });
        DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised +=
            Callback<>(this, "bench.inBackground", [this] { inBackground = true; });
    }

    ~HeadlessRace() {
        runtime.reset();
        PlayerProfile::SetLinks({});
        DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        // The race's last profile save may still be on the writer thread.
        Engine::BackgroundWriter::WaitForAll();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Loads the track, races it to the end and answers whether it ended within the frame budget.
    bool Run(const std::string& sceneName, int laps, int maxFrames) {
        if (TrackList* list = DVAssets::TrackList()) track = list->GetTrackInfoFromSceneName(sceneName);
        if (!ok || !track) return false;
        track->laps = laps;
        DVAssets::LoadTrackSceneChannel()->RaiseEvent(&*track);
        bool swapped = false;
        for (int frame = 0; frame < maxFrames; ++frame) {
            runtime->StepFrame();
            if (inBackground && !swapped) {
                swapped = true;
                DVAssets::LoadRaceEventChannel()->RaiseEvent(&*track, GameMode::Racing);
            }
            if (started && raceManager->raceState == RaceManager::RaceState::NotRacing) return true;
        }
        return false;
    }

    std::filesystem::path root;
    bool ok = false;
    std::unique_ptr<Engine::Runtime> runtime;
    RaceManager* raceManager = nullptr;
    std::optional<TrackInfo> track;
    bool inBackground = false;
    bool started = false;
    std::size_t components = 0;
};

void BM_WholeRace(benchmark::State& state) {
    const float fixedStep = static_cast<float>(state.range(0)) / 1000.0f;
    double simulated = 0.0, wall = 0.0;
    std::size_t components = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Random::InitState(1);
        auto race = std::make_unique<HeadlessRace>(fixedStep);
        const double from = Engine::Time::time();
        state.ResumeTiming();
        const auto begin = std::chrono::steady_clock::now();
        const bool finished = race->Run("Zone8_USA_01", 3, 60 * 60 * 10);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        simulated += Engine::Time::time() - from;
        components = race->components;
        if (!finished) state.SkipWithError("the race did not end within ten simulated minutes");
        state.PauseTiming();
        race.reset();
        state.ResumeTiming();
    }
    state.counters["sim_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = PeakMegabytes();
    state.counters["components"] = static_cast<double>(components);
}
// Physics step in milliseconds: the game's 0.02 s and the finer 0.01 s.
BENCHMARK(BM_WholeRace)->Arg(20)->Arg(10)->Iterations(2)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
