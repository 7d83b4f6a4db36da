#pragma once
// Registry category Events.Track: the channels of loading tracks and the garage.
// One line per asset, X(category, type, name); hub/DVAssets.h says what is made of the list.
#include "hub/DVAssets.h"

namespace Pellucor::Quarnvane {
class FloatEventChannel;
class LoadTrackSceneChannel;
class StringEventChannel;
class VoidEventChannel;
}  // namespace Pellucor::Quarnvane

// clang-format off
#define QV_ASSETS_EVENTS_TRACK(X) \
    X(Events.Track, VoidEventChannel, GarageLoadedChannel) \
    X(Events.Track, VoidEventChannel, LoadGarageChannel) \
    X(Events.Track, VoidEventChannel, SceneLoadedInBackgroundChannel) \
    X(Events.Track, VoidEventChannel, TrackLoadedChannel) \
    X(Events.Track, VoidEventChannel, TrackUnloadedChannel) \
    X(Events.Track, LoadTrackSceneChannel, LoadTrackSceneChannel) \
    X(Events.Track, StringEventChannel, TrackLoadFailedChannel) \
    X(Events.Track, FloatEventChannel, TrackLoadProgressChannel)
// clang-format on

namespace Pellucor::Quarnvane::DVAssets {
QV_ASSETS_EVENTS_TRACK(QV_DV_GETTER)
}  // namespace Pellucor::Quarnvane::DVAssets
