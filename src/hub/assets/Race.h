#pragma once
// Registry category Race: the race scoreboard.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class RaceScoreboard;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_RACE(X) \
    X(Race, RaceScoreboard, RaceScoreboard)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_RACE(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
