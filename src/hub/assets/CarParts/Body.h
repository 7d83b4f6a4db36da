#pragma once
// Registry category CarParts.Body: the body kits.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarPart;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARPARTS_BODY(X) \
    X(CarParts.Body, CarPart, BoastSideSkirt) \
    X(CarParts.Body, CarPart, DingoDiffuser) \
    X(CarParts.Body, CarPart, FlashDiffuser) \
    X(CarParts.Body, CarPart, MastHood) \
    X(CarParts.Body, CarPart, MobySpoiler) \
    X(CarParts.Body, CarPart, MomentSpoiler) \
    X(CarParts.Body, CarPart, ShellSideSkirt) \
    X(CarParts.Body, CarPart, SkullyHood) \
    X(CarParts.Body, CarPart, StarterBody)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARPARTS_BODY(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
