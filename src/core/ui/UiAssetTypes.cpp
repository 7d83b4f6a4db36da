/*
 * Registers ScreenshotSettings with the given store, keyed by its class name.
 */
#include "core/ui/UiAssetTypes.h"

#include "core/ui/ScreenshotSettings.h"

namespace Pellucor::Utils {

void RegisterUiAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<ScreenshotSettings>("ScreenshotSettings");
}

}  // namespace Pellucor::Utils
