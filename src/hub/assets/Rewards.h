#pragma once
// Registry category Rewards: the card-pack rewards and their rules.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CardGainRarityMultiplierSettings;
class CardPackRewards;
class LevelUpPackRewardList;
class RaceRewardCardPackCycle;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_REWARDS(X) \
    X(Rewards, CardGainRarityMultiplierSettings, CardGainRarityMultiplierSettings) \
    X(Rewards, CardPackRewards, CarPartRewards) \
    X(Rewards, CardPackRewards, CarRewards) \
    X(Rewards, CardPackRewards, FuelRewards) \
    X(Rewards, CardPackRewards, TutorialCarPartReward) \
    X(Rewards, CardPackRewards, TutorialFuelReward) \
    X(Rewards, LevelUpPackRewardList, LevelUpRewards) \
    X(Rewards, RaceRewardCardPackCycle, RaceRewardCycle)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_REWARDS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
