#pragma once
// Registration of the registry asset and of the registry's definition, product, settings and
// remote-economy asset types under their class names, for loading them from data/assets. The
// channels, variables and sets that the registry names are registered by RegisterEventAssetTypes.
#include "engine/assets/AssetStore.h"

namespace Pellucor::Quarnvane {

void RegisterRegistryAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Quarnvane
