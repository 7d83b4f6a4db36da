#pragma once
// Registry category CardPacks.LevelUp: the card packs of a level-up.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CardPack;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARDPACKS_LEVELUP(X) \
    X(CardPacks.LevelUp, CardPack, LevelUpBronzePack) \
    X(CardPacks.LevelUp, CardPack, LevelUpGoldPack) \
    X(CardPacks.LevelUp, CardPack, LevelUpPlatinumPack) \
    X(CardPacks.LevelUp, CardPack, LevelUpSilverPack)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARDPACKS_LEVELUP(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
