#pragma once
// Channel: the race state changed.
#include "core/events/EventChannel.h"
#include "race/flow/RaceManager.h"

namespace Pellucor::Quarnvane {

class RaceStateEventChannel : public EventChannel<RaceStateEventChannel, RaceManager::RaceState> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(RaceManager::RaceState raceState);
};

}  // namespace Pellucor::Quarnvane
