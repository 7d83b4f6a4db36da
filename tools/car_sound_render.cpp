// Renders a car's sound through the gears to a WAV file, for listening and checking with sox: the
// player's car of a model (Falcon unless named) ramps from standstill to top speed over six
// seconds on dirt, with the listener riding on it, mixed by OpenAL's loopback device at 48 kHz.
//
//   car_sound_render <out.wav> [car model]
#include <stdlib.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "composition/links/Links.h"
#include "composition/registry/EventAssetTypes.h"
#include "composition/registry/RegistryAssetTypes.h"
#include "content/cars/CarTemplates.h"
#include "content/sound/GameSounds.h"
#include "core/events/VoidEventChannel.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/serialization/Enum.h"
#include "engine/time/Clock.h"
#include "hub/DV.h"
#include "hub/assets/Cars.h"
#include "hub/assets/Events/Player.h"
#include "hub/assets/Events/Race.h"
#include "profile/definitions/CarDefinitionList.h"
#include "race/RaceLayers.h"
#include "race/car/CarController.h"
#include "race/car/DriftBoost.h"
#include "race/events/PlayerSpawnedEventChannel.h"

using namespace Pellucor::Quarnvane;

namespace {

// The sample rate must divide evenly by the frame rate, since each game frame renders kRate / kFps
// samples per channel: 48000 / 60 = 800. A remainder would be cut off and the sound would drift
// from the game's time.
constexpr int kRate = 48000;
constexpr int kFps = 60;

// Takes interleaved left and right samples and writes them as 16-bit PCM. Returns false if the
// file cannot be opened or closed.
bool WriteWav(const std::string& path, const std::vector<float>& stereo) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // The bytes go out in the machine's own order, and WAV fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    // Two bytes for each float, counting both channels: eight seconds give 768000 samples and
    // 1536000 bytes.
    const auto bytes = static_cast<std::uint32_t>(stereo.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the format
    // chunk and 8 for the data header make 36, plus the samples.
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    // The format chunk is 16 bytes: PCM, two channels, the rate, 192000 bytes per second, 4 bytes
    // per stereo frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(2);
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float s : stereo) {
        // Clamped before scaling because a loud mix can pass 1.0, which would not fit in 16 bits.
        // 1.0 becomes 32767 and -1.0 becomes -32767.
        const auto v =
            static_cast<std::int16_t>(std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f));
        std::fwrite(&v, 2, 1, f);
    }
    return std::fclose(f) == 0;
}

// The profile the hub loads and saves lives in a fresh temporary folder, not the player's.
std::filesystem::path TemporarySaveFolder() {
    std::string dir = (std::filesystem::temp_directory_path() / "qv-car-sound-render-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so dir holds the real folder name
    // afterwards. An empty path tells main that it failed.
    if (!mkdtemp(dir.data())) return {};
    Engine::Files::SetSaveFolder(dir);
    Engine::PreferenceStore::SetCurrent(
        std::make_shared<Engine::PreferenceStore>(std::filesystem::path(dir) / "prefs.json"));
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: car_sound_render <out.wav> [car model]\n");
        return 2;
    }
    CarName model = CarName::Falcon;
    if (argc > 2) {
        const std::optional<CarName> named = Engine::EnumFromString<CarName>(argv[2]);
        if (!named) {
            std::fprintf(stderr, "no car model %s\n", argv[2]);
            return 2;
        }
        model = *named;
    }
    const char* env = std::getenv("QV_DATA");
    const std::string data = env && *env ? env : Engine::DefaultDataDir();
    const std::filesystem::path save = TemporarySaveFolder();
    if (save.empty()) {
        std::fprintf(stderr, "no temporary save folder\n");
        return 1;
    }
    Engine::Debug::SetSink({});
    Game::RaceLayers::SetUp();
    Engine::AssetStore& store = Engine::AssetStore::Current();
    // The asset types are registered before LoadFolder reads the assets that use them.
    RegisterEventAssetTypes(store);
    RegisterRegistryAssetTypes(store);
    // LoadFolder's result is true on failure while the other two return true on success, hence the
    // mixed negation. The order also loads the assets before the car templates and sounds.
    if (store.LoadFolder(data + "/assets") || !Content::RegisterCarTemplates(store, data + "/cars") ||
        !Content::LoadGameSounds(store, data)) {
        std::fprintf(stderr, "cannot load the data in %s\n", data.c_str());
        return 1;
    }
    Pellucor::Quarnvane::CarLinks::Install();
    Engine::RuntimeSettings settings;
    // Each StepFrame advances the virtual clock by exactly 1/60 s, whatever the real time taken,
    // to match the 800 samples rendered after it.
    settings.virtualFrameSeconds = 1.0f / kFps;
    auto runtime = std::make_unique<Engine::Runtime>(std::make_unique<Engine::VirtualClock>(), settings);
    std::string error;
    auto backend = Engine::OpenALAudioBackend::Create({.loopback = true, .loopbackRate = kRate}, &error);
    if (!backend) {
        std::fprintf(stderr, "no OpenAL loopback device: %s\n", error.c_str());
        return 1;
    }
    // Ownership moves to the audio system on the next line; this plain pointer is kept for Render
    // and must not be used after the runtime is reset.
    Engine::OpenALAudioBackend* openal = backend.get();
    runtime->GetSystem<Engine::AudioSystem>().SetBackend(std::move(backend));
    Engine::GameObject::Create("Hub")->AddComponent<DV>();
    runtime->StepFrame();

    Game::CarController* car = Content::CreateCar(model, Content::CarTemplateKind::LocalPlayer);
    if (!car) return 1;
    car->profile.isLocalPlayer = true;
    car->carDefinition = DVAssets::CarDefinitionList()->GetCarDefinition(model);
    Content::AddCarSound(*car);
    // The loop below sets the speed values itself, so the controller and its drift boost are
    // switched off to keep them from driving the car.
    car->SetEnabled(false);
    if (car->driftBoost) car->driftBoost->SetEnabled(false);
    // As a child of the car the listener moves with it, so distance does not change the sound.
    Engine::GameObject::Create("Ears", car->transform())->AddComponent<Engine::AudioListener>();
    DVAssets::PlayerSpawnedChannel()->RaiseEvent(car);
    car->SetIsCameraTarget(true);
    DVAssets::RaceStartedChannel()->RaiseEvent();
    car->isGrounded = true;

    std::vector<float> out;
    // Six seconds of ramp and two held at top speed.
    const int seconds = 8;
    for (int frame = 0; frame < seconds * kFps; ++frame) {
        const float t = static_cast<float>(frame) / kFps;
        // Frame 180 is t = 3 s and gives 0.5; from frame 360 on the value stays at 1.
        car->speedFactor = car->velocityFactor = std::fmin(1.0f, t / 6.0f);
        runtime->StepFrame();
        const std::vector<float> block = openal->Render(kRate / kFps);
        out.insert(out.end(), block.begin(), block.end());
    }
    // The game is torn down while the temporary save folder is still set, so anything saved on the
    // way out lands there and is removed with it.
    runtime.reset();
    Engine::Files::SetSaveFolder({});
    std::filesystem::remove_all(save);
    if (!WriteWav(argv[1], out)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d s of %s through the gears\n", argv[1], seconds, Engine::EnumToString(model).c_str());
    return 0;
}
