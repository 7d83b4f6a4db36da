/*
 * Registers the types of the remote economy sheets, which come from a single asset list.
 */
#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"
#include "hub/assets/Economy.h"

namespace Pellucor::Quarnvane {

void RegisterSheetAssetTypes(Engine::AssetStore& store) {
    QV_ASSETS_ECONOMY(QV_REGISTER_ASSET_TYPE)
}

}  // namespace Pellucor::Quarnvane
