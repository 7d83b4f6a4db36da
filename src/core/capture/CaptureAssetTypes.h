#pragma once
// Registration of the capture helpers' asset types (ScreenshotSettings) under their class names, for
// loading them from data/assets.
#include "engine/assets/AssetStore.h"

namespace Pellucor::Utils {

void RegisterCaptureAssetTypes(Engine::AssetStore& store);

}  // namespace Pellucor::Utils
