#pragma once
// The designer's side of the game: asset types known to the data files, and the scenes.
namespace Engine {
class AssetStore;
class SceneManager;
}  // namespace Engine

namespace Pellucor::Quarnvane::Content {

inline constexpr const char* kBootSceneName = "Bootstrap";

// Every asset type the data files may name.
void RegisterAssetTypes(Engine::AssetStore& store);
// The boot scene and the scenes the boot merges into it ("Managers", "Menus").
void RegisterScenes(Engine::SceneManager& scenes);

}  // namespace Pellucor::Quarnvane::Content
