#pragma once
// Registry category CardPacks.Store: the card packs sold in the store.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CardPack;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARDPACKS_STORE(X) \
    X(CardPacks.Store, CardPack, BronzeStorePack) \
    X(CardPacks.Store, CardPack, GoldStorePack) \
    X(CardPacks.Store, CardPack, PlatinumStorePack) \
    X(CardPacks.Store, CardPack, SilverStorePack)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARDPACKS_STORE(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
