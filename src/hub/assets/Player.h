#pragma once
// Registry category Player: the experience channel and the level-up reward pictures.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class IntEventChannel;
class LevelUpRewardImages;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_PLAYER(X) \
    X(Player, IntEventChannel, GainXpChannel) \
    X(Player, LevelUpRewardImages, LevelUpRewardImages)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_PLAYER(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
