#pragma once
// Starts the asynchronous load of a track scene by its address. The track manager follows the
// returned handle's progress and result.
#include <string>
#include <vector>

#include "engine/assets/Addresses.h"

namespace Engine {
class Scene;
}

namespace Pellucor::Quarnvane {

class TrackLoader {
public:
    // Load priority of track scenes: ahead of the assets loaded meanwhile.
    static constexpr int kLoadPriority = 100;

    // Loads the scene behind the address additively over the loaded scenes and activates it as
    // soon as it has loaded. A scene name without a location gives a handle that fails.
    static Engine::LoadHandle<Engine::SceneInstance> LoadTrack(const std::string& sceneName);
    // Local scene copies exist only in a designer's editor: the game has none, so these give no
    // scene and no paths.
    static Engine::Scene* LoadTestTrack(const std::string& trackName);
    static std::vector<std::string> GetScenePaths(const std::string& sceneName);
};

}  // namespace Pellucor::Quarnvane
