#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"

namespace Pellucor::Quarnvane {

void RegisterSheetAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<RemoteBonusCardRotation>("RemoteBonusCardRotation");
    store.RegisterType<RemoteBotSettings>("RemoteBotSettings");
    store.RegisterType<RemoteCarCardAmounts>("RemoteCarCardAmounts");
    store.RegisterType<RemoteCarCardCurrencyCosts>("RemoteCarCardCurrencyCosts");
    store.RegisterType<RemoteCarPackRotation>("RemoteCarPackRotation");
    store.RegisterType<RemoteCardPackContents>("RemoteCardPackContents");
    store.RegisterType<RemoteCuratedCardPacks>("RemoteCuratedCardPacks");
    store.RegisterType<RemoteDailyDeals>("RemoteDailyDeals");
    store.RegisterType<RemoteEscalatingDailyRewards>("RemoteEscalatingDailyRewards");
    store.RegisterType<RemoteFixedRaces>("RemoteFixedRaces");
    store.RegisterType<RemoteHardProducts>("RemoteHardProducts");
    store.RegisterType<RemotePlayerProgression>("RemotePlayerProgression");
    store.RegisterType<RemotePlayerProgressionRewards>("RemotePlayerProgressionRewards");
    store.RegisterType<RemoteQuarnStashTiers>("RemoteQuarnStashTiers");
    store.RegisterType<RemoteRaceRewards>("RemoteRaceRewards");
    store.RegisterType<RemoteSoftProducts>("RemoteSoftProducts");
    store.RegisterType<RemoteStartPackage>("RemoteStartPackage");
    store.RegisterType<RemoteStoreItems>("RemoteStoreItems");
    store.RegisterType<RemoteStoreOffers>("RemoteStoreOffers");
}

}  // namespace Pellucor::Quarnvane
