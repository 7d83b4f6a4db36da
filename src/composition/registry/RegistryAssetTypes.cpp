/*
 * Collects the registry's registrations into one call: two types by hand, then the five groups,
 * whose order does not matter.
 */
#include "composition/registry/RegistryAssetTypes.h"

#include "race/pictures/MinimapAsset.h"

#include "composition/registry/RegistryAssetTypeGroups.h"
#include "hub/AssetRegistry.h"

namespace Pellucor::Quarnvane {

void RegisterRegistryAssetTypes(Engine::AssetStore& store) {
    // The boot scene later looks up an asset of this class to give to its DV component.
    store.RegisterType<AssetRegistry>("AssetRegistry");
    store.RegisterType<MinimapAsset>("MinimapAsset");
    RegisterDefinitionAssetTypes(store);
    RegisterProductAssetTypes(store);
    RegisterSheetAssetTypes(store);
    RegisterSettingsAssetTypes(store);
    RegisterChannelAssetTypes(store);
}

}  // namespace Pellucor::Quarnvane
