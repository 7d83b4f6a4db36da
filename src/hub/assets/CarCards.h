#pragma once
// Registry category CarCards: the cars' cards.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarCard;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARCARDS(X) \
    X(CarCards, CarCard, CapriCard) \
    X(CarCards, CarCard, DeltaCard) \
    X(CarCards, CarCard, FalconCard) \
    X(CarCards, CarCard, IllusionCard) \
    X(CarCards, CarCard, OrionCard) \
    X(CarCards, CarCard, ThunderCard)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARCARDS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
