/*
 * All rows share the type SoftProduct and reach DVAssets through one expansion. The fuel rows
 * carry the same fuel and size endings as the item list, and GoldCoins1Product to
 * GoldCoins6Product run beside the items GoldCoins1 to GoldCoins6. Other names do not follow one
 * pattern: the item BronzeCardPack has BronzeCardProduct beside it, so a product's name cannot be
 * derived from an item's by a single rule.
 */
#pragma once
// Registry category Store.SoftProducts: the products bought with coins or gems.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
// The video list has a class of its own, VideoProduct, so DailyFreePackSoftProduct and
// DailyFreePackVideoProduct are assets of different types.
class SoftProduct;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_STORE_SOFTPRODUCTS(X) \
    X(Store.SoftProducts, SoftProduct, AvatarSpinProduct) \
    X(Store.SoftProducts, SoftProduct, BronzeCardProduct) \
    X(Store.SoftProducts, SoftProduct, DailyFreePackSoftProduct) \
    X(Store.SoftProducts, SoftProduct, DailyGoldFreeProduct) \
    X(Store.SoftProducts, SoftProduct, FirstPurchaseGiftProduct) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Hyper) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Hyper_Large) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Hyper_Small) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Juice) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Juice_Large) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Juice_Small) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Lightning) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Lightning_Large) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Lightning_Small) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_LowTest) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Pronto) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Pronto_Large) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Pronto_Small) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Special) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Torpedo) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Torpedo_Large) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Torpedo_Small) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Twister) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Twister_Large) \
    X(Store.SoftProducts, SoftProduct, FuelProduct_Twister_Small) \
    X(Store.SoftProducts, SoftProduct, GoldCardProduct) \
    X(Store.SoftProducts, SoftProduct, GoldCoins1Product) \
    X(Store.SoftProducts, SoftProduct, GoldCoins2Product) \
    X(Store.SoftProducts, SoftProduct, GoldCoins3Product) \
    X(Store.SoftProducts, SoftProduct, GoldCoins4Product) \
    X(Store.SoftProducts, SoftProduct, GoldCoins5Product) \
    X(Store.SoftProducts, SoftProduct, GoldCoins6Product) \
    X(Store.SoftProducts, SoftProduct, InstaUnlockPackProduct) \
    X(Store.SoftProducts, SoftProduct, PlatinumCardProduct) \
    X(Store.SoftProducts, SoftProduct, SilverCardProduct)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_STORE_SOFTPRODUCTS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
