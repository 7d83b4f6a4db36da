// One rendered frame of a race on the largest track with four cars on the grid, at 720x1280
// offscreen (EGL, the software rasterizer where there is no GPU): the render phase of a frame, from
// the cameras' culling to the finished picture, in milliseconds. The main camera rig (every rig
// camera, the follow camera active) draws it, with the motion blur pass at full strength.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include "BenchSupport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cameras/CameraRig.h"
#include "content/cars/CarTemplates.h"
#include "content/tracks/TrackScenes.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/BoolVariable.h"
#include "core/variables/FloatVariable.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player/CarVariables.h"
#include "presentation/cameras/CameraManager.h"
#include "presentation/cameras/FollowCam.h"
#include "presentation/cameras/MotionBlur.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/CarDefinition.h"
#include "profile/definitions/TrackList.h"
#include "race/RaceLayers.h"
#include "race/car/CarSet.h"
#include "race/events/LoadRaceEventChannel.h"
#include "race/events/LoadTrackSceneChannel.h"
#include "race/flow/PlayerSpawner.h"
#include "race/flow/RaceManager.h"
#include "race/loading/TrackManager.h"

namespace {

using namespace Pellucor::Quarnvane;

// The game's race setup without menus: designer data, the hub, the track manager, race manager
// and spawner on one object, and a fresh save folder.
struct HeadlessRace {
    explicit HeadlessRace(float fixedStep) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv-render-bench-XXXXXX").string();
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
        DV::ResetForTests();
        Engine::RuntimeSettings settings;
        settings.fixedDeltaTime = fixedStep;
        runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>(), settings);
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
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
        Content::CameraRigDescription rig;
        std::string rigError;
        ok = ok && Content::LoadCameraRig(BenchSupport::DataDir() + "/cameras/CameraRig.json", rig, rigError);
        cameras = Content::BuildCameraRig(*managers, rig);
        if (auto* remote = DVAssets::SpawnRemotePlayers()) remote->SetValue(true);
        ProfileLinks::Install();
        DVAssets::RaceStartedChannel()->OnEventRaised +=
            Callback<>(this, "bench.started", [this] { started = true; });
        DVAssets::SceneLoadedInBackgroundChannel()->OnEventRaised +=
            Callback<>(this, "bench.inBackground", [this] { inBackground = true; });
    }

    ~HeadlessRace() {
        runtime.reset();
        PlayerProfile::SetLinks({});
        DV::ResetForTests();
        Engine::AssetStore::Current().Clear();
        Engine::Debug::SetSink(Engine::Debug::StderrSink());
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // Loads the track and runs until the race has started (the cars are on the grid).
    bool RunUntilStarted(const std::string& sceneName, int maxFrames) {
        if (TrackList* list = DVAssets::TrackList()) track = list->GetTrackInfoFromSceneName(sceneName);
        if (!ok || !track) return false;
        DVAssets::LoadTrackSceneChannel()->RaiseEvent(&*track);
        bool swapped = false;
        for (int frame = 0; frame < maxFrames; ++frame) {
            // As the matchmaking screen does: the waiting camera then pans into the follow camera.
            if (swapped) DVAssets::OpponentsFoundChannel()->RaiseEvent();
            runtime->StepFrame();
            if (inBackground && !swapped) {
                swapped = true;
                DVAssets::LoadRaceEventChannel()->RaiseEvent(&*track, GameMode::Racing);
            }
            if (started && cameras->activeCamera() == cameras->followCam()) return true;
        }
        return false;
    }

    std::filesystem::path root;
    bool ok = false;
    std::unique_ptr<Engine::Runtime> runtime;
    RaceManager* raceManager = nullptr;
    CameraManager* cameras = nullptr;
    std::optional<TrackInfo> track;
    bool inBackground = false;
    bool started = false;
};

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_RenderFrame(benchmark::State& state) {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    std::string error;
    std::unique_ptr<Engine::EglContext> context = Engine::EglContext::Create(error);
    if (!context) {
        state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
        return;
    }
    Engine::Random::InitState(1);
    auto race = std::make_unique<HeadlessRace>(0.02f);
    if (!race->RunUntilStarted("Zone8_USA_01", 60 * 60)) {
        state.SkipWithError("the race did not start");
        return;
    }
    Engine::RenderSystem& rs = race->runtime->GetSystem<Engine::RenderSystem>();
    rs.SetScreenSize(720, 1280);
    auto backend = std::make_unique<Engine::GlRenderBackend>();
    Engine::GlRenderBackend* gl = backend.get();
    rs.SetBackend(std::move(backend));
    // A few frames first: shaders compile and meshes upload once.
    for (int i = 0; i < 5; ++i) race->runtime->StepFrame();
    // Full speed: the blur draws every frame.
    if (FloatVariable* speed = DVAssets::PlayerSpeed()) speed->value = 60.0f;
    int cars = 0;
    if (CarSet* set = DVAssets::CarSet()) cars = static_cast<int>(set->items.size());
    // The rasterizer's threads work for the main thread: their time per frame, with the main
    // thread's, tells the frame's whole cost apart from the machine's load.
    const double cpuBefore = ProcessCpuMs();
    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        rs.OnRender();
        // Reading a pixel waits for the picture to be finished.
        benchmark::DoNotOptimize(gl->ReadPixels({}, 0, 0, 1, 1));
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // On a shared machine other programs' load comes and goes: the fastest frames and the median
    // tell the frame's own cost apart from its waits for a free core.
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        state.counters["fastestMs"] = frameMs.front();
        state.counters["tenthPercentileMs"] = frameMs[frameMs.size() / 10];
        state.counters["medianMs"] = frameMs[frameMs.size() / 2];
    }
    if (state.iterations() > 0)
        state.counters["allThreadsCpuMs"] =
            (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
    state.counters["cars"] = cars;
    auto* blur = rs.pipeline().GetFeature<Rendering::CustomMotionBlurFeature>();
    state.counters["blurred"] = blur && blur->renderPass() ? blur->renderPass()->drawnFrames() : 0;
    rs.SetBackend(nullptr);
    race.reset();
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
