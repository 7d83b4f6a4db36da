#pragma once
// Registry category Bots: the bots' user names.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class BotUsernameList;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_BOTS(X) \
    X(Bots, BotUsernameList, BotUsernameList)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_BOTS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
