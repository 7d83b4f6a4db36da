#pragma once
// Registry category Events.Debug: the developer tools' car channel.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_DEBUG(X) \
    X(Events.Debug, CarEventChannel, DebugCarEvent)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_DEBUG(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
