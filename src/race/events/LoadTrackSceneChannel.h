#pragma once
// Channel: load a track's scene.
#include "core/events/EventChannel.h"
#include "profile/definitions/TrackInfo.h"

namespace Pellucor::Quarnvane {

class LoadTrackSceneChannel : public EventChannel<LoadTrackSceneChannel, TrackInfo*> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(TrackInfo* trackInfo);
};

}  // namespace Pellucor::Quarnvane
