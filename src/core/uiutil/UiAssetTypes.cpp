/*
 * Makes ScreenshotSettings known to the given store under its class name.
 */
#include "core/uiutil/UiAssetTypes.h"

#include "core/uiutil/ScreenshotSettings.h"

namespace Pellucor::Utils {

void RegisterUiAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<ScreenshotSettings>("ScreenshotSettings");
}

}  // namespace Pellucor::Utils
