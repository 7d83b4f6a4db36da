#pragma once
// Registry category CarParts: the list of every car part.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarPartList;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARPARTS(X) \
    X(CarParts, CarPartList, CarPartList)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARPARTS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
