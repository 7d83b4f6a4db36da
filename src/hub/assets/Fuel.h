#pragma once
// Registry category Fuel: the fuels.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class Fuel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_FUEL(X) \
    X(Fuel, Fuel, Hyper) \
    X(Fuel, Fuel, Juice) \
    X(Fuel, Fuel, Lightning) \
    X(Fuel, Fuel, LowTest) \
    X(Fuel, Fuel, Pronto) \
    X(Fuel, Fuel, Special) \
    X(Fuel, Fuel, Torpedo) \
    X(Fuel, Fuel, Twister)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_FUEL(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
