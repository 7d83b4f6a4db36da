#pragma once
// Registry category Camera: the race camera's settings.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class FollowCameraSettings;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_CAMERA(X) \
    X(Camera, FollowCameraSettings, FollowCameraSettings)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_CAMERA(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
