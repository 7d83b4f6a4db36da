/*
 * Makes the asset types known to the store: two directly, each under its class name as text, the
 * others through four group functions called in turn.
 */
#include "core/registry/RegistryAssetTypes.h"

#include "race/pictures/MinimapAsset.h"

#include "core/registry/AssetRegistry.h"
#include "core/registry/RegistryAssetTypeGroups.h"

namespace Pellucor::Quarnvane {

void RegisterRegistryAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<AssetRegistry>("AssetRegistry");
    store.RegisterType<MinimapAsset>("MinimapAsset");
    RegisterDefinitionAssetTypes(store);
    RegisterProductAssetTypes(store);
    RegisterSheetAssetTypes(store);
    RegisterSettingsAssetTypes(store);
}

}  // namespace Pellucor::Quarnvane
