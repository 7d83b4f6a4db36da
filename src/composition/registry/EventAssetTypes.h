#pragma once
// Registration of the event framework's asset types (every channel, variable, reference and runtime
// set) under their class names, for loading them from data/assets.
#include "engine/assets/AssetStore.h"

namespace Pellucor::Quarnvane {

void RegisterEventAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Quarnvane
