#pragma once
// Registry category Events.UI.Debug: the developer tools' finish-race channel.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class VoidEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_UI_DEBUG(X) \
    X(Events.UI.Debug, VoidEventChannel, FinishRaceNowChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_UI_DEBUG(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
