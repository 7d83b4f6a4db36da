#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"

namespace Pellucor::Quarnvane {

void RegisterProductAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<IapProduct>("IapProduct");
    store.RegisterType<PurchaseStartedChannel>("PurchaseStartedChannel");
    store.RegisterType<SoftProduct>("SoftProduct");
    store.RegisterType<StoreItem>("StoreItem");
    store.RegisterType<StoreOfferSetting>("StoreOfferSetting");
    store.RegisterType<VideoProduct>("VideoProduct");
}

}  // namespace Pellucor::Quarnvane
