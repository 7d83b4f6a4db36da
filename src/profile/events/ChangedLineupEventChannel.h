#pragma once
// Channel: the current lineup changed.
#include "core/events/EventChannel.h"

namespace Pellucor::Quarnvane {

class ChangedLineupEventChannel : public EventChannel<ChangedLineupEventChannel, int> {
public:
    // Writes the breadcrumb, then calls the listeners of OnEventRaised.
    void RaiseEvent(int lineupIndex);
};

}  // namespace Pellucor::Quarnvane
