#pragma once
// Registry category CarParts.Glass: the window tints.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarPart;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARPARTS_GLASS(X) \
    X(CarParts.Glass, CarPart, BlackGlass) \
    X(CarParts.Glass, CarPart, BlueGlass) \
    X(CarParts.Glass, CarPart, BronzeGlass) \
    X(CarParts.Glass, CarPart, CharcoalGlass) \
    X(CarParts.Glass, CarPart, GreenGlass) \
    X(CarParts.Glass, CarPart, PinkGlass) \
    X(CarParts.Glass, CarPart, RainbowGlass) \
    X(CarParts.Glass, CarPart, StarterGlass) \
    X(CarParts.Glass, CarPart, YellowGlass)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARPARTS_GLASS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
