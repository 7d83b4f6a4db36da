#pragma once
// Registry category CarParts.Paint: the paints.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarPart;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARPARTS_PAINT(X) \
    X(CarParts.Paint, CarPart, Black) \
    X(CarParts.Paint, CarPart, Blue) \
    X(CarParts.Paint, CarPart, Gold) \
    X(CarParts.Paint, CarPart, Green) \
    X(CarParts.Paint, CarPart, Orange) \
    X(CarParts.Paint, CarPart, Purple) \
    X(CarParts.Paint, CarPart, Red) \
    X(CarParts.Paint, CarPart, Silver) \
    X(CarParts.Paint, CarPart, StarterWhite)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARPARTS_PAINT(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
