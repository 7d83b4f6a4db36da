#pragma once
// Registry category Events: the boot's channel.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class VoidEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS(X) \
    X(Events, VoidEventChannel, BootstrapDoneChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
