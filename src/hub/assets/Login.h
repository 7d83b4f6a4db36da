#pragma once
// Registry category Login: the staff list.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class Pellucorians;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_LOGIN(X) \
    X(Login, Pellucorians, Pellucorians)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_LOGIN(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
