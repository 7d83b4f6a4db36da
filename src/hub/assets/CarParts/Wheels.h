#pragma once
// Registry category CarParts.Wheels: the wheels.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarPart;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARPARTS_WHEELS(X) \
    X(CarParts.Wheels, CarPart, Aurora) \
    X(CarParts.Wheels, CarPart, Cyclone) \
    X(CarParts.Wheels, CarPart, Datum) \
    X(CarParts.Wheels, CarPart, Factory) \
    X(CarParts.Wheels, CarPart, Ruler) \
    X(CarParts.Wheels, CarPart, StarterWheels) \
    X(CarParts.Wheels, CarPart, Stratus) \
    X(CarParts.Wheels, CarPart, Wolf) \
    X(CarParts.Wheels, CarPart, Wraith)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARPARTS_WHEELS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
