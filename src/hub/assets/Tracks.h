#pragma once
// Registry category Tracks: the track list.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class TrackList;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_TRACKS(X) \
    X(Tracks, TrackList, TrackList)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_TRACKS(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
