#pragma once
// Channel: load a track for a race in a game mode.
#include "core/events/EventChannel.h"
#include "enums/GameEnums.h"
#include "profile/definitions/TrackInfo.h"

namespace Pellucor::Quarnvane {

class LoadRaceEventChannel : public EventChannel<LoadRaceEventChannel, TrackInfo*, GameMode> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(TrackInfo* trackInfo, GameMode gameMode);
};

}  // namespace Pellucor::Quarnvane
