#pragma once
// Registry category Store.Settings.ZoneOffers: the zone offers' settings.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class StoreOfferSetting;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_STORE_SETTINGS_ZONEOFFERS(X) \
    X(Store.Settings.ZoneOffers, StoreOfferSetting, ArgentinaOfferSettings) \
    X(Store.Settings.ZoneOffers, StoreOfferSetting, AustraliaOfferSettings) \
    X(Store.Settings.ZoneOffers, StoreOfferSetting, FranceOfferSettings) \
    X(Store.Settings.ZoneOffers, StoreOfferSetting, JapanOfferSettings) \
    X(Store.Settings.ZoneOffers, StoreOfferSetting, SpainOfferSettings) \
    X(Store.Settings.ZoneOffers, StoreOfferSetting, SwedenOfferSettings) \
    X(Store.Settings.ZoneOffers, StoreOfferSetting, USAOfferSettings)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_STORE_SETTINGS_ZONEOFFERS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
