#pragma once
// The registry's asset types in groups, one source file each, so that no one file instantiates the
// reading and writing of every type (RegisterRegistryAssetTypes calls them all).
#include "engine/assets/AssetStore.h"

namespace Pellucor::Quarnvane {

// The definitions of cars, parts, fuels, card packs, tracks and avatars, the profile and its reward lists.
void RegisterDefinitionAssetTypes(Engine::AssetStore& store);
// The store's items, products, offers and purchase channel.
void RegisterProductAssetTypes(Engine::AssetStore& store);
// The remote economy sheets.
void RegisterSheetAssetTypes(Engine::AssetStore& store);
// The settings of cars, cameras, haptics, input, buttons and the frame-rate counter.
void RegisterSettingsAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Quarnvane
