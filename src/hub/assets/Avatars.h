#pragma once
// Registry category Avatars: the avatars the player picks from.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class Avatars;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_AVATARS(X) \
    X(Avatars, Avatars, Avatars)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_AVATARS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
