/*
 * Turns a folder of track descriptions into scenes that can be loaded by name. The paths are
 * gathered and sorted first, then one set of zone looks is read, and each description that passes
 * its checks is captured in a builder together with those looks. An unreadable folder ends the
 * work with no scene registered, while a bad track file costs only its own scene.
 */
#include "content/tracks/TrackScenes.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackDescription.h"
#include "content/tracks/ZoneLook.h"
#include "engine/assets/Addresses.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Debug.h"
#include "race/RaceLayers.h"

namespace Pellucor::Quarnvane::Content {

TrackSceneRegistration RegisterTrackScenes(Engine::SceneManager& scenes, const std::string& dataDir) {
    namespace fs = std::filesystem;
    TrackSceneRegistration result;
    Game::RaceLayers::SetUp();
    const fs::path folder = fs::path(dataDir) / "tracks";
    std::vector<fs::path> files;
    std::error_code ec;
    // The listing does not descend into subfolders, so looks/ZoneLooks.json is not taken for a
    // track. A failed step sets ec and ends the loop; the check below then drops even the paths
    // already found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        result.errors.push_back(folder.string() + ": " + ec.message());
        Engine::Debug::LogError("Track scenes: " + result.errors.back());
        return result;
    }
    // Directory iteration has no specified order; sorting keeps registration and result.scenes in
    // the same order on each run.
    std::sort(files.begin(), files.end());
    // Every track of a zone is drawn in the zone's look; bad looks leave the default one.
    auto looks = std::make_shared<ZoneLooks>();
    // A failure here adds to result.errors but does not stop the tracks, so errors and scenes can
    // both be filled.
    if (std::string error; !LoadZoneLooks((folder / "looks" / "ZoneLooks.json").string(), *looks, error)) {
        result.errors.push_back(error);
        Engine::Debug::LogError("Track scenes: " + error);
    }
    for (const fs::path& file : files) {
        auto description = std::make_shared<TrackDescription>();
        std::string error;
        const std::string sceneName = file.stem().string();
        if (!LoadTrackDescription(file.string(), *description, error)) {
            result.errors.push_back(error);
            Engine::Debug::LogError("Track scenes: " + error);
            continue;
        }
        // The match is exact: Coast.json must carry the name "Coast", since the file's stem
        // becomes both scene name and address.
        if (description->name != sceneName) {
            result.errors.push_back(file.string() + ": name \"" + description->name +
                                    "\" differs from the file's scene name \"" + sceneName + "\"");
            Engine::Debug::LogError("Track scenes: " + result.errors.back());
            continue;
        }
        // The description was read and checked once; loading the scene only builds it.
        scenes.RegisterScene(sceneName, [description, looks](Engine::Scene&) {
            TrackBuilder::Build(*description, looks->Of(description->zone));
        });
        Engine::Addresses::Get().AddSceneLocation(sceneName, sceneName);
        result.scenes.push_back(sceneName);
    }
    return result;
}

}  // namespace Pellucor::Quarnvane::Content
