# The game's layers above the engine and the platform stand-ins, lowest first. A file may include
# headers of its own layer and of the layers below it (the engine and the platform always); the
# build fails on any other include of a game header. A lower layer reaches a higher one through a
# channel, a hook or a small interface that it declares itself.
set(QV_LAYERS
  core            # machinery: channel and callback types, variables, sets, logging, utilities
  ui/framework    # menu navigation, popups, widgets, menu sounds
  devtools        # the developer menu and GUI; higher layers register their tools with it
  services        # interfaces of the advert, analytics and frame-rate services
  store           # the store's catalogue: products, offers, purchase channels
  profile         # definitions, the player profile, its records, storage and economy rules
  online          # remote configuration, the economy sheets and their downloads
  localization    # texts and formatting
  race            # tracks, the race, cars, bots, input
  presentation    # car visuals, cameras, effects and sound
  ui/race         # race screens and tutorials
  ui/menus        # main menu, popups and progression screens
  root            # the composition root: the hub, the registry, the boot
  content)        # the designer's side: scenes and templates built from data/

# The folders of each layer (relative to src/); a layer named after a folder holds that folder.
set(QV_LAYER_core core)
set(QV_LAYER_core_EXCLUDE core/boot core/hub core/registry)
set(QV_LAYER_root core/boot core/hub core/registry)
foreach(layer ${QV_LAYERS})
  if(NOT DEFINED QV_LAYER_${layer})
    set(QV_LAYER_${layer} ${layer})
  endif()
endforeach()

# The hub's interface: declarations that every layer may include although the hub itself is
# built in the root (its getters hand out assets of every layer, declared but not defined here).
set(QV_HUB_INTERFACE
  core/hub/DV.h core/hub/DVAssetList.h core/hub/Services.h
  core/registry/AssetRegistry.h core/registry/RegistryTypes.h)

# Includes that still point up, each as "file -> header". The list may only shrink: the check
# fails on an entry that no longer occurs, so a cut knot is removed here too.
set(QV_UPWARD_INCLUDES
  "profile/CarPart.cpp -> online/RemoteRaceRewards.h"
  "profile/CardPack.cpp -> online/AbstractRemoteEconomyObject.h"
  "profile/CardPack.cpp -> online/RemoteCarPackRotation.h"
  "profile/CardPack.cpp -> online/RemoteConfig.h"
  "profile/LevelUpRewardImages.h -> online/RemotePlayerProgressionRewards.h"
  "profile/PlayerProfile.cpp -> online/RemoteConfig.h"
  "profile/PlayerProfile.cpp -> race/input/InputReader.h"
  "profile/PlayerProfile.h -> online/RemoteRaceRewards.h"
  "profile/PlayerProfile.h -> online/RemoteStoreOffers.h"
  "profile/PlayerProfile.h -> race/input/JoystickConfiguration.h"
  "profile/PlayerProfileCardPacks.cpp -> online/AbstractRemoteEconomyObject.h"
  "profile/PlayerProfileCardPacks.cpp -> online/RemoteConfig.h"
  "profile/PlayerProfileCardPacks.cpp -> online/RemoteCuratedCardPacks.h"
  "profile/PlayerProfileOffers.cpp -> online/RemoteBonusCardRotation.h"
  "profile/PlayerProfileOffers.cpp -> online/RemoteConfig.h"
  "profile/PlayerProfileOffers.cpp -> online/RemoteDailyDeals.h"
  "profile/PlayerProfileOffers.cpp -> online/RemoteQuarnStashTiers.h"
  "profile/PlayerProfileOffers.cpp -> online/RemoteStartPackage.h"
  "profile/PlayerProfileProgression.cpp -> online/RemotePlayerProgression.h"
  "profile/PlayerProfilePurchases.cpp -> online/RemoteConfig.h"
  "profile/PlayerProfilePurchases.cpp -> online/RemoteQuarnStashTiers.h"
  "profile/PlayerProfilePurchases.cpp -> online/RemoteStartPackage.h"
  "profile/PlayerProfilePurchases.cpp -> online/RemoteStoreOffers.h"
  "profile/PlayerProfileRaces.cpp -> race/events/CarFinishedEventChannel.h"
  "profile/PlayerProfileRaces.cpp -> race/events/RaceFinishedEventChannel.h"
  "profile/PlayerProfileRaces.cpp -> online/RemoteRaceRewards.h"
  "profile/TrackInfo.h -> race/pictures/MinimapAsset.h"
  "profile/TutorialStepsList.cpp -> ui/menus/MenuTutorialPopup.h"
  "profile/records/PlayerProfileRecords.cpp -> online/RemoteQuarnStashTiers.h"
  "profile/records/PlayerProfileRecords.h -> online/RemoteBonusCardRotation.h"
  "store/DynamicSoftProduct.h -> profile/Wallet.h"
  "store/SoftProduct.h -> profile/Wallet.h"
  "store/StoreItem.cpp -> profile/PlayerProfile.h"
  "store/StoreItem.h -> profile/GameEnums.h"
  "store/StoreOfferSetting.h -> profile/OfferData.h"
  "store/events/PurchaseUpdatedChannel.h -> profile/IapProduct.h"
)
