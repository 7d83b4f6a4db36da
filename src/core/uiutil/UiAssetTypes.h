#pragma once
// Registration of the UI utilities' asset types under their class names, for loading them from
// data/assets.
#include "engine/assets/AssetStore.h"

namespace Pellucor::Utils {

void RegisterUiAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Utils
