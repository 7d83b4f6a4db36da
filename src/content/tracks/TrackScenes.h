#pragma once
// Registers every track described in <dataDir>/tracks/*.json as a scene: its builder under the
// scene name (the file's name without ".json") and the scene's address in the content catalogue,
// so the track loader can load it by address. A file that cannot be read or does not pass the
// checks is logged with its name and registered as nothing.
#include <string>
#include <vector>

namespace Engine {
class SceneManager;
}

namespace Pellucor::Quarnvane::Content {

struct TrackSceneRegistration {
    std::vector<std::string> scenes;  // registered scene names, in file-name order
    std::vector<std::string> errors;  // one message per rejected file, naming it
};

TrackSceneRegistration RegisterTrackScenes(Engine::SceneManager& scenes, const std::string& dataDir);

}  // namespace Pellucor::Quarnvane::Content
