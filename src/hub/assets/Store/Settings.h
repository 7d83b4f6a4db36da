#pragma once
// Registry category Store.Settings: the store offers' settings.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class StoreOfferSetting;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_STORE_SETTINGS(X) \
    X(Store.Settings, StoreOfferSetting, AvatarsOfferSettings) \
    X(Store.Settings, StoreOfferSetting, BuyAllTrifoldOfferSettings) \
    X(Store.Settings, StoreOfferSetting, DailyDealsOfferSettings) \
    X(Store.Settings, StoreOfferSetting, FirstPurchaseBonusSettings) \
    X(Store.Settings, StoreOfferSetting, FuelOfferSettings) \
    X(Store.Settings, StoreOfferSetting, GemsOfferSettings) \
    X(Store.Settings, StoreOfferSetting, GoldOfferSettings) \
    X(Store.Settings, StoreOfferSetting, PacksOfferSettings) \
    X(Store.Settings, StoreOfferSetting, StartPackageOfferSettings) \
    X(Store.Settings, StoreOfferSetting, WelcomePackOfferSettings)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_STORE_SETTINGS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
