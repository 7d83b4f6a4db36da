#include "composition/registry/RegistryAssetTypeGroups.h"

#include "composition/registry/RegistryAssets.h"

namespace Pellucor::Quarnvane {

void RegisterDefinitionAssetTypes(Engine::AssetStore& store) {
    store.RegisterType<Avatars>("Avatars");
    store.RegisterType<BotUsernameList>("BotUsernameList");
    store.RegisterType<CarCard>("CarCard");
    store.RegisterType<CarDefinitionList>("CarDefinitionList");
    store.RegisterType<CarPart>("CarPart");
    store.RegisterType<CarPartList>("CarPartList");
    store.RegisterType<CardPack>("CardPack");
    store.RegisterType<CardPackRewards>("CardPackRewards");
    store.RegisterType<Colors>("Colors");
    store.RegisterType<Fuel>("Fuel");
    store.RegisterType<LevelUpPackRewardList>("LevelUpPackRewardList");
    store.RegisterType<LevelUpRewardImages>("LevelUpRewardImages");
    store.RegisterType<Pellucorians>("Pellucorians");
    store.RegisterType<PlayerProfile>("PlayerProfile");
    store.RegisterType<RaceRewardCardPackCycle>("RaceRewardCardPackCycle");
    store.RegisterType<RaceScoreboard>("RaceScoreboard");
    store.RegisterType<TrackList>("TrackList");
    store.RegisterType<TutorialStepsList>("TutorialStepsList");
}

}  // namespace Pellucor::Quarnvane
