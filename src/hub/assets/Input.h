#pragma once
// Registry category Input: the input reader and the stick settings.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class InputReader;
class JoystickConfiguration;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_INPUT(X) \
    X(Input, InputReader, InputReader) \
    X(Input, JoystickConfiguration, JoystickConfiguration)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_INPUT(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
