#pragma once
// Registry category Tutorial: the tutorial's steps.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class TutorialStepsList;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_TUTORIAL(X) \
    X(Tutorial, TutorialStepsList, TutorialStepsList)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_TUTORIAL(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
