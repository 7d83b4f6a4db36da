#pragma once
// Registry category CardPacks: the card packs.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CardPack;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARDPACKS(X) \
    X(CardPacks, CardPack, BronzeCarPack) \
    X(CardPacks, CardPack, BronzePack) \
    X(CardPacks, CardPack, FreePack) \
    X(CardPacks, CardPack, GoldCarPack) \
    X(CardPacks, CardPack, GoldPack) \
    X(CardPacks, CardPack, PlatinumCarPack) \
    X(CardPacks, CardPack, PlatinumPack) \
    X(CardPacks, CardPack, PlatinumWelcomePack) \
    X(CardPacks, CardPack, PodiumPack) \
    X(CardPacks, CardPack, SilverCarPack) \
    X(CardPacks, CardPack, SilverPack) \
    X(CardPacks, CardPack, TutorialPack)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARDPACKS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
