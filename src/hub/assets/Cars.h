#pragma once
// Registry category Cars: the cars' physics settings and the car list.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarDefinitionList;
class CarPhysicsSettings;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARS(X) \
    X(Cars, CarPhysicsSettings, Capri) \
    X(Cars, CarPhysicsSettings, Delta) \
    X(Cars, CarPhysicsSettings, Falcon) \
    X(Cars, CarPhysicsSettings, Illusion) \
    X(Cars, CarPhysicsSettings, Orion) \
    X(Cars, CarPhysicsSettings, Thunder) \
    X(Cars, CarDefinitionList, CarDefinitionList)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
