#pragma once
// Registry category Events.Store: the purchase channels.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class DynamicSoftPurchaseStartedChannel;
class PurchaseStartedChannel;
class PurchaseUpdatedChannel;
class SoftPurchaseStartedChannel;
class VideoPurchaseStartedChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_STORE(X) \
    X(Events.Store, DynamicSoftPurchaseStartedChannel, DynamicSoftPurchaseStartedChannel) \
    X(Events.Store, PurchaseStartedChannel, PurchaseStartedChannel) \
    X(Events.Store, PurchaseUpdatedChannel, PurchaseUpdatedChannel) \
    X(Events.Store, SoftPurchaseStartedChannel, SoftPurchaseStartedChannel) \
    X(Events.Store, VideoPurchaseStartedChannel, VideoPurchaseStartedChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_STORE(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
