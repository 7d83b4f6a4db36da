#pragma once
// Registration of the registry asset, the minimap asset and every type the registry's lists name
// (hub/assets) under their class names, for loading them from data/assets. The channels and
// variables among them are also registered by RegisterEventAssetTypes, with the rest of the event
// framework's types.
#include "engine/assets/AssetStore.h"

namespace Pellucor::Quarnvane {

void RegisterRegistryAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Quarnvane
