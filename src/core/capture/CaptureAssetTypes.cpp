/*
 * Ties the asset type name "ScreenshotSettings" to its class in the given store.
 */
#include "core/capture/CaptureAssetTypes.h"

#include "core/capture/ScreenshotSettings.h"

namespace Pellucor::Utils {

void RegisterCaptureAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<ScreenshotSettings>("ScreenshotSettings");
}

}  // namespace Pellucor::Utils
