#pragma once
// The designer's side of the game: asset types known to the data files, and the scenes.
#include <string>

namespace Engine {
class AssetStore;
class SceneManager;
}  // namespace Engine

namespace Pellucor::Quarnvane::Content {

inline constexpr const char* kBootSceneName = "Bootstrap";

// Every asset type the data files may name.
void RegisterAssetTypes(Engine::AssetStore& store);
// The boot scene and the scenes the boot merges into it ("Managers", "Menus"), the car templates
// of <dataDir>/cars and the track and garage scenes of <dataDir>/tracks. Installs the root's hooks
// first (InstallLinks): the game's one set-up call before the boot scene loads.
void RegisterScenes(Engine::SceneManager& scenes, const std::string& dataDir);

}  // namespace Pellucor::Quarnvane::Content
