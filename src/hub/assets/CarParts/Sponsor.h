#pragma once
// Registry category CarParts.Sponsor: the sponsor decals.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class CarPart;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CARPARTS_SPONSOR(X) \
    X(CarParts.Sponsor, CarPart, Sponsor1) \
    X(CarParts.Sponsor, CarPart, Sponsor2) \
    X(CarParts.Sponsor, CarPart, Sponsor3) \
    X(CarParts.Sponsor, CarPart, Sponsor4) \
    X(CarParts.Sponsor, CarPart, Sponsor5) \
    X(CarParts.Sponsor, CarPart, Sponsor6) \
    X(CarParts.Sponsor, CarPart, Sponsor7) \
    X(CarParts.Sponsor, CarPart, Sponsor8) \
    X(CarParts.Sponsor, CarPart, StarterSponsor)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CARPARTS_SPONSOR(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
