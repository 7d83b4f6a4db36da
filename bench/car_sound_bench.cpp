// Cost of the car sound per frame: the sound controllers of four cars (the player's and three
// bots') through a scripted drive that ramps the speed through the gears, changes the surface,
// jumps and boosts. Only the controllers' frame step is timed (once more per frame than the runtime
// steps them, so their clocks run twice as fast); the engine's mixing is not.
#include <benchmark/benchmark.h>
#include "BenchSupport.h"

#include <stdlib.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cars/CarTemplates.h"
#include "content/sound/GameSounds.h"
#include "core/events/VoidEventChannel.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "presentation/sound/CarSoundController.h"
#include "profile/definitions/CarDefinitionList.h"
#include "race/RaceLayers.h"
#include "race/car/CarCompanions.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/PlayerSpawnedEventChannel.h"

using namespace Pellucor::Quarnvane;

namespace {

// Measures the time four car sound controllers take for one Update each, while a scripted drive
// feeds them changing car values. Setup goes in one order: temporary save folder, asset types and
// data, hub, then cars with their sound and the events that announce them. From then on one lambda
// writes speed, drift, grounding, boost and surface straight into the cars as functions of a
// shared frame counter, so a given frame has the same input in every run. After 120 warm-up frames
// the timed loop pauses the timer for the script and the runtime step and resumes it for the four
// updates alone.
constexpr float kFrame = 1.0f / 60.0f;

// The profile the hub loads and saves lives in a fresh temporary folder, not the player's.
std::filesystem::path TemporarySaveFolder() {
    std::string dir = (std::filesystem::temp_directory_path() / "qv-car-sound-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so it needs the writable string, and dir
    // holds the real folder name only after this call. A failure gives an empty path, which the
    // benchmark checks before it goes on.
    if (!mkdtemp(dir.data())) return {};
    Engine::Files::SetSaveFolder(dir);
    Engine::PreferenceStore::SetCurrent(
        std::make_shared<Engine::PreferenceStore>(std::filesystem::path(dir) / "prefs.json"));
    return dir;
}

void BM_CarSoundFourCarsPerFrame(benchmark::State& state) {
    const std::filesystem::path save = TemporarySaveFolder();
    if (save.empty()) return state.SkipWithError("no temporary save folder");
    Game::RaceLayers::SetUp();
    Engine::Debug::SetSink({});
    Engine::AssetStore& store = Engine::AssetStore::Current();
    // The store is shared by the whole process, and the library may call this function several
    // times while it settles on an iteration count, so each call empties the store before
    // registering the types and loading again.
    store.Clear();
    RegisterEventAssetTypes(store);
    RegisterRegistryAssetTypes(store);
    // The three loaders report in opposite senses: LoadFolder returns an error that tests true on
    // failure, while the other two return false, hence the negation on those alone.
    if (store.LoadFolder(BenchSupport::DataDir() + "/assets") ||
        !Content::RegisterCarTemplates(store, BenchSupport::DataDir() + "/cars") ||
        !Content::LoadGameSounds(store, BenchSupport::DataDir()))
        return state.SkipWithError("cannot load the designer data");
    CarLinks::Install();
    DV::ResetForTests();
    Engine::RuntimeSettings settings;
    settings.virtualFrameSeconds = kFrame;
    auto runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>(), settings);
    Engine::GameObject::Create("Hub")->AddComponent<DV>();
    // One frame is stepped with the hub in place before the code below reads anything through
    // DVAssets.
    runtime->StepFrame(kFrame);
    Engine::GameObject::Create("Ears")->AddComponent<Engine::AudioListener>();

    const CarName models[] = {CarName::Falcon, CarName::Delta, CarName::Illusion, CarName::Thunder};
    Game::CarController* cars[4] = {};
    CarSoundController* sounds[4] = {};
    for (int i = 0; i < 4; ++i) {
        cars[i] = Content::CreateCar(models[i], i == 0 ? Content::CarTemplateKind::LocalPlayer
                                                       : Content::CarTemplateKind::RemotePlayer);
        cars[i]->profile.isLocalPlayer = i == 0;
        cars[i]->carDefinition = DVAssets::CarDefinitionList()->GetCarDefinition(models[i]);
        Content::AddCarSound(*cars[i]);
        // The controller and its boost are switched off so that the values the script writes are
        // not competing with the car's own driving logic.
        cars[i]->SetEnabled(false);
        if (cars[i]->driftBoost) cars[i]->driftBoost->SetEnabled(false);
        cars[i]->transform()->SetPosition({static_cast<float>(i) * 4.0f, 0, 0});
        sounds[i] = cars[i]->soundController;
        // The car is announced only after its definition, sound and position are set, so a
        // listener never receives a half-built one.
        DVAssets::PlayerSpawnedChannel()->RaiseEvent(cars[i]);
    }
    cars[0]->SetIsCameraTarget(true);
    DVAssets::RaceStartedChannel()->RaiseEvent();

    const Game::SurfaceType surfaces[] = {Game::SurfaceType::Dirt, Game::SurfaceType::Gravel,
                                          Game::SurfaceType::Asphalt, Game::SurfaceType::Snow};
    long frame = 0;
    auto script = [&] {
        const float t = static_cast<float>(frame) * kFrame;
        for (int i = 0; i < 4; ++i) {
            Game::CarController* car = cars[i];
            // The sine is scaled into 0 to 1, and adding i shifts each car by one radian, so the
            // four are at different speeds in the same frame.
            car->speedFactor = car->velocityFactor = 0.5f + 0.5f * std::sin(t * 0.7f + static_cast<float>(i));
            car->driftFactor = 0.6f * std::sin(t * 1.3f + static_cast<float>(i));
            // A car is off the ground for the first second of each six, and the offset of i
            // seconds staggers the jumps: at t = 0 car 0 is in the air while car 2, at 2 seconds,
            // is grounded.
            car->isGrounded = std::fmod(t + static_cast<float>(i), 6.0f) > 1.0f;
            car->driftBoost->isBoostingManually = std::fmod(t, 8.0f) > 6.0f;
            // The level falls from 1 towards 0 over eight seconds and then jumps back. Boosting
            // covers the last two of them, so it starts at 1 - 6/8 = 0.25.
            car->driftBoost->normalizedActualTankLevel = 1.0f - std::fmod(t, 8.0f) / 8.0f;
            // The surface changes every 120 frames, two seconds of script time, and i keeps the
            // cars on different ones: at frame 240 car 3 gets index (2 + 3) % 4 = 1, Gravel.
            if (frame % 120 == 0)
                Game::CarCompanions::SetCurrentTrackMaterial(*sounds[i], surfaces[(frame / 120 + i) % 4]);
        }
        ++frame;
    };
    // The frames between the timed steps let the sources advance as in a race.
    for (int i = 0; i < 120; ++i) {
        script();
        runtime->StepFrame(kFrame);
    }
    for (auto _ : state) {
        state.PauseTiming();
        script();
        runtime->StepFrame(kFrame);
        state.ResumeTiming();
        for (CarSoundController* sound : sounds) sound->Update();
    }
    // Without this explicit reset the runtime would be destroyed only when the function returns,
    // after the hub had been reset and the save folder deleted.
    runtime.reset();
    DV::ResetForTests();
    Engine::Files::SetSaveFolder({});
    std::filesystem::remove_all(save);
}
BENCHMARK(BM_CarSoundFourCarsPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
