#include "core/registry/RegistryAssetTypes.h"

#include "race/pictures/MinimapAsset.h"

#include "core/registry/AssetRegistry.h"
#include "core/registry/RegistryAssets.h"

namespace Pellucor::Quarnvane {

void RegisterRegistryAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<AssetRegistry>("AssetRegistry");
    store.RegisterType<MinimapAsset>("MinimapAsset");
    store.RegisterType<Avatars>("Avatars");
    store.RegisterType<BotUsernameList>("BotUsernameList");
    store.RegisterType<ButtonScaleCurve>("ButtonScaleCurve");
    store.RegisterType<CarCard>("CarCard");
    store.RegisterType<CarDefinitionList>("CarDefinitionList");
    store.RegisterType<CarPart>("CarPart");
    store.RegisterType<CarPartList>("CarPartList");
    store.RegisterType<CarPhysicsSettings>("CarPhysicsSettings");
    store.RegisterType<CardGainRarityMultiplierSettings>("CardGainRarityMultiplierSettings");
    store.RegisterType<CardPack>("CardPack");
    store.RegisterType<CardPackRewards>("CardPackRewards");
    store.RegisterType<Colors>("Colors");
    store.RegisterType<FPSCounter>("FPSCounter");
    store.RegisterType<FollowCameraSettings>("FollowCameraSettings");
    store.RegisterType<Fuel>("Fuel");
    store.RegisterType<Gui::GUISkin>("GUISkin");
    store.RegisterType<HapticEffectList>("HapticEffectList");
    store.RegisterType<HapticFeedbackSettings>("HapticFeedbackSettings");
    store.RegisterType<IapProduct>("IapProduct");
    store.RegisterType<InputReader>("InputReader");
    store.RegisterType<JoystickConfiguration>("JoystickConfiguration");
    store.RegisterType<LevelUpPackRewardList>("LevelUpPackRewardList");
    store.RegisterType<LevelUpRewardImages>("LevelUpRewardImages");
    store.RegisterType<Pellucorians>("Pellucorians");
    store.RegisterType<PlayerProfile>("PlayerProfile");
    store.RegisterType<PurchaseStartedChannel>("PurchaseStartedChannel");
    store.RegisterType<RaceRewardCardPackCycle>("RaceRewardCardPackCycle");
    store.RegisterType<RaceScoreboard>("RaceScoreboard");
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
    store.RegisterType<RuntimeCarPhysicsSettings>("RuntimeCarPhysicsSettings");
    store.RegisterType<ScaleCurveTypes>("ScaleCurveTypes");
    store.RegisterType<SoftProduct>("SoftProduct");
    store.RegisterType<StoreItem>("StoreItem");
    store.RegisterType<StoreOfferSetting>("StoreOfferSetting");
    store.RegisterType<TrackList>("TrackList");
    store.RegisterType<TutorialStepsList>("TutorialStepsList");
    store.RegisterType<VehicleRuntimeValues>("VehicleRuntimeValues");
    store.RegisterType<VideoProduct>("VideoProduct");
}

}  // namespace Pellucor::Quarnvane
