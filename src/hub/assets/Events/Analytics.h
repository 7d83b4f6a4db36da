#pragma once
// Registry category Events.Analytics: the analytics channels.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class BoolEventChannel;
class SendAnalyticsEventChannel;
class VoidEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_ANALYTICS(X) \
    X(Events.Analytics, VoidEventChannel, InitAnalyticsChannel) \
    X(Events.Analytics, BoolEventChannel, InitAnalyticsDoneChannel) \
    X(Events.Analytics, SendAnalyticsEventChannel, SendAnalyticsEventChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_ANALYTICS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
