/*
 * Store items are listed apart from the hard, soft and video products, and no row refers to a row
 * of another list; only the names show the kinship, as with FuelPack_Hyper and FuelProduct_Hyper.
 * Six fuels have a plain, a Large and a Small row, while LowTest and Special have the plain row
 * only, which makes 6 x 3 + 2 = 20 fuel rows. A name put together from fuel and size therefore
 * finds no row for LowTest with Large.
 */
#pragma once
// Registry category Store.Items: the store items.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
// The ZoneOffers item list declares this class too; repeating a forward declaration is legal, so
// the headers can be included together in any order.
class StoreItem;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_STORE_ITEMS(X) \
    X(Store.Items, StoreItem, AvatarSpin) \
    X(Store.Items, StoreItem, BronzeCardPack) \
    X(Store.Items, StoreItem, DailyDealsItem) \
    X(Store.Items, StoreItem, DailyFuel) \
    X(Store.Items, StoreItem, DailyGold) \
    X(Store.Items, StoreItem, FirstPurchaseGift) \
    X(Store.Items, StoreItem, FreeCardPack) \
    X(Store.Items, StoreItem, FuelPack_Hyper) \
    X(Store.Items, StoreItem, FuelPack_Hyper_Large) \
    X(Store.Items, StoreItem, FuelPack_Hyper_Small) \
    X(Store.Items, StoreItem, FuelPack_Juice) \
    X(Store.Items, StoreItem, FuelPack_Juice_Large) \
    X(Store.Items, StoreItem, FuelPack_Juice_Small) \
    X(Store.Items, StoreItem, FuelPack_Lightning) \
    X(Store.Items, StoreItem, FuelPack_Lightning_Large) \
    X(Store.Items, StoreItem, FuelPack_Lightning_Small) \
    X(Store.Items, StoreItem, FuelPack_LowTest) \
    X(Store.Items, StoreItem, FuelPack_Pronto) \
    X(Store.Items, StoreItem, FuelPack_Pronto_Large) \
    X(Store.Items, StoreItem, FuelPack_Pronto_Small) \
    X(Store.Items, StoreItem, FuelPack_Special) \
    X(Store.Items, StoreItem, FuelPack_Torpedo) \
    X(Store.Items, StoreItem, FuelPack_Torpedo_Large) \
    X(Store.Items, StoreItem, FuelPack_Torpedo_Small) \
    X(Store.Items, StoreItem, FuelPack_Twister) \
    X(Store.Items, StoreItem, FuelPack_Twister_Large) \
    X(Store.Items, StoreItem, FuelPack_Twister_Small) \
    X(Store.Items, StoreItem, GemsCurrencyBehemothPack) \
    X(Store.Items, StoreItem, GemsCurrencyHugePack) \
    X(Store.Items, StoreItem, GemsCurrencyLargePack) \
    X(Store.Items, StoreItem, GemsCurrencyPack) \
    X(Store.Items, StoreItem, GemsCurrencySmallPack) \
    X(Store.Items, StoreItem, GemsCurrencyTinyPack) \
    X(Store.Items, StoreItem, GoldCardPack) \
    X(Store.Items, StoreItem, GoldCoins1) \
    X(Store.Items, StoreItem, GoldCoins2) \
    X(Store.Items, StoreItem, GoldCoins3) \
    X(Store.Items, StoreItem, GoldCoins4) \
    X(Store.Items, StoreItem, GoldCoins5) \
    X(Store.Items, StoreItem, GoldCoins6) \
    X(Store.Items, StoreItem, PlatinumCardPack) \
    X(Store.Items, StoreItem, QueueFullUnlockPack) \
    X(Store.Items, StoreItem, QuarnRiches1) \
    X(Store.Items, StoreItem, QuarnRiches2) \
    X(Store.Items, StoreItem, QuarnRiches3) \
    X(Store.Items, StoreItem, QuarnRichesAll) \
    X(Store.Items, StoreItem, QuarnRoyalty1) \
    X(Store.Items, StoreItem, QuarnRoyalty2) \
    X(Store.Items, StoreItem, QuarnRoyalty3) \
    X(Store.Items, StoreItem, QuarnRoyaltyAll) \
    X(Store.Items, StoreItem, SilverCardPack) \
    X(Store.Items, StoreItem, UnlockLootBoxPack) \
    X(Store.Items, StoreItem, WelcomePackItem)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
// Each row but the last ends in a backslash, so a row added at the end needs one on the row before
// it. A // comment inside the list would swallow the rows after it, because lines are joined
// before comments are removed.
QV_ASSETS_STORE_ITEMS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
