/*
 * Lists the economy assets once as a macro and expands that list into getter declarations in
 * DVAssets. Each of the nineteen classes backs exactly one asset here. The header declares the
 * classes itself, so it does not depend on hub/RegistryTypes.h being included first.
 */
#pragma once
// Registry category Economy: the remote economy sheets.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
// These declarations must come before the list is expanded, since a qualified name such as
// Quarnvane::RemoteBotSettings has to be known already when a getter's return type uses it.
class RemoteBonusCardRotation;
class RemoteBotSettings;
class RemoteCarCardAmounts;
class RemoteCarCardCurrencyCosts;
class RemoteCarPackRotation;
class RemoteCardPackContents;
class RemoteCuratedCardPacks;
class RemoteDailyDeals;
class RemoteEscalatingDailyRewards;
class RemoteFixedRaces;
class RemoteHardProducts;
class RemotePlayerProgression;
class RemotePlayerProgressionRewards;
class RemoteQuarnStashTiers;
class RemoteRaceRewards;
class RemoteSoftProducts;
class RemoteStartPackage;
class RemoteStoreItems;
class RemoteStoreOffers;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_ECONOMY(X) \
    X(Economy, RemoteEscalatingDailyRewards, EscalatingDailyRewardSettings) \
    X(Economy, RemoteRaceRewards, RaceCostsAndRewards) \
    X(Economy, RemoteBonusCardRotation, RemoteBonusCardRotation) \
    X(Economy, RemoteBotSettings, RemoteBotSettings) \
    X(Economy, RemoteCarCardAmounts, RemoteCarCardAmounts) \
    X(Economy, RemoteCarCardCurrencyCosts, RemoteCarCardCurrencyCosts) \
    X(Economy, RemoteCardPackContents, RemoteCardPackContents) \
    X(Economy, RemoteCarPackRotation, RemoteCarPackRotation) \
    X(Economy, RemoteCuratedCardPacks, RemoteCuratedCardPacks) \
    X(Economy, RemoteDailyDeals, RemoteDailyDeals) \
    X(Economy, RemoteFixedRaces, RemoteFixedRaces) \
    X(Economy, RemoteHardProducts, RemoteHardProducts) \
    X(Economy, RemotePlayerProgression, RemotePlayerProgression) \
    X(Economy, RemotePlayerProgressionRewards, RemotePlayerProgressionRewards) \
    X(Economy, RemoteQuarnStashTiers, RemoteQuarnStashTiers) \
    X(Economy, RemoteSoftProducts, RemoteSoftProducts) \
    X(Economy, RemoteStartPackage, RemoteStartPackage) \
    X(Economy, RemoteStoreItems, RemoteStoreItems) \
    X(Economy, RemoteStoreOffers, RemoteStoreOffers)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
// The entry X(Economy, RemoteRaceRewards, RaceCostsAndRewards) becomes
// Quarnvane::RemoteRaceRewards* RaceCostsAndRewards(); with the category dropped. Where type and
// asset share a name, the Quarnvane:: qualifier keeps the class reachable although the getter
// hides its plain name inside DVAssets.
QV_ASSETS_ECONOMY(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
