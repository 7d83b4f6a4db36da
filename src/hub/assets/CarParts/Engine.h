#pragma once
// Registry category CarParts.Engine: the engines.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarPart;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARPARTS_ENGINE(X) \
    X(CarParts.Engine, CarPart, Cobra) \
    X(CarParts.Engine, CarPart, Commando) \
    X(CarParts.Engine, CarPart, Duke) \
    X(CarParts.Engine, CarPart, Jet) \
    X(CarParts.Engine, CarPart, Nailer) \
    X(CarParts.Engine, CarPart, Rocket) \
    X(CarParts.Engine, CarPart, StarterEngine) \
    X(CarParts.Engine, CarPart, Supah) \
    X(CarParts.Engine, CarPart, Wildcat)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARPARTS_ENGINE(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
