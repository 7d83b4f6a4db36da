#pragma once
// Registry category Store.Items.ZoneOffers: the store items of the zone offers.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class StoreItem;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_STORE_ITEMS_ZONEOFFERS(X) \
    X(Store.Items.ZoneOffers, StoreItem, ArgentinaOfferItem) \
    X(Store.Items.ZoneOffers, StoreItem, AustraliaOfferItem) \
    X(Store.Items.ZoneOffers, StoreItem, FranceOfferItem) \
    X(Store.Items.ZoneOffers, StoreItem, JapanOfferItem) \
    X(Store.Items.ZoneOffers, StoreItem, SpainOfferItem) \
    X(Store.Items.ZoneOffers, StoreItem, SwedenOfferItem) \
    X(Store.Items.ZoneOffers, StoreItem, USAOfferItem)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_STORE_ITEMS_ZONEOFFERS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
