/*
 * Registers the types of the store's products, items and offer settings from their asset lists.
 */
#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"
#include "hub/assets/Store/HardProducts.h"
#include "hub/assets/Store/Items.h"
#include "hub/assets/Store/Items/ZoneOffers.h"
#include "hub/assets/Store/Settings.h"
#include "hub/assets/Store/Settings/ZoneOffers.h"
#include "hub/assets/Store/SoftProducts.h"
#include "hub/assets/Store/VideoProducts.h"

namespace Pellucor::Quarnvane {

void RegisterProductAssetTypes(Engine::AssetStore& store) {
    // The zone offers appear twice on purpose, once under the items and once under the settings:
    // these are two lists from two headers, and dropping either would lose the types that it alone
    // names.
    QV_ASSETS_STORE_HARDPRODUCTS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_STORE_ITEMS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_STORE_ITEMS_ZONEOFFERS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_STORE_SETTINGS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_STORE_SETTINGS_ZONEOFFERS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_STORE_SOFTPRODUCTS(QV_REGISTER_ASSET_TYPE)
    QV_ASSETS_STORE_VIDEOPRODUCTS(QV_REGISTER_ASSET_TYPE)
}

}  // namespace Pellucor::Quarnvane
