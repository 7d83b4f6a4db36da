// Draws the minimap and race-line pictures of every track scene and writes them, with the assets
// the game loads, into the data folder's tracks/pictures.
//
//   track_pictures [--data DIR] [--minimap PIXELS] [--raceline PIXELS] [SCENE...]
//
// Without scene names every track described in DIR/tracks is drawn. The minimaps are rendered from
// the road meshes offscreen (EGL) with the minimap material's passes. Run it again after changing a
// track description and ship the files it writes with the data.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/tracks/TrackScenes.h"
#include "engine/core/Runtime.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Clock.h"
#include "presentation/track/MinimapGenerator.h"
#include "race/RaceLayers.h"
#include "race/loading/TrackSetup.h"
#include "race/pictures/TrackPicture.h"
#include "race/pictures/TrackPictures.h"

namespace {

using namespace Pellucor::Quarnvane;

// Returns 2 rather than void so that main can end with `return Usage()`. Exit code 2 means that no
// track was attempted, while 1 means that the run went through with errors.
int Usage() {
    std::fprintf(stderr,
                 "usage: track_pictures [--data DIR] [--minimap PIXELS] [--raceline PIXELS] [SCENE...]\n");
    return 2;
}

// Accepts a whole decimal number from 1 to 8192 and leaves `out` untouched on failure. The end
// pointer must reach the terminator, so "512px" is refused at the 'p'. Empty text parses as 0 and
// fails the lower bound, and a number too big for long is clamped by strtol and fails the upper
// one.
bool ParseSize(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 1 || value > 8192) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = Engine::DefaultDataDir();
    TrackPictureOptions options;
    std::set<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last, with no value after it, matches none of the value branches and
        // falls through to the '-' test, which prints the usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue) {
            // The increment consumes the value, so the loop does not take it for a scene name.
            dataDir = argv[++i];
        } else if (arg == "--minimap" && hasValue) {
            if (!ParseSize(argv[++i], options.minimapResolution)) return Usage();
        } else if (arg == "--raceline" && hasValue) {
            int size = 0;
            if (!ParseSize(argv[++i], size)) return Usage();
            // One number sets both sides: `--raceline 512` gives {512, 512}.
            options.raceLineResolution = {size, size};
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            wanted.insert(arg);
        }
    }

    Engine::Debug::SetSink(Engine::Debug::StdoutSink());
    std::string glError;
    // Declared before the runtime and the material, so it is destroyed after them. It also has to
    // exist before the GL backend is installed and the material created.
    std::unique_ptr<Engine::EglContext> context = Engine::EglContext::Create(glError);
    if (!context) {
        std::fprintf(stderr, "track_pictures: no offscreen OpenGL: %s\n", glError.c_str());
        return 2;
    }
    Engine::Runtime runtime(std::make_unique<Engine::VirtualClock>());
    Engine::RenderSystem::Get().SetBackend(std::make_unique<Engine::GlRenderBackend>());
    const Engine::MaterialPtr minimapMaterial = Track::Minimap::MinimapGenerator::CreateMaterial();
    // Captures the material by reference, so the callback may be called only while main's
    // `minimapMaterial` is alive. Only the asset's bounds and the texture are handed on; if either
    // pointer is null the result is nullopt.
    options.drawMinimap =
        [&minimapMaterial](const Game::TrackSetup& setup,
                           int resolution) -> std::optional<std::pair<Engine::Bounds, Engine::Texture2DPtr>> {
        auto [asset, texture] = Track::Minimap::MinimapGenerator::GenerateMinimapAsset(
            setup, setup.Name, *minimapMaterial, resolution);
        if (!asset || !texture) return std::nullopt;
        return std::make_pair(asset->bounds, std::move(texture));
    };
    Game::RaceLayers::SetUp();
    TrackPictureFile::SetDataFolder(dataDir);

    const Content::TrackSceneRegistration registration =
        Content::RegisterTrackScenes(runtime.scenes(), dataDir);
    // Registration errors do not stop the run: the scenes that did register are still processed,
    // but the exit code becomes 1.
    for (const std::string& error : registration.errors)
        std::fprintf(stderr, "track_pictures: %s\n", error.c_str());

    int written = 0, failed = 0;
    for (const std::string& scene : registration.scenes) {
        if (!wanted.empty() && !wanted.count(scene)) continue;
        wanted.erase(scene);
        // Fresh for each scene, so a message from an earlier one cannot show up in a later
        // failure.
        std::string error;
        switch (TrackPictures::MakeForScene(runtime.scenes(), scene, options, error)) {
            case TrackPictures::SceneResult::Written:
                std::printf("%s: pictures written\n", scene.c_str());
                ++written;
                break;
            // Counts as neither written nor failed, so a skipped scene does not change the exit
            // code.
            case TrackPictures::SceneResult::Skipped:
                std::printf("%s: not a race track, skipped\n", scene.c_str());
                break;
            case TrackPictures::SceneResult::Failed:
                std::fprintf(stderr, "track_pictures: %s: %s\n", scene.c_str(), error.c_str());
                ++failed;
                break;
        }
        // Runs after every outcome, failed and skipped ones included, before the next scene is
        // started.
        runtime.StepFrame();  // finishes the unload
    }
    // Names still here matched no registered scene, since a match is erased before drawing. Each
    // counts as a failure: two good names and one misspelt give exit code 1.
    for (const std::string& scene : wanted) {
        std::fprintf(stderr, "track_pictures: no track scene named %s\n", scene.c_str());
        ++failed;
    }
    std::printf("%d track(s) drawn into %s/%s\n", written, dataDir.c_str(), options.outputFolder.c_str());
    return failed == 0 && registration.errors.empty() ? 0 : 1;
}
